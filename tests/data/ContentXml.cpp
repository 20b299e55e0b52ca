// libxml2 and libxslt helpers for checking the content files of the install folder.
#include "ContentXml.h"

#include <libexslt/exslt.h>
#include <libxml/c14n.h>
#include <libxml/catalog.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>

namespace tellmar::test {
namespace {

// Parses, validates, compares and transforms XML through libxml2 and libxslt, and hands the
// results on as strings or owning pointers. ParseFile and ParseText differ only in the reader they
// give to Parse, which sets the options, gathers the messages and judges the outcome. LoadSheet
// compiles a sheet that RunSheet can then apply to many documents. Library start-up and catalog
// set-up each run once per process, and the catalog must be in place before a page is parsed
// against its DOCTYPE.
void InitLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    exsltRegisterAll();
  });
}

// The context is the string that ErrorCapture registered. A message that already ends in a line
// break gets no second one, which keeps the text at one message a line.
void CollectError(void* context, xmlError* error) {
  auto* text = static_cast<std::string*>(context);
  if (error == nullptr || error->message == nullptr) return;
  *text += "line " + std::to_string(error->line) + ": " + error->message;
  if (text->empty() || text->back() != '\n') *text += '\n';
}

// Routes libxml2's messages into one text while it lives.
class ErrorCapture {
 public:
  // The string must outlive the capture. Captures must not be nested: the destructor restores the
  // default handler, not the one set before.
  explicit ErrorCapture(std::string& text) { xmlSetStructuredErrorFunc(&text, CollectError); }
  ~ErrorCapture() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
};

struct ParserCtxtFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

Parsed Parse(bool validate, const std::function<xmlDoc*(xmlParserCtxt*, int)>& read) {
  InitLibraries();
  Parsed result;
  // Declared after result, so it is destroyed first and the handler does not outlive the string it
  // writes to.
  ErrorCapture capture(result.errors);
  std::unique_ptr<xmlParserCtxt, ParserCtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) return result;
  int options = kPageOptions | (validate ? XML_PARSE_DTDVALID : 0);
  result.doc.reset(read(ctxt.get(), options));
  // A deck that breaks its DTD still yields a document, so the valid flag has to be asked as well.
  // It is consulted only when validation was requested; doc can therefore be set while ok is
  // false.
  result.ok = result.doc && ctxt->wellFormed && (!validate || ctxt->valid);
  return result;
}

}  // namespace

std::string InstallPath(const std::string& relative) {
  const char* env = std::getenv("TELLMAR_INSTALL_DIR");
  // A variable that is set but empty counts as unset and falls back to the stage folder.
  std::string base = env && *env ? env : std::string(TELLMAR_BINARY_DIR) + "/stage";
  return relative.empty() ? base : base + "/" + relative;
}

std::string FixturePath(const std::string& relative) { return std::string(TELLMAR_FIXTURES_DIR) + "/" + relative; }

std::vector<std::string> FixtureFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(FixturePath(folder))) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  // Directory iteration has no fixed order; sorting makes test runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps carriage returns as they are in the file. A file that cannot be opened reads
  // as empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::optional<std::string> Attribute(xmlNode* element, const char* name) {
  xmlChar* value = xmlGetProp(element, BAD_CAST name);
  if (value == nullptr) return std::nullopt;
  std::string text = reinterpret_cast<char*>(value);
  xmlFree(value);
  return text;
}

std::string TextOf(xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  std::string text = value ? reinterpret_cast<char*>(value) : "";
  xmlFree(value);
  return text;
}

void UseInstalledCatalog() {
  InitLibraries();
  static std::once_flag once;
  std::call_once(once, [] {
    // Only our catalog: no system catalog may answer in its place.
    ::setenv("XML_CATALOG_FILES", InstallPath("dtd/catalog.xml").c_str(), 1);
    xmlInitializeCatalog();
  });
}

