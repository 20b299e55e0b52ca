// Fuzz target: the WBMP decoder, under the size limits pictures are decoded with.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "canvas/Wbmp.h"

using tellmar::fuzz::AsText;
using tellmar::fuzz::Check;
namespace canvas = tellmar::canvas;

namespace {

// Decodes one input under one short-data rule and checks the picture only when the decoder accepts
// it. A refused input is an ordinary outcome, so the function then returns without a failed check.
void Decode(std::string_view bytes, bool shortDataIsBlack) {
  canvas::WbmpLimits limits;
  limits.maxSide = 4096;
  // 1048576 pixels, which 4096 x 256 reaches exactly. A picture can therefore keep the side limit
  // and still be too large, as 4096 x 257 is.
  limits.maxPixels = 1L << 20;
  limits.shortDataIsBlack = shortDataIsBlack;
  canvas::MemoryByteSource source(bytes);
  canvas::WbmpImage image;
  if (canvas::DecodeWbmp(source, limits, image) != canvas::WbmpError::None) return;
  Check(image.width > 0 && image.height > 0, "a decoded picture has a size");
  Check(image.width <= limits.maxSide && image.height <= limits.maxSide, "a decoded picture keeps the side limit");
  Check(static_cast<long>(image.width) * image.height <= limits.maxPixels, "a decoded picture keeps the pixel limit");
  const std::size_t rowBytes = static_cast<std::size_t>(image.RowBytes());
  Check(image.bits.size() == rowBytes * static_cast<std::size_t>(image.height), "a decoded picture holds every row");
  // Rows padded to bytes: unless short data may stay black, the input held them all.
  Check(shortDataIsBlack || source.Position() <= bytes.size(), "the decoder read inside the input");
  Check(shortDataIsBlack || rowBytes * static_cast<std::size_t>(image.height) <= bytes.size(),
        "every row was in the input");
  (void)image.IsWhite(image.width - 1, image.height - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = AsText(data, size);
  // The same bytes go through both rules. Each call has its own source and image, so the first
  // decoding cannot affect the second.
  Decode(bytes, false);
  Decode(bytes, true);
  return 0;
}
