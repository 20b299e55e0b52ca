// Breaking inline content into lines.
#include "InlineLayout.h"

#include <algorithm>
#include <cmath>

#include "BlockLayout.h"
#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// Breaks a box's inline items into lines and measures the widths such content needs. BreakLines
// runs a LineBreaker, which sizes atomic items, gathers pieces into a word, moves the word to the
// current line at each break opportunity, and closes lines with their height, baseline and
// alignment. Inline blocks make this recursive, since SizeAtomic lays out the block before its
// size is known. InlineWidthBound walks the same items without making lines and caches its results
// in the content. Both need the text items' advances filled in beforehand.
constexpr double kFitSlack = 0.01;  // measured sums may differ in the last bits

// Any other white-space value rules out soft breaks; line feeds and Break items still end a line.
bool Wraps(const InlineItem& item) { return item.style->whiteSpace == WhiteSpace::Normal; }

// Where an inline block's baseline lies: its last line's, from the border
// box's top; -1 without lines.
double LastBaseline(const BlockBox& box) {
  if (box.inlines) {
    if (box.inlines->lines.empty()) return -1;
    const Line& line = box.inlines->lines.back();
    return box.ContentTop() + line.y + line.baseline;
  }
  for (auto it = box.children.rbegin(); it != box.children.rend(); ++it) {
    const double b = LastBaseline(**it);
    // Children are tried from the last one back, and those without lines are skipped. Adding the
    // child's y turns its baseline into this box's coordinates.
    if (b >= 0) return (*it)->y + b;
  }
  return -1;
}

double TextWidth(LayoutContext& ctx, int fontId, const std::string& text) {
  double w = 0;
  for (float a : ctx.shaper.Advances(fontId, utf8::Decode(text))) w += a;
  return w;
}

// The size of an image, a form control or an inline block for an available
// width; sets the item's width, height (margin box) and ascent.
void SizeAtomic(LayoutContext& ctx, InlineItem& item, double available, const FontMetrics& strut) {
  const ComputedStyle& s = *item.style;
  const FontMetrics& font = ctx.shaper.Metrics(item.fontId);
  const double lineHeight = font.ascent + font.descent;
  item.margin = {};
  if (item.kind == InlineItem::Kind::InlineBlock) {
    BlockBox& block = *item.block;
    ResolveEdges(block, available);
    const double edges = block.margin[kLeft] + block.margin[kRight] + block.border[kLeft] + block.border[kRight] +
                         block.padding[kLeft] + block.padding[kRight];
    double avail = available;
    if (!s.width) {
      // The slack keeps rounding noise from costing a pixel: 120.004 becomes 120, not 121, and
      // Commit allows the same slack when it fits the words.
      const double most = std::ceil(ContentWidthBound(ctx, block, true) - kFitSlack);
      const double least = std::ceil(ContentWidthBound(ctx, block, false) - kFitSlack);
      // Shrink to fit: the available room, but no less than the widest unbreakable piece and no
      // more than the unbroken content. With 300 available, edges of 20, least 100 and most 150,
      // the result is min(max(100, 280), 150) + 20 = 170.
      avail = std::min(std::max(least, available - edges), most) + edges;
    }
    LayoutBlock(ctx, block, avail);
    item.margin = block.margin;
    item.width = block.width + block.margin[kLeft] + block.margin[kRight];
    item.height = block.height + block.margin[kTop] + block.margin[kBottom];
    const double baseline = LastBaseline(block);
    // Without any line inside, the block's bottom border edge sits on the baseline.
    item.ascent = baseline >= 0 ? block.margin[kTop] + baseline : item.height - block.margin[kBottom];
    return;
  }
  for (int side = 0; side < 4; ++side) item.margin[side] = std::round(s.margin[side].Resolve(available, s.font.sizePx));
  // -1 marks a size the style leaves open. A percentage height is also left open.
  double w = -1, h = -1;
  if (s.width) w = std::round(s.width->Resolve(available, s.font.sizePx));
  if (s.height && s.height->unit != css::Length::Unit::Percent) h = std::round(s.height->Resolve(0, s.font.sizePx));
  if (item.kind == InlineItem::Kind::Image) {
    if (item.image) {
      const double iw = item.image->width, ih = item.image->height;
      if (w < 0 && h < 0) {
        w = iw;
        h = ih;
      } else if (w < 0) {
        // The missing side follows the picture's proportions: 400 by 200 with a height of 50 gives
        // a width of 100. A zero side falls back to the picture's own size instead of dividing by
        // it.
        w = ih > 0 ? std::round(h * iw / ih) : iw;
      } else if (h < 0) {
        h = iw > 0 ? std::round(w * ih / iw) : ih;
      }
    } else {  // the alt box
      if (w < 0) w = std::max(16.0, std::ceil(TextWidth(ctx, item.fontId, item.label)) + 6);
      if (h < 0) h = std::max(16.0, lineHeight + 4);
    }
  } else {  // form controls
    const std::string& name = item.node->AsElement()->LocalName();
    const std::string type = item.node->AsElement()->GetAttribute("type").value_or("text");
    const double ch = std::round(s.font.sizePx * 0.55);
    if (name == "input" && (type == "checkbox" || type == "radio")) {
      if (w < 0) w = 13;
      if (h < 0) h = 13;
    } else if (!item.label.empty()) {
      if (w < 0) w = std::ceil(TextWidth(ctx, item.fontId, item.label)) + 12;
    } else if (name == "textarea") {
      if (w < 0) w = 20 * ch + 6;
      if (h < 0) h = 2 * lineHeight + 6;
    } else if (w < 0) {
      w = name == "select" ? 120 : 150;
    }
    if (h < 0) h = lineHeight + 6;
  }
  item.width = std::max(0.0, w) + item.margin[kLeft] + item.margin[kRight];
  item.height = std::max(0.0, h) + item.margin[kTop] + item.margin[kBottom];
  // The ascent is the part of the margin box above the baseline. Top aligns the item's top with
  // the strut's; Middle, for a height of 40 and a strut ascent of 12, puts 20 + 3 = 23 above.
  switch (s.verticalAlign) {
    case VAlign::Top: item.ascent = strut.ascent; break;
    case VAlign::Middle: item.ascent = std::round(item.height / 2 + strut.ascent / 4); break;
    default:
      // A control's text is centred in it and shares the line's baseline: height 22, ascent 12 and
      // descent 4 give 15. Other items stand on the baseline.
      item.ascent = item.kind == InlineItem::Kind::Control ? std::round((item.height + font.ascent - font.descent) / 2)
                                                           : item.height;
      break;
  }
}

