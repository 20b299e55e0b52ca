// Where the Tools Explorer puts its group box, its tool grid and each tool in the grid.
#include "explorers/ToolGridLayout.h"

#include <algorithm>
#include <cstdlib>

using tellmar::ui::Point;
using tellmar::ui::Rect;

// Lays out equal square cells, filled left to right and then downwards. The constructor settles
// the column count, at least 1 so that later divisions by it are defined, and turns a negative
// tool count into 0. The icon, frame and label areas all derive from the cell rectangle, and the
// hit test runs the same arithmetic backwards. The free functions place the bar's children, tell a
// drag from a click and shorten tips.
CToolGridLayout::CToolGridLayout(int width, int count)
    : columns_(std::max(1, width / kToolCellSize)), count_(std::max(0, count)) {}

int CToolGridLayout::ContentHeight() const {
  // Rounds up so that a part-filled last row counts: 7 tools in 3 columns give (7 + 2) / 3 = 3
  // rows, and no tools give 0.
  const int rows = (count_ + columns_ - 1) / columns_;
  return rows * kToolCellSize;
}

Rect CToolGridLayout::Cell(int index) const {
  return Rect::FromSize((index % columns_) * kToolCellSize, (index / columns_) * kToolCellSize, kToolCellSize,
                        kToolCellSize);
}

Rect CToolGridLayout::IconArea(int index) const {
  const Rect cell = Cell(index);
  return Rect::FromSize(cell.left, cell.top, kToolCellSize, kIconAreaHeight);
}

Point CToolGridLayout::IconOrigin(int index) const {
  const Rect area = IconArea(index);
  return {area.left + (area.Width() - kIconSize) / 2, area.top + (area.Height() - kIconSize) / 2};
}

Rect CToolGridLayout::HotFrame(int index) const {
  Rect frame = IconArea(index);
  return {frame.left + 7, frame.top + 1, frame.right - 7, frame.bottom - 1};
}

Rect CToolGridLayout::LabelArea(int index) const {
  const Rect cell = Cell(index);
  return {cell.left, cell.top + kIconAreaHeight, cell.right, cell.bottom};
}

int CToolGridLayout::HitTest(Point point) const {
  // Division truncates towards zero, so without this test a point just left of or above the grid
  // would hit the first row or column.
  if (point.x < 0 || point.y < 0) return -1;
  const int column = point.x / kToolCellSize;
  // The strip right of the last whole column belongs to no cell; its index would otherwise be that
  // of a tool in the next row.
  if (column >= columns_) return -1;
  const int index = (point.y / kToolCellSize) * columns_ + column;
  return index < count_ ? index : -1;
}

ToolsBarPlacement PlaceToolsBarChildren(int cx, int cy, int boxHeight, int frameHeight) {
  ToolsBarPlacement placement;
  placement.groupBox = Rect::FromSize(0, 0, cx, boxHeight);
  const int top = frameHeight + boxHeight + 5;
  // A bar too small for the margins gets a grid of size 0, not a negative one: cx = 8 gives width
  // 0.
  placement.grid = Rect::FromSize(5, top, std::max(0, cx - 10), std::max(0, cy - 5 - top));
  return placement;
}

bool IsDragStart(Point pressed, Point now, int dragWidth, int dragHeight) {
  // The distance must exceed half the drag size on one axis: with a width of 4, 2 pixels are still
  // a click and 3 start a drag.
  return std::abs(now.x - pressed.x) > dragWidth / 2 || std::abs(now.y - pressed.y) > dragHeight / 2;
}

std::string ToolTipText(const std::string& infoTip) {
  constexpr int kMaxCharacters = 79;
  int characters = 0;
  for (std::size_t i = 0; i < infoTip.size(); ++i) {
    // A character starts at every byte that is not a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(infoTip[i]) & 0xC0) != 0x80 && ++characters > kMaxCharacters) {
      // Cuts just before the 80th character begins, so a multi-byte character is never split.
      return infoTip.substr(0, i);
    }
  }
  return infoTip;
}
