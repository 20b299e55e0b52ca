// Decoding pictures: PNG, GIF and JPEG with stb_image, WBMP with our own decoder.
#include <cstring>

#include "ImageLoader.h"
#include "canvas/Wbmp.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>

namespace tellmar::htmledit {

namespace {

bool IsStbFormat(std::string_view b) {
  auto starts = [&](std::string_view magic) { return b.size() >= magic.size() && b.compare(0, magic.size(), magic) == 0; };
  return starts("\x89PNG\r\n\x1a\n") || starts("GIF87a") || starts("GIF89a") || starts("\xFF\xD8\xFF");
}

// A WBMP with the limits of page pictures; a file cut short is refused.
std::shared_ptr<DecodedImage> DecodeWbmpImage(std::string_view bytes) {
  canvas::MemoryByteSource source(bytes);
  canvas::WbmpImage wbmp;
  const canvas::WbmpLimits limits{ImageLoader::kMaxSide, ImageLoader::kMaxPixels, false};
  if (canvas::DecodeWbmp(source, limits, wbmp) != canvas::WbmpError::None) return nullptr;
  auto image = std::make_shared<DecodedImage>();
  image->width = wbmp.width;
  image->height = wbmp.height;
  image->pixels.resize(static_cast<std::size_t>(wbmp.width) * wbmp.height);
  for (int y = 0; y < wbmp.height; ++y) {
    for (int x = 0; x < wbmp.width; ++x) {
      image->pixels[static_cast<std::size_t>(y) * wbmp.width + x] = wbmp.IsWhite(x, y) ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  return image;
}

}  // namespace

std::shared_ptr<DecodedImage> DecodeImage(std::string_view bytes) {
  if (bytes.size() > ImageLoader::kMaxFileBytes || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  if (!IsStbFormat(bytes)) return DecodeWbmpImage(bytes);
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The size first, from the header, so that no large picture is decoded.
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return nullptr;
  if (w <= 0 || h <= 0 || w > ImageLoader::kMaxSide || h > ImageLoader::kMaxSide ||
      static_cast<long>(w) * h > ImageLoader::kMaxPixels) {
    return nullptr;
  }
  stbi_uc* rgba = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!rgba) return nullptr;
  auto image = std::make_shared<DecodedImage>();
  image->width = w;
  image->height = h;
  image->pixels.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < image->pixels.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    const std::uint32_t a = p[3];
    auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    image->pixels[i] = (a << 24) | (premultiply(p[0]) << 16) | (premultiply(p[1]) << 8) | premultiply(p[2]);
  }
  stbi_image_free(rgba);
  return image;
}

}  // namespace tellmar::htmledit
