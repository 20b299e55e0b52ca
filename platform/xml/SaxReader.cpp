// Event-driven reading over libxml2's SAX2 parser, with neighbouring text joined into one event.
#include "xml/SaxReader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "EntityLoader.h"
#include "ErrorCollector.h"
#include "SubsetCache.h"

namespace tellmar::xml {
namespace {

// As every parse of the layer: no network, DTD read and entities replaced,
// no attribute defaults, expansion limits on. Blanks are kept: the handler
// decides what white space means.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_DTDLOAD | XML_PARSE_NOENT | XML_PARSE_BIG_LINES;

std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

// The state of one parse, reached from libxml2's context.
struct SaxReader::Run {
  xmlParserCtxtPtr ctxt = nullptr;
  SaxContentHandler* content = nullptr;
  SaxErrorHandler* errors = nullptr;
  std::string text;  // text waiting for the next other event
  std::vector<SaxAttribute> attributes;
  std::vector<std::string> qualified;  // backs the attributes' qualified names
  bool stopped = false;                // no more events go to the handler
  ErrorKind stopKind = ErrorKind::Cancelled;
  std::string stopReason;
  std::string firstError;

  static Run& Of(void* ctx) { return *static_cast<Run*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

  void Stop(ErrorKind kind, std::string reason) {
    if (stopped) return;
    stopped = true;
    stopKind = kind;
    stopReason = std::move(reason);
    xmlStopParser(ctxt);
  }
  // Calls a handler method unless the parse was stopped; a false result stops it.
  template <class F>
  void Deliver(F&& call) {
    if (stopped || content == nullptr) return;
    if (!call(*content)) Stop(ErrorKind::Cancelled, "The handler stopped the parse.");
  }
  void FlushText() {
    if (text.empty()) return;
    std::string pending;
    pending.swap(text);
    Deliver([&](SaxContentHandler& h) { return h.Characters(pending); });
  }

  static void StartDocument(void* ctx) {
    // The parser's own document record carries the DTD's entity declarations.
    xmlSAX2StartDocument(ctx);
    Of(ctx).Deliver([](SaxContentHandler& h) { return h.StartDocument(); });
  }
  static void EndDocument(void* ctx) {
    Run& run = Of(ctx);
    run.FlushText();
    run.Deliver([](SaxContentHandler& h) { return h.EndDocument(); });
  }
  static void StartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                           int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                           const xmlChar** attributes) {
    Run& run = Of(ctx);
    run.FlushText();
    for (int i = 0; i < namespaceCount; ++i) {
      const std::string_view nsPrefix = View(namespaces[2 * i]);
      const std::string_view nsUri = View(namespaces[2 * i + 1]);
      run.Deliver([&](SaxContentHandler& h) { return h.StartPrefixMapping(nsPrefix, nsUri); });
    }
    // Defaults the DTD would add are not the document's own attributes.
    const std::size_t written = static_cast<std::size_t>(attributeCount > defaulted ? attributeCount - defaulted : 0);
    run.attributes.clear();
    run.qualified.clear();
    run.qualified.reserve(written);  // no reallocation: the views below stay valid
    for (std::size_t i = 0; i < written; ++i) {
      const xmlChar** a = attributes + 5 * i;
      const std::string_view local = View(a[0]);
      run.qualified.push_back(a[1] ? std::string(View(a[1])) + ":" + std::string(local) : std::string(local));
      run.attributes.push_back(
          SaxAttribute{local, run.qualified.back(), View(a[2]),
                       std::string_view(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]))});
    }
    const std::string local(View(localName));
    const std::string name = prefix ? std::string(View(prefix)) + ":" + local : local;
    run.Deliver([&](SaxContentHandler& h) { return h.StartElement(View(uri), local, name, run.attributes); });
  }
  static void EndElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    Run& run = Of(ctx);
    run.FlushText();
    const std::string local(View(localName));
    const std::string name = prefix ? std::string(View(prefix)) + ":" + local : local;
    run.Deliver([&](SaxContentHandler& h) { return h.EndElement(View(uri), local, name); });
    // Prefix mappings end with their element; libxml2 does not say which, so
    // they are not reported here.
  }
  static void Characters(void* ctx, const xmlChar* text, int length) {
    Run& run = Of(ctx);
    if (!run.stopped && length > 0)
      run.text.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  }
  static void Instruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    Run& run = Of(ctx);
    run.FlushText();
    run.Deliver([&](SaxContentHandler& h) { return h.ProcessingInstruction(View(target), View(data)); });
  }
  static void Reference(void* ctx, const xmlChar* name) {
    Run& run = Of(ctx);
    run.FlushText();
    run.Deliver([&](SaxContentHandler& h) { return h.SkippedEntity(View(name)); });
  }
  static void Diagnostic(void* ctx, xmlErrorPtr error) {
    if (ctx == nullptr || error == nullptr) return;
    Run& run = Of(ctx);
    SaxDiagnostic d;
    d.level = error->level == XML_ERR_WARNING ? SaxDiagnostic::Level::Warning
              : error->level == XML_ERR_FATAL ? SaxDiagnostic::Level::Fatal
                                              : SaxDiagnostic::Level::Error;
    d.message = Trimmed(error->message);
    d.line = error->line;
    d.column = error->int2;
    if (d.level != SaxDiagnostic::Level::Warning && run.firstError.empty()) run.firstError = d.message;
    if (run.stopped) return;
    const bool goOn = run.errors == nullptr ? d.level == SaxDiagnostic::Level::Warning : run.errors->Report(d);
    // Nothing is reported after a fatal error, whatever libxml2 still calls.
    if (!goOn || d.level == SaxDiagnostic::Level::Fatal) run.Stop(ErrorKind::Parse, d.message);
  }
};

