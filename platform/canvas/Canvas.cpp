// The pixel canvas: pixels, drawing state, fills and raster-operation copies.
#include "canvas/Canvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "canvas/FontLibrary.h"

namespace tellmar::canvas {

namespace {

// Pixels hold a colour in their low 24 bits; the top byte is masked off on writing and again on
// comparing.
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

// Four pixels combined in one step where the processor has vector registers.
using FourPixels = std::uint32_t __attribute__((vector_size(16)));

// Black or white, whichever lies nearer: how a colour lands in a monochrome bitmap.
Color NearestMono(Color c) {
  // The weights add up to 100, so the threshold is scaled by 100 too. Pure green gives 255 * 59 =
  // 15045 and turns white; pure red gives 7650 and turns black.
  const int luma = RedOf(c) * 30 + GreenOf(c) * 59 + BlueOf(c) * 11;
  return luma >= 128 * 100 ? kWhite : kBlack;
}

// For each destination column (or row) of a stretch, the first source index
// and how many source indices it covers (at least one).
struct Span {
  int first = 0;
  int count = 1;
};

// Both ends are computed from the index, so rounding does not add up along the row. Shrinking 7 to
// 3 gives 0-1, 2-3 and 4-6, with each source index used once. Enlarging 2 to 4 gives 0, 0, 1, 1,
// where the minimum count of 1 fills the empty spans. A length of 0 gives an empty list and no
// division.
std::vector<Span> StretchSpans(int dstLength, int srcLength) {
  std::vector<Span> spans(static_cast<std::size_t>(dstLength));
  for (int i = 0; i < dstLength; ++i) {
    const long long from = static_cast<long long>(i) * srcLength / dstLength;
    const long long to = static_cast<long long>(i + 1) * srcLength / dstLength;
    spans[static_cast<std::size_t>(i)] = {static_cast<int>(from), std::max(1, static_cast<int>(to - from))};
  }
  return spans;
}

}  // namespace

// Negative sizes become 0, and a depth other than 1 is treated as 32. Pixels start black and the
// clip box covers the whole canvas.
Canvas::Canvas(int width, int height, int bitsPerPixel)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      bitsPerPixel_(bitsPerPixel == 1 ? 1 : 32),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0),
      clip_{0, 0, width_, height_} {}

Canvas Canvas::Filled(int width, int height, Color fill) {
  Canvas canvas;
  canvas.width_ = std::max(0, width);
  canvas.height_ = std::max(0, height);
  canvas.pixels_ =
      PixelBuffer(static_cast<std::size_t>(canvas.width_) * static_cast<std::size_t>(canvas.height_), fill & kRgbMask);
  // The clip box has to follow the new size, because drawing is limited to it.
  canvas.clip_ = canvas.Bounds();
  return canvas;
}

// Only grows the canvas; a smaller or equal height changes nothing. The clip box stays as it was,
// so a caller that wants to draw on the new rows resets it.
void Canvas::ExtendRows(int height, Color fill) {
  if (height <= height_) return;
  // Rows are stored top-down: new rows go after the old ones.
  const std::uint32_t value = bitsPerPixel_ == 1 ? NearestMono(fill) : (fill & kRgbMask);
  pixels_.Resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height), value);
  height_ = height;
}

Color Canvas::GetPixel(int x, int y) const {
  // Reading is limited by the canvas alone, while SetPixel is limited by the clip box.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColor;
  return Row(y)[x] & kRgbMask;
}

void Canvas::SetPixel(int x, int y, Color color) {
  // The clip box lies inside the canvas, so this test also keeps the row access in range.
  if (!clip_.Contains(x, y)) return;
  Row(y)[x] = bitsPerPixel_ == 1 ? NearestMono(color) : (color & kRgbMask);
}

// Like the other setters here, this returns the previous value, so that a caller can put it back
// afterwards.
Color Canvas::SetTextColor(Color color) { return std::exchange(textColor_, color & kRgbMask); }
Color Canvas::SetBkColor(Color color) { return std::exchange(bkColor_, color & kRgbMask); }
int Canvas::SetBkMode(int mode) {
  // An unknown mode is answered with 0 and leaves the current one in place.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(bkMode_, mode);
}
UINT Canvas::SetTextAlign(UINT align) { return std::exchange(textAlign_, align); }
Color Canvas::SelectBrush(Color color) { return std::exchange(brush_, color & kRgbMask); }
int Canvas::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  return std::exchange(stretchMode_, mode);
}
// Only the pointer is kept, so the font must live as long as it is selected. Null goes back to the
// stock font, through SelectedFont.
const Font* Canvas::SelectFont(const Font* font) {
  const Font* previous = font_;
  font_ = font;
  return previous;
}
const Font* Canvas::SelectedFont() const { return font_ ? font_ : FontLibrary::Shared().StockFont(); }

