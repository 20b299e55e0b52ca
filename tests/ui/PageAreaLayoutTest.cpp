// Cascade and tile places of the page area's windows.
#include "ui/PageAreaLayout.h"

#include <gtest/gtest.h>

namespace {

using tellmar::ui::CascadeRects;
using tellmar::ui::Rect;
using tellmar::ui::TileRects;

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

}  // namespace
