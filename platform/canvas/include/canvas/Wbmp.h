// WBMP pictures (type 0, black and white): the multi-byte integers and the decoder with size limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tellmar::canvas {

/// Where a decoder reads its bytes from, in order.
class ByteSource {
 public:
  /// Reads up to `count` bytes; returns how many were read (0 at the end or on an error).
  virtual std::size_t Read(void* into, std::size_t count) = 0;

 protected:
  ~ByteSource() = default;
};

/// Bytes in memory as a ByteSource.
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(void* into, std::size_t count) override;
  std::size_t Position() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

/// A WBMP multi-byte integer: seven bits a byte, most significant group
/// first, a set top bit announcing another byte. -1 when a byte cannot be
/// read or the number runs longer than four bytes (no size needs more).
long ReadWbmpInt(ByteSource& source);

struct WbmpLimits {
  int maxSide = 2048;
  long maxPixels = 2048L * 2048L;
  /// true: rows the data does not hold stay black (0 bits); false: such a
  /// picture is refused as cut short.
  bool shortDataIsBlack = false;
};

enum class WbmpError {
  None,
  NotType0,          ///< the type is not 0 (or cannot be read)
  ExtensionHeaders,  ///< the fixed header announces extension headers
  BadSize,           ///< width or height cannot be read, or is 0
  TooLarge,          ///< wider, taller or bigger than the limits allow
  Truncated,         ///< the rows end early (only when short data is refused)
};

/// A decoded picture: one bit a pixel, most significant bit first, rows of
/// whole bytes; 1 is white, 0 black.
struct WbmpImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  int RowBytes() const { return (width + 7) / 8; }
  bool IsWhite(int x, int y) const {
    return (bits[static_cast<std::size_t>(y) * RowBytes() + x / 8] >> (7 - x % 8)) & 1;
  }
};

/// Reads a type 0 WBMP from the source's current position. Nothing is
/// allocated before the size has passed the limits.
WbmpError DecodeWbmp(ByteSource& source, const WbmpLimits& limits, WbmpImage& image);

}  // namespace tellmar::canvas
