// The style sheet module's one export: compiling and running XSL style sheets with libxslt.
#include <libxml/xmlIO.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "XsltEngine.h"

namespace tellmar::xml {

namespace {

// libxslt reports through one process-wide function; each thread collects
// what its own compile or run says, so that nothing reaches stderr and one
// thread's messages never land in another's result.
thread_local std::string* tMessages = nullptr;

// A runaway style sheet can report without end; this much says enough.
constexpr std::size_t kMaxMessageBytes = 4096;

// Spare room at the end of a result's text: a few markers' worth.
constexpr std::size_t kRoomForEdits = 256;

void CollectMessage(void*, const char* format, ...) {
  if (tMessages == nullptr || tMessages->size() >= kMaxMessageBytes) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0) tMessages->append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

class MessageScope {
 public:
  MessageScope() : previous_(tMessages) { tMessages = &text_; }
  ~MessageScope() { tMessages = previous_; }
  MessageScope(const MessageScope&) = delete;
  MessageScope& operator=(const MessageScope&) = delete;

  /// What was said, on one line per report, without the trailing line end.
  std::string Text(const char* fallback) const {
    std::string s = text_;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s.empty() ? fallback : s;
  }

 private:
  std::string text_;
  std::string* previous_;
};

// Style sheets read (as the entity loader allows) but never write a file,
// make a folder or touch the network.
xsltSecurityPrefsPtr Prefs() {
  static xsltSecurityPrefsPtr prefs = [] {
    xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
    if (p != nullptr) {
      xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
      xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
      xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
      xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    }
    return p;
  }();
  return prefs;
}

void EnsureXsltInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    xsltInit();
    xsltSetGenericErrorFunc(nullptr, &CollectMessage);
    // Imports and includes are read while compiling, before any run's
    // context exists: the same rules apply to them.
    xsltSetDefaultSecurityPrefs(Prefs());
  });
}

struct DocFree {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

struct ContextFree {
  void operator()(xsltTransformContextPtr ctxt) const { xsltFreeTransformContext(ctxt); }
};

// The extension functions of one run, reached from the run's context.
struct RunExtensions {
  const ExtensionFunctions* functions;
  std::string failure;  // the first failing function's reason
};

NodeType TypeOf(xmlNodePtr node) {
  if (node->type >= XML_ELEMENT_NODE && node->type <= XML_NOTATION_NODE) return static_cast<NodeType>(node->type);
  if (node->type == XML_HTML_DOCUMENT_NODE) return NodeType::Document;
  if (node->type == XML_DTD_NODE) return NodeType::DocumentType;
  return NodeType::None;
}

std::string TakeString(xmlChar* text) {
  std::string value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return value;
}

ExtensionArgument ArgumentOf(xmlXPathObjectPtr object) {
  ExtensionArgument argument;
  if (object == nullptr) return argument;
  if (object->type == XPATH_NODESET) {
    argument.isNodeSet = true;
    const xmlNodeSetPtr nodes = object->nodesetval;
    argument.nodeCount = nodes != nullptr ? static_cast<std::size_t>(nodes->nodeNr) : 0;
    if (argument.nodeCount > 0) {
      argument.firstNodeType = TypeOf(nodes->nodeTab[0]);
      argument.firstNodeText = TakeString(xmlNodeGetContent(nodes->nodeTab[0]));
    }
  }
  argument.text = TakeString(xmlXPathCastToString(object));
  return argument;
}

// Every extension function of every run comes here; the name being called
// says which of the run's functions answers. libxml2 keeps this function with
// a compiled expression once it has been found, so a later run may reach it
// for a name it was not given: that is an unknown function, as on the first run.
void CallExtension(xmlXPathParserContextPtr parser, int nargs) {
  xsltTransformContextPtr ctxt = xsltXPathGetTransformContext(parser);
  auto* run = ctxt != nullptr ? static_cast<RunExtensions*>(ctxt->_private) : nullptr;
  const NamedExtension* called = nullptr;
  if (run != nullptr && parser->context->function != nullptr) {
    const auto* name = reinterpret_cast<const char*>(parser->context->function);
    const auto* uri = reinterpret_cast<const char*>(parser->context->functionURI);
    for (const NamedExtension& extension : *run->functions) {
      if (extension.name == name && extension.namespaceUri == (uri != nullptr ? uri : "")) called = &extension;
    }
  }
  if (called == nullptr) {
    xmlXPathErr(parser, XPATH_UNKNOWN_FUNC_ERROR);
    return;
  }
  std::string failure;
  std::string answer;
  try {
    std::vector<ExtensionArgument> arguments(static_cast<std::size_t>(nargs < 0 ? 0 : nargs));
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
      xmlXPathObjectPtr object = valuePop(parser);
      *it = ArgumentOf(object);
      xmlXPathFreeObject(object);
    }
    Result<std::string> result =
        called->function ? called->function(arguments) : Status::Error(ErrorKind::Internal, "No function.");
    if (result.ok()) {
      answer = std::move(*result);
    } else {
      failure = called->name + ": " + result.status().message();
    }
  } catch (...) {
    failure = called->name + ": out of memory.";
  }
  if (!failure.empty()) {
    if (run->failure.empty()) run->failure = failure;
    xsltTransformError(ctxt, nullptr, nullptr, "%s\n", failure.c_str());
    ctxt->state = XSLT_STATE_STOPPED;
    xmlXPathErr(parser, XPATH_EXPR_ERROR);
    return;
  }
  valuePush(parser, xmlXPathNewString(BAD_CAST answer.c_str()));
}

