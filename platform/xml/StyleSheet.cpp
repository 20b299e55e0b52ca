/*
 * Compiles a document into a style sheet and runs it on source documents, using an engine obtained
 * from a separately loaded module. Compile gives the engine a tree of its own, taken over or
 * copied, and wraps the result in a holder that frees it. The Apply forms differ in how the source
 * may be used and what comes out, and all end in RunOn. Failures and exceptions inside the guarded
 * parts come back as a Status.
 */
#include "xml/StyleSheet.h"

#include <memory>

#include "DocState.h"
#include "EntityLoader.h"
#include "ErrorCollector.h"
#include "XsltEngine.h"
#include "base/Module.h"

namespace tellmar::xml {

using detail::Access;

namespace {

struct DocFree {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

}  // namespace

namespace detail {

Result<IXsltEngine*> XsltEngine() {
  auto entry = LoadModuleFunction<XsltEntry>(InstallModulePath(kXsltModule), kXsltEntry, "The style sheet processor");
  if (!entry.ok()) return entry.status();
  // The first call takes the entry function out of the result, the second runs it to get the
  // engine.
  return entry.value()();
}

}  // namespace detail

// Owns one compiled sheet, which goes back to the engine that made it. Copying is ruled out
// because two owners would free it twice, and the engine must outlive this object.
struct StyleSheet::Compiled {
  Compiled(detail::IXsltEngine& e, _xsltStylesheet* s) : engine(e), style(s) {}
  ~Compiled() { engine.Free(style); }
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;