SaxReader::SaxReader() = default;
SaxReader::~SaxReader() = default;

Status SaxReader::Parse(std::string_view bytes, const SaxOptions& options) {
  detail::EnsureInitialized();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    return Status::Error(ErrorKind::Parse, "The document is too large.");
  }
  detail::ErrorCollector collected;
  detail::LoadScope scope(detail::LoadScope::Unresolved{options.allowedRoots}, collected);
  if (options.declareNamedElementsOnly) scope.DeclareOnlyElementsNamedIn(bytes);
  scope.TakeBackLentTables();
  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(
      xmlCreateMemoryParserCtxt(bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size())), &xmlFreeParserCtxt);
  if (!ctxt) return Status::Error(ErrorKind::Parse, bytes.empty() ? "The document is empty." : "Out of memory.");

  // The DTD's declarations go to libxml2's own handlers; the document's
  // content comes to us.
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  xmlSAXVersion(&sax, 2);
  sax.startDocument = &Run::StartDocument;
  sax.endDocument = &Run::EndDocument;
  sax.startElementNs = &Run::StartElement;
  sax.endElementNs = &Run::EndElement;
  sax.startElement = nullptr;
  sax.endElement = nullptr;
  sax.characters = &Run::Characters;
  // The same function for both, so libxml2 never judges blanks by the DTD.
  sax.ignorableWhitespace = &Run::Characters;
  sax.cdataBlock = &Run::Characters;
  sax.processingInstruction = &Run::Instruction;
  sax.reference = &Run::Reference;
  sax.comment = nullptr;
  sax.setDocumentLocator = nullptr;
  sax.serror = &Run::Diagnostic;
  sax.warning = nullptr;
  sax.error = nullptr;
  sax.fatalError = nullptr;
  std::memcpy(ctxt->sax, &sax, sizeof sax);
  detail::InstallSubsetHook(ctxt.get());
  xmlCtxtUseOptions(ctxt.get(), kOptions);
  scope.SetMainContext(ctxt.get());

  Run run;
  run.ctxt = ctxt.get();
  run.content = content_;
  run.errors = errors_;
  ctxt->_private = &run;
  run_ = &run;
  xmlParseDocument(ctxt.get());
  detail::TakeBackLentTables(ctxt.get(), scope);
  run_ = nullptr;

  const bool wellFormed = ctxt->wellFormed && ctxt->nsWellFormed && !scope.entityFailed();
  if (ctxt->myDoc != nullptr) {
    detail::FreeDocument(ctxt->myDoc);
    ctxt->myDoc = nullptr;
  }
  ctxt->_private = nullptr;
  if (run.stopped) return Status::Error(run.stopKind, run.stopReason);
  if (!wellFormed) {
    std::string reason = run.firstError;
    if (reason.empty()) {
      if (const auto* first = collected.FirstAtLeast(XML_ERR_ERROR)) reason = first->message;
    }
    if (reason.empty()) reason = bytes.empty() ? "The document is empty." : "The document is not well-formed.";
    return Status::Error(ErrorKind::Parse, reason);
  }
  return Status::Ok();
}

int SaxReader::Line() const { return run_ != nullptr ? xmlSAX2GetLineNumber(run_->ctxt) : 0; }

int SaxReader::Column() const { return run_ != nullptr ? xmlSAX2GetColumnNumber(run_->ctxt) : 0; }

}  // namespace tellmar::xml
