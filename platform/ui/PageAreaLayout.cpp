// Where cascading and tiling put the windows of the page area.
#include "ui/PageAreaLayout.h"

#include <algorithm>
#include <cmath>

namespace tellmar::ui {

// Works out window places in a page area and the effect of dragging a window's border, on plain
// numbers. Cascading and tiling return one rectangle per window, or an empty list for no windows
// or an empty area. A border drag passes one edge mask along: the hit test makes it, the cursor
// choice reads it, and the resize moves the edges it names.
std::vector<Rect> CascadeRects(const Rect& area, int count, int step, Size minimum) {
  std::vector<Rect> places;
  if (count <= 0 || area.IsEmpty()) return places;
  // Three quarters of the area, raised to the minimum but not past the area itself: in 800 pixels
  // a minimum of 700 gives 700, one of 900 gives 800.
  const int width = std::min(area.Width(), std::max(area.Width() * 3 / 4, minimum.cx));
  const int height = std::min(area.Height(), std::max(area.Height() * 3 / 4, minimum.cy));
  step = std::max(step, 1);
  int offset = 0;
  for (int i = 0; i < count; ++i) {
    // Starts again at the corner once a window would cross the right or bottom edge: 600 wide in
    // 800 with step 100, height permitting, gives offsets 0, 100, 200, 0.
    if (area.left + offset + width > area.right || area.top + offset + height > area.bottom) offset = 0;
    places.push_back(Rect::FromSize(area.left + offset, area.top + offset, width, height));
    offset += step;
  }
  return places;
}

namespace {

// Edge `i` of `parts` equal parts of [from, to): whole pixels, the last edge exactly `to`.
int Edge(int from, int to, int i, int parts) {
  // Neighbours compute their shared edge alike, so rounding leaves no gap or overlap: 100 pixels
  // in 3 parts are cut at 0, 33, 66, 100.
  return from + static_cast<int>((static_cast<long long>(to - from) * i) / parts);
}

}  // namespace

std::vector<Rect> TileRects(const Rect& area, int count, bool wide) {
  std::vector<Rect> places;
  if (count <= 0 || area.IsEmpty()) return places;
  // The whole part of the root keeps the grid near square: 5 windows make 2 lines, of 2 and 3
  // windows.
  const int lines = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
  const int base = count / lines;
  const int extra = count % lines;  // the last `extra` lines take one more
  for (int line = 0; line < lines; ++line) {
    const int inLine = base + (line >= lines - extra ? 1 : 0);
    for (int k = 0; k < inLine; ++k) {
      if (wide) {
        // Columns side by side, windows stacked in each.
        places.push_back({Edge(area.left, area.right, line, lines), Edge(area.top, area.bottom, k, inLine),
                          Edge(area.left, area.right, line + 1, lines), Edge(area.top, area.bottom, k + 1, inLine)});
      } else {
        places.push_back({Edge(area.left, area.right, k, inLine), Edge(area.top, area.bottom, line, lines),
                          Edge(area.left, area.right, k + 1, inLine), Edge(area.top, area.bottom, line + 1, lines)});
      }
    }
  }
  return places;
}

unsigned HitTestPageBorder(Size size, Point point, int thickness, int corner) {
  if (point.x < 0 || point.y < 0 || point.x >= size.cx || point.y >= size.cy) return kBorderNone;
  const bool left = point.x < thickness;
  const bool right = point.x >= size.cx - thickness;
  const bool top = point.y < thickness;
  const bool bottom = point.y >= size.cy - thickness;
  if (!left && !right && !top && !bottom) return kBorderNone;
  // Near a corner, along either side, both sides move.
  const bool nearLeft = point.x < corner;
  const bool nearRight = point.x >= size.cx - corner;
  const bool nearTop = point.y < corner;
  const bool nearBottom = point.y >= size.cy - corner;
  unsigned edges = kBorderNone;
  // Left is tested before right and top before bottom, so the mask never holds opposite edges,
  // which the diagonal cursor choice relies on.
  if (left || ((top || bottom) && nearLeft)) edges |= kBorderLeft;
  else if (right || ((top || bottom) && nearRight)) edges |= kBorderRight;
  if (top || ((left || right) && nearTop)) edges |= kBorderTop;
  else if (bottom || ((left || right) && nearBottom)) edges |= kBorderBottom;
  return edges;
}

BorderCursor CursorOfBorder(unsigned edges) {
  const bool horizontal = (edges & (kBorderLeft | kBorderRight)) != 0;
  const bool vertical = (edges & (kBorderTop | kBorderBottom)) != 0;
  if (horizontal && vertical) {
    const bool falling = ((edges & kBorderLeft) != 0) == ((edges & kBorderTop) != 0);
    return falling ? BorderCursor::NorthWestSouthEast : BorderCursor::NorthEastSouthWest;
  }
  if (horizontal) return BorderCursor::WestEast;
  if (vertical) return BorderCursor::NorthSouth;
  return BorderCursor::Arrow;
}

Rect ResizeByBorder(const Rect& start, unsigned edges, Point delta, Size minimum) {
  Rect r = start;
  // The limit is taken from the opposite edge, which stays put: with left 0, right 200 and minimum
  // 100, a delta of 150 stops left at 100. The delta counts from `start`, not from the previous
  // step.
  if (edges & kBorderLeft) r.left = std::min(start.left + delta.x, start.right - minimum.cx);
  if (edges & kBorderRight) r.right = std::max(start.right + delta.x, start.left + minimum.cx);
  if (edges & kBorderTop) r.top = std::min(start.top + delta.y, start.bottom - minimum.cy);
  if (edges & kBorderBottom) r.bottom = std::max(start.bottom + delta.y, start.top + minimum.cy);
  return r;
}

}  // namespace tellmar::ui
