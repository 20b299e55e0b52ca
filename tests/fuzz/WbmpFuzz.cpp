// Fuzz target: the WBMP decoder, under the size limits pictures are decoded with.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Wbmp.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kMaxSide = 4096;
  constexpr long kMaxPixels = 1L << 20;
  const auto image = tellmar::htmledit::DecodeWbmp(AsText(data, size), kMaxSide, kMaxPixels);
  if (!image) return 0;
  Check(image->width > 0 && image->height > 0, "a decoded picture has a size");
  Check(image->width <= kMaxSide && image->height <= kMaxSide, "a decoded picture keeps the side limit");
  Check(static_cast<long>(image->width) * image->height <= kMaxPixels, "a decoded picture keeps the pixel limit");
  Check(image->pixels.size() == static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height),
        "a decoded picture has one pixel for each place");
  // Type 0, one bit per pixel, rows padded to bytes: the input holds them all.
  const std::size_t rowBytes = (static_cast<std::size_t>(image->width) + 7) / 8;
  Check(rowBytes * static_cast<std::size_t>(image->height) <= size, "every row was in the input");
  return 0;
}
