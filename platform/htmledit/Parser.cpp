// Loading the document from XHTML or HTML text with libxml2, into the component's own tree.
#include <libxml/HTMLparser.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "StreamIndex.h"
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

// The replacement text of an entity reference that the XML parser left
// unexpanded, or null when it stays as written. Only internal entities
// without further references are expanded, so that nested definitions
// cannot multiply.
const char* Replacement(xmlDoc* doc, const xmlNode* ref) {
  xmlEntity* entity = xmlGetDocEntity(doc, ref->name);
  if (entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->content &&
      !std::strchr(reinterpret_cast<const char*>(entity->content), '&')) {
    return reinterpret_cast<const char*>(entity->content);
  }
  return nullptr;
}

// How much text entity references may add to a document: what libxml2
// allows when it expands them itself (five times the input, and at least
// a million bytes).
constexpr std::size_t kExpansionFloor = 1000000;
constexpr std::size_t kExpansionFactor = 5;

std::size_t ExpansionLimit(std::size_t inputSize) { return std::max(kExpansionFloor, kExpansionFactor * inputSize); }

Status TooMuchExpansion(std::size_t limit) {
  return Status::Error(ErrorKind::Invalid, "The entity references of the document expand to more than " +
                                               std::to_string(limit) + " bytes of text.");
}

