// Reading the CSS subset of design pages.
#include "Css.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace tellmar::htmledit::css {

namespace {

// Turns CSS text into flat lists of longhand declarations and simple rules, and value text into
// lengths and colours. A sheet goes through ParseStyleSheet, which strips comments, finds the
// brace blocks and hands their bodies to ParseDeclarations; a style attribute can enter there
// directly. Expand then spreads shorthands over the four sides. Values stay text in a Declaration:
// here ParseLength and ParseColor mostly serve as tests, and whoever needs the numbers calls them
// again. Input that can't be read gives an empty result rather than an error.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Folds ASCII letters and leaves other bytes alone, so UTF-8 text passes unchanged and the locale
// has no say.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The parts are views into s, so the text behind them has to outlive the result.
std::vector<std::string_view> SplitSpaces(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    std::size_t j = i;
    int depth = 0;  // keep "rgb(1, 2, 3)" in one piece
    // White space inside brackets doesn't end a part: "1px solid rgb(1, 2, 3)" gives three parts,
    // not five. An opening bracket that is never closed takes the rest of the text along.
    while (j < s.size() && (depth > 0 || !IsSpace(s[j]))) {
      if (s[j] == '(') ++depth;
      if (s[j] == ')' && depth > 0) --depth;
      ++j;
    }
    if (j > i) parts.push_back(s.substr(i, j - i));
    i = j;
  }
  return parts;
}

struct Named {
  std::string_view name;
  Prop prop;
};

// Border longhands have no entry, since Expand builds their names from kSides.
constexpr std::array<Named, 21> kLonghands = {{
    {"display", Prop::Display},
    {"margin-top", Prop::MarginTop},
    {"margin-right", Prop::MarginRight},
    {"margin-bottom", Prop::MarginBottom},
    {"margin-left", Prop::MarginLeft},
    {"padding-top", Prop::PaddingTop},
    {"padding-right", Prop::PaddingRight},
    {"padding-bottom", Prop::PaddingBottom},
    {"padding-left", Prop::PaddingLeft},
    {"background-color", Prop::BackgroundColor},
    {"color", Prop::Color},
    {"font-family", Prop::FontFamily},
    {"font-size", Prop::FontSize},
    {"font-weight", Prop::FontWeight},
    {"font-style", Prop::FontStyle},
    {"text-decoration", Prop::TextDecoration},
    {"text-align", Prop::TextAlign},
    {"white-space", Prop::WhiteSpace},
    {"width", Prop::Width},
    {"height", Prop::Height},
    {"vertical-align", Prop::VerticalAlign},
}};

// Side-indexed longhands: top, right, bottom, left.
constexpr std::array<Prop, 4> kMargin = {Prop::MarginTop, Prop::MarginRight, Prop::MarginBottom, Prop::MarginLeft};
constexpr std::array<Prop, 4> kPadding = {Prop::PaddingTop, Prop::PaddingRight, Prop::PaddingBottom, Prop::PaddingLeft};
constexpr std::array<Prop, 4> kBorderWidth = {Prop::BorderTopWidth, Prop::BorderRightWidth, Prop::BorderBottomWidth,
                                              Prop::BorderLeftWidth};
constexpr std::array<Prop, 4> kBorderStyle = {Prop::BorderTopStyle, Prop::BorderRightStyle, Prop::BorderBottomStyle,
                                              Prop::BorderLeftStyle};
constexpr std::array<Prop, 4> kBorderColor = {Prop::BorderTopColor, Prop::BorderRightColor, Prop::BorderBottomColor,
                                              Prop::BorderLeftColor};
// The indexes line up with the property arrays above and with Side, so the order can't change in
// one place alone.
constexpr std::array<std::string_view, 4> kSides = {"top", "right", "bottom", "left"};

// Accepts more keywords than BorderStyle has values, so turning the stored text into that type has
// to cover the others too.
bool IsBorderStyle(std::string_view v) {
  for (std::string_view s :
       {"none", "hidden", "solid", "dashed", "dotted", "double", "groove", "ridge", "inset", "outset"}) {
    if (v == s) return true;
  }
  return false;
}

bool IsBorderWidth(std::string_view v) {
  return v == "thin" || v == "medium" || v == "thick" || ParseLength(v).has_value();
}

