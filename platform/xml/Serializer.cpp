#include "Serializer.h"

#include <libxml/encoding.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <memory>
#include <strings.h>

#include "ErrorCollector.h"

namespace tellmar::xml::detail {
namespace {

int AppendTo(void* context, const char* buffer, int len) {
  static_cast<std::string*>(context)->append(buffer, static_cast<std::size_t>(len));
  return len;
}

int CloseNothing(void*) { return 0; }

using OutputPtr = std::unique_ptr<xmlOutputBuffer, decltype(&xmlOutputBufferClose)>;

// Writes one node as libxml2 does, but never the document node itself, whose
// dump would invent an XML declaration.
void DumpNode(xmlOutputBufferPtr out, xmlDocPtr doc, xmlNodePtr node, const char* encoding) {
  xmlNodeDumpOutput(out, doc, node, 0, 0, encoding);
}

void DumpDocument(xmlOutputBufferPtr out, const DocState& state, const char* encoding) {
  if (!state.declaration.empty()) {
    xmlOutputBufferWriteString(out, state.declaration.c_str());
    xmlOutputBufferWriteString(out, "\n");
  }
  for (xmlNodePtr child = state.doc->children; child != nullptr; child = child->next) {
    DumpNode(out, state.doc, child, encoding);
    xmlOutputBufferWriteString(out, "\n");
  }
}

}  // namespace

std::string NodeXml(const DocState& state, xmlNodePtr node) {
  std::string text;
  if (node == nullptr) return text;
  ErrorCollector quiet;
  OutputPtr out(xmlOutputBufferCreateIO(&AppendTo, &CloseNothing, &text, nullptr),
                &xmlOutputBufferClose);
  if (!out) return text;
  if (node == DocNode(state.doc)) {
    DumpDocument(out.get(), state, nullptr);
  } else {
    DumpNode(out.get(), state.doc, node, nullptr);
  }
  xmlOutputBufferFlush(out.get());
  out.reset();
  // An attribute is dumped as it stands in a start tag, after a blank.
  if (node->type == XML_ATTRIBUTE_NODE && !text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

Result<std::string> DocumentBytes(const DocState& state) {
  const std::string encoding = DeclaredEncoding(state.declaration);
  xmlCharEncodingHandlerPtr handler = nullptr;
  if (!encoding.empty() && strcasecmp(encoding.c_str(), "UTF-8") != 0) {
    handler = xmlFindCharEncodingHandler(encoding.c_str());
    if (handler == nullptr) {
      return Status::Error(ErrorKind::Unsupported, "Unknown encoding \"" + encoding + "\"");
    }
  }
  std::string bytes;
  ErrorCollector quiet;
  OutputPtr out(xmlOutputBufferCreateIO(&AppendTo, &CloseNothing, &bytes, handler),
                &xmlOutputBufferClose);
  if (!out) return Status::Error(ErrorKind::Internal, "Out of memory.");
  DumpDocument(out.get(), state, encoding.empty() ? nullptr : encoding.c_str());
  if (xmlOutputBufferFlush(out.get()) < 0 || out->error != 0) {
    return Status::Error(ErrorKind::Io, "The document cannot be written as " + encoding + ".");
  }
  out.reset();
  return bytes;
}

std::string DeclaredEncoding(const std::string& declaration) {
  const auto at = declaration.find("encoding");
  if (at == std::string::npos) return {};
  std::size_t i = at + 8;
  while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t' ||
                                    declaration[i] == '\r' || declaration[i] == '\n')) {
    ++i;
  }
  if (i >= declaration.size() || declaration[i] != '=') return {};
  ++i;
  while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t' ||
                                    declaration[i] == '\r' || declaration[i] == '\n')) {
    ++i;
  }
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
  const char quote = declaration[i];
  const auto end = declaration.find(quote, i + 1);
  if (end == std::string::npos) return {};
  return declaration.substr(i + 1, end - i - 1);
}

}  // namespace tellmar::xml::detail