// Cutting the box to the canvas is what lets the drawing methods index rows without checks of
// their own.
void Canvas::SelectClipRect(const Rect& rect) { clip_ = rect.Intersect(Bounds()); }
void Canvas::RemoveClip() { clip_ = Bounds(); }

std::uint32_t Canvas::Brush32() const { return bitsPerPixel_ == 1 ? NearestMono(brush_) : brush_; }

// The source pixel as the destination's bits see it.
std::uint32_t Canvas::SourceValue(const Canvas& src, std::uint32_t pixel) const {
  pixel &= kRgbMask;
  if (src.bitsPerPixel_ == bitsPerPixel_) return pixel;
  // A monochrome source takes this canvas's colours: white becomes the background colour, black
  // the text colour. In the other direction, the source's own background colour decides what
  // becomes white.
  if (src.bitsPerPixel_ == 1) {
    const Color ink = pixel == kWhite ? bkColor_ : textColor_;
    return bitsPerPixel_ == 1 ? NearestMono(ink) : ink;
  }
  return pixel == src.bkColor_ ? kWhite : kBlack;  // colour into monochrome
}

// Keeps a monochrome canvas to pure black and white, whatever a raster operation produced. It
// touches no member, so the text code also uses it to prepare a single ink value.
void Canvas::Store(std::uint32_t* at, std::uint32_t value) const {
  value &= kRgbMask;
  *at = bitsPerPixel_ == 1 ? (value == kWhite ? kWhite : NearestMono(value)) : value;
}

void Canvas::FillRect(const Rect& rect, Color color) {
  const Rect r = rect.Intersect(clip_);
  if (r.IsEmpty()) return;
  const std::uint32_t value = bitsPerPixel_ == 1 ? NearestMono(color) : (color & kRgbMask);
  // One pixel set, then the rest of its row and the other rows copied from
  // it in blocks: the same pixels as setting each, in far fewer steps.
  std::uint32_t* first = Row(r.top) + r.left;
  const std::size_t width = static_cast<std::size_t>(r.Width());
  first[0] = value;
  // The filled part doubles each time, and the copy is never longer than that part, so the two do
  // not overlap. A width of 10 is set as 1, then copies of 1, 2, 4 and 2.
  for (std::size_t done = 1; done < width; done *= 2) {
    std::memcpy(first + done, first, std::min(done, width - done) * sizeof *first);
  }
  for (int y = r.top + 1; y < r.bottom; ++y) std::memcpy(Row(y) + r.left, first, width * sizeof *first);
}

void Canvas::FrameRect(const Rect& rect, Color color) {
  if (rect.IsEmpty()) return;
  // Right and bottom are exclusive, so the far edges start one pixel inside them. FillRect clips
  // each edge separately.
  FillRect({rect.left, rect.top, rect.right, rect.top + 1}, color);
  FillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
  FillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, color);
  FillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void Canvas::PatBlt(int x, int y, int cx, int cy, RasterOp rop) {
  if (cx < 0 || cy < 0) return;
  const Rect r = Rect::FromSize(x, y, cx, cy).Intersect(clip_);
  const std::uint32_t p = Brush32();
  for (int row = r.top; row < r.bottom; ++row) {
    std::uint32_t* d = Row(row);
    for (int col = r.left; col < r.right; ++col) Store(d + col, ApplyRop3(rop, p, 0, d[col]));
  }
}

