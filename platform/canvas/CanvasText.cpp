// Text on the canvas: extents, metrics and drawing by alignment, background mode and clip.
#include "canvas/Canvas.h"

#include <algorithm>
#include <cstdint>

namespace tellmar::canvas {

Size Canvas::GetTextExtent(std::string_view text) const {
  // This falls back to the stock font when none is selected; if there is none either, the extent
  // is empty.
  const Font* font = SelectedFont();
  return font ? font->Extent(text) : Size{};
}

TextMetrics Canvas::GetTextMetrics() const {
  const Font* font = SelectedFont();
  return font ? font->Metrics() : TextMetrics{};
}

void Canvas::TextOut(int x, int y, std::string_view text) { ExtTextOut(x, y, 0, nullptr, text); }

void Canvas::ExtTextOut(int x, int y, UINT options, const Rect* rect, std::string_view text) {
  const Font* font = SelectedFont();
  // Filled before the font is checked, so the box appears even when no text can be drawn.
  if (rect && (options & ETO_OPAQUE)) FillRect(*rect, bkColor_);
  if (!font) return;
  const TextMetrics& m = font->Metrics();
  const Size extent = font->Extent(text);

  int left = x;
  // TA_CENTER contains the TA_RIGHT bit, so masking with it tells left, right and centre apart.
  // TA_BASELINE and TA_BOTTOM work the same way below.
  switch (textAlign_ & TA_CENTER) {
    case TA_RIGHT: left = x - extent.cx; break;
    case TA_CENTER: left = x - extent.cx / 2; break;
    default: break;
  }
  // By default y is the top of the cell. With ascent 12, descent 3 and y = 100 the baseline is
  // 112, on baseline alignment 100, on bottom alignment 97.
  int baseline = y + m.ascent;
  switch (textAlign_ & TA_BASELINE) {
    case TA_BASELINE: baseline = y; break;
    case TA_BOTTOM: baseline = y - m.descent; break;
    default: break;
  }

  const Rect saved = clip_;
  // The narrower box holds for this call only; both ways out below restore the saved one.
  if (rect && (options & ETO_CLIPPED)) clip_ = clip_.Intersect(*rect);
  if (clip_.IsEmpty()) {
    // Nothing can show: a surface without rows measures text and draws none.
    clip_ = saved;
    return;
  }
  if (bkMode_ == OPAQUE) FillRect(Rect::FromSize(left, baseline - m.ascent, extent.cx, m.height), bkColor_);
  int pen = left;
  std::uint32_t ink = 0;
  // The ink is fitted to the canvas depth once, as the glyph loop writes pixels directly.
  Store(&ink, textColor_);
  font->ForEachGlyph(text, [&](const Glyph& g) {
    const int gx = pen + g.left;
    const int gy = baseline - g.top;
    // The glyph's rows and columns inside the clip box (which lies inside the canvas).
    const int firstRow = std::max(0, clip_.top - gy), endRow = std::min(g.rows, clip_.bottom - gy);
    const int firstCol = std::max(0, clip_.left - gx), endCol = std::min(g.width, clip_.right - gx);
    for (int row = firstRow; row < endRow; ++row) {
      std::uint32_t* out = Row(gy + row);
      for (int col = firstCol; col < endCol; ++col) {
        if (g.Ink(col, row)) out[gx + col] = ink;
      }
    }
    // The pen moves on for clipped glyphs too, so the visible ones keep their places.
    pen += g.advance;
  });
  if (font->Desc().underline) {
    // Drawn before the clip box is restored, so that the underline is cut like the text.
    FillRect(Rect::FromSize(left, baseline + font->UnderlineOffset(), extent.cx, font->UnderlineThickness()),
             textColor_);
  }
  clip_ = saved;
}

}  // namespace tellmar::canvas
