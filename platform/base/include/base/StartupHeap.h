// The heap a start-up grows into, in large pages where the system offers them.
#pragma once

#include <cstddef>

namespace tellmar {

/// Grows the main heap by `bytes` at once and asks the system to back the
/// new part with large pages (transparent huge pages in "madvise" mode).
/// Start-up fills several MiB of heap in small blocks; in small pages each
/// first touch of a page is a fault of its own, which on some machines
/// (virtual ones above all) costs tens of microseconds. Later growth keeps
/// glibc's limits: blocks below 32 MiB come from the heap, and free space at
/// its top is given back only beyond twice `bytes`. False, with the heap as
/// it was, when the system has no large pages or the heap cannot grow.
/// Call it once, early, on the main thread.
bool ReserveStartupHeap(std::size_t bytes);

/// The program's reserve: its start-up up to the shown main window fills
/// about 7 MiB of heap, a page opened in the design view some more.
constexpr std::size_t kStartupHeapSize = 16 << 20;

}  // namespace tellmar
