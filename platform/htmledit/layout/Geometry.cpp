// Positions on the laid-out page.
#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace tellmar::htmledit {

namespace {

// How far a caret search walks over tags before it gives up on a side.
constexpr int kScanLimit = 4096;

// Left shift of a line inside the content width. Center rounds down to a whole pixel, so 101 spare
// pixels give 50; a line as wide as the content or wider starts at the left edge whatever its
// alignment.
double AlignOffset(const BlockBox& box, double lineWidth) {
  const double room = box.ContentWidth() - lineWidth;
  if (room <= 0) return 0;
  switch (box.style->textAlign) {
    case TextAlign::Center: return std::floor(room / 2);
    case TextAlign::Right: return room;
    default: return 0;
  }
}

// Width of the shown characters in the half-open range from..to; an empty range gives 0. Indices
// count shown characters of the item, not characters of the node.
double SumAdvances(const InlineItem& item, int from, int to) {
  double w = 0;
  for (int k = from; k < to; ++k) w += item.advance[static_cast<std::size_t>(k)];
  return w;
}

}  // namespace

// A box's x and y are relative to its parent, so the sum up the parent chain gives document
// coordinates. This also works for the box of an inline block, whose parent is the box that holds
// its line.
DocPoint Origin(const BlockBox& box) {
  DocPoint p;
  for (const BlockBox* b = &box; b; b = b->parent) {
    p.x += b->x;
    p.y += b->y;
  }
  return p;
}

const BlockBox* Geometry::BoxOf(const Element& element) const {
  auto it = s_.ctx.index.find(&element);
  return it == s_.ctx.index.end() ? nullptr : it->second;
}

bool Geometry::IsHidden(const Element& element) const { return s_.ctx.styles.DisplayOf(element) == BoxDisplay::None; }