// Holds the state of one paragraph: word_ gathers pieces that must stay together, line_ holds
// fragments already placed, x_ is where the next one goes, and y_ is the top of the current line.
class LineBreaker {
 public:
  LineBreaker(LayoutContext& ctx, BlockBox& box, double width)
      : ctx_(ctx), box_(box), content_(*box.inlines), width_(width) {
    strut_ = ctx.shaper.Metrics(ctx.shaper.FontId(box.style->font));
  }

  double Run(bool emptyLine) {
    for (std::size_t i = 0; i < content_.items.size(); ++i) {
      InlineItem& item = content_.items[i];
      const int index = static_cast<int>(i);
      if (item.IsAtomic()) SizeAtomic(ctx_, item, width_, strut_);
      switch (item.kind) {
        case InlineItem::Kind::Text: Text(index, item); break;
        case InlineItem::Kind::Break:
          // The break becomes a zero-width piece, so even a line holding nothing else has a
          // fragment. Add clears afterBreak_, which is why the flag is set last.
          Add(index, 0, 0, 0);
          Commit();
          Finish(false);
          afterBreak_ = true;
          break;
        default:
          // Committing before and after makes the item a word of its own. Where wrapping is off it
          // stays joined to its neighbours.
          if (Wraps(item)) Commit();
          // Blanks before the item are no longer at the end of the word, so they count when it is
          // fitted.
          trailing_ = 0;
          Add(index, 0, 0, item.width);
          if (Wraps(item)) Commit();
          break;
      }
    }
    Commit();
    if (!line_.fragments.empty()) {
      Finish(false);
    } else if (afterBreak_ || (content_.lines.empty() && emptyLine)) {
      Finish(false);  // the empty line after a closing line break, or of an empty block
    }
    return y_;
  }

 private:
  // A half-open range [from, to) of an item's characters; atomic items and breaks use 0, 0.
  struct Piece {
    int item, from, to;
    double width;
  };

