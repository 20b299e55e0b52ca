// Room made ahead for a large build of small allocations (a big document read into memory).
#pragma once

#include <cstddef>

namespace tellmar {

/// While it lives, the process heap holds about `bytes` more, taken in one
/// step and backed by huge pages where the system grants them, so that a
/// build of millions of small records does not fault its memory in one 4 KiB
/// page at a time; at its end the heap grows by the usual small steps again
/// and gives back what was left unused. Nothing is done for less than a few
/// megabytes, or where the allocator is not the C library's own.
class HeapReserve {
 public:
  explicit HeapReserve(std::size_t bytes);
  ~HeapReserve();
  HeapReserve(const HeapReserve&) = delete;
  HeapReserve& operator=(const HeapReserve&) = delete;

  /// The bytes of the heap set aside for huge pages (0 when none were).
  std::size_t HugeBytes() const { return huge_; }

 private:
  bool padded_ = false;
  std::size_t huge_ = 0;
};

}  // namespace tellmar
