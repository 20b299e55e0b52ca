// The WBMP decoder: good, damaged and oversized pictures.
#include "canvas/Wbmp.h"

#include <gtest/gtest.h>

#include <string>

namespace tellmar::canvas {
namespace {

// Takes ints so that a table can list values above 0x7F as they are; each is narrowed to one char
// here.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

struct Decoded {
  WbmpError error;
  WbmpImage image;
};

// The limit of 2048 is the one that the "just too wide" case oversteps: 0x90 0x01 reads as 16 *
// 128 + 1 = 2049.
Decoded Decode(const std::string& bytes, bool shortDataIsBlack = false) {
  MemoryByteSource source(bytes);
  Decoded d;
  d.error = DecodeWbmp(source, WbmpLimits{2048, 2048L * 2048L, shortDataIsBlack}, d.image);
  return d;
}

// Rows of the picture as '.' (white) and '#' (black).
std::string Art(const WbmpImage& image) {
  std::string out;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) out += image.IsWhite(x, y) ? '.' : '#';
    out += '\n';
  }
  return out;
}

// A set bit is white, the highest bit of a byte is the leftmost pixel, and each row starts on a
// new byte. In "nine wide", 0xAA gives .#.#.#.# and the top bit of 0x80 gives the ninth pixel. The
// second row ends in 0x7F, whose top bit is clear, so its ninth pixel is black and its seven set
// bits fall past the width.
TEST(Wbmp, DecodesPicturesOfEveryRowWidth) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string art;
  } cases[] = {
      {"one white pixel", Bytes({0, 0, 1, 1, 0x80}), ".\n"},
      {"one black pixel", Bytes({0, 0, 1, 1, 0x00}), "#\n"},
      // 9 wide: two bytes a row, the unused bits ignored.
      {"nine wide", Bytes({0, 0, 9, 2, 0xAA, 0x80, 0x00, 0x7F}), ".#.#.#.#.\n#########\n"},
      // 17 wide: three bytes a row.
      {"seventeen wide", Bytes({0, 0, 17, 1, 0xFF, 0x00, 0x80}), "........########.\n"},
      // A width written in two bytes (0x81 0x00 = 128).
      {"multi-byte width", Bytes({0, 0, 0x81, 0x00, 1}) + std::string(16, '\xFF'), std::string(128, '.') + "\n"},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.bytes);
    // An assertion rather than an expectation, so that no picture from a failed decode is drawn.
    ASSERT_EQ(d.error, WbmpError::None) << c.name;
    EXPECT_EQ(Art(d.image), c.art) << c.name;
  }
}

TEST(Wbmp, RefusesDamagedAndOversizedPictures) {
  struct Case {
    const char* name;
    std::string bytes;
    WbmpError error;
  } cases[] = {
      {"empty", "", WbmpError::NotType0},
      {"type 1", Bytes({1, 0, 1, 1, 0x80}), WbmpError::NotType0},
      {"extension headers", Bytes({0, 0x80, 1, 1, 0x80}), WbmpError::ExtensionHeaders},
      {"no header byte", Bytes({0}), WbmpError::BadSize},
      {"no height", Bytes({0, 0, 4}), WbmpError::BadSize},
      {"zero width", Bytes({0, 0, 0, 4}), WbmpError::BadSize},
      {"zero height", Bytes({0, 0, 4, 0}), WbmpError::BadSize},
      {"size past four bytes", Bytes({0, 0, 0x81, 0x80, 0x80, 0x80, 0x00, 1}), WbmpError::BadSize},
      // 65535 x 65535 from seven bytes: refused before anything is allocated.
      {"huge", Bytes({0, 0, 0x83, 0xFF, 0x7F, 0x83, 0xFF, 0x7F}), WbmpError::TooLarge},
      {"just too wide", Bytes({0, 0, 0x90, 0x01, 1}), WbmpError::TooLarge},  // 2049
      {"cut short", Bytes({0, 0, 8, 2, 0xFF}), WbmpError::Truncated},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.bytes);
    EXPECT_EQ(d.error, c.error) << c.name;
    // A refusal must leave no pixels behind, even for "cut short", where one full row could be
    // read before the data ended.
    EXPECT_TRUE(d.image.bits.empty()) << c.name;
  }
}

TEST(Wbmp, ShortDataCanBeBlack) {
  // The bytes of the "cut short" case again: 8 x 2 needs two bytes and has one. With the flag set,
  // the missing second row is filled with black instead of failing.
  const Decoded d = Decode(Bytes({0, 0, 8, 2, 0xFF}), true);
  ASSERT_EQ(d.error, WbmpError::None);
  EXPECT_EQ(Art(d.image), "........\n########\n");
}

// Each byte carries seven bits, and its top bit says that another follows. 0x83 0xFF 0x7F is 3 *
// 16384 + 127 * 128 + 127 = 65535. Failure is -1, which no valid number can be.
TEST(Wbmp, MultiByteIntegers) {
  struct Case {
    std::string bytes;
    long value;
  } cases[] = {
      {Bytes({0x00}), 0},
      {Bytes({0x7F}), 127},
      {Bytes({0x81, 0x00}), 128},
      {Bytes({0x83, 0xFF, 0x7F}), 65535},
      {Bytes({0x81}), -1},                          // the next byte is missing
      {Bytes({0x80, 0x80, 0x80, 0x80, 0x01}), -1},  // longer than four bytes
      {"", -1},
  };
  for (const Case& c : cases) {
    MemoryByteSource source(c.bytes);
    EXPECT_EQ(ReadWbmpInt(source), c.value);
  }
}

}  // namespace
}  // namespace tellmar::canvas