// Values for the four sides from one to four parts, as CSS spreads them.
bool FourSides(std::string_view value, const std::array<Prop, 4>& props, std::vector<Declaration>& out,
               bool (*valid)(std::string_view)) {
  auto parts = SplitSpaces(value);
  if (parts.empty() || parts.size() > 4) return false;
  // All parts are tested before anything is added, so one bad part drops the whole declaration and
  // leaves out as it was.
  for (std::string_view p : parts) {
    if (!valid(p)) return false;
  }
  // Row n - 1 serves n parts and gives the part to use for top, right, bottom and left. "1px 2px"
  // picks row 1, which is 0, 1, 0, 1: top and bottom get 1px, right and left 2px. With three
  // parts, left repeats right.
  static constexpr std::array<std::array<int, 4>, 4> kPick = {{{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}}};
  const auto& pick = kPick[parts.size() - 1];
  for (int side = 0; side < 4; ++side) out.push_back({props[side], std::string(parts[pick[side]])});
  return true;
}

bool ValidLength(std::string_view v) { return v == "auto" || ParseLength(v).has_value(); }
// "currentcolor" passes as a keyword because it depends on the element's own colour, which isn't
// known while reading.
bool ValidColor(std::string_view v) { return v == "currentcolor" || ParseColor(v).has_value(); }

// "border" and "border-<side>": width, style and colour in any order.
void BorderShorthand(std::string_view value, const std::vector<int>& sides, std::vector<Declaration>& out) {
  // Parts the value leaves out are still written, with these initial values: "1px solid" also
  // gives its sides the colour currentcolor, and "none" gives them the width medium.
  std::string width = "medium", style = "none", color = "currentcolor";
  for (std::string_view part : SplitSpaces(value)) {
    if (IsBorderStyle(part)) {
      style = std::string(part);
    } else if (IsBorderWidth(part)) {
      width = std::string(part);
    } else if (ParseColor(part)) {
      color = std::string(part);
    } else {
      return;  // not a border value: the whole declaration is dropped
    }
  }
  for (int side : sides) {
    out.push_back({kBorderWidth[side], width});
    out.push_back({kBorderStyle[side], style});
    out.push_back({kBorderColor[side], color});
  }
}

void Expand(const std::string& name, std::string_view value, std::vector<Declaration>& out) {
  // Font names keep their case. Other values are folded here because the keyword tests that follow
  // compare with lower case text.
  const std::string lowered = name == "font-family" ? std::string(value) : Lower(value);
  const std::string_view v = lowered;
  if (name == "margin") {
    FourSides(v, kMargin, out, ValidLength);
  } else if (name == "padding") {
    FourSides(v, kPadding, out, ValidLength);
  } else if (name == "border") {
    BorderShorthand(v, {0, 1, 2, 3}, out);
  } else if (name == "border-width") {
    FourSides(v, kBorderWidth, out, IsBorderWidth);
  } else if (name == "border-style") {
    FourSides(v, kBorderStyle, out, IsBorderStyle);
  } else if (name == "border-color") {
    FourSides(v, kBorderColor, out, ValidColor);
  } else if (name == "background") {
    // Picks out the colour and passes over parts such as an image or a position. "none" is stored
    // as "transparent", which ParseColor reads as alpha 0.
    for (std::string_view part : SplitSpaces(v)) {
      if (ParseColor(part)) out.push_back({Prop::BackgroundColor, std::string(part)});
      if (part == "none") out.push_back({Prop::BackgroundColor, "transparent"});
    }
  } else if (name.starts_with("border-")) {
    // border-width, border-style and border-color have to be handled before this branch, as they
    // name no side and would be lost here. "border-left-width" matches the prefix "border-left" at
    // side 3 and sets kBorderWidth[3].
    for (int side = 0; side < 4; ++side) {
      const std::string prefix = "border-" + std::string(kSides[side]);
      if (name == prefix) {
        BorderShorthand(v, {side}, out);
      } else if (name == prefix + "-width" && IsBorderWidth(v)) {
        out.push_back({kBorderWidth[side], lowered});
      } else if (name == prefix + "-style" && IsBorderStyle(v)) {
        out.push_back({kBorderStyle[side], lowered});
      } else if (name == prefix + "-color" && ValidColor(v)) {
        out.push_back({kBorderColor[side], lowered});
      }
    }
  } else {
    for (const Named& n : kLonghands) {
      if (n.name == name) {
        // The value of a plain longhand is stored without a test, unlike the border parts, so
        // reading it later can still fail.
        out.push_back({n.prop, lowered});
        return;
      }
    }
  }
}

