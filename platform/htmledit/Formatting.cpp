// Character formatting over a range.
#include "Formatting.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "EditPrimitives.h"
#include "Utf8.h"
#include "htmledit/MarkupPointer.h"

namespace tellmar::htmledit {

namespace {

// Visible, editable text nodes overlapping [from, to), in document order;
// blanks between blocks are layout, not text, and are left out.
void CollectTexts(const Document& doc, const Element& el, long from, long to, std::vector<Text*>& out) {
  for (const NodePtr& child : el.Children()) {
    const long b = doc.BeginCp(*child);
    const long e = doc.EndCp(*child);
    // The range is half open: a node that ends at `from` or begins at `to` only touches it and is
    // left out.
    if (e <= from || b >= to) continue;
    if (child->IsText()) {
      Text& t = *child->AsText();
      if (t.Length() > 0 && !IsLayoutBlank(doc, t) && doc.IsEditable(t)) out.push_back(&t);
    } else if (child->IsElement()) {
      const Element& c = *child->AsElement();
      if (!c.IsNoScope() && !IsHiddenElement(doc, c)) CollectTexts(doc, c, from, to, out);
    }
  }
}

// The innermost element whose content holds every node that overlaps
// [from, to): the walk starts there instead of at the root, so a question
// about the caret costs its block, not the page. Null when the range lies in
// an element the walk from the root would not enter (hidden, no scope).
const Element* WalkStart(const Document& doc, long from, long to) {
  const Element* start = &doc.Root();
  for (const Element* el = doc.ScopeAt(from); el && !el->IsRoot(); el = el->Parent()) {
    // Content begins one position after BeginCp, hence the strict tests. With BeginCp 10 and EndCp
    // 20, the range [11, 19) is held, but [10, 19) is not and the walk climbs on.
    if (doc.BeginCp(*el) < from && doc.EndCp(*el) > to) {
      start = el;
      break;
    }
  }
  // CollectTexts tests only the children it enters, so the start itself and its ancestors have to
  // be tested here.
  for (const Element* el = start; el && !el->IsRoot(); el = el->Parent()) {
    if (el->IsNoScope() || IsHiddenElement(doc, *el)) return nullptr;
  }
  return start;
}

// The pointers are a snapshot in document order; an empty result also covers a range inside hidden
// content.
std::vector<Text*> TextsIn(const Document& doc, long from, long to) {
  std::vector<Text*> out;
  if (const Element* start = WalkStart(doc, from, to)) CollectTexts(doc, *start, from, to, out);
  return out;
}

bool HasAncestor(const Node& node, const ElementTest& test) {
  for (const Element* el = node.Parent(); el && !el->IsRoot(); el = el->Parent()) {
    if (test(*el)) return true;
    // Checked after the test, so the editing host itself can still match, but nothing outside it
    // can.
    if (IsEditingHost(*el->OwnerDocument(), *el)) break;
  }
  return false;
}

// The outermost element passing `test` that holds `cp` strictly inside its
// content, below the block and the editing host.
Element* OutermostAround(const Document& doc, long cp, const ElementTest& test) {
  Element* found = nullptr;
  for (Element* el = doc.ScopeAt(cp); el && !el->IsRoot(); el = el->Parent()) {
    // Checked before the test, so a block or host is never returned even if it would pass. Below
    // it, each match replaces the last, which leaves the outermost.
    if (IsBlock(doc, *el) || IsEditingHost(doc, *el)) break;
    if (test(*el)) found = el;
  }
  return found;
}

void CollectElements(const Document& doc, const Element& el, long from, long to, const ElementTest& test,
                     std::vector<Element*>& out) {
  for (const NodePtr& child : el.Children()) {
    if (!child->IsElement()) continue;
    Element& c = *child->AsElement();
    const long b = doc.BeginCp(c);
    const long e = doc.EndCp(c);
    if (e <= from || b >= to || c.IsNoScope()) continue;
    // Descending before adding the element puts inner matches ahead of outer ones; RemoveInline
    // depends on that order. Unlike CollectTexts, this walk also enters hidden elements.
    CollectElements(doc, c, from, to, test, out);
    // After the splits at both ends, a matching element whose content meets
    // the range has all its content in it.
    const bool meets = b + 1 < to && doc.EndTagCp(c) > from;
    // Overlap alone is not enough. For a begin tag at 9 and a range ending at 10, the tag is in
    // the range but the content starts at 10, outside it.
    if (test(c) && meets && doc.IsEditable(c)) out.push_back(&c);
  }
}

// Climbs from the text and counts BIG and SMALL until a FONT with a readable size settles the
// base. BIG inside size 5 gives 6; BIG around that FONT is never reached, so the answer stays 5.
int FontSizeOf(const Text& text) {
  int delta = 0;
  for (const Element* el = text.Parent(); el && !el->IsRoot(); el = el->Parent()) {
    if (el->LocalName() == "font") {
      if (auto size = el->GetAttribute("size")) {
        if (auto n = ParseFontSize(*size)) return std::clamp(*n + delta, 1, 7);
      }
    }
    if (el->LocalName() == "big") ++delta;
    if (el->LocalName() == "small") --delta;
  }
  return std::clamp(3 + delta, 1, 7);
}

// Moves the ends of a span inwards over tags of inline elements, so that the
// selection after a formatting change holds the text, not the tags around it.
Span Tighten(const Document& doc, Span span) {
  // The token kind is tested first, so only tags are treated as elements. Characters, block tags
  // and tags of hidden elements stop the shrinking; a span of nothing but inline tags ends up
  // empty.
  const auto isInlineTag = [&](const Token& t) {
    return (t.kind == TokenKind::BeginTag || t.kind == TokenKind::EndTag) && !IsBlock(doc, *t.node->AsElement()) &&
           !IsHiddenElement(doc, *t.node->AsElement());
  };
  while (span.from < span.to && isInlineTag(doc.TokenAt(span.from))) ++span.from;
  while (span.to > span.from && isInlineTag(doc.TokenAt(span.to - 1))) --span.to;
  return span;
}

}  // namespace

bool IsFormatted(const Document& document, long from, long to, const ElementTest& test) {
  // A caret asks about where it stands, not about the texts of its block.
  const std::vector<Text*> texts = from == to ? std::vector<Text*>() : TextsIn(document, from, to);
  // Reached for a caret and also for a range without visible, editable text; both are answered
  // from the elements around `from`.
  if (texts.empty()) {
    for (const Element* el = document.ScopeAt(from); el && !el->IsRoot(); el = el->Parent()) {
      if (test(*el)) return true;
      if (IsEditingHost(document, *el)) break;
    }
    return false;
  }
  // One text outside such an element makes the answer false.
  return std::all_of(texts.begin(), texts.end(), [&](const Text* t) { return HasAncestor(*t, test); });
}

Span ApplyInline(Document& document, Span span, const std::function<ElementPtr()>& make) {
  if (span.from >= span.to) return span;
  // Pointers stand in for the plain numbers because the tags added below shift positions; the
  // final span is read back from them.
  MarkupPointer from(document), to(document);
  from.MoveToPosition(document, span.from);
  to.MoveToPosition(document, span.to);
  to.SetGravity(Gravity::Right);
  // The end is split first, so the change cannot move the start. After both splits, each text that
  // overlaps the range lies wholly inside it: for "cd" in "abcdef" the texts are "ab", "cd" and
  // "ef", and only "cd" is wrapped.
  document.SplitAt(span.to);
  document.SplitAt(span.from);
  // The list is complete before the first wrap, so the new elements do not disturb the walk.
  for (Text* t : TextsIn(document, from.Position(), to.Position())) {
    Element& parent = *t->Parent();
    const std::size_t index = t->IndexInParent();
    document.Wrap(parent, index, index + 1, make());
  }
  return Tighten(document, {from.Position(), to.Position()});
}

Span RemoveInline(Document& document, Span span, const ElementTest& test, const std::function<bool(Element&)>& strip) {
  if (span.from >= span.to) return span;
  MarkupPointer from(document), to(document);
  from.MoveToPosition(document, span.from);
  to.MoveToPosition(document, span.to);
  to.SetGravity(Gravity::Right);
  // Splitting the outermost match at both ends lets the parts outside keep their formatting. With
  // bold on "abcdef" and the range on "cd", three bold parts result and only the middle one is
  // unwrapped below.
  if (Element* around = OutermostAround(document, to.Position(), test)) {
    SplitUpTo(document, *around, to.Position(), false);
  }
  // Looked up afresh, since the split at the end may have changed which element stands around the
  // start.
  if (Element* around = OutermostAround(document, from.Position(), test)) {
    SplitUpTo(document, *around, from.Position(), false);
  }
  std::vector<Element*> found;
  CollectElements(document, document.Root(), from.Position(), to.Position(), test, found);
  for (Element* el : found) {  // inner ones first: the order CollectElements gives
    // When `strip` returns true the element stays in the tree; otherwise it is unwrapped like the
    // rest.
    if (strip && strip(*el)) continue;
    Element& parent = *el->Parent();
    // Place and child count are read before Unwrap, while the element still stands in its parent.
    const std::size_t index = el->IndexInParent();
    const std::size_t count = el->Children().size();
    document.Unwrap(*el);
    // The former children now fill `index` to `index + count - 1`. At index 2 with 3 children, the
    // seams are at 5 and 2; the far one goes first, so a change in the number of children at the
    // near one cannot shift it. With no children there is a single seam.
    if (count > 0) document.NormalizeAround(parent, index + count);
    document.NormalizeAround(parent, index);
  }
  return Tighten(document, {from.Position(), to.Position()});
}

std::optional<int> ParseFontSize(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int sign = 0;
  if (text.front() == '+' || text.front() == '-') {
    sign = text.front() == '+' ? 1 : -1;
    text.remove_prefix(1);
  }
  // At least one digit is required, so a lone "+" gives none.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  long n = 0;
  for (char ch : text) {
    // Text after the digits is ignored: "4px" is 4.
    if (ch < '0' || ch > '9') break;
    // Capping at each step keeps a long run of digits from overflowing, and any number that large
    // is clamped to the same result anyway.
    n = std::min(n * 10 + (ch - '0'), 1000L);
  }
  // A signed number counts from the default 3: "-9" gives -6, clamped to 1. An unsigned "0" also
  // becomes 1.
  const long size = sign == 0 ? n : 3 + sign * n;
  return static_cast<int>(std::clamp(size, 1L, 7L));
}

std::optional<int> FontSizeIn(const Document& document, long from, long to) {
  const std::vector<Text*> texts = from == to ? std::vector<Text*>() : TextsIn(document, from, to);
  if (texts.empty()) {
    // A caret: the size of the text it stands in.
    Element* scope = document.ScopeAt(from);
    int delta = 0;
    // Same rule as FontSizeOf, but it starts at the scope itself, as there is no text whose parent
    // could be asked.
    for (const Element* el = scope; el && !el->IsRoot(); el = el->Parent()) {
      if (el->LocalName() == "font" && el->HasAttribute("size")) {
        if (auto n = ParseFontSize(*el->GetAttribute("size"))) return std::clamp(*n + delta, 1, 7);
      }
      if (el->LocalName() == "big") ++delta;
      if (el->LocalName() == "small") --delta;
    }
    return std::clamp(3 + delta, 1, 7);
  }
  // The first text sets the size, and any other size along the range means there is no single
  // answer.
  const int first = FontSizeOf(*texts.front());
  for (const Text* t : texts) {
    if (FontSizeOf(*t) != first) return std::nullopt;
  }
  return first;
}

std::string ColorText(int bgr) {
  // Exactly "#", six digits and the terminator; the masks hold each part to two digits. Red is the
  // low byte, so 0x0000FF becomes "#ff0000".
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return buf;
}

std::optional<std::string> ColorText(const std::string& text) {
  std::string hex = text;
  if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
  // Each digit is doubled: "0af" becomes "00aaff". Letters are not checked until the next test,
  // which turns away a name such as "red".
  if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
  return "#" + utf8::AsciiLower(hex);
}

int ForeColorAt(const Document& document, long cp) {
  for (const Element* el = document.ScopeAt(cp); el && !el->IsRoot(); el = el->Parent()) {
    if (el->LocalName() != "font") continue;
    const auto color = el->GetAttribute("color");
    // A FONT with no colour, or an unreadable one, passes the question on to the next element
    // outwards.
    if (!color) continue;
    if (const auto hex = ColorText(*color)) {
      const long rgb = std::strtol(hex->c_str() + 1, nullptr, 16);
      // Swaps the red and blue bytes: "#ff8000" becomes 0x0080FF.
      return static_cast<int>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    }
  }
  // The same number as explicit black, so the two cannot be told apart.
  return 0;
}

void JustifyBlocks(Document& document, long from, long to, std::string_view align) {
  std::vector<Element*> blocks;
  // Covers a block that begins before `from`, which the loop below would miss. For a caret it is
  // the only candidate, since [from, from) holds no start.
  if (Element* first = BlockAt(document, from); first && first->LocalName() != "body") blocks.push_back(first);
  for (const ElementPtr& el : document.All()) {
    const std::string& name = el->LocalName();
    if (name != "p" && name != "div") continue;
    const long b = document.BeginCp(*el);
    // The search keeps a block already taken from `from` from being listed twice.
    if (b >= from && b < to && std::find(blocks.begin(), blocks.end(), el.get()) == blocks.end()) {
      blocks.push_back(el.get());
    }
  }
  // Attributes are set only after the walk over All() has ended, so the document does not change
  // under it.
  for (Element* block : blocks) {
    if (document.IsEditable(*block)) document.SetAttributeValue(*block, "align", std::string(align));
  }
}

std::string AlignmentAt(const Document& document, long cp) {
  const Element* block = BlockAt(document, cp);
  if (!block) return "left";
  // Only the block's own attribute is read, not that of the elements around it. A missing
  // attribute and an empty one both give "left".
  const std::string align = utf8::AsciiLower(block->GetAttribute("align").value_or("left"));
  return align.empty() ? "left" : align;
}

}  // namespace tellmar::htmledit
