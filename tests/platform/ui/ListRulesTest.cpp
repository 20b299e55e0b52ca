// The sorted list's sort state and its proportional column widths.
#include <gtest/gtest.h>

#include "ui/ListRules.h"

namespace {

using namespace tellmar::ui;

// Checks the sort state of a list and the arithmetic of its column widths. A click first asks
// DirectionForClick and then stores the answer with SetSortColumn, in that order, because the
// direction depends on the column still stored.
TEST(SortState, ClicksSortTheSameColumnTheOtherWayAndANewColumnAscending) {
  SortState state;
  EXPECT_EQ(state.GetSortColumn(), -1);
  EXPECT_TRUE(state.IsSortAscending());

  struct Step {
    int click;
    bool ascending;
  };
  // Only the latest column is remembered, so the last click on 2, coming after 0, starts ascending
  // again.
  const Step steps[] = {{2, true}, {2, false}, {2, true}, {0, true}, {2, true}};
  int previous = -1;
  for (const Step& s : steps) {
    const bool direction = state.DirectionForClick(s.click);
    EXPECT_EQ(direction, s.ascending) << "click on " << s.click;
    EXPECT_EQ(state.SetSortColumn(s.click, direction), previous);
    previous = s.click;
  }
}

TEST(ColumnProportions, AreTenThousandthsOfTheClientWidthAndGiveWidthsBack) {
  EXPECT_EQ(MeasureColumnProportions({100, 300, 0}, 400), (std::vector<int>{2500, 7500, 0}));
  EXPECT_EQ(MeasureColumnProportions({1, 2}, 3), (std::vector<int>{3333, 6666}));  // truncated
  EXPECT_EQ(MeasureColumnProportions({5}, 0), (std::vector<int>{50000}));          // no width counts as 1
  EXPECT_EQ(ProportionalColumnWidths({2500, 7500, 0, -4}, 800), (std::vector<int>{200, 600, 0, 0}));
  // 3333 * 301 / 10000 is 100.3, cut down to 100.
  EXPECT_EQ(ProportionalColumnWidths({3333}, 301), (std::vector<int>{100}));
}

}  // namespace