// Climbs to the nearest ancestor that has a box and decides there: the item is in that box's own
// lines or in one of its element-less child boxes. If neither holds the node it is not shown, and
// searching further up would not help.
std::optional<ItemRef> Geometry::FindItem(const Node& node) {
  const Element* e = node.Parent();
  for (; e; e = e->Parent()) {
    const BlockBox* box = e->IsRoot() ? s_.root.get() : BoxOf(*e);
    if (!box) continue;
    if (box->inlines) {
      auto it = box->inlines->itemOf.find(&node);
      if (it == box->inlines->itemOf.end()) return std::nullopt;
      return ItemRef{box, it->second};
    }
    for (const auto& child : box->children) {
      if (child->element || !child->inlines) continue;
      auto it = child->inlines->itemOf.find(&node);
      if (it != child->inlines->itemOf.end()) return ItemRef{child.get(), it->second};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// Goes through domOffset because collapsed blanks have no shown character. With offsets 0, 1, 3
// and a node that begins at 10, index 2 gives 13. Index 3, the item's length, gives 14, one past
// the last shown character, so blanks dropped after it are not counted.
long Geometry::TextCp(const InlineItem& item, int index) const {
  const long base = doc_.BeginCp(*item.node);
  const auto n = static_cast<int>(item.text.size());
  if (n == 0) return base;
  if (index < n) return base + static_cast<long>(item.domOffset[static_cast<std::size_t>(index)]);
  return base + static_cast<long>(item.domOffset[static_cast<std::size_t>(n - 1)]) + 1;
}

// --- Places ----------------------------------------------------------------------

Place Geometry::LinePlace(const BlockBox& box, int lineIndex, double x, double ascent, double descent) {
  const Line& line = box.inlines->lines[static_cast<std::size_t>(lineIndex)];
  const DocPoint o = Origin(box);
  Place p;
  p.box = &box;
  p.line = lineIndex;
  // Line and fragment coordinates are relative to the box's content area, so both the origin and
  // the content edge are added.
  p.lineTop = o.y + box.ContentTop() + line.y;
  p.lineHeight = line.height;
  p.baseline = p.lineTop + line.baseline;
  p.x = o.x + box.ContentLeft() + x;
  // The caret is hung on the baseline by the font's ascent and does not fill the line: baseline
  // 30, ascent 13 and descent 3 give top 17 and height 16, even on a taller line.
  p.top = p.baseline - ascent;
  p.height = ascent + descent;
  p.descent = descent;
  return p;
}

Place Geometry::FragmentPlace(const BlockBox& box, int lineIndex, const Fragment& fragment, double x) {
  const Line& line = box.inlines->lines[static_cast<std::size_t>(lineIndex)];
  const InlineItem& item = box.inlines->items[static_cast<std::size_t>(fragment.item)];
  // An atomic item has no text font to measure, so the caret beside it takes the line's strut.
  if (item.IsAtomic()) return LinePlace(box, lineIndex, x, line.strutAscent, line.strutDescent);
  const FontMetrics& m = s_.ctx.shaper.Metrics(item.fontId);
  return LinePlace(box, lineIndex, x, m.ascent, m.descent);
}

std::optional<Place> Geometry::LineStartPlace(const BlockBox& box, int lineIndex) {
  const auto& lines = box.inlines->lines;
  // Callers ask for the line after a break, which may be one past the last; they then get nothing
  // and PlaceOf tries its next way.
  if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size())) return std::nullopt;
  const Line& line = lines[static_cast<std::size_t>(lineIndex)];
  if (!line.fragments.empty()) return FragmentPlace(box, lineIndex, line.fragments.front(), line.fragments.front().x);
  // With no fragment to take an x from, the caret stands where a line of zero width would be
  // aligned.
  return LinePlace(box, lineIndex, AlignOffset(box, 0), line.strutAscent, line.strutDescent);
}

std::optional<Place> Geometry::TextPlace(const Node& text, std::size_t offset, bool rightEdge) {
  const auto ref = FindItem(text);
  if (!ref) return std::nullopt;
  const InlineItem& item = ref->Item();
  const auto n = static_cast<int>(item.text.size());
  if (n == 0) return std::nullopt;
  const auto& dom = item.domOffset;
  int r = 0;
  // Turns the node offset into a shown character, which needs domOffset in ascending order. With
  // offsets 0, 1, 3, the dropped blank at 2 resolves to index 2 for a left edge (the next shown
  // character) and to index 1 for a right edge (the one before).
  if (!rightEdge) {
    r = static_cast<int>(std::lower_bound(dom.begin(), dom.end(), offset) - dom.begin());
    // Nothing is shown at or after the offset, so the caret goes behind the last shown character
    // instead.
    if (r == n) {
      r = n - 1;
      rightEdge = true;
    }
  } else {
    r = static_cast<int>(std::upper_bound(dom.begin(), dom.end(), offset) - dom.begin()) - 1;
    // Nothing is shown at or before the offset, so the caret goes in front of the first shown
    // character instead.
    if (r < 0) {
      r = 0;
      rightEdge = false;
    }
  }
  const auto& lines = ref->box->inlines->lines;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    for (const Fragment& f : lines[li].fragments) {
      // A text item may be split over several lines. The ranges are half-open, so the character at
      // a wrap belongs to the fragment that starts with it.
      if (f.item != ref->item || r < f.from || r >= f.to) continue;
      // Behind a newline the caret is already on the next line, not at the end of this one.
      if (rightEdge && item.text[static_cast<std::size_t>(r)] == U'\n') {
        return LineStartPlace(*ref->box, static_cast<int>(li) + 1);
      }
      const double x = f.x + SumAdvances(item, f.from, r + (rightEdge ? 1 : 0));
      return FragmentPlace(*ref->box, static_cast<int>(li), f, x);
    }
  }
  return std::nullopt;
}

