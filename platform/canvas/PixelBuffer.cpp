// Pixel storage with a small shared store of large blocks, so that bitmaps made on every layout reuse their pages.
#include "canvas/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TELLMAR_POISON_SPARES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELLMAR_POISON_SPARES 1
#endif
#endif
#if defined(TELLMAR_POISON_SPARES)
#include <sanitizer/asan_interface.h>
#endif

namespace tellmar::canvas {

namespace {

// A kept block is out of bounds until it is taken again, so that the address
// sanitizer still catches a stale pointer into pixels a bitmap let go.
void Poison(std::vector<std::uint32_t>& block) {
#if defined(TELLMAR_POISON_SPARES)
  ASAN_POISON_MEMORY_REGION(block.data(), block.capacity() * sizeof(std::uint32_t));
#else
  (void)block;
#endif
}

void Unpoison(std::vector<std::uint32_t>& block) {
#if defined(TELLMAR_POISON_SPARES)
  ASAN_UNPOISON_MEMORY_REGION(block.data(), block.capacity() * sizeof(std::uint32_t));
#else
  (void)block;
#endif
}

// Blocks below this many pixels come cheaply from the heap; larger ones
// would be mapped afresh each time.
constexpr std::size_t kSmallestKept = 4 * 1024;
// Enough for the bitmaps of the cards two simulators show, at their largest.
constexpr std::size_t kMostBlocks = 12;
constexpr std::size_t kMostPixels = 6 * 400 * 2000;

class SpareBlocks {
 public:
  // The smallest kept block that holds `count` pixels, else a new empty one.
  std::vector<std::uint32_t> Take(std::size_t count) {
    if (count < kSmallestKept) return {};
    std::lock_guard lock(mutex_);
    auto best = blocks_.end();
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
      if (it->capacity() >= count && (best == blocks_.end() || it->capacity() < best->capacity())) best = it;
    }
    if (best == blocks_.end()) return {};
    std::vector<std::uint32_t> block = std::move(*best);
    blocks_.erase(best);
    pixels_ -= block.capacity();
    Unpoison(block);
    return block;
  }

  void Give(std::vector<std::uint32_t>&& block) {
    const std::size_t capacity = block.capacity();
    if (capacity < kSmallestKept || capacity > kMostPixels) return;
    block.clear();
    std::lock_guard lock(mutex_);
    // The smallest block makes room for a larger one.
    while (!blocks_.empty() && (blocks_.size() >= kMostBlocks || pixels_ + capacity > kMostPixels)) {
      const auto smallest = std::min_element(blocks_.begin(), blocks_.end(),
                                             [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
      if (smallest->capacity() >= capacity) return;
      pixels_ -= smallest->capacity();
      Unpoison(*smallest);
      blocks_.erase(smallest);
    }
    pixels_ += capacity;
    Poison(block);
    blocks_.push_back(std::move(block));
  }

 private:
  std::mutex mutex_;
  std::vector<std::vector<std::uint32_t>> blocks_;
  std::size_t pixels_ = 0;
};

SpareBlocks& Spares() {
  static SpareBlocks* spares = new SpareBlocks;  // never destroyed: canvases may outlive static destruction
  return *spares;
}

// Makes `pixels` `count` long, the new pixels `value`: zeros set in bulk, and
// another value set once, then copied in ever larger blocks.
void GrowFilled(std::vector<std::uint32_t>& pixels, std::size_t count, std::uint32_t value) {
  const std::size_t from = pixels.size();
  if (count <= from) {
    pixels.resize(count);
    return;
  }
  pixels.resize(count);
  if (value == 0) return;
  std::uint32_t* first = pixels.data() + from;
  const std::size_t width = count - from;
  first[0] = value;
  for (std::size_t done = 1; done < width; done *= 2) {
    std::memcpy(first + done, first, std::min(done, width - done) * sizeof *first);
  }
}

}  // namespace

PixelBuffer::PixelBuffer(std::size_t count, std::uint32_t value) : pixels_(Spares().Take(count)) {
  GrowFilled(pixels_, count, value);
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : pixels_(Spares().Take(other.size())) {
  pixels_.assign(other.pixels_.begin(), other.pixels_.end());
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept : pixels_(std::move(other.pixels_)) {}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  if (this != &other) {
    if (pixels_.capacity() < other.size()) {
      Release();
      pixels_ = Spares().Take(other.size());
    }
    pixels_.assign(other.pixels_.begin(), other.pixels_.end());
  }
  return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    pixels_ = std::move(other.pixels_);
  }
  return *this;
}

PixelBuffer::~PixelBuffer() { Release(); }

void PixelBuffer::Resize(std::size_t count, std::uint32_t value) {
  if (count > pixels_.capacity()) {
    // A larger block, kept or new, at least twice the size, so that growing row by row moves few pixels.
    const std::size_t wanted = std::max(count, 2 * pixels_.size());
    std::vector<std::uint32_t> larger = Spares().Take(wanted);
    if (larger.capacity() < wanted) larger.reserve(wanted);
    larger.assign(pixels_.begin(), pixels_.end());
    Release();
    pixels_ = std::move(larger);
  }
  GrowFilled(pixels_, count, value);
}

void PixelBuffer::Release() {
  if (pixels_.capacity() == 0) return;
  Spares().Give(std::move(pixels_));
  pixels_ = {};
}

}  // namespace tellmar::canvas
