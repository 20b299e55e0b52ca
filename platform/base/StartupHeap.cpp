// The heap a start-up grows into: one growth, backed by large pages.
#include "base/StartupHeap.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace tellmar {

namespace {

// glibc's own ceiling for the size below which blocks come from the heap.
constexpr int kLargestHeapBlock = 32 << 20;

// The block that keeps start-up's allocations off the heap's small pages.
void* belowLargePages = nullptr;

// The first line of a small system file, or "" (plain reads: this runs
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
  const std::string modes = FirstLine("/sys/kernel/mm/transparent_hugepage/enabled");
  if (modes.empty() || modes.find("[never]") != std::string::npos) return 0;
  const std::string size = FirstLine("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(size.c_str(), &end, 10);
  if (end == size.c_str() || bytes == 0 || (bytes & (bytes - 1)) != 0) return 0;
  return static_cast<std::uintptr_t>(bytes);
}

}  // namespace

bool ReserveStartupHeap(std::size_t bytes) {
  const std::uintptr_t page = LargePageSize();
  if (page == 0 || bytes < 2 * page || bytes > static_cast<std::size_t>(kLargestHeapBlock)) return false;
  // Setting any of these fixes the limits glibc would otherwise move as
  // blocks come and go; they are set to where it would move them at most,
  // so large blocks keep coming from the heap. The pad makes the next
  // growth take `bytes` at once, touching only its first page.
  (void)mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  (void)mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * bytes));
  (void)mallopt(M_TOP_PAD, static_cast<int>(bytes));
  auto* const before = static_cast<char*>(sbrk(0));
  // Blocks until the heap grows; what is left at its top is at most its
  // first small steps.
  constexpr std::size_t kBlock = 64 << 10;
  std::array<void*, 64> blocks{};
  std::size_t taken = 0;
  char* after = before;
  while (after == before && taken < blocks.size()) {
    blocks[taken] = std::malloc(kBlock);
    if (blocks[taken] == nullptr) break;
    ++taken;
    after = static_cast<char*>(sbrk(0));
  }
  while (taken > 0) std::free(blocks[--taken]);
  // Later growth goes back to small steps.
  (void)mallopt(M_TOP_PAD, 128 << 10);
  if (after <= before) return false;
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(before) + page - 1) & ~(page - 1);
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(after) & ~(page - 1);
  if (end <= start) return false;
  if (madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0) return false;
  // The heap's top begins below the first large page. A block kept for good
  // takes that stretch, so that what start-up allocates next lands in large
  // pages; its pages are never touched and take no memory.
  void* const probe = std::malloc(kBlock);
  if (probe == nullptr) return true;
  const auto top = reinterpret_cast<std::uintptr_t>(probe);
  std::free(probe);
  if (top < start && start - top > kBlock) belowLargePages = std::malloc(start - top - 4 * sizeof(void*));
  return true;
}

}  // namespace tellmar
