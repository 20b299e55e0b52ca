// A canvas's pixel storage, whose large blocks are kept for the next canvas when let go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tellmar::canvas {

/// Pixels in one block. The simulators make a card's bitmaps anew on every
/// layout, that is on every key typed in the page; a block that would cost
/// fresh pages each time (hundreds of kilobytes) goes, when let go, to a
/// store the whole process shares, and the next buffer that fits takes it
/// from there. The store keeps twelve blocks at most.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  /// `count` pixels of `value`.
  PixelBuffer(std::size_t count, std::uint32_t value);
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  ~PixelBuffer();

  std::size_t size() const { return pixels_.size(); }
  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }
  std::uint32_t& operator[](std::size_t i) { return pixels_[i]; }
  std::uint32_t operator[](std::size_t i) const { return pixels_[i]; }
  /// Makes the buffer `count` pixels long, keeping the pixels it has; new
  /// pixels take `value`.
  void Resize(std::size_t count, std::uint32_t value);

 private:
  void Release();

  std::vector<std::uint32_t> pixels_;
};

}  // namespace tellmar::canvas
