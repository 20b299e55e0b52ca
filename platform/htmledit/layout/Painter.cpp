// Painting the laid-out page.
#include "Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Geometry.h"
#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// The focused blue serves twice: opaque behind selected text, and at 0.35 alpha laid over selected
// atoms and inline blocks, whether or not the page has the focus.
constexpr Rgba kSelectionFocused{0x33 / 255.0, 0x99 / 255.0, 1.0, 1.0};
constexpr Rgba kSelectionText{1, 1, 1, 1};
constexpr Rgba kSelectionBlurred{0xc8 / 255.0, 0xc8 / 255.0, 0xc8 / 255.0, 1.0};
constexpr Rgba kAltBorder{0.6, 0.6, 0.6, 1};

void SetColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// A zero or negative width or height draws nothing. Otherwise the colour stays behind as the
// context's source.
void FillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
  if (w <= 0 || h <= 0) return;
  SetColor(cr, c);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// The area to paint, in page coordinates.
struct DocRange {
  // These are edges, not sizes: PaintPage makes them from the clip plus the scroll offset.
  double left, top, right, bottom;
};

// Lives for one paint. It keeps references to the state and options, pointers to highlight styles,
// and positions read at construction, so the document and the highlight list must stay as they are
// until Run returns.
class Painter {
 public:
  Painter(LayoutState& s, cairo_t* cr, const DocRange& area, const PaintOptions& options)
      : s_(s), cr_(cr), left_(area.left), top_(area.top), right_(area.right), bottom_(area.bottom), options_(options) {
    Selection& sel = s.editor->GetSelection();
    if (sel.GetType() == SelectionType::Text) {
      selStart_ = sel.Start();
      selEnd_ = sel.End();
    }
    control_ = sel.ControlElement().get();
    for (const Highlight& h : s.highlights) {
      if (h.start.IsPositioned() && h.end.IsPositioned()) {
        // The ends may come in either order: 12 and 5 become the span 5 to 12. HighlightAt leaves
        // out the end, so a span with equal ends matches nothing.
        highlights_.push_back(
            {std::min(h.start.Position(), h.end.Position()), std::max(h.start.Position(), h.end.Position()), &h.style});
      }
    }
  }

  void Run() {
    if (s_.root) Box(*s_.root, s_.root->x, s_.root->y);
  }

 private:
  struct Span {
    long from, to;
    const RenderStyle* style;
  };

  void Borders(const BlockBox& b, double x, double y, const ComputedStyle& st) {
    const double w = b.width, h = b.height;
    for (int side = 0; side < 4; ++side) {
      const double bw = b.border[side];
      if (bw <= 0 || st.borderStyle[side] == BorderStyle::None) continue;
      SetColor(cr_, st.borderColor[side]);
      cairo_set_line_width(cr_, bw);
      if (st.borderStyle[side] == BorderStyle::Dashed) {
        // Dashes scale with the border: a 2 px side gets 6 px on and 4 px off.
        const double dash[] = {3 * bw, 2 * bw};
        cairo_set_dash(cr_, dash, 2, 0);
      } else if (st.borderStyle[side] == BorderStyle::Dotted) {
        const double dash[] = {bw, bw};
        cairo_set_dash(cr_, dash, 2, 0);
      }
      // Cairo centres a stroke on its path, so the path is moved inwards by half the width. A 4 px
      // top border at y 100 runs along 102 and fills 100 to 104.
      const double half = bw / 2;
      switch (side) {
        case kTop: cairo_move_to(cr_, x, y + half), cairo_line_to(cr_, x + w, y + half); break;
        case kRight: cairo_move_to(cr_, x + w - half, y), cairo_line_to(cr_, x + w - half, y + h); break;
        case kBottom: cairo_move_to(cr_, x, y + h - half), cairo_line_to(cr_, x + w, y + h - half); break;
        default: cairo_move_to(cr_, x + half, y), cairo_line_to(cr_, x + half, y + h); break;
      }
      cairo_stroke(cr_);
      // Back to a solid line, or the dashes would carry over to the next side and to later
      // strokes.
      cairo_set_dash(cr_, nullptr, 0, 0);
    }
  }

  // Takes the border box's corner in document coordinates. Paint order is stacking order:
  // background, borders, own lines, child boxes, then the selection frame on top of them.
  void Box(const BlockBox& b, double x, double y) {
    // Lines only overflow a box whose height is fixed.
    if (y > bottom_ || (y + b.height < top_ && !b.style->height)) return;
    const ComputedStyle& st = *b.style;
    // The root gets no fill here because PaintPage has already covered the clip with the canvas
    // colour.
    if (st.background && b.kind != BlockBox::Kind::Root) FillRect(cr_, x, y, b.width, b.height, *st.background);
    Borders(b, x, y, st);
    if (b.inlines) Lines(b, x + b.ContentLeft(), y + b.ContentTop());
    for (const auto& child : b.children) Box(*child, x + child->x, y + child->y);
    if (b.element && b.element.get() == control_) SelectedFrame(x, y, b.width, b.height);
  }

