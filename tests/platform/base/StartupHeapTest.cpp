#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/StartupHeap.h"

namespace {

bool LargePagesOnRequest() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  return std::getline(mode, modes) && modes.find("[never]") == std::string::npos;
}

// The "VmFlags:" line of the mapping that holds `address`, or "" when none does.
std::string FlagsOfMappingAt(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
      inside = at >= from && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

}  // namespace

TEST(StartupHeap, LaterBlocksOfTheHeapLieInMemoryAskedToBeLargePages) {
  if (!LargePagesOnRequest()) GTEST_SKIP() << "this system gives no large pages";
  constexpr std::size_t kReserve = 16 << 20;
  ASSERT_TRUE(tellmar::ReserveStartupHeap(kReserve));
  // A block of several MiB now comes from the heap's grown part, not from a
  // mapping of its own.
  auto* block = static_cast<char*>(std::malloc(6 << 20));
  ASSERT_NE(block, nullptr);
  const std::string flags = FlagsOfMappingAt(block + (5 << 20));
  EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
  std::free(block);
  // Too small a reserve to hold one large page is refused.
  EXPECT_FALSE(tellmar::ReserveStartupHeap(4096));
}
