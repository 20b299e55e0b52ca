// Pictures as reference-counted objects (IPicture): size in HIMETRIC, source depth, drawing onto a canvas.
#pragma once

#include "canvas/Canvas.h"
#include "canvas/PictureDecode.h"
#include "com/Unknown.h"

using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

inline constexpr SHORT PICTYPE_UNINITIALIZED = -1;
inline constexpr SHORT PICTYPE_NONE = 0;
inline constexpr SHORT PICTYPE_BITMAP = 1;

/// A picture: a bitmap with the size it has in HIMETRIC units (0.01 mm) and
/// the depth of the data it was decoded from. Our pictures are always of the
/// bitmap kind.
struct IPicture : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{7BF80980-BF32-101A-8BBB-00AA00300CAB}");

  virtual HRESULT get_Type(SHORT* pType) = 0;
  virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* pWidth) = 0;
  virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* pHeight) = 0;
  /// Draws the whole picture scaled to `cx` x `cy` at (x, y) on `dc`, within
  /// its clip box: a monochrome picture in the canvas's text colour (black
  /// pixels) and background colour (white pixels); transparent pixels of a
  /// picture with a mask are left alone. E_POINTER for a null canvas,
  /// E_INVALIDARG for a negative size.
  virtual HRESULT Render(tellmar::canvas::Canvas* dc, LONG x, LONG y, LONG cx, LONG cy) = 0;
  /// The picture's own bitmap (32 or 1 bit a pixel), for raster operations.
  /// It lives as long as the picture.
  virtual HRESULT get_Bitmap(const tellmar::canvas::Canvas** ppBitmap) = 0;
  /// Bits a pixel of the data the picture was decoded from.
  virtual HRESULT get_SourceBitsPerPixel(int* pBits) = 0;

 protected:
  ~IPicture() = default;
};

inline constexpr IID IID_IPicture = IPicture::kIid;

namespace tellmar::canvas {

/// Pixels per logical inch of every canvas.
inline constexpr int kLogPixelsPerInch = 96;
/// Pixels to HIMETRIC and back (rounded to the nearest pixel). Going there
/// and back gives the same pixel count, also when the way back cuts off the
/// fraction (himetric x 96 / 2540).
LONG HimetricFromPixels(int pixels);
int PixelsFromHimetric(LONG himetric);

/// A new picture owning `picture`; E_POINTER for a null `out`, E_FAIL for an
/// empty bitmap, E_OUTOFMEMORY.
HRESULT CreatePicture(DecodedPicture picture, IPicture** out);

}  // namespace tellmar::canvas
