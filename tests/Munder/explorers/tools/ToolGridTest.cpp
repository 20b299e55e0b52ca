// The icon grid without a window: cells, hit-testing, the bar's layout, the drag threshold, tooltips and the mouse.
#include "explorers/ToolGridLayout.h"

#include <gtest/gtest.h>

#include "explorers/ToolGridTracker.h"

namespace {

using tellmar::ui::Point;
using tellmar::ui::Rect;

TEST(ToolGridLayout, ToolsFillRowsOfCellsAsWideAsTheGridHolds) {
  // 120 pixels hold two 55-pixel cells; five tools make three rows.
  const CToolGridLayout grid(120, 5);
  EXPECT_EQ(grid.Columns(), 2);
  EXPECT_EQ(grid.ContentHeight(), 3 * 55);
  EXPECT_EQ(grid.Cell(3), Rect::FromSize(55, 55, 55, 55));
  EXPECT_EQ(grid.IconOrigin(3), (Point{55 + 15, 55 + 4}));
  // The hot frame: the icon's area less 7 pixels at each side and 1 at top and bottom.
  EXPECT_EQ(grid.HotFrame(3), (Rect{55 + 7, 55 + 1, 110 - 7, 55 + 31}));
  EXPECT_EQ(grid.LabelArea(3), (Rect{55, 55 + 32, 110, 110}));
  // Narrower than one cell still gives one column; no tools, no content.
  EXPECT_EQ(CToolGridLayout(20, 3).Columns(), 1);
  EXPECT_EQ(CToolGridLayout(300, 0).ContentHeight(), 0);
}

TEST(ToolGridLayout, HitTestFindsTheToolOnlyOverAToolsCell) {
  const CToolGridLayout grid(120, 5);  // two columns, the last row holds one tool
  struct Case {
    Point point;
    int tool;
  };
  for (const Case& c : {Case{{0, 0}, 0}, Case{{54, 54}, 0}, Case{{55, 0}, 1}, Case{{60, 60}, 3}, Case{{10, 115}, 4},
                        Case{{60, 115}, -1},  // the empty cell beside the last tool
                        Case{{112, 10}, -1},  // right of the last column
                        Case{{10, 170}, -1},  // below the last row
                        Case{{-1, 10}, -1}}) {
    EXPECT_EQ(grid.HitTest(c.point), c.tool) << c.point.x << "," << c.point.y;
  }
}

TEST(ToolsBarLayout, GroupBoxOnTopGridInsetBelowIt) {
  const ToolsBarPlacement placement = PlaceToolsBarChildren(200, 300, 24, 3);
  EXPECT_EQ(placement.groupBox, Rect::FromSize(0, 0, 200, 24));
  // y = frame height + box height + 5; 5 pixels in from the sides and the bottom.
  EXPECT_EQ(placement.grid, Rect::FromSize(5, 32, 190, 300 - 5 - 32));
  // A bar too small for the grid gives it no room rather than a negative size.
  EXPECT_TRUE(PlaceToolsBarChildren(6, 20, 24, 3).grid.IsEmpty());
  EXPECT_GE(PlaceToolsBarChildren(6, 20, 24, 3).grid.Width(), 0);
}

TEST(ToolGridDrag, StartsOnlyOutsideTheRectangleCentredOnThePress) {
  const Point press{100, 100};
  EXPECT_FALSE(IsDragStart(press, {102, 98}, 4, 4));
  EXPECT_TRUE(IsDragStart(press, {103, 100}, 4, 4));
  EXPECT_TRUE(IsDragStart(press, {100, 97}, 4, 4));
  EXPECT_FALSE(IsDragStart(press, {104, 100}, 8, 8));
}

TEST(ToolTip, InfoTipsAreCutTo79CharactersNeverInsideOne) {
  EXPECT_EQ(ToolTipText(std::string(120, 'a')), std::string(79, 'a'));
  EXPECT_EQ(ToolTipText(std::string(79, 'a')), std::string(79, 'a'));
  EXPECT_EQ(ToolTipText(""), "");
  // 80 two-byte characters: 79 of them, 158 bytes.
  std::string accents;
  for (int i = 0; i < 80; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(ToolTipText(accents), accents.substr(0, 158));
}

TEST(ToolGridTracker, APressReleasedOnTheSameToolIsAClick) {
  CToolGridTracker tracker(4, 4);
  EXPECT_EQ(tracker.OnMove(2, {10, 10}), ToolGridAction{});
  EXPECT_EQ(tracker.Hot(), 2);
  tracker.OnDown(2, {10, 10});
  EXPECT_TRUE(tracker.IsPressed());
  EXPECT_EQ(tracker.OnMove(2, {11, 11}), ToolGridAction{});  // inside the drag rectangle
  EXPECT_EQ(tracker.OnUp(2), (ToolGridAction{ToolGridAction::Click, 2}));
  EXPECT_FALSE(tracker.IsPressed());
  // Released over another tool, or pressed beside the tools: nothing.
  tracker.OnDown(2, {10, 10});
  EXPECT_EQ(tracker.OnUp(3), ToolGridAction{});
  tracker.OnDown(-1, {10, 10});
  EXPECT_EQ(tracker.OnUp(-1), ToolGridAction{});
}

TEST(ToolGridTracker, AMoveOutOfTheDragRectangleDragsThePressedToolOnce) {
  CToolGridTracker tracker(4, 4);
  tracker.OnDown(1, {10, 10});
  // Dragged off the tool: still the pressed tool that goes.
  EXPECT_EQ(tracker.OnMove(-1, {30, 10}), (ToolGridAction{ToolGridAction::BeginDrag, 1}));
  EXPECT_EQ(tracker.OnMove(-1, {40, 10}), ToolGridAction{});
  EXPECT_EQ(tracker.OnUp(1), ToolGridAction{});  // the drag took the press: no click after it
}

TEST(ToolGridTracker, LeavingKeepsAPressButLosingTheMouseEndsIt) {
  CToolGridTracker tracker(4, 4);
  tracker.OnDown(0, {5, 5});
  tracker.OnLeave();
  EXPECT_EQ(tracker.Hot(), -1);
  EXPECT_EQ(tracker.OnUp(0), (ToolGridAction{ToolGridAction::Click, 0}));
  tracker.OnDown(0, {5, 5});
  tracker.Cancel();
  EXPECT_EQ(tracker.OnUp(0), ToolGridAction{});
}

}  // namespace
