#include "base/HeapReserve.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <fcntl.h>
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

// The C library's own pad, put back once the room is taken.
constexpr int kTopPad = 128 * 1024;
constexpr int kMmapMax = 65536;
std::uintptr_t Address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// The first line of a small system file, or "" (plain reads: this can run
// before anything else has set up streams or locales).
std::string FirstLine(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char text[256];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return {};
  std::string line(text, static_cast<std::size_t>(got));
  return line.substr(0, line.find('\n'));
}

// The system's large page size for anonymous memory, or 0 when it has none
// to give on request.
std::uintptr_t LargePageSize() {
  static const std::uintptr_t size = [] {
    const std::string modes = FirstLine("/sys/kernel/mm/transparent_hugepage/enabled");
    if (modes.empty() || modes.find("[never]") != std::string::npos) return std::uintptr_t{0};
    const std::string text = FirstLine("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str() || bytes == 0 || (bytes & (bytes - 1)) != 0) return std::uintptr_t{0};
    return static_cast<std::uintptr_t>(bytes);
  }();
  return size;
}

struct Grown {
  std::uintptr_t start = 0;  // first large page of the new room
  std::uintptr_t end = 0;    // end of its last whole large page
};

// Grows the heap by about `bytes` at once and marks the new room for large
// pages. The pad stays at `bytes` on success (the caller puts it back when it
// wants the heap's usual small steps again); on failure it is put back here,
// as left high it would make every later growth ask for that much again.
Grown GrowHeap(std::size_t bytes) {
  const std::uintptr_t page = LargePageSize();
  if (page == 0) return {};
  void* const before = ::sbrk(0);
  if (before == reinterpret_cast<void*>(-1)) return {};
  if (::mallopt(M_TOP_PAD, static_cast<int>(bytes)) == 0) return {};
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
  void* const after = ::sbrk(0);
  if (after == reinterpret_cast<void*>(-1) || Address(after) < Address(before) + bytes / 2) {
    (void)::mallopt(M_TOP_PAD, kTopPad);
    return {};
  }
  Grown grown;
  grown.start = (Address(before) + page - 1) & ~(page - 1);
  grown.end = Address(after) & ~(page - 1);
  // Not yet touched, so the pages come in large as they are first written.
  if (grown.end <= grown.start ||
      ::madvise(reinterpret_cast<void*>(grown.start), grown.end - grown.start, MADV_HUGEPAGE) != 0)
    return {grown.start, grown.start};
  return grown;
}

}  // namespace

HeapReserve::HeapReserve(std::size_t bytes) {
  // Less than this is not worth the change of the allocator's settings.
  if (bytes < 16 * (std::size_t{1} << 20)) return;
  if (bytes > static_cast<std::size_t>(INT_MAX))
    bytes = static_cast<std::size_t>(INT_MAX) & ~((std::size_t{2} << 20) - 1);
  const Grown grown = GrowHeap(bytes);
  if (grown.start == 0) return;
  // The pad kept high for the whole build keeps the room taken now until
  // the end.
  padded_ = true;
  huge_ = grown.end - grown.start;
}

HeapReserve::~HeapReserve() {
  if (padded_) (void)::mallopt(M_TOP_PAD, kTopPad);
}

#else

// Nothing is padded here: the flag stays false (and, to clang, used).
HeapReserve::HeapReserve(std::size_t) { (void)padded_; }
HeapReserve::~HeapReserve() = default;

#endif

}  // namespace tellmar
