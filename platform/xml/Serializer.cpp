/*
 * Writes libxml2 trees as text through an xmlOutputBuffer whose callback appends to a std::string.
 * Plain output goes through DumpNode and DumpDocument, the indented form through IndentedWriter,
 * and DocumentXmlReusing joins pieces kept from an earlier call. The buffer holds text back, so it
 * is flushed before the string is examined or returned. Some steps unhook an element's children or
 * swap the document's encoding for a moment and then put them back, so no other thread may use the
 * tree meanwhile, although the state is passed as const.
 */
#include "Serializer.h"

#include <libxml/encoding.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <memory>
#include <strings.h>

#include "ErrorCollector.h"

namespace tellmar::xml::detail {
namespace {

// Returning the full length tells libxml2 that every byte was taken; a negative result would mark
// the buffer as failed.
int AppendTo(void* context, const char* buffer, int len) {
  static_cast<std::string*>(context)->append(buffer, static_cast<std::size_t>(len));
  return len;
}

// The string belongs to the caller, so closing the buffer has nothing to release.
int CloseNothing(void*) { return 0; }

using OutputPtr = std::unique_ptr<xmlOutputBuffer, decltype(&xmlOutputBufferClose)>;

// Writes one node as libxml2 does, but never the document node itself, whose
// dump would invent an XML declaration.
void DumpNode(xmlOutputBufferPtr out, xmlDocPtr doc, xmlNodePtr node, const char* encoding) {
  xmlNodeDumpOutput(out, doc, node, 0, 0, encoding);
}

void DumpDocument(xmlOutputBufferPtr out, const DocState& state, const char* encoding) {
  // The declaration comes from the state, as stored there, because the children dumped below bring
  // none of their own.
  if (!state.declaration.empty()) {
    xmlOutputBufferWriteString(out, state.declaration.c_str());
    xmlOutputBufferWriteString(out, "\n");
  }
  for (xmlNodePtr child = state.doc->children; child != nullptr; child = child->next) {
    DumpNode(out, state.doc, child, encoding);
    xmlOutputBufferWriteString(out, "\n");
  }
}

bool IsBlank(const xmlChar* text) {
  // A null text counts as blank, like an empty one.
  for (const xmlChar* c = text; c != nullptr && *c != 0; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
  }
  return true;
}

// Written as it is: it holds text of its own, or the nearest xml:space
// (on it or above it) says "preserve".
bool KeptAsItIs(xmlNodePtr element) {
  for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && !IsBlank(child->content)) {
      return true;
    }
  }
  // The nearest xml:space decides alone: "default" on the element ends the walk with false even
  // when its parent says "preserve".
  for (xmlNodePtr at = element; at != nullptr && at->type == XML_ELEMENT_NODE; at = at->parent) {
    if (xmlChar* space = xmlGetNsProp(at, BAD_CAST "space", XML_XML_NAMESPACE)) {
      const bool preserve = xmlStrEqual(space, BAD_CAST "preserve");
      // xmlGetNsProp returns a copy that the caller must free, so the comparison is made first.
      xmlFree(space);
      return preserve;
    }
  }
  return false;
}

// The kinds of node that get a line of their own. Blank text between elements is not among them,
// so old indentation is dropped and not doubled.
bool LaidOut(xmlNodePtr node) {
  return node->type == XML_ELEMENT_NODE || node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE;
}

class IndentedWriter {
 public:
  // `text` must be the very string that `out` appends to, since StartTag edits the tail of what
  // was just written.
  IndentedWriter(xmlDocPtr doc, std::string& text, xmlOutputBufferPtr out) : doc_(doc), text_(text), out_(out) {}

