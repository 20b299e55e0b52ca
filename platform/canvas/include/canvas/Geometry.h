// Rectangles, sizes and colours of the pixel canvas.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tellmar::canvas {

/// A colour as the canvas stores it: 0x00RRGGBB.
using Color = std::uint32_t;

constexpr Color Rgb(int red, int green, int blue) {
  return (static_cast<Color>(red & 0xFF) << 16) | (static_cast<Color>(green & 0xFF) << 8) |
         static_cast<Color>(blue & 0xFF);
}
constexpr int RedOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>(c & 0xFF); }

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
/// What GetPixel answers outside the canvas or the clip box.
inline constexpr Color kInvalidColor = 0xFFFFFFFF;

/// `value` cut back to the int range, for sums of coordinates that may run past it.
constexpr int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

/// A rectangle whose right and bottom edges lie outside it, as the drawing
/// calls give areas: (left, top, left + width, top + height).
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  /// Edges past the int range are cut back to it.
  static constexpr Rect FromSize(int x, int y, int width, int height) {
    return {x, y, ClampToInt(static_cast<long long>(x) + width), ClampToInt(static_cast<long long>(y) + height)};
  }
  constexpr int Width() const { return ClampToInt(static_cast<long long>(right) - left); }
  constexpr int Height() const { return ClampToInt(static_cast<long long>(bottom) - top); }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  /// True when (x, y) lies inside; the right and bottom edges are outside.
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  /// The part both rectangles cover (empty when they do not meet).
  constexpr Rect Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return {};
    return r;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tellmar::canvas
