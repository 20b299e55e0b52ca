// Loading the document from XHTML or HTML text with libxml2, into the component's own tree.
#include <libxml/HTMLparser.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "Utf8.h"
#include "htmledit/Document.h"
#include "htmledit/UndoHistory.h"

namespace tellmar::htmledit {

namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocHolder = std::unique_ptr<xmlDoc, DocFree>;

std::string Str(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
  std::string out;
  if (ns && ns->prefix) out = Str(ns->prefix) + ":";
  return out + Str(name);
}

// Content of an entity reference that the XML parser left unexpanded. Only
// internal entities without further references are expanded, so that nested
// definitions cannot blow up; anything else stays as written.
std::string EntityText(xmlDoc* doc, const xmlNode* ref) {
  xmlEntity* entity = xmlGetDocEntity(doc, ref->name);
  if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content &&
      !std::strchr(reinterpret_cast<const char*>(entity->content), '&')) {
    return Str(entity->content);
  }
  return "&" + Str(ref->name) + ";";
}

std::string AttributeValue(const xmlAttr* attr) {
  std::string value;
  for (const xmlNode* n = attr->children; n; n = n->next) {
    if (n->type == XML_TEXT_NODE) {
      value += Str(n->content);
    } else if (n->type == XML_ENTITY_REF_NODE) {
      value += EntityText(attr->doc, n);
    }
  }
  return value;
}

// Encoding hint for the HTML parser: UTF-16 when a byte-order mark says so,
// else UTF-8 (our texts are UTF-8; libxml2 would guess Latin-1).
const char* HtmlEncoding(std::string_view text, std::size_t& skip) {
  skip = 0;
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
      static_cast<unsigned char>(text[1]) == 0xFE) {
    skip = 2;
    return "UTF-16LE";
  }
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFE &&
      static_cast<unsigned char>(text[1]) == 0xFF) {
    skip = 2;
    return "UTF-16BE";
  }
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") skip = 3;
  return "UTF-8";
}

XmlDocHolder ParseHtmlText(std::string_view text) {
  std::size_t skip = 0;
  const char* encoding = HtmlEncoding(text, skip);
  text.remove_prefix(skip);
  if (text.size() > INT_MAX) return nullptr;
  return XmlDocHolder(htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, encoding,
                                     HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
}

}  // namespace

/// Builds the component's tree from a libxml2 tree. (libxml2 limits the
/// nesting depth it builds, which keeps the recursive walks here shallow.)
class TreeBuilder {
 public:
  TreeBuilder(Document& doc, xmlDoc* source, bool dropScripts)
      : doc_(doc), source_(source), dropScripts_(dropScripts) {}

  void Children(const xmlNode* first, Element& parent) {
    for (const xmlNode* n = first; n; n = n->next) Add(n, parent);
  }

 private:
  static void Append(Element& parent, NodePtr node) {
    node->parent_ = &parent;
    parent.children_.push_back(std::move(node));
  }

  void AppendText(Element& parent, const std::string& text) {
    if (text.empty()) return;
    if (!parent.children_.empty() && parent.children_.back()->IsText()) {
      Text* last = parent.children_.back()->AsText();
      last->SetData(last->Data() + text);
      return;
    }
    Append(parent, doc_.CreateText(text));
  }

  void Add(const xmlNode* n, Element& parent) {
    switch (n->type) {
      case XML_ELEMENT_NODE: {
        ElementPtr el = doc_.CreateElement(utf8::AsciiLower(QualifiedName(n->name, n->ns)));
        if (dropScripts_ && (el->LocalName() == "script" || el->LocalName() == "style")) return;
        for (const xmlAttr* a = n->properties; a; a = a->next) {
          const std::string name = utf8::AsciiLower(QualifiedName(a->name, a->ns));
          if (!el->HasAttribute(name)) el->attributes_.push_back({name, AttributeValue(a)});
        }
        if (!el->IsNoScope()) Children(n->children, *el);
        Append(parent, el);
        return;
      }
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        AppendText(parent, Str(n->content));
        return;
      case XML_ENTITY_REF_NODE:
        AppendText(parent, EntityText(source_, n));
        return;
      case XML_COMMENT_NODE:
        Append(parent, doc_.CreateComment(Str(n->content)));
        return;
      case XML_PI_NODE:
        Append(parent, doc_.CreateProcessingInstruction(Str(n->name), Str(n->content)));
        return;
      default:
        return;  // DTD, declarations and the like carry nothing we show
    }
  }

  Document& doc_;
  xmlDoc* source_;
  bool dropScripts_;
};

Status Document::LoadXml(std::string_view text) {
  if (text.size() > INT_MAX) return Status::Error(ErrorKind::Invalid, "The document is too large.");
  XmlDocHolder parsed(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!parsed) return LoadHtml(text);  // not well-formed: read it as HTML
  Reset();
  TreeBuilder(*this, parsed.get(), false).Children(parsed->children, *root_);
  Changed();
  return Status::Ok();
}

Status Document::LoadHtml(std::string_view text) {
  XmlDocHolder parsed = ParseHtmlText(text);
  if (!parsed) {
    if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      return Status::Error(ErrorKind::Parse, "The HTML text could not be read.");
    }
    Reset();  // an empty text is an empty document
    return Status::Ok();
  }
  Reset();
  TreeBuilder(*this, parsed.get(), false).Children(parsed->children, *root_);
  Changed();
  return Status::Ok();
}

Result<std::vector<NodePtr>> Document::ParseFragment(std::string_view html) {
  std::vector<NodePtr> nodes;
  if (html.empty()) return nodes;
  // Text at the very start of a fragment would be put into an implied
  // paragraph by the HTML parser; an open body keeps it inline. A whole
  // page (or a text with a byte order mark) is read as it is.
  const std::string lower = utf8::AsciiLower(html.substr(0, std::min<std::size_t>(html.size(), 4096)));
  const bool whole = lower.find("<html") != std::string::npos || lower.find("<body") != std::string::npos ||
                     html.starts_with("\xEF\xBB\xBF") || html.starts_with("\xFF\xFE") || html.starts_with("\xFE\xFF");
  XmlDocHolder parsed = ParseHtmlText(whole ? std::string(html) : "<body>" + std::string(html));
  if (!parsed) return Status::Error(ErrorKind::Parse, "The HTML text could not be read.");
  // The HTML parser puts the fragment into an implied html/body; take the
  // body's content (or everything, when it made no body).
  const xmlNode* source = xmlDocGetRootElement(parsed.get());
  const xmlNode* body = nullptr;
  for (const xmlNode* n = source ? source->children : nullptr; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && utf8::EqualsNoCase(Str(n->name), "body")) body = n;
  }
  ElementPtr holder = CreateElement("div");
  TreeBuilder builder(*this, parsed.get(), true);
  if (body) {
    builder.Children(body->children, *holder);
  } else if (source) {
    builder.Children(source->children, *holder);
  }
  for (const NodePtr& child : holder->Children()) {
    child->parent_ = nullptr;
    nodes.push_back(child);
  }
  return nodes;
}

}  // namespace tellmar::htmledit