std::optional<Place> Geometry::AtomPlace(const ItemRef& ref, bool rightEdge) {
  const auto& lines = ref.box->inlines->lines;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    for (const Fragment& f : lines[li].fragments) {
      if (f.item != ref.item) continue;
      if (ref.Item().kind == InlineItem::Kind::Break && rightEdge) {
        return LineStartPlace(*ref.box, static_cast<int>(li) + 1);  // after a line break: the next line
      }
      return FragmentPlace(*ref.box, static_cast<int>(li), f, f.x + (rightEdge ? f.width : 0));
    }
  }
  return std::nullopt;
}

// The last resort of PlaceOf, which always has an answer: the innermost box around the position,
// or the root. Unless that box has lines of its own, the place keeps line -1, which LineEdge and
// MoveLines test for.
Place Geometry::BlockPlace(long cp) {
  const BlockBox* box = nullptr;
  for (const Element* e = doc_.ScopeAt(cp); e && !box; e = e->Parent()) {
    box = e->IsRoot() ? s_.root.get() : BoxOf(*e);
  }
  if (!box) box = s_.root.get();
  if (box->inlines && !box->inlines->lines.empty()) return *LineStartPlace(*box, 0);
  const FontMetrics& strut = s_.ctx.shaper.Metrics(s_.ctx.shaper.FontId(box->style->font));
  const DocPoint o = Origin(*box);
  Place p;
  p.box = box;
  p.x = o.x + box->ContentLeft();
  p.top = o.y + box->ContentTop();
  // Between blocks: at the top of the first block that begins after the position.
  for (const auto& child : box->children) {
    // A box without an element begins where the node of its first inline item begins.
    const Node* first = child->element.get();
    if (!first && child->inlines && !child->inlines->items.empty()) first = child->inlines->items.front().node.get();
    // Stops above the top margin of the first child at or after the position. Until then p.top
    // moves below each child passed, so a position behind all of them ends under the last one's
    // bottom margin.
    if (first && doc_.BeginCp(*first) >= cp) {
      p.top = o.y + child->y - child->margin[kTop];
      break;
    }
    p.top = o.y + child->y + child->height + child->margin[kBottom];
  }
  p.height = strut.ascent + strut.descent;
  p.baseline = p.top + strut.ascent;
  p.descent = strut.descent;
  p.lineTop = p.top;
  p.lineHeight = p.height;
  return p;
}

// The order of the tries decides where an ambiguous position shows. The character to the right
// comes first, so at a soft wrap the caret stands at the start of the lower line. Then come the
// character to the left, a scan over tags to the right, one to the left, and finally the block.
std::optional<Place> Geometry::PlaceOf(long cp) {
  if (!s_.root) return std::nullopt;
  cp = std::clamp(cp, 0L, doc_.Length());
  const Token right = doc_.TokenAt(cp);
  if (right.kind == TokenKind::Char) {
    if (auto p = TextPlace(*right.node, right.offset, false)) return p;
  }
  const Token left = cp > 0 ? doc_.TokenAt(cp - 1) : Token{};
  if (left.kind == TokenKind::Char) {
    if (auto p = TextPlace(*left.node, left.offset, true)) return p;
  }
  if (auto place = Scan(cp, true)) return place;
  if (auto place = Scan(cp, false)) return place;
  return BlockPlace(cp);
}