std::string StripComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      // A comment that is never closed swallows the rest of the sheet. A closed one becomes a
      // space, which keeps the words on either side apart.
      i = end == std::string_view::npos ? text.size() : end + 2;
      out += ' ';
    } else if (text.compare(i, 4, "<!--") == 0) {
      // Just the HTML comment marker goes; the rules after it stay and are read.
      i += 4;
    } else if (text.compare(i, 3, "-->") == 0) {
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::optional<Selector> ParseSelector(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  Selector sel;
  std::size_t i = 0;
  auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  auto readName = [&] {
    const std::size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    return text.substr(start, i - start);
  };
  // The star leaves tag empty, which stands for any element and adds nothing to the specificity.
  if (text[0] == '*') {
    ++i;
  } else if (isNameChar(text[0])) {
    sel.tag = Lower(readName());
  }
  while (i < text.size()) {
    // Each round takes one delimiter and the name after it: "p.note#top" gives tag p, then class
    // note, then id top. In "p b" the delimiter is a space and ends in the last branch; in "p > b"
    // no name follows the space, so the selector is refused at once.
    const char c = text[i++];
    const std::string_view name = readName();
    if (name.empty()) return std::nullopt;
    if (c == '.') {
      sel.classes.emplace_back(name);
    } else if (c == '#') {
      sel.id = std::string(name);
    } else {
      return std::nullopt;  // combinators, pseudo-classes and attribute tests are not ours
    }
  }
  return sel;
}

}  // namespace

// Returns a view into s, empty when s holds nothing but white space.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<Declaration> ParseDeclarations(std::string_view text) {
  std::vector<Declaration> out;
  while (!text.empty()) {
    const std::size_t semi = text.find(';');
    // Without a semicolon find gives npos and substr takes all that is left, so the last
    // declaration needs no semicolon.
    std::string_view decl = text.substr(0, semi);
    text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    const std::size_t colon = decl.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = Lower(Trim(decl.substr(0, colon)));
    std::string_view value = Trim(decl.substr(colon + 1));
    // Cuts off "!important" so that the value can be read; the priority itself isn't kept.
    if (const std::size_t bang = value.find('!'); bang != std::string_view::npos) value = Trim(value.substr(0, bang));
    if (!name.empty() && !value.empty()) Expand(name, value, out);
  }
  return out;
}

int Selector::Specificity() const {
  // An id counts 100, a class 10 and a tag 1, so "p.note.big" gives 21.
  return (id.empty() ? 0 : 100) + static_cast<int>(classes.size()) * 10 + (tag.empty() || tag == "*" ? 0 : 1);
}

std::vector<Rule> ParseStyleSheet(std::string_view source) {
  // The views below point into this copy, so it has to live until the loop ends; the rules hold
  // strings of their own.
  const std::string text = StripComments(source);
  std::vector<Rule> rules;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('{', i);
    if (open == std::string::npos) break;
    // The block runs to its matching brace (nested for @-rules).
    std::size_t close = open + 1;
    // Counting depth keeps an @media block with its inner rules in one piece, so the test for '@'
    // below skips all of it and not just its first rule.
    for (int depth = 1; close < text.size(); ++close) {
      if (text[close] == '{') ++depth;
      if (text[close] == '}' && --depth == 0) break;
    }
    const std::string_view prelude = Trim(std::string_view(text).substr(i, open - i));
    const std::string_view body = std::string_view(text).substr(open + 1, close - open - 1);
    // When the closing brace is missing, close equals text.size(): the body is the rest of the
    // sheet and i lands past the end, which stops the loop.
    i = close + 1;
    if (prelude.empty() || prelude[0] == '@') continue;
    const std::vector<Declaration> declarations = ParseDeclarations(body);
    std::string_view group = prelude;
    while (!group.empty()) {
      const std::size_t comma = group.find(',');
      const std::string_view one = group.substr(0, comma);
      group = comma == std::string_view::npos ? std::string_view() : group.substr(comma + 1);
      // A selector that can't be read drops out alone: "h1, a:hover, .note" still gives two rules,
      // each with its own copy of the declarations.
      if (auto sel = ParseSelector(one)) rules.push_back({std::move(*sel), declarations});
    }
  }
  return rules;
}

