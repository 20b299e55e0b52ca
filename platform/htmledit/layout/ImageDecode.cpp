// Decoding page pictures (PNG, GIF, JPEG, WBMP) through the program's picture decoder, with the page limits.
#include "ImageLoader.h"
#include "canvas/PictureDecode.h"

namespace tellmar::htmledit {

// Turns encoded picture bytes into one packed, premultiplied 32-bit value per pixel, or null when
// the decoder refuses the data.
std::shared_ptr<DecodedImage> DecodeImage(std::string_view bytes) {
  using canvas::PictureFormat;
  constexpr unsigned kFormats =
      canvas::FormatSet({PictureFormat::Png, PictureFormat::Gif, PictureFormat::Jpeg, PictureFormat::Wbmp});
  const canvas::PictureLimits limits{ImageLoader::kMaxSide, ImageLoader::kMaxPixels, ImageLoader::kMaxFileBytes};
  Result<canvas::RgbaPicture> rgba = canvas::DecodeRgba(bytes, kFormats, limits);
  if (!rgba) return nullptr;
  auto image = std::make_shared<DecodedImage>();
  image->width = rgba->width;
  image->height = rgba->height;
  // One factor is widened first, so the product is computed in size_t.
  image->pixels.resize(static_cast<std::size_t>(rgba->width) * rgba->height);
  for (std::size_t i = 0; i < image->pixels.size(); ++i) {
    const std::uint8_t* p = rgba->rgba.data() + i * 4;
    const std::uint32_t a = p[3];
    // Adding 127 rounds to nearest: c = 200 with a = 128 gives 25727 / 255 = 100. With a = 255 the
    // colour is unchanged.
    auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    image->pixels[i] = (a << 24) | (premultiply(p[0]) << 16) | (premultiply(p[1]) << 8) | premultiply(p[2]);
  }
  return image;
}

}  // namespace tellmar::htmledit
