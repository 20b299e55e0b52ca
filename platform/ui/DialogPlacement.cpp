// Where a resizable dialog was last: its rectangle as the user profile keeps it.
#include "ui/DialogPlacement.h"

#include <algorithm>
#include <charconv>

namespace tellmar::ui {

// Writes a dialog's rectangle as four numbers, left, top, right and bottom, and turns such a text
// back into a place on the screen. PlaceDialog parses the text, applies the minimum size and hands
// the result to KeepWithin, which CentreOver uses too.
std::string FormatDialogRect(const Rect& rect) {
  return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right) + " " +
         std::to_string(rect.bottom);
}

namespace {

std::optional<Rect> ParseRect(std::string_view text) {
  int values[4] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // Exactly one space between numbers and nothing after the last. Negative numbers are
      // accepted, as a screen left of the main one needs.
      if (at == end || *at != ' ') return std::nullopt;
      ++at;
    }
    const auto [next, error] = std::from_chars(at, end, values[i]);
    if (error != std::errc() || next == at) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  const Rect rect{values[0], values[1], values[2], values[3]};
  if (rect.IsEmpty()) return std::nullopt;
  return rect;
}

}  // namespace

std::optional<Rect> PlaceDialog(std::string_view saved, Size minimum, const Rect& workArea) {
  std::optional<Rect> rect = ParseRect(saved);
  if (!rect || workArea.IsEmpty()) return std::nullopt;
  return KeepWithin(
      Rect::FromSize(rect->left, rect->top, std::max(rect->Width(), minimum.cx), std::max(rect->Height(), minimum.cy)),
      workArea);
}

Rect KeepWithin(const Rect& rect, const Rect& workArea) {
  if (workArea.IsEmpty()) return rect;
  // Limiting the size first keeps the upper bounds of the clamps from falling below the lower
  // ones. In a work area from 0 to 1920, a left of 1800 with width 400 becomes 1520.
  const int width = std::min(rect.Width(), workArea.Width());
  const int height = std::min(rect.Height(), workArea.Height());
  const int left = std::clamp(rect.left, workArea.left, workArea.right - width);
  const int top = std::clamp(rect.top, workArea.top, workArea.bottom - height);
  return Rect::FromSize(left, top, width, height);
}

Rect CentreOver(Size size, const Rect& over, const Rect& workArea) {
  const int left = over.left + (over.Width() - size.cx) / 2;
  const int top = over.top + (over.Height() - size.cy) / 2;
  return KeepWithin(Rect::FromSize(left, top, size.cx, size.cy), workArea);
}

}  // namespace tellmar::ui