// True when writing `result` as `style` asks and parsing that text again
// (blank text kept) gives the same nodes: XML output, not indented, no text
// written unescaped or as CDATA sections, text nodes as a parse makes them
// (never empty, never two side by side). The DTD xsl:output names is not read
// into the tree.
bool ReadsBackAsItself(xsltStylesheetPtr style, xmlDocPtr result) {
  if (result->type != XML_DOCUMENT_NODE) return false;
  // xsl:output's settings, each from the sheet of highest precedence that sets it.
  const xmlChar* method = nullptr;
  int indent = -1;
  for (xsltStylesheetPtr s = style; s != nullptr; s = xsltNextImport(s)) {
    if (method == nullptr) method = s->method;
    if (indent == -1) indent = s->indent;
    if (s->cdataSection != nullptr) return false;
  }
  if ((method != nullptr && !xmlStrEqual(method, BAD_CAST "xml")) || indent == 1) return false;
  // Text that xsl:text or xsl:value-of asked to be written unescaped is so named.
  static const xmlChar* const unescaped = BAD_CAST "textnoenc";
  xmlNodePtr node = result->children;
  while (node != nullptr) {
    if (node->type == XML_TEXT_NODE &&
        (xmlStrEqual(node->name, unescaped) || node->content == nullptr || *node->content == 0 ||
         (node->next != nullptr && node->next->type == XML_TEXT_NODE))) {
      return false;
    }
    if (node->type == XML_CDATA_SECTION_NODE && xmlStrstr(node->content, BAD_CAST "]]>") != nullptr) return false;
    if (node->type == XML_ENTITY_REF_NODE) return false;
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      continue;
    }
    while (node != nullptr && node->next == nullptr) {
      node = node->parent;
      if (node == reinterpret_cast<xmlNodePtr>(result)) node = nullptr;
    }
    if (node != nullptr) node = node->next;
  }
  return true;
}

// What a run leaves on the source document it reads: libxslt numbers the
// elements in document order for its sorts (in their unused content field),
// clears the private pointers it may have set on them and takes the DOCTYPE
// node out of the document's children. Kept before a run that reads the
// caller's document in place and put back after it, so that the document is
// written as before and its later XPath queries, made after edits, never see
// stale numbers.
class ElementMarks {
 public:
  explicit ElementMarks(xmlDocPtr doc) : doc_(doc), dtd_(reinterpret_cast<xmlNodePtr>(doc->intSubset)) {
    if (dtd_ != nullptr && dtd_->parent == reinterpret_cast<xmlNodePtr>(doc)) {
      dtdPrev_ = dtd_->prev;
      dtdNext_ = dtd_->next;
    } else {
      dtd_ = nullptr;
    }
    // A parsed page has none: then nothing is kept, and none is what goes back.
    bool any = false;
    ForEachElement(
        [&any](xmlNodePtr element) { any = any || element->content != nullptr || element->psvi != nullptr; });
    if (any) ForEachElement([this](xmlNodePtr element) { saved_.push_back({element->content, element->psvi}); });
  }
  ~ElementMarks() {
    RelinkDoctype();
    std::size_t i = 0;
    ForEachElement([this, &i](xmlNodePtr element) {
      const Saved saved = i < saved_.size() ? saved_[i] : Saved{};
      element->content = saved.content;
      element->psvi = saved.psvi;
      ++i;
    });
  }
  ElementMarks(const ElementMarks&) = delete;
  ElementMarks& operator=(const ElementMarks&) = delete;