  // The caller has already written the line feed and indent before the element. With an empty
  // indent, "<a><b/></a>" becomes "<a>", then "  <b/>" and "</a>" on lines of their own. An
  // element kept as it is goes out whole, so nothing below it is indented either.
  void Element(xmlNodePtr element, const std::string& indent) {
    if (KeptAsItIs(element)) {
      DumpNode(out_, doc_, element, nullptr);
      return;
    }
    bool laidOut = false;
    for (xmlNodePtr child = element->children; child != nullptr && !laidOut; child = child->next) {
      laidOut = LaidOut(child);
    }
    StartTag(element, laidOut);
    // StartTag has left the closed form, so an element holding just blanks ends up as "<b/>" and
    // needs no end tag.
    if (!laidOut) return;
    const std::string inner = indent + "  ";
    for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
      if (!LaidOut(child)) continue;
      xmlOutputBufferWriteString(out_, ("\n" + inner).c_str());
      if (child->type == XML_ELEMENT_NODE) {
        Element(child, inner);
      } else {
        DumpNode(out_, doc_, child, nullptr);
      }
    }
    // The end tag is written by hand, as the dump in StartTag saw an element without children and
    // wrote none.
    xmlOutputBufferWriteString(out_, ("\n" + indent + "</").c_str());
    if (element->ns != nullptr && element->ns->prefix != nullptr) {
      xmlOutputBufferWriteString(out_, reinterpret_cast<const char*>(element->ns->prefix));
      xmlOutputBufferWriteString(out_, ":");
    }
    xmlOutputBufferWriteString(out_, reinterpret_cast<const char*>(element->name));
    xmlOutputBufferWriteString(out_, ">");
  }

 private:
  // The element with its attributes and namespaces as libxml2 writes them:
  // dumped without its children ("<a x=\"1\"/>"), then opened when content follows.
  void StartTag(xmlNodePtr element, bool open) {
    xmlNodePtr children = element->children;
    xmlNodePtr last = element->last;
    // Both links are cleared so that the element looks empty to libxml2, and both are restored
    // right after the dump; otherwise the children would be lost to the tree.
    element->children = nullptr;
    element->last = nullptr;
    DumpNode(out_, doc_, element, nullptr);
    element->children = children;
    element->last = last;
    if (!open) return;
    // Until the flush, the closing "/>" may still sit in the buffer and be missing from the
    // string.
    xmlOutputBufferFlush(out_);
    // "<a x=\"1\"/>" loses its last two characters and gets ">", giving "<a x=\"1\">".
    if (text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "/>") == 0) text_.replace(text_.size() - 2, 2, ">");
  }

  xmlDocPtr doc_;
  std::string& text_;
  xmlOutputBufferPtr out_;
};

}  // namespace

std::string IndentedDocumentXml(const DocState& state) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  ErrorCollector quiet;
  // Written as UTF-8: characters stay characters in attributes too.
  xmlDocPtr doc = state.doc;
  struct NamedUtf8 {
    // The literal must not stay in the document, because xmlFreeDoc would try to free it; the
    // destructor puts the old pointer back on every way out.
    explicit NamedUtf8(xmlDocPtr d) : doc(d), saved(d->encoding) { d->encoding = BAD_CAST "UTF-8"; }
    ~NamedUtf8() { doc->encoding = saved; }
    xmlDocPtr doc;
    const xmlChar* saved;
  } named(doc);
  {
    OutputPtr out(xmlOutputBufferCreateIO(&AppendTo, &CloseNothing, &text, nullptr), &xmlOutputBufferClose);
    if (out) {
      IndentedWriter writer(doc, text, out.get());
      for (xmlNodePtr child = doc->children; child != nullptr; child = child->next) {
        // The document type is passed over here too, since LaidOut does not accept it.
        if (!LaidOut(child)) continue;
        if (child->type == XML_ELEMENT_NODE) {
          writer.Element(child, "");
        } else {
          DumpNode(out.get(), doc, child, nullptr);
        }
      }
      xmlOutputBufferFlush(out.get());
    }
  }
  return text;
}

