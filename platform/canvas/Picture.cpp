// Picture objects over decoded bitmaps.
#include "canvas/Picture.h"

#include "com/ComObject.h"

namespace tellmar::canvas {

namespace {

// Wraps a decoded bitmap and its optional mask in an IPicture object that reports its size in
// HIMETRIC units (hundredths of a millimetre) and draws itself scaled onto a canvas. CreatePicture
// moves the decoded picture into the object, and the getters and Render then read it without
// changing it. The two conversion functions share this constant and the screen resolution.
constexpr long kHimetricPerInch = 2540;

class CPicture final : public com::ComObject<IPicture> {
 public:
  explicit CPicture(DecodedPicture picture) : picture_(std::move(picture)) {}

  HRESULT get_Type(SHORT* pType) override {
    if (!pType) return E_POINTER;
    *pType = PICTYPE_BITMAP;
    return S_OK;
  }
  HRESULT get_Width(OLE_XSIZE_HIMETRIC* pWidth) override {
    if (!pWidth) return E_POINTER;
    *pWidth = HimetricFromPixels(picture_.bitmap.Width());
    return S_OK;
  }
  HRESULT get_Height(OLE_YSIZE_HIMETRIC* pHeight) override {
    if (!pHeight) return E_POINTER;
    *pHeight = HimetricFromPixels(picture_.bitmap.Height());
    return S_OK;
  }
  HRESULT Render(Canvas* dc, LONG x, LONG y, LONG cx, LONG cy) override;
  // Lends a pointer into this object: it is good only while the picture lives, and nothing is
  // copied.
  HRESULT get_Bitmap(const Canvas** ppBitmap) override {
    if (!ppBitmap) return E_POINTER;
    *ppBitmap = &picture_.bitmap;
    return S_OK;
  }
  HRESULT get_SourceBitsPerPixel(int* pBits) override {
    if (!pBits) return E_POINTER;
    *pBits = picture_.sourceBitsPerPixel;
    return S_OK;
  }

 private:
  DecodedPicture picture_;
};

HRESULT CPicture::Render(Canvas* dc, LONG x, LONG y, LONG cx, LONG cy) {
  if (!dc) return E_POINTER;
  if (cx < 0 || cy < 0) return E_INVALIDARG;
  const Canvas& bitmap = picture_.bitmap;
  // An empty mask means that every pixel is drawn, so one stretched copy does.
  if (picture_.mask.empty()) {
    dc->StretchBlt(x, y, cx, cy, bitmap, 0, 0, bitmap.Width(), bitmap.Height(), SRCCOPY);
    return S_OK;
  }
  // Pixel by pixel where the mask says the picture is drawn (nearest source pixel).
  const Rect r = Rect::FromSize(x, y, cx, cy).Intersect(dc->ClipBox());
  // r lies within the target, so row - y is at most cy - 1 and sy stays below the bitmap's height:
  // 10 rows drawn at cy 20 take offset 15 from row 7. A zero cx or cy leaves no pixels to visit.
  for (int row = r.top; row < r.bottom; ++row) {
    const int sy = static_cast<int>(static_cast<long long>(row - y) * bitmap.Height() / cy);
    for (int col = r.left; col < r.right; ++col) {
      const int sx = static_cast<int>(static_cast<long long>(col - x) * bitmap.Width() / cx);
      if (picture_.mask[static_cast<std::size_t>(sy) * bitmap.Width() + sx]) dc->SetPixel(col, row, bitmap.Row(sy)[sx]);
    }
  }
  return S_OK;
}

}  // namespace

LONG HimetricFromPixels(int pixels) {
  // Rounded away from zero, so that a conversion back that rounds and one
  // that cuts off the fraction both give the same pixels.
  const long long v = static_cast<long long>(pixels) * kHimetricPerInch;
  // At 96 pixels per inch, 1 pixel is 26.46 units and becomes 27; going back, 27 * 96 / 2540 is
  // 1.02, which gives 1 either way.
  return static_cast<LONG>(v >= 0 ? (v + kLogPixelsPerInch - 1) / kLogPixelsPerInch
                                  : -((-v + kLogPixelsPerInch - 1) / kLogPixelsPerInch));
}

int PixelsFromHimetric(LONG himetric) {
  const long long v = static_cast<long long>(himetric) * kLogPixelsPerInch;
  return static_cast<int>(v >= 0 ? (v + kHimetricPerInch / 2) / kHimetricPerInch
                                 : -((-v + kHimetricPerInch / 2) / kHimetricPerInch));
}

HRESULT CreatePicture(DecodedPicture picture, IPicture** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (picture.bitmap.IsEmpty()) return E_FAIL;
  // The reference held here passes to the caller through Detach, so the caller must release it.
  com::ComPtr<CPicture> object = com::Make<CPicture>(std::move(picture));
  if (!object) return E_OUTOFMEMORY;
  *out = object.Detach();
  return S_OK;
}

}  // namespace tellmar::canvas