 private:
  struct Saved {
    xmlChar* content = nullptr;
    void* psvi = nullptr;
  };
  // The elements in the order libxml2's xmlXPathOrderDocElems numbers them.
  template <typename Visit>
  void ForEachElement(Visit visit) const {
    xmlNodePtr node = doc_->children;
    while (node != nullptr) {
      if (node->type == XML_ELEMENT_NODE) {
        visit(node);
        if (node->children != nullptr) {
          node = node->children;
          continue;
        }
      }
      while (node != nullptr && node->next == nullptr) {
        node = node->parent;
        if (node == reinterpret_cast<xmlNodePtr>(doc_)) node = nullptr;
      }
      if (node != nullptr) node = node->next;
    }
  }

  // Back between the siblings it had, unless the run left it in place.
  void RelinkDoctype() {
    if (dtd_ == nullptr || doc_->intSubset != reinterpret_cast<xmlDtdPtr>(dtd_)) return;
    for (xmlNodePtr node = doc_->children; node != nullptr; node = node->next) {
      if (node == dtd_) return;
    }
    if ((dtdPrev_ != nullptr && dtdPrev_->next != dtdNext_) || (dtdNext_ != nullptr && dtdNext_->prev != dtdPrev_)) {
      return;
    }
    dtd_->parent = reinterpret_cast<xmlNodePtr>(doc_);
    dtd_->prev = dtdPrev_;
    dtd_->next = dtdNext_;
    if (dtdPrev_ != nullptr) {
      dtdPrev_->next = dtd_;
    } else {
      doc_->children = dtd_;
    }
    if (dtdNext_ != nullptr) {
      dtdNext_->prev = dtd_;
    } else {
      doc_->last = dtd_;
    }
  }

  xmlDocPtr doc_;
  xmlNodePtr dtd_;
  xmlNodePtr dtdPrev_ = nullptr;
  xmlNodePtr dtdNext_ = nullptr;
  std::vector<Saved> saved_;
};

// True when the sheet or one it imports has xsl:strip-space.
bool StripsSpace(xsltStylesheetPtr style) {
  for (xsltStylesheetPtr s = style; s != nullptr; s = xsltNextImport(s)) {
    if (s->stripSpaces != nullptr || s->stripAll != 0) return true;
  }
  return false;
}

class LibxsltEngine final : public detail::IXsltEngine {
 public:
  Result<xsltStylesheetPtr> Compile(xmlDocPtr sheet) override {
    EnsureXsltInitialized();
    try {
      MessageScope messages;
      xsltStylesheetPtr style = xsltParseStylesheetDoc(sheet);
      if (style == nullptr) {
        return Status::Error(ErrorKind::Invalid, messages.Text("The style sheet does not compile."));
      }
      return style;
    } catch (...) {
      return Status::Error(ErrorKind::Internal, "Out of memory.");
    }
  }

  void Free(xsltStylesheetPtr style) override { xsltFreeStylesheet(style); }

