// Cascade and tile places of the page area's windows.
#include "ui/PageAreaLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace tellmar::ui;

// The places cover the area exactly: inside it, no overlap, and the area's pixel count.
void ExpectExactCover(const std::vector<Rect>& places, const Rect& area) {
  long long covered = 0;
  for (size_t i = 0; i < places.size(); ++i) {
    const Rect& a = places[i];
    EXPECT_FALSE(a.IsEmpty()) << i;
    EXPECT_TRUE(a.left >= area.left && a.top >= area.top && a.right <= area.right && a.bottom <= area.bottom) << i;
    covered += static_cast<long long>(a.Width()) * a.Height();
    for (size_t j = i + 1; j < places.size(); ++j) {
      const Rect& b = places[j];
      const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      EXPECT_FALSE(overlap) << i << " and " << j;
    }
  }
  EXPECT_EQ(covered, static_cast<long long>(area.Width()) * area.Height());
}

TEST(PageAreaLayout, TilesCoverTheAreaExactlyForEveryCount) {
  const Rect area = Rect::FromSize(3, 5, 997, 611);  // sizes that do not divide
  for (int count = 1; count <= 11; ++count) {
    for (bool wide : {true, false}) {
      SCOPED_TRACE(testing::Message() << count << (wide ? " wide" : " side by side"));
      const std::vector<Rect> places = TileRects(area, count, wide);
      ASSERT_EQ(places.size(), static_cast<size_t>(count));
      ExpectExactCover(places, area);
    }
  }
}

TEST(PageAreaLayout, TileDirectionFollowsTheCommand) {
  const Rect area = Rect::FromSize(0, 0, 900, 600);
  // Three windows: one column of wide windows, or one row of tall ones.
  const std::vector<Rect> wide = TileRects(area, 3, true);
  EXPECT_EQ(wide[0], Rect::FromSize(0, 0, 900, 200));
  EXPECT_EQ(wide[2], Rect::FromSize(0, 400, 900, 200));
  const std::vector<Rect> tall = TileRects(area, 3, false);
  EXPECT_EQ(tall[1], Rect::FromSize(300, 0, 300, 600));
  // Five windows in two columns: the last column takes the extra one.
  const std::vector<Rect> five = TileRects(area, 5, true);
  EXPECT_EQ(five[0], Rect::FromSize(0, 0, 450, 300));
  EXPECT_EQ(five[2], Rect::FromSize(450, 0, 450, 200));
}

TEST(PageAreaLayout, CascadeStepsDownAndStartsAgainAtTheCorner) {
  const Rect area = Rect::FromSize(0, 0, 800, 600);
  const std::vector<Rect> places = CascadeRects(area, 8, 24);
  ASSERT_EQ(places.size(), 8u);
  EXPECT_EQ(places[0], Rect::FromSize(0, 0, 600, 450));
  EXPECT_EQ(places[1], Rect::FromSize(24, 24, 600, 450));
  // 150 pixels of room: offsets 0..144 fit (7 windows), the eighth starts again.
  EXPECT_EQ(places[6], Rect::FromSize(144, 144, 600, 450));
  EXPECT_EQ(places[7], Rect::FromSize(0, 0, 600, 450));
  for (const Rect& r : places) EXPECT_TRUE(r.right <= area.right && r.bottom <= area.bottom);
}

TEST(PageAreaLayout, NothingToPlace) {
  EXPECT_TRUE(CascadeRects(Rect::FromSize(0, 0, 800, 600), 0, 24).empty());
  EXPECT_TRUE(TileRects(Rect::FromSize(0, 0, 800, 600), 0, true).empty());
  EXPECT_TRUE(TileRects(Rect{}, 3, false).empty());
  // An area smaller than the minimum size: windows no larger than the area.
  const std::vector<Rect> small = CascadeRects(Rect::FromSize(0, 0, 50, 40), 2, 24);
  ASSERT_EQ(small.size(), 2u);
  EXPECT_EQ(small[1], Rect::FromSize(0, 0, 50, 40));
}