// An empty result stands for a null node and also for a buffer that could not be created.
std::string NodeXml(const DocState& state, xmlNodePtr node) {
  std::string text;
  if (node == nullptr) return text;
  ErrorCollector quiet;
  OutputPtr out(xmlOutputBufferCreateIO(&AppendTo, &CloseNothing, &text, nullptr), &xmlOutputBufferClose);
  if (!out) return text;
  if (node == DocNode(state.doc)) {
    DumpDocument(out.get(), state, nullptr);
  } else {
    DumpNode(out.get(), state.doc, node, nullptr);
  }
  xmlOutputBufferFlush(out.get());
  // The buffer still points at the string, so it is closed before the text is edited and returned.
  out.reset();
  // An attribute is dumped as it stands in a start tag, after a blank.
  if (node->type == XML_ATTRIBUTE_NODE && !text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// Pieces are keyed by node address and used without a check. The caller must therefore drop the
// entry of a child that has changed, or that was freed, as a new node may get the same address.
std::string DocumentXmlReusing(const DocState& state, std::unordered_map<const void*, std::string>& pieces) {
  xmlDocPtr doc = state.doc;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  // With no children there is nothing to reuse, and old pieces are cleared so that none outlives
  // its node.
  if (root == nullptr || root->children == nullptr) {
    pieces.clear();
    return NodeXml(state, DocNode(doc));
  }
  std::unordered_map<const void*, std::string> now;
  std::string text;
  if (!state.declaration.empty()) text += state.declaration + "\n";
  for (xmlNodePtr top = doc->children; top != nullptr; top = top->next) {
    if (top != root) {
      text += NodeXml(state, top);
      text += '\n';
      continue;
    }
    // The start tag as libxml2 writes it, from the element without its children.
    xmlNodePtr children = root->children;
    xmlNodePtr last = root->last;
    root->children = nullptr;
    root->last = nullptr;
    std::string start = NodeXml(state, root);
    // Restored before the check below, whose early return dumps the whole document and needs the
    // children in place.
    root->children = children;
    root->last = last;
    // A start tag that does not end in "/>" cannot be opened by the replacement below, so
    // everything is written afresh.
    if (start.size() < 2 || start.compare(start.size() - 2, 2, "/>") != 0) {
      pieces.clear();
      return NodeXml(state, DocNode(doc));
    }
    start.replace(start.size() - 2, 2, ">");
    text += start;
    for (xmlNodePtr child = root->children; child != nullptr; child = child->next) {
      auto found = pieces.find(child);
      // A found piece is moved, not copied; its hollow entry in the old map does not matter, as
      // the map is replaced at the end.
      std::string piece = found != pieces.end() ? std::move(found->second) : NodeXml(state, child);
      text += piece;
      now.emplace(child, std::move(piece));
    }
    text += "</";
    if (root->ns != nullptr && root->ns->prefix != nullptr) {
      text += reinterpret_cast<const char*>(root->ns->prefix);
      text += ':';
    }
    text += reinterpret_cast<const char*>(root->name);
    // The line feed matches the one DumpDocument writes after each top-level node.
    text += ">\n";
  }
  // Replacing the whole map also drops the entries of children no longer under the root.
  pieces = std::move(now);
  return text;
}

Result<std::string> DocumentBytes(const DocState& state) {
  const std::string encoding = DeclaredEncoding(state.declaration);
  xmlCharEncodingHandlerPtr handler = nullptr;
  // The tree's text is UTF-8 already, so a missing encoding and UTF-8 in either case need no
  // converter.
  if (!encoding.empty() && strcasecmp(encoding.c_str(), "UTF-8") != 0) {
    handler = xmlFindCharEncodingHandler(encoding.c_str());
    if (handler == nullptr) {
      return Status::Error(ErrorKind::Unsupported, "Unknown encoding \"" + encoding + "\"");
    }
  }
  std::string bytes;
  ErrorCollector quiet;
  OutputPtr out(xmlOutputBufferCreateIO(&AppendTo, &CloseNothing, &bytes, handler), &xmlOutputBufferClose);
  if (!out) return Status::Error(ErrorKind::Internal, "Out of memory.");
  DumpDocument(out.get(), state, encoding.empty() ? nullptr : encoding.c_str());
  // Results of the single writes are not looked at; the flush sends the rest through the
  // converter, and `error` still shows a failure from an earlier write.
  if (xmlOutputBufferFlush(out.get()) < 0 || out->error != 0) {
    return Status::Error(ErrorKind::Io, "The document cannot be written as " + encoding + ".");
  }
  out.reset();
  return bytes;
}

// In "encoding = 'UTF-8'", counted from its first letter, the search passes the word (8), finds
// "=" at 9 and the quote at 11. The closing quote is at 17, so 17 - 11 - 1 = 5 characters are
// returned from 12. A missing sign or quote gives an empty string.
std::string DeclaredEncoding(const std::string& declaration) {
  const auto at = declaration.find("encoding");
  if (at == std::string::npos) return {};
  std::size_t i = at + 8;
  while (i < declaration.size() &&
         (declaration[i] == ' ' || declaration[i] == '\t' || declaration[i] == '\r' || declaration[i] == '\n')) {
    ++i;
  }
  if (i >= declaration.size() || declaration[i] != '=') return {};
  ++i;
  while (i < declaration.size() &&
         (declaration[i] == ' ' || declaration[i] == '\t' || declaration[i] == '\r' || declaration[i] == '\n')) {
    ++i;
  }
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
  const char quote = declaration[i];
  // The value must end with the same kind of quote that opened it.
  const auto end = declaration.find(quote, i + 1);
  if (end == std::string::npos) return {};
  return declaration.substr(i + 1, end - i - 1);
}

}  // namespace tellmar::xml::detail