  void Lines(const BlockBox& b, double cx, double cy) {
    for (const Line& line : b.inlines->lines) {
      const double top = cy + line.y;
      // Lines are taken to run downwards, so the first one below the area ends the loop, while one
      // above it is merely skipped.
      if (top > bottom_) break;
      if (top + line.height < top_) continue;
      for (const Fragment& f : line.fragments) {
        const InlineItem& item = b.inlines->items[static_cast<std::size_t>(f.item)];
        // Text is shaped again for each paint: a small area (the caret's, as
        // it blinks) leaves out the rest of the line. Glyphs and grab handles
        // may reach a little past the fragment's advance.
        const double slack = std::max(4.0, item.style ? item.style->font.sizePx : 0.0);
        // With 16 px text the slack is 16: a fragment from 40 to 70 reaches 86 at most and is
        // skipped for an area that starts at 100.
        if (cx + f.x + f.width + slack < left_ || cx + f.x - slack > right_) continue;
        const double baseline = top + line.baseline;
        switch (item.kind) {
          case InlineItem::Kind::Text: Text(item, f, cx + f.x, baseline); break;
          case InlineItem::Kind::Break: break;
          case InlineItem::Kind::InlineBlock: {
            // Origin gives the block's own corner in document coordinates, so the fragment's place
            // is not used. The tint comes after the block and so covers its contents too.
            const DocPoint o = Origin(*item.block);
            Box(*item.block, o.x, o.y);
            if (Selected(*item.node)) {
              FillRect(cr_, o.x, o.y, item.block->width, item.block->height,
                       {kSelectionFocused.r, kSelectionFocused.g, kSelectionFocused.b, 0.35});
            }
            break;
          }
          default: Atom(item, cx + f.x, baseline - f.ascent); break;
        }
      }
    }
  }

  // A node counts only when it lies wholly inside the selection: for 10 to 20, a node at 12 to 20
  // is tinted and one at 12 to 21 is not.
  bool Selected(const Node& node) const {
    if (selStart_ < 0) return false;
    const long begin = s_.doc->BeginCp(node);
    return begin >= selStart_ && s_.doc->EndCp(node) <= selEnd_;
  }

  // The last match wins, so where spans 5 to 12 and 8 to 20 overlap, position 9 takes the second
  // one's style.
  const RenderStyle* HighlightAt(long cp) const {
    const RenderStyle* found = nullptr;
    for (const Span& h : highlights_) {
      if (cp >= h.from && cp < h.to) found = h.style;
    }
    return found;
  }

