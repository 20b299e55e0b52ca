// Cutting a text into printed pages: page starts, the last page, and layouts that cannot fit a line.
#include "views/PrintPages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A text of `lines` lines of ten positions each, `perPage` whole lines to a
// page; from `stuckFrom` on nothing fits any more.
struct PaginateCase {
  const char* name;
  long lines;
  long perPage;
  long stuckFrom;
  std::vector<long> starts;
};

TEST(PaginateTextTest, PagesStartAtLineStartsAndEndEvenWhenNothingFits) {
  constexpr long kNever = 1L << 30;
  const PaginateCase cases[] = {
      {"empty text, one empty page", 0, 3, kNever, {0}}, {"fits one page", 2, 3, kNever, {0}},
      {"fills one page exactly", 3, 3, kNever, {0}},     {"a last partial page", 7, 3, kNever, {0, 30, 60}},
      {"whole pages only", 6, 3, kNever, {0, 30}},       {"one line a page", 3, 1, kNever, {0, 10, 20}},
      {"no line fits the page", 5, 0, kNever, {0}},      {"stops where no line fits any more", 9, 3, 30, {0, 30}},
  };
  for (const PaginateCase& c : cases) {
    const long length = c.lines * 10;
    int calls = 0;
    const std::vector<long> starts = PaginateText(length, [&](long start) {
      ++calls;
      if (start >= c.stuckFrom) return start;
      return std::min(length, start + c.perPage * 10);
    });
    EXPECT_EQ(starts, c.starts) << c.name;
    EXPECT_LE(calls, static_cast<int>(c.lines) + 1) << c.name;
  }
}

TEST(PaginateTextTest, ALayoutThatGoesBackOrPastTheEndIsBounded) {
  EXPECT_EQ(PaginateText(50, [](long start) { return start > 0 ? start - 5 : 20; }), (std::vector<long>{0, 20}));
  EXPECT_EQ(PaginateText(50, [](long) { return 500L; }), (std::vector<long>{0}));
}

}  // namespace
