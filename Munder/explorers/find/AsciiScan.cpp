// Scans of a whole page's bytes eight at a time: the plain-ASCII check and ASCII lowering.
#include "explorers/AsciiScan.h"

#include <cstdint>
#include <cstring>

namespace tellmar {
namespace {

// A project search runs these over every byte of every page, so they take
// eight bytes per step; each word's bytes stay apart (no carry crosses a byte).
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHigh = 0x8080808080808080ULL;
constexpr size_t kWord = sizeof(uint64_t);

uint64_t Load(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, kWord);
  return word;
}

bool IsPlainByte(char c) { return (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsPlainAsciiText(std::string_view bytes) {
  size_t at = 0;
  for (; at + kWord <= bytes.size(); at += kWord) {
    const uint64_t word = Load(bytes.data() + at);
    const uint64_t low = word & ~kHigh;
    // The high bit of a byte is set when the byte is 0x80 or more, below 0x20,
    // or 0x7F. A word with a line feed or a tab (a line's end comes every few
    // words) is looked at byte by byte.
    const uint64_t belowSpace = ~(low + kOnes * (0x80 - 0x20));
    const uint64_t isDelete = ~((low ^ (kOnes * 0x7F)) + kOnes * 0x7F);
    if (((word | belowSpace | isDelete) & kHigh) == 0) continue;
    for (size_t i = at; i < at + kWord; ++i) {
      if (!IsPlainByte(bytes[i])) return false;
    }
  }
  for (; at < bytes.size(); ++at) {
    if (!IsPlainByte(bytes[at])) return false;
  }
  return true;
}

void LowerAsciiInto(std::string_view text, std::string& lowered) {
  lowered.resize(text.size());
  char* out = lowered.data();
  size_t at = 0;
  for (; at + kWord <= text.size(); at += kWord) {
    const uint64_t word = Load(text.data() + at);
    const uint64_t low = word & ~kHigh;
    // High bit set where the byte's low seven bits are at least 'A', and where they are past 'Z'.
    const uint64_t fromA = low + kOnes * (0x80 - 'A');
    const uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
    const uint64_t upper = (fromA ^ pastZ) & ~word & kHigh;
    const uint64_t result = word | (upper >> 2);  // 0x80 >> 2 is the case bit 0x20
    std::memcpy(out + at, &result, kWord);
  }
  for (; at < text.size(); ++at) out[at] = Lower(text[at]);
}

}  // namespace tellmar
