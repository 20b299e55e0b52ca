// Reading the document as HTML and as text.
#include "htmledit/Serializer.h"

#include "TextFlattener.h"
#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

bool IsRawTextElement(const Element* el) {
  return el && (el->LocalName() == "style" || el->LocalName() == "script");
}

void EscapeTextInto(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        if (static_cast<unsigned char>(ch) == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xA0) {
          out += "&nbsp;";
          ++i;
        } else {
          out += ch;
        }
    }
  }
}

void Write(std::string& out, const Node& node);

void WriteChildren(std::string& out, const Element& el) {
  for (const NodePtr& child : el.Children()) Write(out, *child);
}

void Write(std::string& out, const Node& node) {
  switch (node.Kind()) {
    case NodeKind::Text:
      if (IsRawTextElement(node.Parent())) {
        out += node.Data();
      } else {
        EscapeTextInto(out, node.Data());
      }
      return;
    case NodeKind::Comment:
      out += "<!--" + node.Data() + "-->";
      return;
    case NodeKind::ProcessingInstruction: {
      const auto& pi = static_cast<const ProcessingInstruction&>(node);
      out += "<?" + pi.Target();
      if (!pi.Data().empty()) out += " " + pi.Data();
      out += "?>";
      return;
    }
    case NodeKind::Element: {
      const Element& el = *node.AsElement();
      if (el.IsRoot()) {
        WriteChildren(out, el);
        return;
      }
      out += '<';
      out += el.LocalName();
      for (const Attribute& a : el.Attributes()) {
        out += ' ';
        out += a.name;
        out += "=\"";
        out += EscapeAttribute(a.value);
        out += '"';
      }
      out += '>';
      if (el.IsNoScope()) return;
      WriteChildren(out, el);
      out += "</";
      out += el.LocalName();
      out += '>';
      return;
    }
  }
}

}  // namespace

std::string EscapeAttribute(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      case '\r': out += "&#13;"; break;
      default: out += ch;
    }
  }
  return out;
}

std::string OuterHtml(const Node& node) {
  std::string out;
  Write(out, node);
  return out;
}

std::string InnerHtml(const Element& element) {
  std::string out;
  WriteChildren(out, element);
  return out;
}

std::string InnerText(const Element& element) { return utf8::Encode(FlattenElement(element).text); }

}  // namespace tellmar::htmledit
