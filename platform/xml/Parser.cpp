#include "Parser.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "BlankText.h"
#include "DocState.h"
#include "EntityLoader.h"
#include "ErrorCollector.h"
#include "SubsetCache.h"

namespace tellmar::xml::detail {
namespace {

// NONET: never the network. DTDLOAD and NOENT: the DTD is read and entities
// are replaced, as pages expect. No DTDATTR: attribute defaults from the DTD
// would otherwise be written into the page. No HUGE: libxml2's limits on
// entity expansion and depth stay on. COMPACT: a short text is kept inside
// its node, not in an allocation of its own; a project file is mostly such
// texts, and a large one is then read in markedly less memory.
constexpr int kBaseOptions =
    XML_PARSE_NONET | XML_PARSE_DTDLOAD | XML_PARSE_NOENT | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT;

// A processing instruction parsed as "<?NAME ?>" comes back with no data,
// which libxml2 would write as "<?NAME?>"; the marker instructions must keep
// their blank, so every instruction gets empty (not missing) data as it is
// made.
void InstructionWithData(void* context, const xmlChar* target, const xmlChar* data) {
  xmlSAX2ProcessingInstruction(context, target, data != nullptr ? data : BAD_CAST "");
}

// The base is handed to libxml2 as a file URI: a plain path with a blank or
// a '#' in it is not a URI, and references would then not resolve against it.
std::string BaseUri(const std::string& base) {
  if (base.empty() || base[0] != '/') return base;
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : base) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 0xF]);
    }
  }
  return uri;
}

Status Failure(ErrorKind kind, const std::string& reason, ParseError* error, int line = 0, int column = 0,
               int filePos = 0) {
  if (error != nullptr) *error = ParseError{reason, line, column, filePos};
  return Status::Error(kind, reason);
}

// The element-only names of the parse going on on this thread
// (ParseOptions::elementOnly), for KeepMixedBlanks.
thread_local const std::vector<std::string>* tElementOnly = nullptr;

// The parser hands blank text it judges ignorable here: as the DTD declares
// the element it stands in (element content), or by its own guess when the
// DTD does not say. The guess is overruled: the blank stays unless the
// element is element-only by the DTD or by the names given.
void KeepMixedBlanks(void* context, const xmlChar* text, int length) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  const xmlNodePtr element = ctxt->node;
  if (element != nullptr && tElementOnly != nullptr) {
    const int mixed = ctxt->myDoc != nullptr ? xmlIsMixedElement(ctxt->myDoc, element->name) : -1;
    if (mixed == 0) return;
    if (mixed < 0) {
      const std::string_view name(reinterpret_cast<const char*>(element->name));
      for (const std::string& listed : *tElementOnly) {
        if (listed == name) return;
      }
    }
  }
  xmlSAX2Characters(context, text, length);
}

// Points KeepMixedBlanks at the names while one parse runs.
class ElementOnlyScope {
 public:
  explicit ElementOnlyScope(const std::vector<std::string>& names) : previous_(tElementOnly) { tElementOnly = &names; }
  ~ElementOnlyScope() { tElementOnly = previous_; }
  ElementOnlyScope(const ElementOnlyScope&) = delete;
  ElementOnlyScope& operator=(const ElementOnlyScope&) = delete;

 private:
  const std::vector<std::string>* previous_;
};

}  // namespace

Result<Document> ParseData(std::string_view data, bool isText, const ParseOptions& options, ParseError* error) {
  EnsureInitialized();
  if (data.size() > static_cast<std::size_t>(INT_MAX)) {
    return Failure(ErrorKind::Parse, "The document is too large.", error);
  }
  ErrorCollector errors;
  LoadScope scope(LoadScope::Unresolved{options.allowedRoots}, errors);
  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), &xmlFreeParserCtxt);
  if (!ctxt) return Failure(ErrorKind::Internal, "Out of memory.", error);
  InstallSubsetHook(ctxt.get());
  scope.SetMainContext(ctxt.get());
  if (options.declareNamedElementsOnly) scope.DeclareOnlyElementsNamedIn(data);
  scope.TakeBackLentTables();

  int flags = kBaseOptions;
  // Blank text: with names of element-only elements given, blanks go only
  // there and where the DTD says element content; without names, each whole
  // text node is judged once it ends (BlankText.h).
  const bool dropByNames = !options.preserveWhiteSpace && !options.elementOnly.empty();
  ElementOnlyScope elementOnly(options.elementOnly);
  ctxt->sax->processingInstruction = InstructionWithData;
  if (dropByNames) {
    ctxt->sax->ignorableWhitespace = KeepMixedBlanks;
  } else if (!options.preserveWhiteSpace) {
    InstallBlankTextDropping(ctxt.get());
  }
  if (isText) flags |= XML_PARSE_IGNORE_ENC;
  const std::string baseUri = BaseUri(options.baseUrl);
  const char* base = baseUri.empty() ? nullptr : baseUri.c_str();
  xmlDocPtr doc = ReadDocument(ctxt.get(), data, base, isText ? "UTF-8" : nullptr, flags);
  TakeBackLentTables(ctxt.get(), scope);

  const bool ok = doc != nullptr && ctxt->wellFormed && ctxt->nsWellFormed && !scope.entityFailed();
  if (!ok) {
    FreeDocument(doc);
    const CapturedError* first = errors.FirstAtLeast(XML_ERR_FATAL);
    if (first == nullptr) first = errors.FirstAtLeast(XML_ERR_ERROR);
    if (first == nullptr) {
      return Failure(ErrorKind::Parse, data.empty() ? "The document is empty." : "The document is not well-formed.",
                     error);
    }
    return Failure(ErrorKind::Parse, first->message, error, first->line, first->column,
                   CharacterOffset(data, first->line, first->column));
  }

  std::shared_ptr<DocState> state;
  try {
    state = std::make_shared<DocState>(doc);
  } catch (...) {
    FreeDocument(doc);
    throw;
  }
  state->declaration = LeadingDeclaration(data);
  state->allowedRoots = options.allowedRoots;
  return Access::MakeDocument(std::move(state));
}

