// The document tab bar's sizes and the side its tabs hang from.
#include "shell/TabBarLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace shell::tab_bar;
using tellmar::ui::DockSide;
using tellmar::ui::Rect;
using tellmar::ui::Size;

TEST(TabBarLayout, FixedAndDynamicSizes) {
  // A frame 1000 wide, a font 16 high with 3 of leading, bottom border line.
  Metrics m;
  m.frameWidth = 1000;
  m.borderCy = 1;
  m.insideBorders = InsideBorderHeight(kBorderBottom, 1);
  m.textHeight = 16;
  m.internalLeading = 3;
  EXPECT_EQ(m.insideBorders, 4);
  EXPECT_EQ(InsideBorderHeight(0, 1), 2);
  EXPECT_EQ(InsideBorderHeight(kBorderTop | kBorderBottom, 2), 10);

  struct Case {
    const char* what;
    bool horizontalDock;
    bool stretch;
    bool horizontal;
    Size lastStrip;
    Size expected;
  };
  const Case cases[] = {
      // Docked along the top or bottom: the fixed layout.
      {"docked", true, false, true, {500, 26}, {1000, 5 + 4 + 16 + 3}},
      {"docked, stretched", true, true, true, {500, 26}, {32767, 30}},
      {"docked, stretched along a side", true, true, false, {500, 26}, {960, 32767}},
      // Anything else: the strip's last size when wider than 960, else the floating size.
      {"floating, narrow strip", false, false, true, {500, 26}, {960, 30}},
      {"floating, strip exactly 960", false, false, true, {960, 26}, {960, 30}},
      {"floating, wide strip", false, false, true, {1200, 26}, {1200, 26}},
      {"floating, stretch ignored", false, true, true, {300, 26}, {960, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DynamicLayout(c.horizontalDock, c.stretch, c.horizontal, c.lastStrip, m), c.expected) << c.what;
  }
  // The frame's width follows the frame.
  m.frameWidth = 640;
  EXPECT_EQ(FixedLayout(false, true, m), (Size{640, 28}));
}

TEST(TabBarLayout, TabsFlipWithTheDockSide) {
  EXPECT_TRUE(TabsAtBottom(DockSide::Bottom));
  for (DockSide side : {DockSide::Top, DockSide::Left, DockSide::Right, DockSide::Float}) {
    EXPECT_FALSE(TabsAtBottom(side)) << static_cast<unsigned>(side);
  }
  EXPECT_EQ(StripTop(true), -3);
  EXPECT_EQ(StripTop(false), 1);

  // A cell 10..110 x 0..26. At the bottom the tabs hang from the line at the
  // top; at the top they stand on the line at the bottom. The open side is
  // on the line, and an unselected tab stops two pixels short of the far edge.
  const Rect item{10, 0, 110, 26};
  struct Case {
    bool atBottom;
    bool selected;
    Rect outline;
  };
  const Case cases[] = {
      {true, true, {11, 1, 109, 25}},
      {true, false, {11, 1, 109, 23}},
      {false, true, {11, 1, 109, 25}},
      {false, false, {11, 3, 109, 25}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabOutline(item, c.selected, c.atBottom), c.outline) << c.atBottom << c.selected;
  }
  EXPECT_EQ(BaseLineY(26, true), 1);
  EXPECT_EQ(BaseLineY(26, false), 24);
  // The line is the outline's first row at the bottom and its last row at the top.
  EXPECT_EQ(TabOutline(item, true, true).top, BaseLineY(26, true));
  EXPECT_EQ(TabOutline(item, true, false).bottom - 1, BaseLineY(26, false));
}

}  // namespace