  // Cuts the fragment into runs of equal selection state and highlight and draws each in one call.
  // With the node at 100, a fragment of ten characters whose offsets run 0 to 9 and a selection of
  // 103 to 106, the runs are 0 to 3, 3 to 6 and 6 to 10.
  void Text(const InlineItem& item, const Fragment& f, double x, double baseline) {
    const FontMetrics& m = s_.ctx.shaper.Metrics(item.fontId);
    const ComputedStyle& st = *item.style;
    const double top = baseline - m.ascent, height = m.ascent + m.descent;
    if (item.background) FillRect(cr_, x, top, f.width, height, *item.background);
    // With no selection and no highlights the position lookup is spared; -1 makes classify leave
    // its defaults, and the fragment is drawn as one run.
    const long base = (selStart_ >= 0 || !highlights_.empty()) ? s_.doc->BeginCp(*item.node) : -1;
    double segX = x;
    int k = f.from;
    while (k < f.to) {
      bool selected = false;
      const RenderStyle* style = nullptr;
      auto classify = [&](int i, bool& sel, const RenderStyle*& rs) {
        if (base < 0) return;
        // The selection and highlights are held as document positions, so the character's index
        // goes through domOffset first.
        const long cp = base + static_cast<long>(item.domOffset[static_cast<std::size_t>(i)]);
        sel = cp >= selStart_ && cp < selEnd_;
        rs = HighlightAt(cp);
      };
      classify(k, selected, style);
      int end = k + 1;
      double width = item.advance[static_cast<std::size_t>(k)];
      for (; end < f.to; ++end) {
        bool sel = false;
        const RenderStyle* rs = nullptr;
        classify(end, sel, rs);
        // Styles are compared by address, so two touching highlights that look alike still make
        // two runs.
        if (sel != selected || rs != style) break;
        width += item.advance[static_cast<std::size_t>(end)];
      }
      Rgba color = st.color;
      if (selected) {
        // The selection overrides a highlight altogether. Without the focus the text keeps its own
        // colour on the grey.
        FillRect(cr_, segX, top, width, height, options_.focused ? kSelectionFocused : kSelectionBlurred);
        if (options_.focused) color = kSelectionText;
      } else if (style) {
        if (style->textBackgroundColor) FillRect(cr_, segX, top, width, height, *style->textBackgroundColor);
        if (style->textColor) color = *style->textColor;
      }
      std::string utf8;
      for (int i = k; i < end; ++i) {
        const char32_t c = item.text[static_cast<std::size_t>(i)];
        // One space stands in for a newline or tab. The Pango backend would otherwise hand the run
        // to a PangoLayout, which sets tabs on tab stops instead of at the advance used here.
        utf8::Append(utf8, c == U'\n' || c == U'\t' ? U' ' : c);
      }
      s_.ctx.shaper.Backend().Draw(cr_, st.font, utf8, segX, baseline, color);
      if (st.underline || st.lineThrough) {
        // At least 1 px: 16 px text gets a line of 1, 28 px text one of 2.
        const double thickness = std::max(1.0, std::round(st.font.sizePx / 14));
        if (st.underline)
          FillRect(cr_, segX, baseline + std::max(1.0, std::round(m.descent / 3)), width, thickness, color);
        if (st.lineThrough) FillRect(cr_, segX, std::round(baseline - m.ascent * 0.3), width, thickness, color);
      }
      // The next run starts where the layout's advances put it, not where the drawn glyphs ended,
      // so fills and text stay in step with the layout.
      segX += width;
      k = end;
    }
  }

  // The corner and the item's size include the margins: a width of 120 with 10 on either side
  // leaves 100 to paint.
  void Atom(const InlineItem& item, double x, double y) {
    const double bx = x + item.margin[kLeft], by = y + item.margin[kTop];
    const double w = item.width - item.margin[kLeft] - item.margin[kRight];
    const double h = item.height - item.margin[kTop] - item.margin[kBottom];
    if (item.kind == InlineItem::Kind::Image && item.image) {
      Picture(*item.image, bx, by, w, h);
    } else if (item.kind == InlineItem::Kind::Image) {
      AltBox(item, bx, by, w, h);
    } else {
      Control(item, bx, by, w, h);
    }
    if (Selected(*item.node)) {
      FillRect(cr_, bx, by, w, h, {kSelectionFocused.r, kSelectionFocused.g, kSelectionFocused.b, 0.35});
    }
    if (item.node.get() == control_) SelectedFrame(bx, by, w, h);
  }

  void Picture(const DecodedImage& image, double x, double y, double w, double h) {
    if (image.width <= 0 || image.height <= 0 || w <= 0 || h <= 0) return;
    // The surface borrows the pixels without copying them, so the image must outlive it. Rows are
    // packed at four bytes a pixel, and this format expects premultiplied alpha.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())), CAIRO_FORMAT_ARGB32,
        image.width, image.height, image.width * 4);
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_clip(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, w / image.width, h / image.height);
    cairo_set_source_surface(cr_, surface, 0, 0);
    // The filter belongs to the current source pattern, so it can only be set once the surface is
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(surface);
  }

  void Caption(const InlineItem& item, const std::string& text, double x, double y, double w, double h) {
    if (text.empty()) return;
    const FontMetrics& m = s_.ctx.shaper.Metrics(item.fontId);
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_clip(cr_);
    // Centres ascent plus descent in the box: for a height of 20, ascent 12 and descent 4 the
    // baseline is at 14, and the text spans 2 to 18.
    const double baseline = y + std::round((h + m.ascent - m.descent) / 2);
    s_.ctx.shaper.Backend().Draw(cr_, item.style->font, text, x + 3, baseline, item.style->color);
    cairo_restore(cr_);
  }

  void AltBox(const InlineItem& item, double x, double y, double w, double h) {
    SetColor(cr_, kAltBorder);
    cairo_set_line_width(cr_, 1);
    // The half pixel makes a 1 px stroke fill whole pixels when the corner is on one, and the
    // outline stays inside the box.
    cairo_rectangle(cr_, x + 0.5, y + 0.5, std::max(0.0, w - 1), std::max(0.0, h - 1));
    cairo_stroke(cr_);
    Caption(item, item.label, x, y, w, h);
  }

  void Control(const InlineItem& item, double x, double y, double w, double h) {
    const ComputedStyle& st = *item.style;
    if (st.background) FillRect(cr_, x, y, w, h, *st.background);
    // The frame is always 1 px wide; the top border's colour serves all four sides, with grey when
    // there is no top border.
    SetColor(cr_, st.borderWidth[kTop] > 0 ? st.borderColor[kTop] : kAltBorder);
    cairo_set_line_width(cr_, 1);
    cairo_rectangle(cr_, x + 0.5, y + 0.5, std::max(0.0, w - 1), std::max(0.0, h - 1));
    cairo_stroke(cr_);
    Caption(item, item.label, x, y, w, h);
  }

  // An element selected as a unit: a frame with eight grab handles.
  void SelectedFrame(double x, double y, double w, double h) {
    SetColor(cr_, {0, 0, 0, 1});
    cairo_set_line_width(cr_, 1);
    const double dash[] = {2, 2};
    cairo_set_dash(cr_, dash, 2, 0);
    cairo_rectangle(cr_, x - 0.5, y - 0.5, w + 1, h + 1);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    for (double hx : {x, x + w / 2, x + w}) {
      for (double hy : {y, y + h / 2, y + h}) {
        if (hx == x + w / 2 && hy == y + h / 2) continue;
        // The white square and its black outline both cover 3 px before the rounded point and 4 px
        // after it, which is why Lines allows a slack of at least 4.
        FillRect(cr_, std::round(hx) - 3, std::round(hy) - 3, 7, 7, {1, 1, 1, 1});
        SetColor(cr_, {0, 0, 0, 1});
        cairo_rectangle(cr_, std::round(hx) - 2.5, std::round(hy) - 2.5, 6, 6);
        cairo_stroke(cr_);
      }
    }
  }

  LayoutState& s_;
  cairo_t* cr_;
  double left_, top_, right_, bottom_;
  const PaintOptions& options_;
  long selStart_ = -1, selEnd_ = -1;
  const Element* control_ = nullptr;
  std::vector<Span> highlights_;
};

