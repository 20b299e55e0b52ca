// The heap a start-up grows into: one growth, backed by large pages.
#include "base/StartupHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tellmar {

namespace {

// glibc's own ceiling for the size below which blocks come from the heap.
constexpr int kLargestHeapBlock = 32 << 20;

// The system's large page size for anonymous memory, or 0 when it has none
// to give on request.
std::uintptr_t LargePageSize() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  if (!std::getline(mode, modes) || modes.find("[never]") != std::string::npos) return 0;
  std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
  std::uintptr_t bytes = 0;
  if (!(size >> bytes) || bytes == 0 || (bytes & (bytes - 1)) != 0) return 0;
  return bytes;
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
  return madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
}

}  // namespace tellmar