  void Text(int index, const InlineItem& item) {
    const bool wraps = Wraps(item);
    const auto n = static_cast<int>(item.text.size());
    int start = 0;
    double w = 0;
    for (int k = 0; k < n; ++k) {
      const char32_t c = item.text[static_cast<std::size_t>(k)];
      const double a = item.advance[static_cast<std::size_t>(k)];
      if (c == U'\n') {  // a kept line feed ends the line
        Add(index, start, k + 1, w);
        Commit();
        Finish(false);
        afterBreak_ = true;
        start = k + 1;
        w = 0;
        continue;
      }
      w += a;
      trailing_ = c == U' ' ? trailing_ + a : 0;
      if (c == U' ' && wraps) {
        // The blank stays with the word before it, and the break opportunity comes after it.
        Add(index, start, k + 1, w);
        Commit();
        start = k + 1;
        w = 0;
      }
    }
    // The rest is added without a commit, so a word that continues in the next item, for example
    // in another font, is not split between them.
    if (start < n) Add(index, start, n, w);
  }

  void Add(int item, int from, int to, double width) {
    word_.push_back({item, from, to, width});
    wordWidth_ += width;
    afterBreak_ = false;
  }

  // Places the word gathered since the last break opportunity, on a new
  // line when it does not fit (unless the line is empty: it then overflows).
  void Commit() {
    if (word_.empty()) return;
    // Trailing blanks may hang over the edge: at x 80 in a width of 100, a word of 24 with a blank
    // of 4 fits, as 80 + 24 - 4 = 100. Finish leaves word_ alone, so the word then goes on the new
    // line.
    if (!line_.fragments.empty() && x_ + wordWidth_ - trailing_ > width_ + kFitSlack) Finish(true);
    for (const Piece& p : word_) {
      if (!line_.fragments.empty()) {
        Fragment& last = line_.fragments.back();
        // Adjacent pieces of one text item are merged, so "ab cd" on one line is a single fragment
        // 0 to 5, not one for each word.
        if (last.item == p.item && last.to == p.from &&
            content_.items[static_cast<std::size_t>(p.item)].kind == InlineItem::Kind::Text) {
          last.to = p.to;
          last.width += p.width;
          x_ += p.width;
          continue;
        }
      }
      Fragment f;
      f.item = p.item;
      f.from = p.from;
      f.to = p.to;
      f.x = x_;
      f.width = p.width;
      line_.fragments.push_back(f);
      x_ += p.width;
    }
    word_.clear();
    wordWidth_ = 0;
    trailing_ = 0;
  }

  void Finish(bool soft) {
    Line& line = line_;
    line.y = y_;
    line.strutAscent = strut_.ascent;
    line.strutDescent = strut_.descent;
    double ascent = strut_.ascent, descent = strut_.descent;
    for (Fragment& f : line.fragments) {
      const InlineItem& item = content_.items[static_cast<std::size_t>(f.item)];
      if (item.IsAtomic()) {
        f.ascent = item.ascent;
        f.descent = item.height - item.ascent;
      } else {
        const FontMetrics& m = ctx_.shaper.Metrics(item.fontId);
        f.ascent = m.ascent;
        f.descent = m.descent;
      }
      // The strut sets the least height, and ascent and descent grow separately. A strut of 12 and
      // 4 with a picture of ascent 40 and descent 0 gives a baseline of 40 and a height of 44.
      ascent = std::max(ascent, f.ascent);
      descent = std::max(descent, f.descent);
    }
    line.baseline = ascent;
    line.height = ascent + descent;
    line.softWrap = soft;
    // Blanks at the end are left out, so centring and right alignment go by the visible content.
    line.width = x_ - TrailingBlanks(line);
    const TextAlign align = box_.style->textAlign;
    const double room = width_ - line.width;
    // An overflowing line is not shifted and starts at the left. Centring 151 in 200 leaves 49 and
    // shifts by 24.
    const double shift = room <= 0                    ? 0
                         : align == TextAlign::Center ? std::floor(room / 2)
                         : align == TextAlign::Right  ? room
                                                      : 0;
    for (Fragment& f : line.fragments) {
      f.x += shift;
      InlineItem& item = content_.items[static_cast<std::size_t>(f.item)];
      if (item.kind == InlineItem::Kind::InlineBlock) {
        // This needs the shifted x and the final baseline. Fragments are placed by their margin
        // box, so the margins are added to reach the block's border box.
        item.block->x = box_.ContentLeft() + f.x + item.margin[kLeft];
        item.block->y = box_.ContentTop() + line.y + line.baseline - f.ascent + item.margin[kTop];
      }
    }
    y_ += line.height;
    content_.lines.push_back(std::move(line));
    line_ = Line{};
    x_ = 0;
  }

