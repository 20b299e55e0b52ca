// Decoding WBMP pictures.
#include "canvas/Wbmp.h"

#include <algorithm>
#include <cstring>

namespace tellmar::canvas {

// Gives fewer bytes than asked near the end and 0 once nothing is left, which the decoder takes as
// the end of the data.
std::size_t MemoryByteSource::Read(void* into, std::size_t count) {
  const std::size_t n = std::min(count, bytes_.size() - at_);
  if (n > 0) std::memcpy(into, bytes_.data() + at_, n);
  at_ += n;
  return n;
}

// Seven bits a byte, high bits first, the top bit set while more follow: 0x81 0x00 gives 1, then 1
// << 7 | 0 = 128. Four bytes keep the value below 2^28; -1 can't be a real value.
long ReadWbmpInt(ByteSource& source) {
  long value = 0;
  for (int k = 0; k < 4; ++k) {
    unsigned char b = 0;
    if (source.Read(&b, 1) != 1) return -1;
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) return value;
  }
  return -1;  // longer than any size a phone picture has
}

WbmpError DecodeWbmp(ByteSource& source, const WbmpLimits& limits, WbmpImage& image) {
  image = WbmpImage{};
  // An empty source ends here too, as -1 is not 0.
  if (ReadWbmpInt(source) != 0) return WbmpError::NotType0;
  unsigned char fixHeader = 0;
  if (source.Read(&fixHeader, 1) != 1) return WbmpError::BadSize;
  if (fixHeader & 0x80) return WbmpError::ExtensionHeaders;  // type 0 has none
  const long width = ReadWbmpInt(source);
  const long height = ReadWbmpInt(source);
  if (width <= 0 || height <= 0) return WbmpError::BadSize;
  // The sides are tested first, so the product is only formed from sides within maxSide.
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
    return WbmpError::TooLarge;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  const std::size_t total = static_cast<std::size_t>(image.RowBytes()) * static_cast<std::size_t>(height);
  image.bits.assign(total, 0);
  std::size_t got = 0;
  // A source may deliver in pieces; only a read of 0 ends the loop early.
  while (got < total) {
    const std::size_t n = source.Read(image.bits.data() + got, total - got);
    if (n == 0) break;
    got += n;
  }
  // When short data is accepted, the missing pixels keep the 0 bits assigned above.
  if (got < total && !limits.shortDataIsBlack) {
    image = WbmpImage{};
    return WbmpError::Truncated;
  }
  return WbmpError::None;
}

}  // namespace tellmar::canvas