  detail::IXsltEngine& engine;
  _xsltStylesheet* style;
};

Result<StyleSheet> StyleSheet::Compile(const Document& sheet) {
  // The caller keeps its document; the other form empties just this local one.
  Document copy = sheet;
  return Compile(std::move(copy));
}

Result<StyleSheet> StyleSheet::Compile(Document&& sheet) {
  if (sheet.IsNull()) return Status::Error(ErrorKind::Invalid, "No style sheet document.");
  Result<detail::IXsltEngine*> engine = detail::XsltEngine();
  if (!engine.ok()) return engine.status();
  detail::EnsureInitialized();
  try {
    detail::ErrorCollector libxmlErrors;
    // Compiling changes the document and the sheet then owns it: a document
    // no one else holds is handed over, any other is copied first.
    std::shared_ptr<detail::DocState> state = Access::State(sheet);
    // The caller's hold is dropped first, or use_count could never be 1 below. The document passed
    // in is thus empty afterwards, even when compiling fails.
    sheet = Document();
    DocPtr document;
    // Handing over also requires that no detached nodes are listed in the state; otherwise the
    // tree is copied in depth.
    if (state.use_count() == 1 && state->detached.empty()) {
      document.reset(state->doc);
      // The state must forget the tree, which from here has `document` as its owner.
      state->doc = nullptr;
    } else {
      document.reset(xmlCopyDoc(state->doc, 1));
    }
    state.reset();
    if (!document) return Status::Error(ErrorKind::Internal, "Out of memory.");
    // On failure the document is still ours; on success the sheet owns it.
    Result<_xsltStylesheet*> style = (*engine)->Compile(document.get());
    if (!style.ok()) return style.status();
    // Let go at once on success, as the compiled sheet now frees the tree and two owners would
    // free it twice.
    document.release();
    StyleSheet result;
    // Until the holder exists nobody owns the compiled sheet, so a failed allocation frees it here
    // and passes the exception to the outer handler.
    try {
      result.compiled_ = std::make_shared<const Compiled>(**engine, *style);
    } catch (...) {
      (*engine)->Free(*style);
      throw;
    }
    return result;
  } catch (...) {
    return Status::Error(ErrorKind::Internal, "Out of memory.");
  }
}

namespace {
using Output = detail::IXsltEngine::Output;
using Use = detail::IXsltEngine::Source;
}  // namespace

Result<std::string> StyleSheet::Apply(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                                      const ExtensionFunctions& extensions) const {
  // The choices travel as plain ints because Run and RunOn take ints; RunOn casts them back.
  return Run(source, parameters, extensions, static_cast<int>(Output::Text), static_cast<int>(Use::Copy));
}

Result<std::string> StyleSheet::ApplyInPlace(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                                             const ExtensionFunctions& extensions) const {
  return Run(source, parameters, extensions, static_cast<int>(Output::Text), static_cast<int>(Use::ReadInPlace));
}

Result<std::string> StyleSheet::ApplyToBytes(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                                             const ExtensionFunctions& extensions) const {
  return Run(source, parameters, extensions, static_cast<int>(Output::Bytes), static_cast<int>(Use::Copy));
}

Result<StyleSheet::TreeOrText> StyleSheet::ApplyToTree(const Document& source,
                                                       const std::vector<StyleSheetParameter>& parameters,
                                                       const ExtensionFunctions& extensions) const {
  return RunOn(source, parameters, extensions, static_cast<int>(Output::TreeOrText),
               static_cast<int>(Use::ReadInPlace));
}

Result<std::string> StyleSheet::Apply(Document&& source, const std::vector<StyleSheetParameter>& parameters,
                                      const ExtensionFunctions& extensions) const {
  // The source is emptied whatever the outcome, and `taken` keeps the tree alive until the run is
  // over.
  Document taken = std::move(source);
  source = Document();
  // Bound by reference: a copied shared_ptr would itself raise the count to 2 and rule out scratch
  // use.
  const std::shared_ptr<detail::DocState>& state = Access::State(taken);
  // The tree may be used up only when this call is its sole holder and no detached nodes are
  // listed; otherwise the engine is told to copy.
  const bool scratch = state != nullptr && state.use_count() == 1 && state->detached.empty();
  return Run(taken, parameters, extensions, static_cast<int>(Output::Text),
             static_cast<int>(scratch ? Use::Scratch : Use::Copy));
}

Result<std::string> StyleSheet::Run(const Document& source, const std::vector<StyleSheetParameter>& parameters,
                                    const ExtensionFunctions& extensions, int output, int use) const {
  Result<TreeOrText> result = RunOn(source, parameters, extensions, output, use);
  if (!result.ok()) return result.status();
  return std::move(result->text);
}

Result<StyleSheet::TreeOrText> StyleSheet::RunOn(const Document& source,
                                                 const std::vector<StyleSheetParameter>& parameters,
                                                 const ExtensionFunctions& extensions, int output, int use) const {
  // A default-made StyleSheet has no compiled sheet and is refused here, before the source is
  // looked at.
  if (compiled_ == nullptr) return Status::Error(ErrorKind::Internal, "The style sheet is not compiled.");
  if (source.IsNull()) return Status::Error(ErrorKind::Invalid, "No source document.");
  detail::EnsureInitialized();
  try {
    detail::ErrorCollector libxmlErrors;
    Result<detail::IXsltEngine::RunResult> run = compiled_->engine.Run(
        compiled_->style, Access::State(source)->doc, parameters, extensions,
        static_cast<detail::IXsltEngine::Output>(output), static_cast<detail::IXsltEngine::Source>(use));
    if (!run.ok()) return run.status();
    TreeOrText result;
    if (run->tree != nullptr) {
      // The guard frees the tree if no DocState can be allocated for it, and lets go once the new
      // document holds it.
      DocPtr tree(run->tree);
      result.tree = Access::MakeDocument(std::make_shared<detail::DocState>(tree.get()));
      tree.release();
    } else {
      // Without a tree the result is the text, which may be empty; callers tell the two apart by
      // whether `tree` was set.
      result.text = std::move(run->text);
    }
    return result;
  } catch (...) {
    return Status::Error(ErrorKind::Internal, "Out of memory.");
  }
}

}  // namespace tellmar::xml
