// Decoding picture files (BMP, GIF, JPEG, PNG, WBMP) into canvases that remember their source depth.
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

/// Decodes `bytes` when their signature is one of `formats` (WBMP is not
/// sniffed: see WbmpPicture). Refuses data and pictures over the limits
/// before decoding them.
Result<DecodedPicture> DecodePicture(std::string_view bytes, unsigned formats, const PictureLimits& limits = {});

/// A decoded WBMP as a monochrome picture.
DecodedPicture WbmpPicture(const WbmpImage& image);

}  // namespace tellmar::canvas