// The body's background comes before the document element's; white is used when neither has a box
// with one.
Rgba CanvasColor(LayoutState& s) {
  for (const auto& el : {s.doc->Body(), s.doc->DocumentElement()}) {
    if (!el) continue;
    auto it = s.ctx.index.find(el.get());
    if (it != s.ctx.index.end() && it->second->style->background) return *it->second->style->background;
  }
  return {1, 1, 1, 1};
}

}  // namespace

void PaintPage(LayoutState& s, cairo_t* cr, const ClientRect& clip, const PaintOptions& options) {
  cairo_save(cr);
  cairo_rectangle(cr, clip.left, clip.top, clip.width, clip.height);
  cairo_clip(cr);
  const Rgba canvas = s.doc ? CanvasColor(s) : Rgba{1, 1, 1, 1};
  FillRect(cr, clip.left, clip.top, clip.width, clip.height, canvas);
  // Everything below goes through the document or its editor, so once the document is gone only
  // the white fill is painted.
  if (!s.doc) {
    cairo_restore(cr);
    return;
  }
  cairo_translate(cr, -s.scrollX, -s.scrollY);
  // Clip top 20 and height 30 at scroll 500 give the range 520 to 550.
  const DocRange area{double(clip.left + s.scrollX), double(clip.top + s.scrollY),
                      double(clip.left + clip.width + s.scrollX), double(clip.top + clip.height + s.scrollY)};
  Painter(s, cr, area, options).Run();
  if (options.caret) {
    if (const auto box = CaretBoxOf(s)) {
      // The caret's box is in client coordinates, so the scroll shift is undone first. The clip
      // set earlier stays where it was.
      cairo_translate(cr, s.scrollX, s.scrollY);
      PaintCaret(cr, *box);
    }
  }
  cairo_restore(cr);
}

std::optional<CaretBox> CaretBoxOf(LayoutState& s) {
  if (!s.doc) return std::nullopt;
  Selection& sel = s.editor->GetSelection();
  const SelectionType type = sel.GetType();
  if (type == SelectionType::Text || type == SelectionType::Control || sel.CaretPosition() < 0 ||
      !sel.IsCaretVisible()) {
    return std::nullopt;
  }
  const auto place = Geometry(s).PlaceOf(sel.CaretPosition());
  if (!place || place->height <= 0) return std::nullopt;
  // Rounding puts the 1 px wide caret on whole pixels: 10.6 becomes 11 before the scroll is taken
  // off.
  return CaretBox{std::round(place->x) - s.scrollX, place->top - s.scrollY, place->height};
}

void PaintCaret(cairo_t* cr, const CaretBox& box) { FillRect(cr, box.x, box.top, 1, box.height, {0, 0, 0, 1}); }

}  // namespace tellmar::htmledit
