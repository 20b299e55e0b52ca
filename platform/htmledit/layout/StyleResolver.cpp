// The cascade and computed styles of the layout.
#include "StyleResolver.h"

#include <algorithm>
#include <cmath>

namespace tellmar::htmledit {

namespace {

using css::Prop;

// The built-in sheet: how elements look before the page says otherwise.
constexpr std::string_view kBuiltInSheet = R"(
html,body,div,p,pre,h1,h2,h3,h4,h5,h6,ul,ol,dl,dt,dd,blockquote,address,center,form,hr,fieldset,listing,xmp,
plaintext,menu,dir,noframes,frameset{display:block}
head,style,title,script,base,meta,link,noscript,template,param{display:none}
li{display:list-item}
table{display:table} tr{display:table-row} thead,tbody,tfoot{display:table-row-group} td,th{display:table-cell}
body{margin:8px}
p{margin:1em 0px} pre{margin:1em 0px;white-space:pre;font-family:monospace}
xmp,listing,plaintext{white-space:pre;font-family:monospace} textarea{white-space:pre}
h1{font-size:2em;margin:0.67em 0px;font-weight:bold} h2{font-size:1.5em;margin:0.83em 0px;font-weight:bold}
h3{font-size:1.17em;margin:1em 0px;font-weight:bold} h4{margin:1.33em 0px;font-weight:bold}
h5{font-size:0.83em;margin:1.67em 0px;font-weight:bold} h6{font-size:0.67em;margin:2.33em 0px;font-weight:bold}
ul,ol,menu,dir{margin:1em 0px;padding:0px 0px 0px 40px} blockquote{margin:1em 40px} dd{margin:0px 0px 0px 40px}
center{text-align:center} th{font-weight:bold;text-align:center} td,th{padding:1px}
hr{border:1px solid #808080;margin:8px 0px}
b,strong{font-weight:bold} i,em,cite,var,dfn,address{font-style:italic}
u,ins{text-decoration:underline} strike,s,del{text-decoration:line-through}
tt,code,kbd,samp{font-family:monospace} big{font-size:120%} small{font-size:83%}
a{color:#0000ee;text-decoration:underline}
input,select,textarea,button{display:inline-block;border:1px solid #808080;background-color:#ffffff;padding:1px 2px}
button{background-color:#f0f0f0}
)";

// Percent of the body's size for <font size="1"> .. "7".
constexpr double kFontSizePercent[7] = {63, 82, 100, 113, 150, 200, 300};

// Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through untouched.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// An HTML length attribute ("100", "50%") as a CSS length.
std::string HtmlLength(std::string_view v) {
  // An empty string means "no usable length", and Hints then adds no declaration, so a lower level
  // can still supply the size.
  v = css::Trim(v);
  if (v.empty()) return {};
  // A percentage is handed on as text without being parsed here; Compute parses it later.
  if (v.back() == '%') return std::string(v);
  const auto len = css::ParseLength(v);
  if (!len) return {};
  // The cast drops the fraction, so "100.9" becomes "100px".
  return std::to_string(static_cast<long>(len->value)) + "px";
}

// A colour attribute: CSS colours, or bare hex digits as old pages write them.
std::string HtmlColor(std::string_view v) {
  v = css::Trim(v);
  // The value is tried as written first and gets a "#" only when that fails, so "#FF0000" comes
  // back as "#ff0000" and a bare "FF0000" that is no colour by itself ends up the same. An empty
  // result tells Hints to skip the attribute.
  if (css::ParseColor(v)) return Lower(v);
  const std::string hashed = "#" + std::string(v);
  return css::ParseColor(hashed) ? Lower(hashed) : std::string();
}

// Declarations that presentational attributes stand for.
void Hints(const Element& el, std::vector<css::Declaration>& out) {
  // The name is compared with lower-case literals throughout. Declarations are appended in the
  // order of the checks, and where two set the same property Cascade lets the later one win.
  const std::string& name = el.LocalName();
  auto attr = [&](std::string_view a) { return el.GetAttribute(a); };
  if (el.HasAttribute("hidden")) out.push_back({Prop::Display, "none"});
  if (auto bg = attr("bgcolor");
      bg && (name == "body" || name == "table" || name == "tr" || name == "td" || name == "th")) {
    if (std::string c = HtmlColor(*bg); !c.empty()) out.push_back({Prop::BackgroundColor, c});
  }
  if (auto align = attr("align")) {
    const std::string a = Lower(css::Trim(*align));
    // On these elements align places the box against its line, so it becomes a vertical alignment;
    // left and right add nothing here. On other elements it aligns the text inside.
    if (name == "img" || name == "input" || name == "object") {
      if (a == "top" || a == "texttop") out.push_back({Prop::VerticalAlign, "top"});
      if (a == "middle" || a == "absmiddle" || a == "center") out.push_back({Prop::VerticalAlign, "middle"});
      if (a == "bottom" || a == "baseline" || a == "absbottom") out.push_back({Prop::VerticalAlign, "bottom"});
    } else if (a == "left" || a == "center" || a == "right" || a == "middle" || a == "justify") {
      // "middle" is taken as "center", and "justify" falls back to "left", because Compute knows
      // only left, center and right.
      out.push_back({Prop::TextAlign, a == "middle" ? "center" : a == "justify" ? "left" : a});
    }
  }
  if (name == "img" || name == "table" || name == "td" || name == "th" || name == "input" || name == "object") {
    if (auto w = attr("width")) {
      if (std::string v = HtmlLength(*w); !v.empty()) out.push_back({Prop::Width, v});
    }
    // A height attribute on a table is passed over; its cells and the other elements listed above
    // do take one.
    if (auto h = attr("height"); h && name != "table") {
      if (std::string v = HtmlLength(*h); !v.empty()) out.push_back({Prop::Height, v});
    }
  }
  if (name == "img") {
    if (auto v = attr("vspace")) {
      // Percentages are dropped for vspace and hspace, so an image's spacing hints are whole
      // pixels, set on both opposite sides.
      if (std::string px = HtmlLength(*v); !px.empty() && px.back() != '%') {
        out.push_back({Prop::MarginTop, px});
        out.push_back({Prop::MarginBottom, px});
      }
    }
    if (auto h = attr("hspace")) {
      if (std::string px = HtmlLength(*h); !px.empty() && px.back() != '%') {
        out.push_back({Prop::MarginLeft, px});
        out.push_back({Prop::MarginRight, px});
      }
    }
  }
  if (name == "font") {
    if (auto size = attr("size")) {
      const std::string_view s = css::Trim(*size);
      int n = 0;
      // The sign has to be looked at in the text, as the parsed number alone cannot tell "+2" from
      // "2".
      const bool relative = !s.empty() && (s[0] == '+' || s[0] == '-');
      const auto len = css::ParseLength(s);
      if (len && len->unit == css::Length::Unit::Px) {
        // A signed size counts from the middle size 3: "+2" gives 5 and "-1" gives 2. The clamp
        // keeps "9" at 7 and "-5" at 1, which also keeps the table index in FontSize within its
        // seven entries.
        n = static_cast<int>(len->value) + (relative ? 3 : 0);
        // "htmlsize:" is a private marker that FontSize recognises. The percentage cannot be
        // worked out here because the body's font size is known only to Compute.
        out.push_back({Prop::FontSize, "htmlsize:" + std::to_string(std::clamp(n, 1, 7))});
      }
    }
    if (auto color = attr("color")) {
      if (std::string c = HtmlColor(*color); !c.empty()) out.push_back({Prop::Color, c});
    }
    if (auto face = attr("face")) out.push_back({Prop::FontFamily, *face});
  }
}

// Any name not listed, such as "flex" or "inline-table", is laid out as Inline. Header and footer
// groups are treated like any other row group.
BoxDisplay ParseDisplay(std::string_view v) {
  if (v == "none") return BoxDisplay::None;
  if (v == "block") return BoxDisplay::Block;
  if (v == "inline-block") return BoxDisplay::InlineBlock;
  if (v == "list-item") return BoxDisplay::ListItem;
  if (v == "table") return BoxDisplay::Table;
  if (v == "table-row-group" || v == "table-header-group" || v == "table-footer-group") {
    return BoxDisplay::TableRowGroup;
  }
  if (v == "table-row") return BoxDisplay::TableRow;
  if (v == "table-cell") return BoxDisplay::TableCell;
  return BoxDisplay::Inline;
}

BorderStyle ParseBorderStyle(std::string_view v) {
  if (v == "dashed") return BorderStyle::Dashed;
  if (v == "dotted") return BorderStyle::Dotted;
  if (v == "none" || v == "hidden") return BorderStyle::None;
  return BorderStyle::Solid;  // double, groove, ridge, inset and outset are drawn solid
}

// Gives whole pixels, so 1.5px becomes 2 and 0.1em at a 16px font (1.6) also becomes 2.
// Percentages and text that does not parse give 0, and a negative width is raised to 0.
double BorderWidth(std::string_view v, double fontPx) {
  if (v == "thin") return 1;
  if (v == "medium") return 3;
  if (v == "thick") return 5;
  const auto len = css::ParseLength(v);
  return len && len->unit != css::Length::Unit::Percent ? std::max(0.0, std::round(len->Resolve(0, fontPx))) : 0;
}

// Em and percent sizes are relative to the parent's font size, while the marker written by Hints
// is relative to the body's: with a 16px body, size 5 is 150 percent, so 24px, however large the
// surrounding text is.
double FontSize(std::string_view v, double parentPx, double bodyPx) {
  // The marker is nine characters long, so v[9] is the digit; '1' to '7' map to table entries 0 to
  // 6.
  if (v.starts_with("htmlsize:")) return bodyPx * kFontSizePercent[v[9] - '1'] / 100.0;
  static constexpr std::pair<std::string_view, double> kKeywords[] = {{"xx-small", 9}, {"x-small", 10}, {"small", 13},
                                                                      {"medium", 16},  {"large", 18},   {"x-large", 24},
                                                                      {"xx-large", 32}};
  for (const auto& [name, px] : kKeywords) {
    if (v == name) return px;
  }
  if (v == "smaller") return parentPx / 1.2;
  if (v == "larger") return parentPx * 1.2;
  const auto len = css::ParseLength(v);
  if (!len) return parentPx;
  const double px = len->Resolve(parentPx, parentPx);
  // Zero and negative sizes fall back to the parent's size, and 1000px is the ceiling, so sizes
  // multiplied through deep nesting stay bounded.
  return px > 0 ? std::min(px, 1000.0) : parentPx;
}

// For margins and padding: a missing, unparsable or negative value gives a default Length. Em is
// turned into pixels here, while the element's font size is at hand; percentages stay as they are,
// since the width they refer to is not known yet.
css::Length NonNegative(const std::string* v, double fontPx) {
  if (!v) return {};
  auto len = css::ParseLength(*v);
  if (!len || len->value < 0) return {};
  if (len->unit == css::Length::Unit::Em) return {len->value * fontPx, css::Length::Unit::Px};
  return *len;
}

}  // namespace

StyleResolver::StyleResolver(const Document& document) : doc_(document) {
  Add(css::ParseStyleSheet(kBuiltInSheet), 0);
  // Everything below this index is the built-in sheet, and ReadSheets cuts back to it. It must be
  // taken after the first Add and before any page rule is added. The page itself is not read here:
  // stale_ starts out true, so the first lookup does that.
  builtIn_ = entries_.size();
  auto initial = std::make_shared<ComputedStyle>();
  initial->display = BoxDisplay::Block;
  initial_ = std::move(initial);
}

// Files each rule under exactly one key, the most selective it has: id, then first class, then
// tag, else the universal list. "td.note" goes under class "note" only, and Matches checks the tag
// later. A lookup therefore tests a few rules instead of the whole sheet.
void StyleResolver::Add(std::vector<css::Rule> rules, int origin) const {
  for (css::Rule& rule : rules) {
    // The index is the rule's position in entries_ and so also its source order, which Candidates
    // relies on when it sorts.
    const int index = static_cast<int>(entries_.size());
    const css::Selector& sel = rule.selector;
    if (!sel.id.empty()) {
      byId_[sel.id].push_back(index);
    } else if (!sel.classes.empty()) {
      byClass_[sel.classes.front()].push_back(index);
    } else if (!sel.tag.empty() && sel.tag != "*") {
      byTag_[sel.tag].push_back(index);
    } else {
      universal_.push_back(index);
    }
    // The rule is moved only after it has been filed, because sel refers into it and would be left
    // empty by the move.
    entries_.push_back({std::move(rule), origin, index});
  }
}

void StyleResolver::ReadSheets() const {
  stale_ = false;
  // Styles of the page read before stay with the boxes that use them.
  shared_.clear();
  // Drop the page's rules, keep the built-in ones.
  entries_.resize(builtIn_);
  // The maps hold indexes into entries_, so those of the removed page rules must go as well;
  // otherwise they would point past the end or at the new page's rules. Keys left without rules
  // are erased.
  auto prune = [this](std::unordered_map<std::string, std::vector<int>>& map) {
    for (auto it = map.begin(); it != map.end();) {
      std::erase_if(it->second, [this](int i) { return i >= static_cast<int>(builtIn_); });
      it = it->second.empty() ? map.erase(it) : std::next(it);
    }
  };
  prune(byId_);
  prune(byClass_);
  prune(byTag_);
  std::erase_if(universal_, [this](int i) { return i >= static_cast<int>(builtIn_); });
  for (const ElementPtr& style : doc_.ElementsByTagName("style")) {
    std::string text;
    for (const NodePtr& child : style->Children()) {
      // Only text directly inside the style element counts, joined into one string so that a sheet
      // split over several text nodes is parsed whole.
      if (child->IsText()) text += child->Data();
    }
    Add(css::ParseStyleSheet(text), 2);
  }
}

// Each part of the selector that is present must hold, and parts that are absent restrict nothing,
// so an empty selector or "*" matches every element. All listed classes are required, in any
// order.
bool StyleResolver::Matches(const css::Selector& sel, const Element& el) {
  if (!sel.tag.empty() && sel.tag != "*" && sel.tag != el.LocalName()) return false;
  if (!sel.id.empty() && el.Id() != sel.id) return false;
  for (const std::string& c : sel.classes) {
    if (!el.HasClass(c)) return false;
  }
  return true;
}

std::vector<int> StyleResolver::Candidates(const Element& el) const {
  // Page rules are read here, on demand. This resizes entries_, so pointers into the rules are
  // good only until the next lookup after Invalidate.
  if (stale_) ReadSheets();
  std::vector<int> found;
  auto take = [&](const std::vector<int>& list) {
    for (int i : list) {
      if (Matches(entries_[i].rule.selector, el)) found.push_back(i);
    }
  };
  // Buckets only narrow the search; take still runs Matches, as a rule filed under one key may ask
  // for more.
  if (auto it = byTag_.find(el.LocalName()); it != byTag_.end()) take(it->second);
  take(universal_);
  if (const std::string id = el.Id(); !id.empty()) {
    if (auto it = byId_.find(id); it != byId_.end()) take(it->second);
  }
  const std::string classes = el.ClassName();
  std::size_t i = 0;
  while (i < classes.size()) {
    while (i < classes.size() && (classes[i] == ' ' || classes[i] == '\t' || classes[i] == '\n')) ++i;
    std::size_t j = i;
    while (j < classes.size() && classes[j] != ' ' && classes[j] != '\t' && classes[j] != '\n') ++j;
    if (j > i) {
      if (auto it = byClass_.find(classes.substr(i, j - i)); it != byClass_.end()) take(it->second);
    }
    i = j;
  }
  // Three steps give the cascade order. Sorting by index restores source order across the buckets
  // and brings duplicates together for unique. The stable sort then orders by origin and
  // specificity, keeping source order among equals, so of two page rules "p" the later one stays
  // last and wins.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());  // a class named twice
  std::stable_sort(found.begin(), found.end(), [this](int a, int b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    if (x.origin != y.origin) return x.origin < y.origin;
    return x.rule.selector.Specificity() < y.rule.selector.Specificity();
  });
  return found;
}

// Applies the levels from weakest to strongest, each overwriting the one before: for a td with
// bgcolor, a page rule for td's background wins over the attribute, and a style attribute wins
// over both. The values are pointers into scratch and entries_, not copies, so the caller must
// keep scratch alive and unchanged while using them.
void StyleResolver::Cascade(const Element& el, Values& values, std::vector<css::Declaration>& scratch) const {
  values.fill(nullptr);
  scratch.clear();
  Hints(el, scratch);
  const std::size_t hintCount = scratch.size();
  // Inline declarations go behind the hints in the same vector, with hintCount as the border. Both
  // must be in place before the first apply, since a later insert could move the strings being
  // pointed to.
  if (auto style = el.GetAttribute("style")) {
    auto inlineDecls = css::ParseDeclarations(*style);
    scratch.insert(scratch.end(), inlineDecls.begin(), inlineDecls.end());
  }
  auto apply = [&](const std::vector<css::Declaration>& decls, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) values[static_cast<int>(decls[k].prop)] = &decls[k].value;
  };
  // Candidates has to run before any rule's value is stored, because it may reread the sheets and
  // replace entries.
  const std::vector<int> found = Candidates(el);
  std::size_t k = 0;
  // The list is sorted by origin, so this stops at the first page rule and k carries over to the
  // loop after the hints.
  for (; k < found.size() && entries_[found[k]].origin == 0; ++k) {
    const auto& decls = entries_[found[k]].rule.declarations;
    apply(decls, 0, decls.size());
  }
  apply(scratch, 0, hintCount);
  for (; k < found.size(); ++k) {
    const auto& decls = entries_[found[k]].rule.declarations;
    apply(decls, 0, decls.size());
  }
  apply(scratch, hintCount, scratch.size());
}

// Starts from what the parent passes down and overwrites it with the declared values. The order
// matters: colour is settled before the borders that default to it, and font size before the
// lengths given in em. An h1 under a 16px parent gets 2em = 32px, and its 0.67em margin is then
// 21.44px, not 10.72px.
StylePtr StyleResolver::Compute(const Element& el, const ComputedStyle& parent, double bodyFontPx) const {
  Values v;
  std::vector<css::Declaration> scratch;
  Cascade(el, v, scratch);
  auto get = [&](Prop p) { return v[static_cast<int>(p)]; };
  ComputedStyle computed = ComputedStyle::Inheriting(parent);
  ComputedStyle* s = &computed;

  if (auto d = get(Prop::Display)) s->display = ParseDisplay(*d);
  if (auto c = get(Prop::Color)) {
    // A colour that does not parse leaves the inherited one in place.
    if (auto rgba = css::ParseColor(*c)) s->color = *rgba;
  }
  if (auto f = get(Prop::FontFamily)) {
    std::string family;
    for (char ch : *f) {
      // Quotes are removed but commas stay, so a list of families is kept as one string.
      if (ch != '"' && ch != '\'') family += ch;
    }
    if (!css::Trim(family).empty()) s->font.family = std::string(css::Trim(family));
  }
  if (auto f = get(Prop::FontSize)) s->font.sizePx = FontSize(*f, parent.font.sizePx, bodyFontPx);
  if (auto w = get(Prop::FontWeight)) {
    const auto n = css::ParseLength(*w);
    // Numeric weights from 600 up count as bold: "700" is bold and "500" is not. Any other word,
    // "normal" included, switches bold off.
    s->font.bold = *w == "bold" || *w == "bolder" || (n && n->value >= 600);
  }
  if (auto st = get(Prop::FontStyle)) s->font.italic = *st == "italic" || *st == "oblique";
  if (auto d = get(Prop::TextDecoration)) {
    // Decorations are only added here, so "none" does not clear a line that came from the parent.
    // A link styled "none" still loses its own underline, because that value replaced the built-in
    // one in the cascade.
    s->underline = s->underline || d->find("underline") != std::string::npos;
    s->lineThrough = s->lineThrough || d->find("line-through") != std::string::npos;
  }
  if (auto a = get(Prop::TextAlign)) {
    s->textAlign = *a == "center" ? TextAlign::Center : *a == "right" ? TextAlign::Right : TextAlign::Left;
  }
  if (auto w = get(Prop::WhiteSpace)) {
    s->whiteSpace = *w == "nowrap"                                          ? WhiteSpace::NoWrap
                    : (*w == "pre" || *w == "pre-wrap" || *w == "pre-line") ? WhiteSpace::Pre
                                                                            : WhiteSpace::Normal;
  }
  const double fontPx = s->font.sizePx;
  // Adding side to the first property of a group relies on the four sides standing next to each
  // other in Prop, in the same order in each group. Reordering that enum would mix up the sides.
  for (int side = 0; side < 4; ++side) {
    s->margin[side] = NonNegative(get(static_cast<Prop>(static_cast<int>(Prop::MarginTop) + side)), fontPx);
    s->padding[side] = NonNegative(get(static_cast<Prop>(static_cast<int>(Prop::PaddingTop) + side)), fontPx);
    const std::string* style = get(static_cast<Prop>(static_cast<int>(Prop::BorderTopStyle) + side));
    s->borderStyle[side] = style ? ParseBorderStyle(*style) : BorderStyle::None;
    const std::string* width = get(static_cast<Prop>(static_cast<int>(Prop::BorderTopWidth) + side));
    // Without a style there is no border, whatever its width says; with a style but no width it is
    // 3 pixels, the same as "medium".
    s->borderWidth[side] = s->borderStyle[side] == BorderStyle::None ? 0 : width ? BorderWidth(*width, fontPx) : 3;
    const std::string* color = get(static_cast<Prop>(static_cast<int>(Prop::BorderTopColor) + side));
    s->borderColor[side] = s->color;
    if (color) {
      if (auto rgba = css::ParseColor(*color)) s->borderColor[side] = *rgba;
    }
  }
  if (auto bg = get(Prop::BackgroundColor)) {
    // A fully transparent colour sets no background.
    if (auto rgba = css::ParseColor(*bg); rgba && rgba->a > 0) s->background = *rgba;
  }
  // Unlike NonNegative this keeps "not given" apart from zero: missing, negative or unparsable
  // values give nullopt, so the layout can tell a width of 0px from no width.
  auto length = [&](Prop p) -> std::optional<css::Length> {
    const std::string* value = get(p);
    if (!value) return std::nullopt;
    auto len = css::ParseLength(*value);
    if (!len || len->value < 0) return std::nullopt;
    if (len->unit == css::Length::Unit::Em) return css::Length{len->value * fontPx, css::Length::Unit::Px};
    return len;
  };
  s->width = length(Prop::Width);
  s->height = length(Prop::Height);
  if (auto va = get(Prop::VerticalAlign)) {
    s->verticalAlign = *va == "top" || *va == "text-top"         ? VAlign::Top
                       : *va == "middle"                         ? VAlign::Middle
                       : *va == "bottom" || *va == "text-bottom" ? VAlign::Bottom
                                                                 : VAlign::Baseline;
  }
  return Shared(computed);
}

// Fields left out of the hash, such as width and height, only cause collisions. A field added here
// must also take part in the comparison of ComputedStyle, or equal styles would hash differently
// and be stored twice.
std::size_t StyleResolver::StyleHash::operator()(const ComputedStyle& s) const {
  // Enough to tell the few styles of a page apart; equal styles compare whole.
  std::size_t h = std::hash<std::string>()(s.font.family);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<double>()(s.font.sizePx));
  mix(static_cast<std::size_t>(s.display) | static_cast<std::size_t>(s.font.bold) << 8 |
      static_cast<std::size_t>(s.font.italic) << 9 | static_cast<std::size_t>(s.underline) << 10 |
      static_cast<std::size_t>(s.textAlign) << 11 | static_cast<std::size_t>(s.whiteSpace) << 13);
  mix(std::hash<double>()(s.color.r + 2 * s.color.g + 4 * s.color.b));
  if (s.background) mix(std::hash<double>()(s.background->r + 2 * s.background->g + 4 * s.background->b));
  for (int side = 0; side < 4; ++side) {
    mix(std::hash<double>()(s.margin[side].value + 3 * s.padding[side].value + 7 * s.borderWidth[side]));
  }
  return h;
}

// Equal styles give the same pointer only until ReadSheets next clears the map; styles handed out
// earlier live on through their own shared pointers.
StylePtr StyleResolver::Shared(const ComputedStyle& style) const {
  // Elements of a page share a handful of styles: each is kept once.
  auto it = shared_.find(style);
  if (it != shared_.end()) return it->second;
  auto made = std::make_shared<const ComputedStyle>(style);
  shared_.emplace(style, made);
  return made;
}

// Display is not inherited, so the element's own cascade is enough and no parent style is needed.
// With no declaration, as for unknown elements, the answer is Inline.
BoxDisplay StyleResolver::DisplayOf(const Element& el) const {
  Values v;
  std::vector<css::Declaration> scratch;
  Cascade(el, v, scratch);
  const std::string* d = v[static_cast<int>(Prop::Display)];
  return d ? ParseDisplay(*d) : BoxDisplay::Inline;
}

Display StyleResolver::GetDisplay(const Element& el) const {
  switch (DisplayOf(el)) {
    case BoxDisplay::None: return Display::None;
    case BoxDisplay::Inline: return Display::Inline;
    case BoxDisplay::InlineBlock: return Display::InlineBlock;
    case BoxDisplay::Block: return Display::Block;
    case BoxDisplay::ListItem: return Display::ListItem;
    case BoxDisplay::Table: return Display::Table;
    // Row groups are reported as TableRow, so callers of this interface cannot tell a tbody from a
    // tr.
    case BoxDisplay::TableRowGroup:
    case BoxDisplay::TableRow: return Display::TableRow;
    case BoxDisplay::TableCell: return Display::TableCell;
  }
  return Display::Inline;
}

// White space is inherited, so the nearest element with a declared value decides, starting with
// the element itself. For a b inside a pre, b declares nothing and the built-in rule for pre gives
// true. The walk stops before the root, and each step costs a full cascade.
bool StyleResolver::PreservesWhiteSpace(const Element& element) const {
  Values v;
  std::vector<css::Declaration> scratch;
  for (const Element* el = &element; el && !el->IsRoot(); el = el->Parent()) {
    Cascade(*el, v, scratch);
    if (const std::string* ws = v[static_cast<int>(Prop::WhiteSpace)]) {
      return *ws == "pre" || *ws == "pre-wrap" || *ws == "pre-line";
    }
  }
  return false;
}

}  // namespace tellmar::htmledit
