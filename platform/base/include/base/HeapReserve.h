// Room made ahead in the process heap, in one step and in large pages.
#pragma once

#include <cstddef>

namespace tellmar {

// Filling several MiB of heap in small blocks faults its memory in one 4 KiB
// page at a time; on some machines (virtual ones above all) each first touch
// costs tens of microseconds. The reserve below grows the heap at once and asks
// the system to back the new part with large pages (transparent huge pages
// in "madvise" mode). It does nothing where the allocator is not the C
// library's own or the system has no large pages to give on request.

/// While it lives, the heap holds about `bytes` more, so that a build of
/// millions of small records (a big document read into memory) lands in
/// large pages; at its end the heap grows by the usual small steps again and
/// gives back what was left unused. Nothing is done for less than a few MiB.
class HeapReserve {
 public:
  explicit HeapReserve(std::size_t bytes);
  ~HeapReserve();
  HeapReserve(const HeapReserve&) = delete;
  HeapReserve& operator=(const HeapReserve&) = delete;

  /// The bytes of the heap set aside for large pages (0 when none were).
  std::size_t HugeBytes() const { return huge_; }

 private:
  bool padded_ = false;
  std::size_t huge_ = 0;
};

}  // namespace tellmar
