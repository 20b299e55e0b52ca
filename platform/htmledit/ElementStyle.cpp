// The built-in rendering answers of the editing core, and inline style text helpers.
#include "htmledit/ElementStyle.h"

#include <array>
#include <utility>
#include <vector>

#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// Answers how an element is displayed and whether it keeps its white space, and reads or rewrites
// the text of an inline style. For display, the inline style is asked first, then the hidden
// attribute, then the built-in tag lists. The two text helpers share one parser, which trims each
// part and lowers property names, so lookups ignore case. No call leaves state behind for the
// next, so order does not matter.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && utf8::IsCollapsibleSpace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && utf8::IsCollapsibleSpace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Keeps source order and duplicates, and leaves both to the callers. "Color: red; bold; top:"
// gives ("color", "red") and ("top", ""): a piece without a colon is dropped, an empty value is
// kept.
std::vector<std::pair<std::string, std::string>> ParseDeclarations(std::string_view style) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!style.empty()) {
    const std::size_t semi = style.find(';');
    std::string_view decl = style.substr(0, semi);
    // The npos case needs its own branch: npos + 1 wraps to 0, which would hand back the same text
    // and loop forever.
    style = semi == std::string_view::npos ? std::string_view() : style.substr(semi + 1);
    const std::size_t colon = decl.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = Trim(decl.substr(0, colon));
    std::string_view value = Trim(decl.substr(colon + 1));
    if (!name.empty()) out.emplace_back(utf8::AsciiLower(name), std::string(value));
  }
  return out;
}

// The comparison is exact, so a name matches only in the lower case the lists use.
bool InList(std::string_view name, const auto& list) {
  for (std::string_view item : list) {
    if (item == name) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 10> kHidden = {"head", "style", "title",    "script",   "base",
                                                      "meta", "link",  "noscript", "template", "param"};
constexpr std::array<std::string_view, 27> kBlock = {
    "html",   "body", "div", "p",        "pre",     "h1",  "h2",        "h3",         "h4",
    "h5",     "h6",   "ul",  "ol",       "dl",      "dt",  "dd",        "blockquote", "address",
    "center", "form", "hr",  "fieldset", "listing", "xmp", "plaintext", "menu",       "dir"};
constexpr std::array<std::string_view, 5> kPreformatted = {"pre", "xmp", "listing", "plaintext", "textarea"};

}  // namespace

// InlineBlock is left out: such an element does not count as a block here.
bool IsBlockDisplay(Display d) {
  return d == Display::Block || d == Display::ListItem || d == Display::Table || d == Display::TableRow ||
         d == Display::TableCell;
}

Display DefaultElementStyle::GetDisplay(const Element& element) const {
  // An inline value wins over both the hidden attribute and the tag. A value not tested below,
  // such as "flex", falls through to them as if none were set.
  const std::string inlineDisplay = utf8::AsciiLower(element.GetStyleProperty("display"));
  if (inlineDisplay == "none") return Display::None;
  if (inlineDisplay == "block") return Display::Block;
  if (inlineDisplay == "inline") return Display::Inline;
  if (inlineDisplay == "inline-block") return Display::InlineBlock;
  if (inlineDisplay == "list-item") return Display::ListItem;
  if (inlineDisplay == "table") return Display::Table;
  if (inlineDisplay == "table-row") return Display::TableRow;
  if (inlineDisplay == "table-cell") return Display::TableCell;
  if (element.HasAttribute("hidden")) return Display::None;
  const std::string& name = element.LocalName();
  if (InList(name, kHidden)) return Display::None;
  if (InList(name, kBlock)) return Display::Block;
  if (name == "li") return Display::ListItem;
  if (name == "table") return Display::Table;
  // Row groups answer like rows, so IsBlockDisplay holds for them too.
  if (name == "tr" || name == "tbody" || name == "thead" || name == "tfoot") return Display::TableRow;
  if (name == "td" || name == "th") return Display::TableCell;
  return Display::Inline;
}

bool DefaultElementStyle::PreservesWhiteSpace(const Element& element) const {
  for (const Element* el = &element; el && !el->IsRoot(); el = el->Parent()) {
    const std::string ws = utf8::AsciiLower(el->GetStyleProperty("white-space"));
    // The nearest declared value ends the walk, even one that collapses: "normal" inside a PRE
    // gives false. It is read before the tag, so a style on the PRE itself also wins.
    if (!ws.empty()) return ws == "pre" || ws == "pre-wrap" || ws == "pre-line";
    if (InList(el->LocalName(), kPreformatted)) return true;
  }
  return false;
}

const DefaultElementStyle& DefaultElementStyle::Instance() {
  static const DefaultElementStyle instance;
  return instance;
}

std::string StyleProperty(std::string_view styleText, std::string_view property) {
  const std::string wanted = utf8::AsciiLower(property);
  // Stays empty when the property is absent, so callers cannot tell that from an empty value.
  std::string value;
  for (auto& [name, v] : ParseDeclarations(styleText)) {
    if (name == wanted) value = v;  // the last declaration wins
  }
  return value;
}

// Rebuilds the whole text in normalised form. Setting color to green in
// "COLOR:red;top:1px;color:blue" gives "color: green; top: 1px"; an empty value removes the
// property.
std::string WithStyleProperty(std::string_view styleText, std::string_view property, std::string_view value) {
  const std::string wanted = utf8::AsciiLower(property);
  auto decls = ParseDeclarations(styleText);
  bool placed = false;
  std::string out;
  for (auto& [name, v] : decls) {
    if (name == wanted) {
      // Later duplicates must go: as the last declaration wins, one left behind would override the
      // new value.
      if (placed || value.empty()) continue;
      v = std::string(value);
      placed = true;
    }
    if (!out.empty()) out += "; ";
    out += name + ": " + v;
  }
  if (!placed && !value.empty()) {
    if (!out.empty()) out += "; ";
    out += wanted + ": " + std::string(value);
  }
  return out;
}

}  // namespace tellmar::htmledit