// 50% of a base of 300 gives 150, and 1.5em at a font size of 16 gives 24. Pixels use neither
// argument.
double Length::Resolve(double base, double fontSize) const {
  switch (unit) {
    case Unit::Px: return value;
    case Unit::Percent: return value * base / 100.0;
    case Unit::Em: return value * fontSize;
  }
  return value;
}

std::optional<Length> ParseLength(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // strtod needs a terminated string, which a view doesn't promise; end points into this copy.
  const std::string s(text);
  char* end = nullptr;
  const double number = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return std::nullopt;
  const std::string unit = Lower(std::string_view(end));
  // Factors to pixels at 96 to the inch: "9pt" is 9 * 96 / 72 = 12. A unit has to follow its
  // number directly, so "9 pt" is refused.
  static constexpr std::array<std::pair<std::string_view, double>, 7> kAbsolute = {{{"", 1.0},
                                                                                    {"px", 1.0},
                                                                                    {"pt", 96.0 / 72.0},
                                                                                    {"pc", 16.0},
                                                                                    {"in", 96.0},
                                                                                    {"cm", 96.0 / 2.54},
                                                                                    {"mm", 96.0 / 25.4}}};
  for (const auto& [name, factor] : kAbsolute) {
    if (unit == name) return Length{number * factor, Length::Unit::Px};
  }
  if (unit == "%") return Length{number, Length::Unit::Percent};
  if (unit == "em") return Length{number, Length::Unit::Em};
  return std::nullopt;
}

std::optional<Rgba> ParseColor(std::string_view text) {
  const std::string s = Lower(Trim(text));
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (!s.empty() && s[0] == '#') {
    std::array<int, 6> d{};
    const std::size_t n = s.size() - 1;
    // Has to come before the loop, since d holds just six digits.
    if (n != 3 && n != 6) return std::nullopt;
    for (std::size_t k = 0; k < n; ++k) {
      d[k] = hex(s[k + 1]);
      if (d[k] < 0) return std::nullopt;
    }
    // A single digit stands for itself doubled, d * 16 + d, hence 17: "#f80" gives 255, 136 and 0.
    if (n == 3) return Rgba{d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0, 1};
    return Rgba{(d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0, (d[4] * 16 + d[5]) / 255.0, 1};
  }
  if (s == "transparent") return Rgba{0, 0, 0, 0};
  if (s.starts_with("rgb(") && s.ends_with(")")) {
    std::array<int, 3> c{};
    // Drops the four characters of "rgb(" and the closing bracket.
    std::string_view rest = std::string_view(s).substr(4, s.size() - 5);
    for (int k = 0; k < 3; ++k) {
      // from_chars doesn't skip leading white space, so it has to be trimmed first. A percentage
      // fails, as the '%' left over is neither a comma nor the end.
      rest = Trim(rest);
      auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), c[k]);
      if (ec != std::errc() || c[k] < 0 || c[k] > 255) return std::nullopt;
      rest = Trim(rest.substr(static_cast<std::size_t>(ptr - rest.data())));
      if (k < 2) {
        if (rest.empty() || rest[0] != ',') return std::nullopt;
        rest.remove_prefix(1);
      }
    }
    if (!Trim(rest).empty()) return std::nullopt;
    return Rgba{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1};
  }
  static constexpr std::array<std::pair<std::string_view, unsigned>, 23> kNames = {{
      {"black", 0x000000},      {"silver", 0xc0c0c0},    {"gray", 0x808080},       {"grey", 0x808080},
      {"white", 0xffffff},      {"maroon", 0x800000},    {"red", 0xff0000},        {"purple", 0x800080},
      {"fuchsia", 0xff00ff},    {"green", 0x008000},     {"lime", 0x00ff00},       {"olive", 0x808000},
      {"yellow", 0xffff00},     {"navy", 0x000080},      {"blue", 0x0000ff},       {"teal", 0x008080},
      {"aqua", 0x00ffff},       {"window", 0xffffff},    {"windowtext", 0x000000}, {"threedface", 0xf0f0f0},
      {"buttonface", 0xf0f0f0}, {"highlight", 0x3399ff}, {"graytext", 0x6d6d6d},
  }};
  for (const auto& [name, rgb] : kNames) {
    if (s == name) return Rgba{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1};
  }
  if (s == "highlighttext") return Rgba{1, 1, 1, 1};
  return std::nullopt;
}

}  // namespace tellmar::htmledit::css
