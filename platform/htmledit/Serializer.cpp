// Reading the document as HTML and as text.
#include "htmledit/Serializer.h"

#include "TextFlattener.h"
#include "Utf8.h"
#include "xml/Escape.h"

namespace tellmar::htmledit {

namespace {

// Turns a node and everything below it back into HTML by recursion: Write emits one node according
// to its kind and WriteChildren calls it for each child in order, both appending to one string.
// OuterHtml starts at the node itself, InnerHtml at the children, which leaves the element's own
// tags out. InnerText takes another path and encodes the rendered text from FlattenElement.
bool IsRawTextElement(const Element* el) { return el && (el->LocalName() == "style" || el->LocalName() == "script"); }

void Write(std::string& out, const Node& node);

void WriteChildren(std::string& out, const Element& el) {
  for (const NodePtr& child : el.Children()) Write(out, *child);
}

void Write(std::string& out, const Node& node) {
  switch (node.Kind()) {
    case NodeKind::Text:
      // HTML does not decode character references inside style and script, so escaping `a < b`
      // there would change the content.
      if (IsRawTextElement(node.Parent())) {
        out += node.Data();
      } else {
        xml::AppendEscaped(out, node.Data(), xml::EscapeMode::HtmlText);
      }
      return;
    case NodeKind::Comment: out += "<!--" + node.Data() + "-->"; return;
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
        xml::AppendEscaped(out, a.value, xml::EscapeMode::Attribute);
        out += '"';
      }
      out += '>';
      // A void element has no end tag in HTML, so its output stops after the begin tag.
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
