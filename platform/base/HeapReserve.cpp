#include "base/HeapReserve.h"

#include <climits>
#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TELLMAR_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TELLMAR_OWN_ALLOCATOR 1
#endif

namespace tellmar {

#if defined(__GLIBC__) && !defined(TELLMAR_OWN_ALLOCATOR)
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Less than this is not worth the change of the allocator's settings.
constexpr std::size_t kLeast = 8 * kHugePage;
// The C library's own settings, put back at the end.
constexpr int kTopPad = 128 * 1024;
constexpr int kMmapMax = 65536;

std::uintptr_t Address(void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

}  // namespace

HeapReserve::HeapReserve(std::size_t bytes) {
  if (bytes < kLeast) return;
  if (bytes > static_cast<std::size_t>(INT_MAX)) bytes = static_cast<std::size_t>(INT_MAX) & ~(kHugePage - 1);
  void* const start = ::sbrk(0);
  if (start == reinterpret_cast<void*>(-1)) return;
  // The heap grows by the pad whenever it grows, and keeps the pad free when
  // it gives memory back: kept high for the whole build, the room taken now
  // stays until the end.
  if (::mallopt(M_TOP_PAD, static_cast<int>(bytes)) == 0) return;
  padded_ = true;
  // A request just larger than the free room at the heap's top, from the
  // heap and not from a mapping of its own, makes it grow now.
  const std::size_t top = ::mallinfo2().keepcost;
  (void)::mallopt(M_MMAP_MAX, 0);
  // Written to, or the compiler may drop the pair of calls as unused.
  auto* volatile probe = static_cast<char*>(::malloc(top + 4096));
  (void)::mallopt(M_MMAP_MAX, kMmapMax);
  if (probe != nullptr) {
    probe[0] = 0;
    ::free(probe);
  }
  void* const end = ::sbrk(0);
  if (end == reinterpret_cast<void*>(-1) || Address(end) < Address(start) + bytes / 2) {
    // No room in one piece (or not at the heap's end): left high, the pad
    // would make every later growth ask for that much again.
    (void)::mallopt(M_TOP_PAD, kTopPad);
    padded_ = false;
    return;
  }
  const std::uintptr_t from = (Address(start) + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = Address(end) & ~(kHugePage - 1);
  if (to <= from) return;
  // Not yet touched, so the pages come in huge as they are first written.
  if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) huge_ = to - from;
}

HeapReserve::~HeapReserve() {
  if (padded_) (void)::mallopt(M_TOP_PAD, kTopPad);
}

#else

HeapReserve::HeapReserve(std::size_t) {}
HeapReserve::~HeapReserve() = default;

#endif

}  // namespace tellmar
