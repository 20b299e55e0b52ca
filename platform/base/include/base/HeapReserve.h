// Room made ahead in the process heap, in one step and in large pages.
#pragma once

#include <cstddef>

namespace tellmar {

// Filling several MiB of heap in small blocks faults its memory in one 4 KiB
// page at a time; on some machines (virtual ones above all) each first touch
// costs tens of microseconds. Both forms below grow the heap at once and ask
// the system to back the new part with large pages (transparent huge pages
// in "madvise" mode). They do nothing where the allocator is not the C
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

/// The program's start: grows the heap by `bytes` and keeps start-up's
/// allocations in the large pages. Later growth keeps glibc's limits at their
/// maximum: blocks below 32 MiB come from the heap, and free space at its top
/// is given back only beyond twice `bytes`. False when the system has no large
/// pages to give or the heap cannot grow (the heap then stays as it was), and
/// when the system refuses large pages for the grown room (it stays grown, in
/// small pages). Call it once, early, on the main thread.
bool ReserveStartupHeap(std::size_t bytes);

/// The program's reserve: its start-up up to the shown main window fills
/// about 7 MiB of heap, a page opened in the design view some more.
constexpr std::size_t kStartupHeapSize = 16 << 20;

}  // namespace tellmar
