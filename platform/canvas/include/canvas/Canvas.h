// The simulators' pixel canvas: a bitmap with the drawing state of a device context.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/WinTypes.h"
#include "canvas/Font.h"
#include "canvas/Geometry.h"
#include "canvas/PixelBuffer.h"
#include "canvas/RasterOp.h"

namespace tellmar::canvas {

// Background modes for text.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment flags: one horizontal and one vertical choice.
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// How StretchBlt combines the source pixels that a shrink drops.
inline constexpr int BLACKONWHITE = 1;  ///< AND them: black survives (the default)
inline constexpr int WHITEONBLACK = 2;  ///< OR them: white survives
inline constexpr int COLORONCOLOR = 3;  ///< drop them

/// A bitmap of 32-bit pixels (0x00RRGGBB, top-down) or a monochrome bitmap
/// (one bit a pixel, kept as black and white pixels), together with the state
/// a device context adds: clip box, brush, text and background colours,
/// background mode, text alignment, font and stretch mode.
///
/// A new canvas is all black, like a new bitmap. Drawing never reaches
/// outside the canvas or its clip box. Copies from a monochrome source draw
/// its black pixels in the destination's text colour and its white pixels in
/// the destination's background colour; copies into a monochrome canvas turn
/// source pixels of the source's background colour white and all others black.
class Canvas {
 public:
  Canvas() = default;
  /// A black canvas; sizes below 0 count as 0. `bitsPerPixel` is 32 or 1.
  Canvas(int width, int height, int bitsPerPixel = 32);
  /// A 32-bit canvas of one colour, as a new one filled whole with `fill`,
  /// its pixels written once.
  static Canvas Filled(int width, int height, Color fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  /// Makes the canvas `height` rows tall in place, keeping its pixels, its
  /// drawing state and its clip box; the new rows below take `fill`. A
  /// smaller height changes nothing.
  void ExtendRows(int height, Color fill);

  /// The pixel at (x, y); kInvalidColor outside the canvas.
  Color GetPixel(int x, int y) const;
  /// Sets one pixel inside the clip box.
  void SetPixel(int x, int y, Color color);
  const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

  // Drawing state. Each setter returns the value it replaces.
  Color SetTextColor(Color color);
  Color TextColor() const { return textColor_; }
  Color SetBkColor(Color color);
  Color BkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int BkMode() const { return bkMode_; }
  UINT SetTextAlign(UINT align);
  UINT TextAlign() const { return textAlign_; }
  /// The solid brush of the pattern operations (white at first).
  Color SelectBrush(Color color);
  Color Brush() const { return brush_; }
  int SetStretchBltMode(int mode);
  int StretchBltMode() const { return stretchMode_; }
  /// The font text is drawn and measured with; null selects the stock font.
  /// The canvas does not own it: it must outlive its selection.
  const Font* SelectFont(const Font* font);
  /// The font in use (the stock font when none was selected; null when no
  /// font file can be read).
  const Font* SelectedFont() const;

  /// Limits all drawing to `rect` (within the canvas).
  void SelectClipRect(const Rect& rect);
  void RemoveClip();
  Rect ClipBox() const { return clip_; }

  /// Fills the rectangle with one colour.
  void FillRect(const Rect& rect, Color color);
  /// Draws a one-pixel border just inside the rectangle.
  void FrameRect(const Rect& rect, Color color);
  /// Combines the brush with the destination rectangle (PATCOPY, PATINVERT,
  /// DSTINVERT, BLACKNESS, WHITENESS, ...).
  void PatBlt(int x, int y, int cx, int cy, RasterOp rop);
  /// Combines `cx` x `cy` pixels of `src` at (sx, sy) with the destination at
  /// (x, y) through `rop` (SRCCOPY, SRCAND, PSNA, ...). Source pixels outside
  /// the source leave the destination unchanged. `src` may be this canvas.
  /// False for a negative size.
  bool BitBlt(int x, int y, int cx, int cy, const Canvas& src, int sx, int sy, RasterOp rop);
  /// As BitBlt, with the source rectangle scaled to the destination's size
  /// (nearest pixel; a shrink combines dropped pixels by the stretch mode).
  bool StretchBlt(int x, int y, int cx, int cy, const Canvas& src, int sx, int sy, int scx, int scy, RasterOp rop);

  /// Size of the text in the selected font.
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;
  /// Draws text at (x, y) by the text alignment, in the text colour; with
  /// the OPAQUE background mode its cell is first filled with the background colour.
  void TextOut(int x, int y, std::string_view text);
  /// TextOut with options: ETO_OPAQUE fills `rect` with the background
  /// colour first, ETO_CLIPPED keeps the text inside `rect`.
  void ExtTextOut(int x, int y, UINT options, const Rect* rect, std::string_view text);

  /// True when both hold the same pixels (the drawing state is not compared).
  bool SamePixels(const Canvas& other) const;

 private:
  std::uint32_t Brush32() const;
  std::uint32_t SourceValue(const Canvas& src, std::uint32_t pixel) const;
  void Store(std::uint32_t* at, std::uint32_t value) const;

  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 32;
  PixelBuffer pixels_;
  Rect clip_;
  Color textColor_ = kBlack;
  Color bkColor_ = kWhite;
  int bkMode_ = OPAQUE;
  UINT textAlign_ = TA_LEFT | TA_TOP;
  Color brush_ = kWhite;
  int stretchMode_ = BLACKONWHITE;
  const Font* font_ = nullptr;
};

}  // namespace tellmar::canvas