xmlDocPtr ReadDocument(xmlParserCtxtPtr ctxt, std::string_view data, const char* url, const char* encoding,
                       int options) {
  xmlInitParser();
  xmlCtxtReset(ctxt);
  xmlParserInputBufferPtr buffer =
      xmlParserInputBufferCreateMem(data.data(), static_cast<int>(data.size()), XML_CHAR_ENCODING_NONE);
  if (buffer == nullptr) return nullptr;
  xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
  if (input == nullptr) {
    xmlFreeParserInputBuffer(buffer);
    return nullptr;
  }
  inputPush(ctxt, input);
  xmlCtxtUseOptions(ctxt, options);
  if (encoding != nullptr) {
    if (ctxt->encoding != nullptr) xmlFree(const_cast<xmlChar*>(ctxt->encoding));
    ctxt->encoding = xmlStrdup(BAD_CAST encoding);
    if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding)) xmlSwitchToEncoding(ctxt, handler);
  }
  if (url != nullptr && ctxt->input != nullptr && ctxt->input->filename == nullptr) {
    ctxt->input->filename = reinterpret_cast<char*>(xmlStrdup(BAD_CAST url));
  }
  xmlParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  if (!ctxt->wellFormed && !ctxt->recovery) {
    FreeDocument(doc);
    return nullptr;
  }
  return doc;
}

std::string LeadingDeclaration(std::string_view data) {
  std::size_t pos = 0;
  int width = 1;
  bool bigEndian = false;
  auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  if (data.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF) {
    pos = 3;
  } else if (data.size() >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE) {
    pos = 2, width = 2;
  } else if (data.size() >= 2 && byteAt(0) == 0xFE && byteAt(1) == 0xFF) {
    pos = 2, width = 2, bigEndian = true;
  } else if (data.size() >= 4 && byteAt(0) == '<' && byteAt(1) == 0 && byteAt(2) == '?' && byteAt(3) == 0) {
    width = 2;
  } else if (data.size() >= 4 && byteAt(0) == 0 && byteAt(1) == '<' && byteAt(2) == 0 && byteAt(3) == '?') {
    width = 2, bigEndian = true;
  }
  // The declaration is ASCII in every encoding we read.
  std::string decl;
  for (std::size_t i = pos; i + width <= data.size() && decl.size() < 1024; i += width) {
    unsigned unit = byteAt(i);
    if (width == 2) unit = bigEndian ? (byteAt(i) << 8 | byteAt(i + 1)) : (byteAt(i + 1) << 8 | byteAt(i));
    if (unit == 0 || unit >= 0x80) return {};
    decl.push_back(static_cast<char>(unit));
    if (decl.size() == 6 && (decl.compare(0, 5, "<?xml") != 0 ||
                             (decl[5] != ' ' && decl[5] != '\t' && decl[5] != '\r' && decl[5] != '\n'))) {
      return {};
    }
    if (decl.size() > 6 && decl.compare(decl.size() - 2, 2, "?>") == 0) return decl;
  }
  return {};
}

int CharacterOffset(std::string_view data, int line, int column) {
  if (line <= 0) return 0;
  int currentLine = 1;
  int chars = 0;
  std::size_t i = 0;
  for (; i < data.size() && currentLine < line; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if ((c & 0xC0) != 0x80) ++chars;
    if (c == '\n') ++currentLine;
  }
  return chars + (column > 0 ? column - 1 : 0);
}

}  // namespace tellmar::xml::detail