Parsed ParseFile(const std::string& path, bool validate) {
  return Parse(validate,
               [&](xmlParserCtxt* ctxt, int options) { return xmlCtxtReadFile(ctxt, path.c_str(), nullptr, options); });
}

Parsed ParseText(const std::string& text, bool validate) {
  return Parse(validate, [&](xmlParserCtxt* ctxt, int options) {
    return xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), "page.wml", nullptr, options);
  });
}

std::string Canonical(xmlDoc* doc) {
  if (doc == nullptr) return {};
  xmlChar* out = nullptr;
  // Canonical form evens out attribute order, quote style and empty tags, so <a y='1' x='2'/> and
  // <a x="2" y="1"></a> give the same text. A negative size means failure and gives an empty
  // string.
  int size = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 1, &out);
  std::string text = size >= 0 && out ? std::string(reinterpret_cast<char*>(out), size) : "";
  xmlFree(out);
  return text;
}

void DropBlankText(xmlNode* node) {
  for (xmlNode* child = node->children; child != nullptr;) {
    // Taken before the child may be freed, since its next pointer is gone afterwards.
    xmlNode* next = child->next;
    // The type test keeps blank CDATA sections, which xmlIsBlankNode alone would also report as
    // blank.
    if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      DropBlankText(child);
    }
    child = next;
  }
}

SheetPtr LoadSheet(const std::string& path, const std::string& doctypeSystem) {
  InitLibraries();
  // Style sheets are read like the program reads them: no network, no DTD.
  XmlDocPtr doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET));
  if (!doc) return nullptr;
  // The attribute has to be set before compiling, which is when xsl:output is read. Only the tree
  // in memory changes, and a sheet without xsl:output is compiled as it stands.
  if (!doctypeSystem.empty()) {
    xmlXPathContext* xpath = xmlXPathNewContext(doc.get());
    xmlXPathRegisterNs(xpath, BAD_CAST "xsl", BAD_CAST "http://www.w3.org/1999/XSL/Transform");
    xmlXPathObject* found = xmlXPathEvalExpression(BAD_CAST "/xsl:stylesheet/xsl:output", xpath);
    if (found && found->nodesetval && found->nodesetval->nodeNr > 0) {
      xmlSetProp(found->nodesetval->nodeTab[0], BAD_CAST "doctype-system", BAD_CAST doctypeSystem.c_str());
    }
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(xpath);
  }
  SheetPtr sheet(xsltParseStylesheetDoc(doc.get()));
  // If compiling fails, the document still belongs to doc and is freed on return.
  if (sheet) doc.release();  // the sheet owns its document now
  return sheet;
}

std::string RunSheet(xsltStylesheet* sheet, xmlDoc* source, const std::map<std::string, std::string>& params) {
  if (sheet == nullptr || source == nullptr) return {};
  // libxslt expects name, value, name, value and a closing null. The pointers borrow from params,
  // which outlives the transform.
  std::vector<const char*> list;
  for (const auto& [name, value] : params) {
    list.push_back(name.c_str());
    list.push_back(value.c_str());
  }
  list.push_back(nullptr);
  xsltTransformContext* ctxt = xsltNewTransformContext(sheet, source);
  if (ctxt == nullptr) return {};
  std::string text;
  if (xsltQuoteUserParams(ctxt, list.data()) == 0) {
    XmlDocPtr result(xsltApplyStylesheetUser(sheet, source, nullptr, nullptr, nullptr, ctxt));
    // A transform stopped midway can still return a partial result, so the state is checked too.
    if (result && ctxt->state == XSLT_STATE_OK) {
      xmlChar* out = nullptr;
      int size = 0;
      if (xsltSaveResultToString(&out, &size, result.get(), sheet) == 0 && out != nullptr) {
        text.assign(reinterpret_cast<char*>(out), size);
      }
      xmlFree(out);
    }
  }
  xsltFreeTransformContext(ctxt);
  return text;
}

}  // namespace tellmar::test