// Walks over inline tags (and hidden elements) from `cp` to the first thing
// shown on that side; stops where a block begins or ends.
std::optional<Place> Geometry::Scan(long cp, bool right) {
  // Position p lies between tokens p - 1 and p, so a scan to the right reads p and one to the left
  // reads p - 1.
  const long step = right ? 1 : -1;
  const TokenKind entering = right ? TokenKind::BeginTag : TokenKind::EndTag;
  long p = cp;
  for (int steps = 0; steps < kScanLimit && (right || p > 0); ++steps) {
    const Token t = doc_.TokenAt(right ? p : p - 1);
    if (t.kind == TokenKind::None) break;
    if (t.kind == TokenKind::Char) {
      // A scan to the right meets the near, left edge of what it finds; a scan to the left meets
      // the right edge.
      if (auto place = TextPlace(*t.node, t.offset, !right)) return place;
      p = right ? doc_.EndCp(*t.node) : doc_.BeginCp(*t.node);  // not shown (blanks between blocks)
      continue;
    }
    if (t.kind == TokenKind::NoScope) {
      if (t.node->IsElement()) {
        if (auto ref = FindItem(*t.node)) return AtomPlace(*ref, !right);
      }
      p += step;
      continue;
    }
    const Element& e = *t.node->AsElement();
    // Jumps over a hidden element only when coming from outside it. A scan that starts inside
    // meets the other tag first and steps over that.
    if (t.kind == entering && IsHidden(e)) {
      p = right ? doc_.EndCp(e) : doc_.BeginCp(e);
      continue;
    }
    if (const BlockBox* box = BoxOf(e)) {
      // Seen from outside, an inline block is one atom and the caret stands beside it. Met from
      // inside, its tag ends the scan, so a position in the block is not placed outside it.
      if (t.kind == entering && box->IsAtomic()) {
        if (auto ref = FindItem(e)) return AtomPlace(*ref, !right);
      }
      break;  // a block begins or ends here
    }
    p += step;
  }
  return std::nullopt;
}

// --- Hit testing -----------------------------------------------------------------

long Geometry::EmptyBoxCp(const BlockBox& box) const {
  // A box without an element answers with the start of its first item. Otherwise the position is
  // just inside the start tag, or in front of an element that has no inside.
  if (!box.element) {
    if (box.inlines && !box.inlines->items.empty()) return doc_.BeginCp(*box.inlines->items.front().node);
    return 0;
  }
  const long begin = doc_.BeginCp(*box.element);
  return box.element->IsNoScope() ? begin : begin + 1;
}

long Geometry::LineStartCp(const BlockBox& box, int lineIndex) const {
  const auto& lines = box.inlines->lines;
  const Line& line = lines[static_cast<std::size_t>(lineIndex)];
  if (!line.fragments.empty()) {
    const Fragment& f = line.fragments.front();
    const InlineItem& item = box.inlines->items[static_cast<std::size_t>(f.item)];
    return item.kind == InlineItem::Kind::Text ? TextCp(item, f.from) : doc_.BeginCp(*item.node);
  }
  // A line with no fragments, such as the one after a final break, begins where the last item of
  // the line before it ends.
  if (lineIndex > 0 && !lines[static_cast<std::size_t>(lineIndex) - 1].fragments.empty()) {
    const Fragment& f = lines[static_cast<std::size_t>(lineIndex) - 1].fragments.back();
    const InlineItem& item = box.inlines->items[static_cast<std::size_t>(f.item)];
    return item.kind == InlineItem::Kind::Text ? TextCp(item, f.to) : doc_.EndCp(*item.node);
  }
  return EmptyBoxCp(box);
}

long Geometry::LineEndCp(const BlockBox& box, int lineIndex) const {
  const Line& line = box.inlines->lines[static_cast<std::size_t>(lineIndex)];
  if (line.fragments.empty()) return LineStartCp(box, lineIndex);
  const Fragment& f = line.fragments.back();
  const InlineItem& item = box.inlines->items[static_cast<std::size_t>(f.item)];
  switch (item.kind) {
    // The end is in front of the break, because AtomPlace puts the position behind it on the next
    // line.
    case InlineItem::Kind::Break: return doc_.BeginCp(*item.node);
    case InlineItem::Kind::Text: {
      // Blanks that collapsed at a line's end hang and show nothing: the
      // line ends before them (so End and a click past the line put the
      // caret after the last thing shown). Blanks of preformatted text stay.
      const bool blanksHang = line.softWrap || item.style->whiteSpace != WhiteSpace::Pre;
      int last = f.to;
      while (last > f.from) {
        const char32_t c = item.text[static_cast<std::size_t>(last) - 1];
        // Newlines are stepped over in every mode, blanks only when they hang. For shown text
        // "ab", a blank and a newline, the end is index 2 in normal text and index 3 in
        // preformatted text that did not wrap here.
        if (c != U'\n' && !(blanksHang && c == U' ')) break;
        --last;
      }
      return TextCp(item, last);
    }
    default: return doc_.EndCp(*item.node);
  }
}

