// Decoding picture files (BMP, GIF, JPEG, PNG, WBMP): the one place outside pictures are read, with size
// limits checked against the header before anything is allocated.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "canvas/Canvas.h"
#include "canvas/Wbmp.h"

namespace tellmar::canvas {

enum class PictureFormat : unsigned { None = 0, Bmp = 1, Gif = 2, Jpeg = 4, Png = 8, Wbmp = 16 };

/// A set of formats, for choosing what a decoder accepts.
constexpr unsigned FormatSet(std::initializer_list<PictureFormat> formats) {
  unsigned set = 0;
  for (PictureFormat f : formats) set |= static_cast<unsigned>(f);
  return set;
}

/// The format the bytes announce by their signature; None for WBMP, which has
/// none, and for anything else.
PictureFormat SniffPictureFormat(std::string_view bytes);

struct PictureLimits {
  int maxSide = 2048;
  long maxPixels = 2048L * 2048L;
  std::size_t maxBytes = 4u << 20;
};

/// A decoded picture as 8-bit straight (not premultiplied) RGBA, rows top down.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  PictureFormat format = PictureFormat::None;
  /// Bits a pixel of the file's own data (see DecodedPicture).
  int sourceBitsPerPixel = 0;

  const std::uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

/// Decodes `bytes` when their signature is one of `formats`; data without a
/// signature is read as a WBMP when `formats` holds it (a WBMP cut short is
/// refused). BMP and WBMP are our own decoders; GIF (first frame only), JPEG
/// and PNG go through giflib, libjpeg-turbo and libpng. The data size and the
/// picture's size from its header are checked against `limits` before any
/// pixel memory is had.
Result<RgbaPicture> DecodeRgba(std::string_view bytes, unsigned formats, const PictureLimits& limits = {});

/// A decoded picture.
struct DecodedPicture {
  /// 1 bit a pixel for black-and-white sources (WBMP, one-bit BMP), else 32.
  Canvas bitmap;
  /// Bits a pixel of the file's own data: 1 for WBMP, the header's count for
  /// BMP, 8 for GIF, 8 or 24 for JPEG, the channels' bits for PNG.
  int sourceBitsPerPixel = 0;
  PictureFormat format = PictureFormat::None;
  /// Empty when every pixel is drawn; else one byte a pixel, 1 where drawn.
  std::vector<std::uint8_t> mask;
};

/// DecodeRgba as a canvas: one-bit BMPs give a monochrome bitmap, GIF and
/// PNG a mask where pixels are transparent (alpha below 128).
Result<DecodedPicture> DecodePicture(std::string_view bytes, unsigned formats, const PictureLimits& limits = {});

/// A decoded WBMP as a monochrome picture.
DecodedPicture WbmpPicture(const WbmpImage& image);

}  // namespace tellmar::canvas
