// A docking bar's three remembered sizes, their minima, their profile values, and the sharing of a dock row.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "ui/BarSizes.h"
#include "ui/RowSpace.h"

namespace {

using namespace tellmar::ui;
using tellmar::test::ProfileFixture;

// Covers two parts of docking-bar layout. The BarSizes tests drive one object through setters and
// then save and reload sizes through the fixture's profile; values carry over from call to call,
// so the order of statements matters. The RowSpace tests build a row of bars with Sizing, let
// NegotiateSpace change it in place, and read the result back through Lengths.
TEST(BarSizes, KeepOneSizePerOrientationRaisedToItsMinimum) {
  BarSizes sizes;
  EXPECT_EQ(sizes.Get(BarOrientation::Horizontal), (Size{200, 200}));
  EXPECT_EQ(sizes.Minimum(BarOrientation::Vertical), (Size{33, 32}));
  EXPECT_EQ(sizes.Minimum(BarOrientation::Floating), (Size{37, 32}));

  // Width and height are raised separately: here 10 becomes the minimum height 32 and 150 stays;
  // in the next call 10 becomes the minimum width 37 and 400 stays.
  sizes.Set(BarOrientation::Vertical, {150, 10});
  sizes.Set(BarOrientation::Floating, {10, 400});
  EXPECT_EQ(sizes.Get(BarOrientation::Vertical), (Size{150, 32}));
  EXPECT_EQ(sizes.Get(BarOrientation::Floating), (Size{37, 400}));
  EXPECT_EQ(sizes.Get(BarOrientation::Horizontal), (Size{200, 200})) << "the others are left alone";

  // A new minimum also corrects the size already held: width 200 grows to 250, while height 200
  // already exceeds 40.
  sizes.SetMinimum(BarOrientation::Horizontal, {250, 40});
  EXPECT_EQ(sizes.Get(BarOrientation::Horizontal), (Size{250, 200}));

  // This call also stores its length: the floating height was 400 before, so the 120 in the next
  // result can only come from here. The next call sets the width instead, and 5 is raised to 37.
  EXPECT_EQ(sizes.FloatingLength(120, true), (Size{37, 120}));
  EXPECT_EQ(sizes.FloatingLength(5, false), (Size{37, 120}));

  EXPECT_EQ(OrientationOf(DockSide::Top), BarOrientation::Horizontal);
  EXPECT_EQ(OrientationOf(DockSide::Right), BarOrientation::Vertical);
  EXPECT_EQ(OrientationOf(DockSide::Float), BarOrientation::Floating);
}

using BarSizesProfile = ProfileFixture;

TEST_F(BarSizesProfile, SaveAndLoadTheSixValuesOfTheBarsSection) {
  BarSizes sizes;
  sizes.Set(BarOrientation::Horizontal, {640, 90});
  sizes.Set(BarOrientation::Vertical, {180, 420});
  sizes.Set(BarOrientation::Floating, {300, 260});
  sizes.SaveState(store_, "BarState", 32786);
  EXPECT_EQ(profile_.GetProfileInt("BarState-bar-32786", "sizeVertCX", 0), 180u);
  EXPECT_EQ(profile_.GetProfileInt("BarState-bar-32786", "sizeFloatCY", 0), 260u);

  BarSizes loaded;
  // The new object holds none of the saved sizes, so matching them shows that they came through
  // the store.
  loaded.LoadState(store_, "BarState", 32786);
  EXPECT_EQ(loaded.Get(BarOrientation::Horizontal), (Size{640, 90}));
  EXPECT_EQ(loaded.Get(BarOrientation::Vertical), (Size{180, 420}));
  EXPECT_EQ(loaded.Get(BarOrientation::Floating), (Size{300, 260}));

  // Missing values keep the current sizes; stored ones below a minimum are raised.
  ASSERT_TRUE(profile_.WriteProfileInt("BarState-bar-201", "sizeHorzCY", 3));
  BarSizes partial;
  partial.LoadState(store_, "BarState", 201);
  EXPECT_EQ(partial.Get(BarOrientation::Horizontal), (Size{200, 32}));
  EXPECT_EQ(partial.Get(BarOrientation::Vertical), (Size{200, 200}));
}

// Leaves the sizing flag at its default, which lets these bars grow and shrink; a test that needs
// a fixed bar clears it afterwards.
RowBar Sizing(int length, int minLength = 33, bool keep = false) {
  RowBar bar;
  bar.length = length;
  bar.minLength = minLength;
  bar.thickness = 100;
  bar.keepSize = keep;
  return bar;
}

std::vector<int> Lengths(const std::vector<RowBar>& row) {
  std::vector<int> lengths;
  for (const RowBar& b : row) lengths.push_back(b.length);
  return lengths;
}

TEST(RowSpace, ABarAloneTakesTheWholeDifference) {
  for (int total : {500, 380, 700}) {
    std::vector<RowBar> row{Sizing(400)};
    // A breakBefore equal to the number of bars means that none has to leave the row.
    EXPECT_EQ(NegotiateSpace(row, 0, total).breakBefore, 1u);
    EXPECT_EQ(row[0].length, total);
  }
}

TEST(RowSpace, DealsTheDifferenceOutPixelByPixelInRowOrder) {
  std::vector<RowBar> row{Sizing(100), Sizing(100), Sizing(100)};
  row[1].thickness = 140;
  // The lengths add up to 300, so the 5 spare pixels go to the first, second, third, first and
  // second bar.
  NegotiateSpace(row, 0, 305);
  EXPECT_EQ(Lengths(row), (std::vector<int>{102, 102, 101}));
  for (const RowBar& b : row) EXPECT_EQ(b.thickness, 140) << "all share the largest thickness";

  // Shrinking stops at a bar's minimum and takes the rest from the others.
  row = {Sizing(40, 38), Sizing(200), Sizing(200)};
  // 100 pixels must go: the first bar gives 2 and stops at 38, the other two give 49 each.
  NegotiateSpace(row, 0, 340);
  EXPECT_EQ(Lengths(row), (std::vector<int>{38, 151, 151}));
}

TEST(RowSpace, ABarJustShownKeepsItsLengthOnceWhileOthersCanGive) {
  std::vector<RowBar> row{Sizing(150, 33, true), Sizing(100), Sizing(100)};
  // The row is 20 pixels too long; the flagged bar gives nothing, so the others give 10 each.
  NegotiateSpace(row, 0, 330);
  EXPECT_EQ(Lengths(row), (std::vector<int>{150, 90, 90}));
  EXPECT_FALSE(row[0].keepSize);

  // When nobody else can give, the flag is dropped and it gives too.
  row = {Sizing(150, 33, true), Sizing(33)};
  // 23 pixels must go and the second bar is already at its minimum of 33, so the first drops to
  // 127.
  NegotiateSpace(row, 0, 160);
  EXPECT_EQ(Lengths(row), (std::vector<int>{127, 33}));
}

TEST(RowSpace, OtherBarsKeepTheirLength) {
  std::vector<RowBar> row{Sizing(100), Sizing(100)};
  row[1].sizing = false;
  NegotiateSpace(row, 0, 260);
  EXPECT_EQ(Lengths(row), (std::vector<int>{160, 100}));
}

TEST(RowSpace, BreaksBeforeTheFirstBarWhoseMinimumDoesNotFit) {
  std::vector<RowBar> row{Sizing(100, 60), Sizing(100, 60), Sizing(100, 60)};
  // Two minima need 120 of the 150 pixels, a third would need 180. The break comes before index 2,
  // and that bar's length is not touched.
  EXPECT_EQ(NegotiateSpace(row, 0, 150).breakBefore, 2u);
  EXPECT_EQ(Lengths(row), (std::vector<int>{75, 75, 100})) << "the two that stay share the row";

  // The asking bar itself does not fit: it shrinks to its minimum, no break.
  row = {Sizing(100, 60), Sizing(100, 60)};
  EXPECT_EQ(NegotiateSpace(row, 0, 50).breakBefore, 2u);
  EXPECT_EQ(row[0].length, 60);
}

TEST(RowSpace, EndsWhenNobodyCanGiveAnyMore) {
  std::vector<RowBar> row{Sizing(100), Sizing(100)};
  row[0].sizing = row[1].sizing = false;
  NegotiateSpace(row, 0, 500);  // returns instead of looping
  EXPECT_EQ(Lengths(row), (std::vector<int>{100, 100}));
}

}  // namespace
