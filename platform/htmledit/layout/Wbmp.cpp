// Decoding WBMP pictures.
#include "Wbmp.h"

namespace tellmar::htmledit {

namespace {

// A WAP multi-byte integer: seven bits a byte, the high bit says more follow.
std::optional<std::uint32_t> ReadUintVar(std::string_view bytes, std::size_t& at) {
  std::uint32_t value = 0;
  for (int k = 0; k < 4; ++k) {
    if (at >= bytes.size()) return std::nullopt;
    const auto b = static_cast<unsigned char>(bytes[at++]);
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) return value;
  }
  return std::nullopt;  // longer than any sane size
}

}  // namespace

std::optional<DecodedImage> DecodeWbmp(std::string_view bytes, int maxSide, long maxPixels) {
  std::size_t at = 0;
  const auto type = ReadUintVar(bytes, at);
  if (!type || *type != 0 || at >= bytes.size()) return std::nullopt;
  const auto fixHeader = static_cast<unsigned char>(bytes[at++]);
  if (fixHeader & 0x80) return std::nullopt;  // extension headers are not used by type 0
  const auto width = ReadUintVar(bytes, at);
  const auto height = ReadUintVar(bytes, at);
  if (!width || !height || *width == 0 || *height == 0) return std::nullopt;
  if (*width > static_cast<std::uint32_t>(maxSide) || *height > static_cast<std::uint32_t>(maxSide) ||
      static_cast<long>(*width) * static_cast<long>(*height) > maxPixels) {
    return std::nullopt;
  }
  const std::size_t rowBytes = (*width + 7) / 8;
  if (bytes.size() - at < rowBytes * *height) return std::nullopt;
  DecodedImage image;
  image.width = static_cast<int>(*width);
  image.height = static_cast<int>(*height);
  image.pixels.resize(static_cast<std::size_t>(*width) * *height);
  for (std::uint32_t y = 0; y < *height; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(bytes.data() + at + y * rowBytes);
    for (std::uint32_t x = 0; x < *width; ++x) {
      const bool white = (row[x / 8] >> (7 - x % 8)) & 1;
      image.pixels[static_cast<std::size_t>(y) * *width + x] = white ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  return image;
}

}  // namespace tellmar::htmledit