long Geometry::HitLine(const BlockBox& box, int lineIndex, double lx, double y) {
  const Line& line = box.inlines->lines[static_cast<std::size_t>(lineIndex)];
  // lx is measured from the content's left edge, while y stays in document coordinates and serves
  // only a hit inside an inline block.
  if (line.fragments.empty()) return LineStartCp(box, lineIndex);
  if (lx < line.fragments.front().x) return LineStartCp(box, lineIndex);
  for (std::size_t fi = 0; fi < line.fragments.size(); ++fi) {
    const Fragment& f = line.fragments[fi];
    // Takes the first fragment whose right edge lies beyond lx, so a point in a gap goes to the
    // fragment after it. This relies on fragments running from left to right.
    if (lx >= f.x + f.width) continue;
    const InlineItem& item = box.inlines->items[static_cast<std::size_t>(f.item)];
    switch (item.kind) {
      case InlineItem::Kind::Text: {
        double acc = f.x;
        int b = f.from;
        for (; b < f.to; ++b) {
          const double a = item.advance[static_cast<std::size_t>(b)];
          // The caret goes to the nearer side of a character. With advances of 8 from 0, lx 11 is
          // past the middle of the first (4) but not of the second (12), so it lands between them.
          if (lx < acc + a / 2) break;
          acc += a;
        }
        // Behind the last character of the line, LineEndCp decides, so that hanging blanks and a
        // newline are left out here too.
        if (b == f.to && fi + 1 == line.fragments.size()) return LineEndCp(box, lineIndex);
        if (b > f.from && b == f.to && item.text[static_cast<std::size_t>(b) - 1] == U'\n') --b;
        return TextCp(item, b);
      }
      case InlineItem::Kind::Break: return doc_.BeginCp(*item.node);
      case InlineItem::Kind::InlineBlock: {
        // HitBox wants document coordinates, so the origin of the outer box is added back to lx.
        const DocPoint o = Origin(*item.block);
        const DocPoint c = Origin(box);
        return HitBox(*item.block, o.x, o.y, c.x + box.ContentLeft() + lx, y);
      }
      default: return lx < f.x + f.width / 2 ? doc_.BeginCp(*item.node) : doc_.EndCp(*item.node);
    }
  }
  return LineEndCp(box, lineIndex);
}

// Finds the nearest position instead of failing on a miss. ox and oy are the box's own origin,
// carried down so that it need not be summed again at each level.
long Geometry::HitBox(const BlockBox& box, double ox, double oy, double x, double y) {
  if (box.inlines) {
    const auto& lines = box.inlines->lines;
    if (lines.empty()) return EmptyBoxCp(box);
    const double ly = y - oy - box.ContentTop();
    // A point above the lines falls on the first and one below them on the last.
    std::size_t li = 0;
    while (li + 1 < lines.size() && ly >= lines[li].y + lines[li].height) ++li;
    return HitLine(box, static_cast<int>(li), x - ox - box.ContentLeft(), y);
  }
  if (box.children.empty()) return EmptyBoxCp(box);
  const BlockBox* pick = box.children.front().get();
  // In a row the cell is chosen by x alone: the last one that starts at or before x, or the first
  // when x is left of all.
  if (box.kind == BlockBox::Kind::Row) {
    for (const auto& child : box.children) {
      if (x >= ox + child->x) pick = child.get();
    }
  } else {
    double best = -1;
    for (const auto& child : box.children) {
      const double top = oy + child->y, bottom = top + child->height;
      // Distance is 0 inside a child. The bottom edge counts as outside, hence the + 1: at y 50, a
      // child ending at 50 is 1 away and one starting there is 0 away and wins. On a tie the
      // earlier child is kept.
      const double distance = y < top ? top - y : y >= bottom ? y - bottom + 1 : 0;
      if (best < 0 || distance < best) {
        best = distance;
        pick = child.get();
      }
      if (distance == 0) break;
    }
  }
  return HitBox(*pick, ox + pick->x, oy + pick->y, x, y);
}

