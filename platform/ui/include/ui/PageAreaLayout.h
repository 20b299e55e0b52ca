// Where cascading and tiling put the windows of the page area.
#pragma once

#include <vector>

#include "ui/Geometry.h"

namespace tellmar::ui {

/// Cascaded places for `count` windows in `area`, back-most first: each
/// window `step` pixels right of and below the one before it, all of one
/// size (three quarters of the area, at least `minimum` where the area
/// allows); the run starts again at the top-left corner when the next
/// window would leave the area. Empty for no windows or an empty area.
std::vector<Rect> CascadeRects(const Rect& area, int count, int step, Size minimum = {120, 80});

/// Tiled places for `count` windows filling `area` without overlap.
/// `wide` (tile horizontally) stacks the windows one above another, in as
/// many columns as the whole square root of the count; otherwise (tile
/// vertically) they stand side by side in as many rows. When the count does
/// not divide, the last columns (rows) take one window more. Edges are
/// whole pixels and the places cover the area exactly.
std::vector<Rect> TileRects(const Rect& area, int count, bool wide);

/// Which border of a page window a point lies on: none, a side, or a corner
/// (the sides' bits together).
enum PageBorder : unsigned {
  kBorderNone = 0,
  kBorderLeft = 1,
  kBorderRight = 2,
  kBorderTop = 4,
  kBorderBottom = 8,
};

/// The border of a window of `size` under `point` (window coordinates): a
/// strip `thickness` pixels wide along each side; within `corner` pixels of
/// a corner along either side the point takes both sides. Outside the window,
/// or inside the strips, none.
unsigned HitTestPageBorder(Size size, Point point, int thickness, int corner);

/// The pointer shown over a border: which way it resizes.
enum class BorderCursor { Arrow, WestEast, NorthSouth, NorthWestSouthEast, NorthEastSouthWest };
BorderCursor CursorOfBorder(unsigned edges);

/// The window's new place when the border `edges` is dragged by `delta` from
/// `start`: the dragged sides move, the others stay. The size stays at least
/// `minimum`; a side that would pass it stops there, the opposite side staying put.
Rect ResizeByBorder(const Rect& start, unsigned edges, Point delta, Size minimum);

}  // namespace tellmar::ui