bool Canvas::BitBlt(int x, int y, int cx, int cy, const Canvas& src, int sx, int sy, RasterOp rop) {
  if (cx < 0 || cy < 0) return false;
  // Without a source in the operation, the source's size must not limit the area, so this comes
  // before the intersection below.
  if (!RopUsesSource(rop)) {
    PatBlt(x, y, cx, cy, rop);
    return true;
  }
  // Where source pixels exist, in destination coordinates.
  const Rect fromSource = Rect::FromSize(x - sx, y - sy, src.width_, src.height_);
  // Destination pixels with no source pixel behind them are left untouched, and the call still
  // succeeds.
  const Rect r = Rect::FromSize(x, y, cx, cy).Intersect(clip_).Intersect(fromSource);
  if (r.IsEmpty()) return true;
  if (&src == this) {
    // Overlapping copies inside one canvas read the pixels as they were.
    Canvas copy(r.Width(), r.Height(), bitsPerPixel_);
    for (int row = 0; row < r.Height(); ++row) {
      // Turns destination coordinates back into source ones: subtract x and y, add sx and sy.
      const std::uint32_t* from = Row(r.top - y + sy + row) + (r.left - x + sx);
      std::copy(from, from + r.Width(), copy.Row(row));
    }
    copy.bkColor_ = bkColor_;
    // The copy holds just the clipped area, so it is read from 0, 0. As it is another canvas, the
    // call does not come back to this branch.
    return BitBlt(r.left, r.top, r.Width(), r.Height(), copy, 0, 0, rop);
  }
  // Bits 16 to 23 of the operation hold its truth table: 0xCC is a plain copy, 0x88 is source AND
  // destination. With both sides in colour, neither needs SourceValue or Store.
  const unsigned table = (rop >> 16) & 0xFF;
  if (bitsPerPixel_ == 32 && src.bitsPerPixel_ == 32 && (table == 0xCC || table == 0x88)) {
    // Copying and masking between colour bitmaps, which every card does
    // row by row: whole rows at once.
    for (int row = r.top; row < r.bottom; ++row) {
      std::uint32_t* d = Row(row) + r.left;
      const std::uint32_t* s = src.Row(row - y + sy) + (r.left - x + sx);
      const std::size_t n = static_cast<std::size_t>(r.Width());
      // Four pixels a step, then the rest one by one.
      std::size_t i = 0;
      for (; i + 4 <= n; i += 4) {
        FourPixels from, to;
        // Copying in and out with memcpy allows row positions that are not aligned to 16 bytes.
        std::memcpy(&from, s + i, sizeof from);
        if (table == 0xCC) {
          to = from & kRgbMask;
        } else {
          std::memcpy(&to, d + i, sizeof to);
          to = from & to & kRgbMask;
        }
        std::memcpy(d + i, &to, sizeof to);
      }
      for (; i < n; ++i) d[i] = (table == 0xCC ? s[i] : s[i] & d[i]) & kRgbMask;
    }
    return true;
  }
  const std::uint32_t p = Brush32();
  for (int row = r.top; row < r.bottom; ++row) {
    std::uint32_t* d = Row(row);
    const std::uint32_t* s = src.Row(row - y + sy);
    for (int col = r.left; col < r.right; ++col) {
      Store(d + col, ApplyRop3(rop, p, SourceValue(src, s[col - x + sx]), d[col]));
    }
  }
  return true;
}

bool Canvas::StretchBlt(int x, int y, int cx, int cy, const Canvas& src, int sx, int sy, int scx, int scy,
                        RasterOp rop) {
  if (cx < 0 || cy < 0 || scx < 0 || scy < 0) return false;
  // With equal sizes no pixels need combining, so the faster copy does the work.
  if (cx == scx && cy == scy) return BitBlt(x, y, cx, cy, src, sx, sy, rop);
  if (!RopUsesSource(rop)) {
    PatBlt(x, y, cx, cy, rop);
    return true;
  }
  if (scx == 0 || scy == 0) return true;
  // Source pixels may be overwritten before they are read, so the stretch reads from a snapshot.
  if (&src == this) {
    const Canvas copy = *this;
    return StretchBlt(x, y, cx, cy, copy, sx, sy, scx, scy, rop);
  }
  const Rect r = Rect::FromSize(x, y, cx, cy).Intersect(clip_);
  if (r.IsEmpty()) return true;
  // The spans are laid out for the full target, not the clipped part, so clipping does not shift
  // which source pixels a column shows.
  const std::vector<Span> cols = StretchSpans(cx, scx);
  const std::vector<Span> rows = StretchSpans(cy, scy);
  const std::uint32_t p = Brush32();
  for (int row = r.top; row < r.bottom; ++row) {
    const Span& rs = rows[static_cast<std::size_t>(row - y)];
    std::uint32_t* d = Row(row);
    for (int col = r.left; col < r.right; ++col) {
      const Span& cs = cols[static_cast<std::size_t>(col - x)];
      // Combine the source pixels this destination pixel stands for.
      bool any = false;
      std::uint32_t value = 0;
      // COLORONCOLOR takes the first pixel of each span and drops the others; the remaining modes
      // merge them all.
      const int rowCount = stretchMode_ == COLORONCOLOR ? 1 : rs.count;
      const int colCount = stretchMode_ == COLORONCOLOR ? 1 : cs.count;
      for (int i = 0; i < rowCount; ++i) {
        const int srow = sy + rs.first + i;
        if (srow < 0 || srow >= src.height_) continue;
        for (int j = 0; j < colCount; ++j) {
          const int scol = sx + cs.first + j;
          if (scol < 0 || scol >= src.width_) continue;
          const std::uint32_t v = SourceValue(src, src.Row(srow)[scol]);
          // The first pixel starts the value, since an AND beginning at 0 would stay 0. After
          // that, OR lets white win for WHITEONBLACK and AND lets black win otherwise.
          value = !any ? v : (stretchMode_ == WHITEONBLACK ? (value | v) : (value & v));
          any = true;
        }
      }
      // If the whole span lies outside the source, the destination pixel stays as it is.
      if (any) Store(d + col, ApplyRop3(rop, p, value, d[col]));
    }
  }
  return true;
}

// Compares size and colours only; depth, clip box and drawing state play no part.
bool Canvas::SamePixels(const Canvas& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    if ((pixels_[i] & kRgbMask) != (other.pixels_[i] & kRgbMask)) return false;
  }
  return true;
}

}  // namespace tellmar::canvas
