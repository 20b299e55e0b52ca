// Points, sizes and rectangles in pixels for the window-free rules of the shared controls.
#pragma once

#include <algorithm>

namespace tellmar::ui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

/// Each dimension of `size` raised to the same dimension of `minimum`.
inline Size AtLeast(Size size, Size minimum) { return {std::max(size.cx, minimum.cx), std::max(size.cy, minimum.cy)}; }

/// A rectangle from its top-left corner, right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Rect FromSize(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void Offset(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tellmar::ui