long Geometry::PositionAt(double x, double y) {
  if (!s_.root) return -1;
  return HitBox(*s_.root, s_.root->x, s_.root->y, x, y);
}

// Unlike HitBox this tests for real containment. A point that no fragment or child holds, or that
// is on a break, belongs to this box's element, or to the nearest one above when the box has none.
const Element* Geometry::ElementIn(const BlockBox& box, double ox, double oy, double x, double y) {
  if (box.inlines) {
    const double lx = x - ox - box.ContentLeft(), ly = y - oy - box.ContentTop();
    for (const Line& line : box.inlines->lines) {
      if (ly < line.y || ly >= line.y + line.height) continue;
      for (const Fragment& f : line.fragments) {
        if (lx < f.x || lx >= f.x + f.width) continue;
        const InlineItem& item = box.inlines->items[static_cast<std::size_t>(f.item)];
        if (item.kind == InlineItem::Kind::InlineBlock) {
          const DocPoint o = Origin(*item.block);
          return ElementIn(*item.block, o.x, o.y, x, y);
        }
        if (item.kind == InlineItem::Kind::Text) return item.node->Parent();
        if (item.kind != InlineItem::Kind::Break) return item.node->AsElement();
      }
    }
  }
  for (const auto& child : box.children) {
    const double cx = ox + child->x, cy = oy + child->y;
    if (x >= cx && x < cx + child->width && y >= cy && y < cy + child->height) return ElementIn(*child, cx, cy, x, y);
  }
  for (const BlockBox* b = &box; b; b = b->parent) {
    if (b->element) return b->element.get();
  }
  return nullptr;
}

const Element* Geometry::ElementAt(double x, double y) {
  if (!s_.root) return nullptr;
  const Element* e = ElementIn(*s_.root, 0, 0, x, y);
  // A hit on the root or the html element is answered with the body when there is one.
  if (!e || e->IsRoot() || e->LocalName() == "html") {
    auto body = doc_.Body();
    return body ? body.get() : e;
  }
  return e;
}

// --- Lines -----------------------------------------------------------------------

long Geometry::LineEdge(long cp, bool end) {
  const auto place = PlaceOf(cp);
  // Between blocks there is no line to go to, so the position comes back unchanged.
  if (!place || place->line < 0) return cp;
  return end ? LineEndCp(*place->box, place->line) : LineStartCp(*place->box, place->line);
}

namespace {

// Boxes in document order: a box, then its children's subtrees. Inline
// blocks are not in it; their lines belong to the line that holds them.
const BlockBox* NextInOrder(const BlockBox* box) {
  if (!box->children.empty()) return box->children.front().get();
  // With no children left to enter, climbs until some ancestor has a later sibling; at the root
  // the walk is over.
  for (; box->parent; box = box->parent) {
    const auto& siblings = box->parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [box](const auto& b) { return b.get() == box; });
    if (it == siblings.end()) return nullptr;
    if (++it != siblings.end()) return it->get();
  }
  return nullptr;
}

const BlockBox* PreviousInOrder(const BlockBox* box) {
  if (!box->parent) return nullptr;
  const auto& siblings = box->parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [box](const auto& b) { return b.get() == box; });
  if (it == siblings.end()) return nullptr;
  // A parent comes before its children, so it precedes its first child. Any other box is preceded
  // by the deepest last descendant of its earlier sibling.
  if (it == siblings.begin()) return box->parent;
  const BlockBox* last = (it - 1)->get();
  while (!last->children.empty()) last = last->children.back().get();
  return last;
}

int LineCount(const BlockBox& box) { return box.inlines ? static_cast<int>(box.inlines->lines.size()) : 0; }

}  // namespace