// Encoding hint for the HTML parser: UTF-16 when a byte-order mark says so,
// else UTF-8 (our texts are UTF-8; libxml2 would guess Latin-1).
const char* HtmlEncoding(std::string_view text, std::size_t& skip) {
  skip = 0;
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
    skip = 2;
    return "UTF-16LE";
  }
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFE && static_cast<unsigned char>(text[1]) == 0xFF) {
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
/// Adjacent text, CDATA and expanded entities become one text node, made
/// once from the whole run.
class TreeBuilder {
 public:
  TreeBuilder(Document& doc, xmlDoc* source, bool dropScripts, std::size_t expansionLimit)
      : doc_(doc), source_(source), dropScripts_(dropScripts), limit_(expansionLimit) {}

  /// Replaces the document's content by a parsed text of `inputSize` bytes.
  /// The document stays as it was when the text cannot be built.
  static Status Load(Document& doc, xmlDoc* parsed, std::size_t inputSize) {
    const std::size_t limit = ExpansionLimit(inputSize);
    ElementPtr holder = doc.CreateElement("div");
    if (!TreeBuilder(doc, parsed, false, limit).Children(parsed->children, *holder)) return TooMuchExpansion(limit);
    doc.Reset();
    doc.root_->children_.swap(holder->children_);
    StreamIndex::Recount(*doc.root_);
    doc.Changed();
    return Status::Ok();
  }

  /// Builds a libxml2 sibling list into `parent`, an element out of the
  /// tree; false when entity references expand past the limit.
  bool Children(const xmlNode* first, Element& parent) {
    std::string run;
    for (const xmlNode* n = first; n; n = n->next) {
      switch (n->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
          if (n->content) run += reinterpret_cast<const char*>(n->content);
          break;
        case XML_ENTITY_REF_NODE:
          if (!Expand(n, run)) return false;
          break;
        default:
          if (!Add(n, parent, run)) return false;
          break;
      }
    }
    Flush(parent, run);
    return true;
  }

 private:
  void Flush(Element& parent, std::string& run) {
    if (run.empty()) return;
    StreamIndex::Insert(parent, parent.children_.size(), doc_.CreateText(run));
    run.clear();
  }

  // Appends a node that is not text, after the text run before it.
  void Append(Element& parent, std::string& run, NodePtr node) {
    Flush(parent, run);
    StreamIndex::Insert(parent, parent.children_.size(), std::move(node));
  }

  bool Expand(const xmlNode* ref, std::string& out) {
    const char* replacement = Replacement(source_, ref);
    if (!replacement) {
      out += "&" + Str(ref->name) + ";";
      return true;
    }
    const std::size_t length = std::strlen(replacement);
    expanded_ += length;
    if (expanded_ > limit_) return false;
    out.append(replacement, length);
    return true;
  }

  bool AttributeValue(const xmlAttr* attr, std::string& value) {
    for (const xmlNode* n = attr->children; n; n = n->next) {
      if (n->type == XML_TEXT_NODE) {
        value += Str(n->content);
      } else if (n->type == XML_ENTITY_REF_NODE && !Expand(n, value)) {
        return false;
      }
    }
    return true;
  }

  bool Add(const xmlNode* n, Element& parent, std::string& run) {
    switch (n->type) {
      case XML_ELEMENT_NODE: {
        ElementPtr el = doc_.CreateElement(utf8::AsciiLower(QualifiedName(n->name, n->ns)));
        if (dropScripts_ && (el->LocalName() == "script" || el->LocalName() == "style")) return true;
        // Room for every attribute at once: one allocation an element, not one for each growth.
        std::size_t attributes = 0;
        for (const xmlAttr* a = n->properties; a; a = a->next) ++attributes;
        el->attributes_.reserve(attributes);
        for (const xmlAttr* a = n->properties; a; a = a->next) {
          std::string name = utf8::AsciiLower(QualifiedName(a->name, a->ns));
          std::string value;
          if (!AttributeValue(a, value)) return false;
          if (!el->HasAttribute(name)) el->attributes_.push_back({std::move(name), std::move(value)});
        }
        if (!el->IsNoScope() && !Children(n->children, *el)) return false;
        Append(parent, run, el);
        return true;
      }
      case XML_COMMENT_NODE: Append(parent, run, doc_.CreateComment(Str(n->content))); return true;
      case XML_PI_NODE:
        Append(parent, run, doc_.CreateProcessingInstruction(Str(n->name), Str(n->content)));
        return true;
      default: return true;  // DTD, declarations and the like carry nothing we show
    }
  }

  Document& doc_;
  xmlDoc* source_;
  bool dropScripts_;
  std::size_t limit_;
  std::size_t expanded_ = 0;
};

Status Document::LoadXml(std::string_view text) {
  Status status = LoadWellFormedXml(text);
  if (status.kind() == ErrorKind::Parse) return LoadHtml(text);  // not well-formed: read it as HTML
  return status;
}

Status Document::LoadWellFormedXml(std::string_view text) {
  if (text.size() > INT_MAX) return Status::Error(ErrorKind::Invalid, "The document is too large.");
  XmlDocHolder parsed(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!parsed) return Status::Error(ErrorKind::Parse, "The XHTML text is not well-formed.");
  return TreeBuilder::Load(*this, parsed.get(), text.size());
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
  return TreeBuilder::Load(*this, parsed.get(), text.size());
}

Result<std::vector<NodePtr>> Document::ParseBodyXml(std::string_view text) {
  if (text.size() > INT_MAX) return Status::Error(ErrorKind::Invalid, "The document is too large.");
  XmlDocHolder parsed(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!parsed) return Status::Error(ErrorKind::Parse, "The XHTML text could not be read.");
  const xmlNode* root = xmlDocGetRootElement(parsed.get());
  const xmlNode* body = nullptr;
  for (const xmlNode* n = root ? root->children : nullptr; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && utf8::EqualsNoCase(Str(n->name), "body")) body = n;
  }
  if (body == nullptr) return Status::Error(ErrorKind::Parse, "The XHTML text has no body.");
  ElementPtr holder = CreateElement("div");
  const std::size_t limit = ExpansionLimit(text.size());
  if (!TreeBuilder(*this, parsed.get(), false, limit).Children(body->children, *holder)) return TooMuchExpansion(limit);
  std::vector<NodePtr> nodes;
  for (const NodePtr& child : holder->Children()) {
    child->parent_ = nullptr;
    nodes.push_back(child);
  }
  return nodes;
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
  const std::size_t limit = ExpansionLimit(html.size());
  const xmlNode* first = body ? body->children : source ? source->children : nullptr;
  if (!TreeBuilder(*this, parsed.get(), true, limit).Children(first, *holder)) return TooMuchExpansion(limit);
  for (const NodePtr& child : holder->Children()) {
    child->parent_ = nullptr;
    nodes.push_back(child);
  }
  return nodes;
}

}  // namespace tellmar::htmledit