  Result<RunResult> Run(xsltStylesheetPtr style, xmlDocPtr source, const std::vector<StyleSheetParameter>& parameters,
                        const ExtensionFunctions& extensions, Output output, Source use) override {
    EnsureXsltInitialized();
    try {
      MessageScope messages;
      // A run may change its input (white space stripping, document order
      // marks); unless no one else sees it, it works on a copy, or on the
      // caller's document with its marks put back, so that the caller's DOM
      // and its node handles stay exactly as they were. A sheet that strips
      // white space would take nodes out: it always gets a copy.
      if (use == Source::ReadInPlace && StripsSpace(style)) use = Source::Copy;
      DocPtr copy(use == Source::Copy ? xmlCopyDoc(source, 1) : nullptr);
      if (use == Source::Copy && !copy) return Status::Error(ErrorKind::Internal, "Out of memory.");
      xmlDocPtr input = use == Source::Copy ? copy.get() : source;
      // Declared before the context, so the marks go back after it is freed.
      std::optional<ElementMarks> marks;
      if (use == Source::ReadInPlace) marks.emplace(source);
      std::unique_ptr<xsltTransformContext, ContextFree> ctxt(xsltNewTransformContext(style, input));
      if (!ctxt) return Status::Error(ErrorKind::Internal, "Out of memory.");
      if (Prefs() == nullptr || xsltSetCtxtSecurityPrefs(Prefs(), ctxt.get()) != 0) {
        return Status::Error(ErrorKind::Internal, "The style sheet's access rules could not be set.");
      }
      // Documents read by document() never come from the network either, and
      // no attribute defaults from their DTDs are added.
      xsltSetCtxtParseOptions(ctxt.get(), (XSLT_PARSE_OPTIONS | XML_PARSE_NONET) & ~XML_PARSE_DTDATTR);
      for (const auto& p : parameters) {
        if (xsltQuoteOneUserParam(ctxt.get(), BAD_CAST p.name.c_str(), BAD_CAST p.value.c_str()) != 0) {
          return Status::Error(ErrorKind::Invalid,
                               messages.Text(("The parameter " + p.name + " cannot be set.").c_str()));
        }
      }
      RunExtensions run{&extensions, {}};
      ctxt->_private = &run;
      for (const NamedExtension& extension : extensions) {
        if (xsltRegisterExtFunction(ctxt.get(), BAD_CAST extension.name.c_str(),
                                    BAD_CAST extension.namespaceUri.c_str(), &CallExtension) != 0) {
          return Status::Error(ErrorKind::Internal, "The extension function " + extension.name + " cannot be offered.");
        }
      }

      DocPtr result(xsltApplyStylesheetUser(style, input, nullptr, nullptr, nullptr, ctxt.get()));
      if (!run.failure.empty()) return Status::Error(ErrorKind::Invalid, run.failure);
      if (!result || ctxt->state != XSLT_STATE_OK) {
        return Status::Error(ErrorKind::Invalid, messages.Text("The transform did not finish."));
      }
      RunResult answer;
      if (output == Output::TreeOrText && ReadsBackAsItself(style, result.get())) {
        answer.tree = result.release();
        return answer;
      }
      if (output == Output::Bytes) {
        xmlChar* bytes = nullptr;
        int size = 0;
        if (xsltSaveResultToString(&bytes, &size, result.get(), style) != 0) {
          xmlFree(bytes);
          return Status::Error(ErrorKind::Internal, "The transform's result could not be written.");
        }
        answer.text.assign(bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "",
                           static_cast<std::size_t>(size));
        xmlFree(bytes);
        return answer;
      }
      // Written without an encoder: the text stays UTF-8 while its XML
      // declaration names the encoding xsl:output asked for, which is the form
      // Document::Parse reads and Document::SaveBytes applies.
      std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
      if (!buffer) return Status::Error(ErrorKind::Internal, "Out of memory.");
      xmlOutputBufferPtr out = xmlOutputBufferCreateBuffer(buffer.get(), nullptr);
      if (out == nullptr) return Status::Error(ErrorKind::Internal, "Out of memory.");
      const int written = xsltSaveResultTo(out, result.get(), style);
      if (xmlOutputBufferClose(out) < 0 || written < 0) {
        return Status::Error(ErrorKind::Internal, "The transform's result could not be written.");
      }
      // With room for a few small edits in place (the design view puts its
      // markers in): on a long result a grown copy is felt.
      const auto length = static_cast<std::size_t>(xmlBufferLength(buffer.get()));
      answer.text.reserve(length + kRoomForEdits);
      answer.text.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())), length);
      return answer;
    } catch (...) {
      return Status::Error(ErrorKind::Internal, "Out of memory.");
    }
  }
};

}  // namespace
}  // namespace tellmar::xml

extern "C" __attribute__((visibility("default"))) tellmar::xml::detail::IXsltEngine* TellmarXslt() {
  static tellmar::xml::LibxsltEngine engine;
  return &engine;
}