LineRef Geometry::StepLines(LineRef from, int count) {
  for (; count > 0; --count) {
    if (from.line + 1 < LineCount(*from.box)) {
      ++from.line;
      continue;
    }
    const BlockBox* next = NextInOrder(from.box);
    while (next && LineCount(*next) == 0) next = NextInOrder(next);
    if (!next) break;
    from = {next, 0};
  }
  for (; count < 0; ++count) {
    if (from.line > 0) {
      --from.line;
      continue;
    }
    const BlockBox* previous = PreviousInOrder(from.box);
    while (previous && LineCount(*previous) == 0) previous = PreviousInOrder(previous);
    if (!previous) break;
    from = {previous, LineCount(*previous) - 1};
  }
  return from;
}

std::optional<LineRef> Geometry::OuterLine(const Place& place) {
  const BlockBox* box = place.box;
  int line = place.line;
  if (!box || line < 0) return std::nullopt;
  // Climb out of inline blocks to the line that holds the outermost one.
  for (const BlockBox* b = box; b; b = b->parent) {
    // The climb goes on after a match, and each inline block further out replaces the result, so
    // the outermost one decides. It gives up when a holder has no lines.
    if (!b->IsAtomic()) continue;
    const BlockBox* owner = b->parent;
    if (!owner || !owner->inlines) return std::nullopt;
    for (std::size_t li = 0; li < owner->inlines->lines.size(); ++li) {
      for (const Fragment& f : owner->inlines->lines[li].fragments) {
        if (owner->inlines->items[static_cast<std::size_t>(f.item)].block.get() == b) {
          box = owner;
          line = static_cast<int>(li);
        }
      }
    }
  }
  return LineRef{box, line};
}

long Geometry::MoveLines(long cp, int count) {
  const auto place = PlaceOf(cp);
  if (!place) return -1;
  const double x = cp == s_.stickyCp ? s_.stickyX : place->x;
  const auto here = OuterLine(*place);
  long result = -1;
  // With no line to count from, the move is a hit test one pixel below or above the caret,
  // whatever the size of count.
  if (!here) {
    result = PositionAt(x, count > 0 ? place->top + place->height + 1 : place->top - 1);
  } else {
    const LineRef t = StepLines(*here, count);
    // StepLines could not move, so this is the first or last line and the caret goes to its start
    // or end.
    if (t.box == here->box && t.line == here->line) {
      result = count > 0 ? LineEndCp(*here->box, here->line) : LineStartCp(*here->box, here->line);
    } else {
      const Line& line = t.box->inlines->lines[static_cast<std::size_t>(t.line)];
      const DocPoint o = Origin(*t.box);
      // The middle of the line serves as y, so that a hit in an inline block lands on a line near
      // its centre.
      result =
          HitLine(*t.box, t.line, x - o.x - t.box->ContentLeft(), o.y + t.box->ContentTop() + line.y + line.height / 2);
    }
  }
  // -1 tells the caller that nothing moved; the remembered x is then left as it was.
  if (result == cp) return -1;
  s_.stickyCp = result;
  s_.stickyX = x;
  return result;
}

// For a box, left and top are the border widths, and the size is what remains inside the borders;
// fractions are cut off.
ClientRect Geometry::ClientBox(const Element& element) {
  if (const BlockBox* box = BoxOf(element)) {
    return {static_cast<int>(box->border[kLeft]), static_cast<int>(box->border[kTop]),
            static_cast<int>(box->width - box->border[kLeft] - box->border[kRight]),
            static_cast<int>(box->height - box->border[kTop] - box->border[kBottom])};
  }
  // An atomic item without a box reports its size less its margins, with no border offset. An
  // element with neither, such as plain inline markup, gets an empty rectangle.
  if (auto ref = FindItem(element); ref && ref->Item().IsAtomic()) {
    const InlineItem& item = ref->Item();
    return {0, 0, static_cast<int>(item.width - item.margin[kLeft] - item.margin[kRight]),
            static_cast<int>(item.height - item.margin[kTop] - item.margin[kBottom])};
  }
  return {};
}

}  // namespace tellmar::htmledit