TEST(PageAreaLayout, BorderHitTestFindsSidesAndCorners) {
  // A 200 x 100 window, 4-pixel borders, corners 16 pixels along each side.
  struct Case {
    Point point;
    unsigned edges;
  };
  const Case cases[] = {
      {{100, 50}, kBorderNone},  // the middle
      {{4, 50}, kBorderNone},    // just inside the left strip
      {{0, 50}, kBorderLeft},
      {{3, 50}, kBorderLeft},
      {{199, 50}, kBorderRight},
      {{196, 50}, kBorderRight},
      {{100, 0}, kBorderTop},
      {{100, 99}, kBorderBottom},
      {{0, 0}, kBorderLeft | kBorderTop},
      {{15, 1}, kBorderLeft | kBorderTop},  // along the top, near the left corner
      {{16, 1}, kBorderTop},                // past the corner
      {{2, 15}, kBorderLeft | kBorderTop},  // along the left side, near the top
      {{2, 16}, kBorderLeft},
      {{199, 99}, kBorderRight | kBorderBottom},
      {{190, 98}, kBorderRight | kBorderBottom},
      {{198, 0}, kBorderRight | kBorderTop},
      {{1, 90}, kBorderLeft | kBorderBottom},
      {{-1, 50}, kBorderNone},  // outside
      {{200, 50}, kBorderNone},
      {{100, 100}, kBorderNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTestPageBorder({200, 100}, c.point, 4, 16), c.edges) << c.point.x << "," << c.point.y;
  }
  // The pointer over each kind of border.
  EXPECT_EQ(CursorOfBorder(kBorderNone), BorderCursor::Arrow);
  EXPECT_EQ(CursorOfBorder(kBorderLeft), BorderCursor::WestEast);
  EXPECT_EQ(CursorOfBorder(kBorderRight), BorderCursor::WestEast);
  EXPECT_EQ(CursorOfBorder(kBorderTop), BorderCursor::NorthSouth);
  EXPECT_EQ(CursorOfBorder(kBorderBottom), BorderCursor::NorthSouth);
  EXPECT_EQ(CursorOfBorder(kBorderLeft | kBorderTop), BorderCursor::NorthWestSouthEast);
  EXPECT_EQ(CursorOfBorder(kBorderRight | kBorderBottom), BorderCursor::NorthWestSouthEast);
  EXPECT_EQ(CursorOfBorder(kBorderRight | kBorderTop), BorderCursor::NorthEastSouthWest);
  EXPECT_EQ(CursorOfBorder(kBorderLeft | kBorderBottom), BorderCursor::NorthEastSouthWest);
  // A window narrower than both strips takes the left side.
  EXPECT_EQ(HitTestPageBorder({6, 100}, {2, 50}, 4, 16), static_cast<unsigned>(kBorderLeft));
}

TEST(PageAreaLayout, ResizingByABorderMovesOnlyItsSidesAndKeepsTheMinimum) {
  const Rect start = Rect::FromSize(100, 50, 300, 200);  // 100..400 x 50..250
  const Size minimum{120, 60};
  struct Case {
    unsigned edges;
    Point delta;
    Rect expected;
  };
  const Case cases[] = {
      {kBorderRight, {40, 30}, {100, 50, 440, 250}},
      {kBorderLeft, {-40, 30}, {60, 50, 400, 250}},
      {kBorderTop, {10, -20}, {100, 30, 400, 250}},
      {kBorderBottom, {10, 20}, {100, 50, 400, 270}},
      {kBorderLeft | kBorderTop, {-10, -10}, {90, 40, 400, 250}},
      {kBorderRight | kBorderBottom, {-5, 5}, {100, 50, 395, 255}},
      // Shrinking past the minimum stops there; the opposite side stays.
      {kBorderLeft, {250, 0}, {280, 50, 400, 250}},
      {kBorderRight, {-250, 0}, {100, 50, 220, 250}},
      {kBorderTop, {0, 500}, {100, 190, 400, 250}},
      {kBorderBottom | kBorderLeft, {500, -500}, {280, 50, 400, 110}},
      {kBorderNone, {30, 30}, start},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResizeByBorder(start, c.edges, c.delta, minimum), c.expected)
        << c.edges << " by " << c.delta.x << "," << c.delta.y;
  }
}

}  // namespace
