// The eight-bytes-at-a-time scans agree with a byte-by-byte reading for every byte value at every place in a word.
#include "explorers/AsciiScan.h"

#include <gtest/gtest.h>

#include <string>

namespace tellmar {
namespace {

bool PlainByte(unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t'; }

char LowerByte(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

// Seventeen bytes: two whole words and a tail, so each place of a word and the tail are tried.
const std::string kBase = "Plain Text, Line.";

TEST(AsciiScan, EveryByteValueAtEveryPlace) {
  ASSERT_EQ(kBase.size(), 17u);
  std::string lowered;
  for (int value = 0; value < 256; ++value) {
    const auto c = static_cast<unsigned char>(value);
    for (size_t at = 0; at < kBase.size(); ++at) {
      std::string text = kBase;
      text[at] = static_cast<char>(c);
      EXPECT_EQ(IsPlainAsciiText(text), PlainByte(c)) << "byte " << value << " at " << at;
      std::string expected;
      for (char original : text) expected += LowerByte(static_cast<unsigned char>(original));
      LowerAsciiInto(text, lowered);
      EXPECT_EQ(lowered, expected) << "byte " << value << " at " << at;
    }
  }
}

TEST(AsciiScan, WholeWordsOfNeighboursAndShortTexts) {
  // Bytes next to each other must not change each other's verdict (a carry or
  // borrow across bytes would): runs of the edge values fill whole words.
  struct Case {
    std::string text;
    bool plain;
  };
  const Case cases[] = {
      {"", true},
      {std::string(8, '\x7E'), true},
      {std::string(8, '\x20'), true},
      {std::string(8, '\x7F'), false},
      {std::string(8, '\x1F'), false},
      {std::string(8, '\xFF'), false},
      {std::string(7, '\x7E') + '\x7F', false},
      {"\x7F" + std::string(7, ' '), false},
      {"\t\n\t\n\t\n\t\n", true},
      {"a\r", false},
      {"AZ@[`{", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainAsciiText(c.text), c.plain) << c.text;

  std::string lowered = "left over from a longer text";
  LowerAsciiInto("@AZ[`az{\xC3\x84", lowered);
  EXPECT_EQ(lowered, "@az[`az{\xC3\x84");
  LowerAsciiInto("", lowered);
  EXPECT_EQ(lowered, "");
}

}  // namespace
}  // namespace tellmar
