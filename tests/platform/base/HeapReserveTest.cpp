#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/HeapReserve.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OWN_ALLOCATOR 1
#endif

namespace {

std::uintptr_t Address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

bool HugePagesOffered() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  return std::getline(in, line) && line.find("[never]") == std::string::npos;
}

// The bytes of this process's mappings inside [from, to) marked for huge pages.
std::uintptr_t MarkedHuge(std::uintptr_t from, std::uintptr_t to) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  std::uintptr_t begin = 0, end = 0, marked = 0;
  while (std::getline(smaps, line)) {
    std::uintptr_t a = 0, b = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> a >> dash >> b && dash == '-') {
      begin = a, end = b;
    } else if (line.rfind("VmFlags:", 0) == 0 && (line + " ").find(" hg ") != std::string::npos) {
      if (begin >= from && end <= to) marked += end - begin;
    }
  }
  return marked;
}

}  // namespace

TEST(HeapReserve, BuildsLandInHugePagesAndTheRestIsGivenBack) {
#ifdef OWN_ALLOCATOR
  GTEST_SKIP() << "the allocator is the sanitizer's";
#endif
  if (!HugePagesOffered()) GTEST_SKIP() << "the system offers no huge pages";
  constexpr std::size_t kReserve = std::size_t{64} << 20;
  const std::uintptr_t start = Address(::sbrk(0));
  std::vector<void*> blocks;
  blocks.reserve(20000);
  {
    const tellmar::HeapReserve room(kReserve);
    const std::uintptr_t end = Address(::sbrk(0));
    EXPECT_GE(end - start, kReserve - (std::size_t{1} << 20));
    EXPECT_GE(room.HugeBytes(), kReserve - (std::size_t{4} << 20));
    EXPECT_GE(MarkedHuge(start, end), room.HugeBytes());
    // The records of a build come from the room, and take no more. (Larger
    // than the allocator keeps in its per-thread cache, so that freeing them
    // below gives their memory straight back to the heap.)
    for (int i = 0; i < 20000; ++i) blocks.push_back(std::malloc(2048));
    std::size_t inside = 0;
    for (void* block : blocks) inside += Address(block) >= start && Address(block) < end ? 1 : 0;
    EXPECT_GE(inside, blocks.size() * 9 / 10);
    EXPECT_EQ(Address(::sbrk(0)), end);
  }
  // Past its end the heap keeps no more than its usual small margin.
  for (void* block : blocks) std::free(block);
  EXPECT_LT(Address(::sbrk(0)), start + (std::size_t{4} << 20));
}

TEST(HeapReserve, SmallBuildsLeaveTheHeapAlone) {
  const std::uintptr_t start = Address(::sbrk(0));
  const tellmar::HeapReserve room(std::size_t{1} << 20);
  EXPECT_EQ(room.HugeBytes(), 0u);
  EXPECT_EQ(Address(::sbrk(0)), start);
}