  double TrailingBlanks(const Line& line) const {
    double blanks = 0;
    for (auto it = line.fragments.rbegin(); it != line.fragments.rend(); ++it) {
      const InlineItem& item = content_.items[static_cast<std::size_t>(it->item)];
      // A Break item has no width and is passed over, so blanks before it still count as trailing.
      if (item.kind == InlineItem::Kind::Break) continue;
      if (item.kind != InlineItem::Kind::Text) return blanks;
      for (int k = it->to - 1; k >= it->from; --k) {
        const char32_t c = item.text[static_cast<std::size_t>(k)];
        if (c != U' ' && c != U'\n') return blanks;
        blanks += item.advance[static_cast<std::size_t>(k)];
      }
    }
    return blanks;
  }

  LayoutContext& ctx_;
  BlockBox& box_;
  InlineContent& content_;
  double width_;
  FontMetrics strut_;
  Line line_;
  double x_ = 0;
  double y_ = 0;
  std::vector<Piece> word_;
  double wordWidth_ = 0;
  double trailing_ = 0;
  // True while nothing has been added since a forced line end; Run then adds an empty last line.
  bool afterBreak_ = false;
};

}  // namespace

double BreakLines(LayoutContext& ctx, BlockBox& box, double width, bool emptyLine) {
  ++ctx.stats.paragraphsBroken;
  // LineBreaker appends its lines, and Run checks whether there are any, so lines from an earlier
  // width must go first.
  box.inlines->lines.clear();
  return LineBreaker(ctx, box, width).Run(emptyLine);
}

double InlineWidthBound(LayoutContext& ctx, InlineContent& content, bool max) {
  double& cached = max ? content.maxContent : content.minContent;
  // A negative value means not measured yet. Changing the items requires setting both fields
  // negative again, or the old widths are returned.
  if (cached >= 0) return cached;
  double best = 0, run = 0;
  auto end = [&] {
    best = std::max(best, run);
    run = 0;
  };
  for (InlineItem& item : content.items) {
    const bool wraps = Wraps(item);
    switch (item.kind) {
      case InlineItem::Kind::Text:
        for (std::size_t k = 0; k < item.text.size(); ++k) {
          const char32_t c = item.text[k];
          if (c == U'\n') {
            end();
            continue;
          }
          // For the narrowest width a blank ends the piece and is not counted. With advances of
          // 10, "ab cde" gives 30 here and 60 for the unbroken width.
          if (!max && c == U' ' && wraps) {
            end();
            continue;
          }
          run += item.advance[k];
        }
        break;
      case InlineItem::Kind::Break: end(); break;
      default: {
        double w = 0;
        if (item.kind == InlineItem::Kind::InlineBlock) {  // measured, not laid out
          BlockBox& block = *item.block;
          // No width is known yet, so percentage edges are resolved against 0; SizeAtomic resolves
          // them again before real layout.
          ResolveEdges(block, 0);
          const ComputedStyle& bs = *block.style;
          // A percentage width is treated like an open one and measured from the content.
          const double inner = bs.width && bs.width->unit != css::Length::Unit::Percent
                                   ? bs.width->Resolve(0, bs.font.sizePx)
                                   : ContentWidthBound(ctx, block, max);
          w = inner + block.margin[kLeft] + block.margin[kRight] + block.border[kLeft] + block.border[kRight] +
              block.padding[kLeft] + block.padding[kRight];
        } else {
          // This overwrites the item's size using an available width of 0, which is harmless to
          // line breaking because Run sizes each atomic item again.
          SizeAtomic(ctx, item, 0, ctx.shaper.Metrics(item.fontId));
          w = item.width;
        }
        // Matches Run: where wrapping is allowed, an atomic item is a piece of its own.
        if (!max && wraps) end();
        run += w;
        if (!max && wraps) end();
        break;
      }
    }
  }
  end();
  cached = best;
  return best;
}

}  // namespace tellmar::htmledit
