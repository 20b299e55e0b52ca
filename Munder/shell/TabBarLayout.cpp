// The document tab bar's sizes and the side its tabs hang from, without a window.
#include "shell/TabBarLayout.h"

namespace shell::tab_bar {

using tellmar::ui::Rect;
using tellmar::ui::Size;

// Computes bar sizes and tab outlines from plain numbers. The two layout functions choose the
// bar's size; BaseLineY gives the line the tabs stand on, which TabOutline uses for either side.
int InsideBorderHeight(DWORD barStyle, int borderCy) {
  int height = 2;  // the insets above and below
  if (barStyle & kBorderTop) height += 2 * borderCy;
  if (barStyle & kBorderBottom) height += 2 * borderCy;
  return height;
}

Size FixedLayout(bool stretch, bool horizontal, const Metrics& metrics) {
  if (stretch) return horizontal ? Size{kStretchLength, kFloatingSize.cy} : Size{kFloatingSize.cx, kStretchLength};
  return {metrics.frameWidth,
          5 * metrics.borderCy + metrics.insideBorders + metrics.textHeight + metrics.internalLeading};
}

// Off a horizontal dock the last strip size counts only if wider than the floating default.
Size DynamicLayout(bool horizontalDock, bool stretch, bool horizontal, Size lastStripSize, const Metrics& metrics) {
  if (horizontalDock) return FixedLayout(stretch, horizontal, metrics);
  return lastStripSize.cx > kFloatingSize.cx ? lastStripSize : kFloatingSize;
}

int BaseLineY(int stripHeight, bool tabsAtBottom) { return tabsAtBottom ? 1 : stripHeight - 2; }

// For an item 0, 0, 100, 20 with tabs on top the line is 18: selected gives 1, 1, 99, 19, while an
// unselected one starts at 3.
Rect TabOutline(const Rect& item, bool selected, bool tabsAtBottom) {
  const int line = BaseLineY(item.bottom - item.top, tabsAtBottom) + item.top;
  const int shorter = selected ? 0 : 2;
  if (tabsAtBottom) return {item.left + 1, line, item.right - 1, item.bottom - 1 - shorter};
  return {item.left + 1, item.top + 1 + shorter, item.right - 1, line + 1};
}

}  // namespace shell::tab_bar
