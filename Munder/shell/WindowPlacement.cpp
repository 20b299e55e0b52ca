// A window's placement as the user profile keeps it: nine numbers in one text.
#include "shell/WindowPlacement.h"

#include <charconv>
#include <cstdio>
#include <vector>

// Writes a placement as nine integers separated by spaces and reads it back. Both functions must
// keep the same field order, in which the normal rectangle runs bottom, left, top, right; a change
// in one alone would mix up the edges of stored windows.
std::string FormatWindowPlacement(const WindowPlacement& p) {
  // Nine ints of at most 11 characters, eight spaces and the end mark need 108 bytes.
  char text[160];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d %d", p.showCmd, p.maxPosition.x, p.maxPosition.y,
                p.minPosition.x, p.minPosition.y, p.normal.bottom, p.normal.left, p.normal.top, p.normal.right);
  return text;
}

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text) {
  std::vector<int> numbers;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    int value = 0;
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(begin, end, value);
    // "12x" stops at the x and is rejected, as is a number too big for int.
    if (error != std::errc() || (next != end && *next != ' ')) return std::nullopt;
    numbers.push_back(value);
    if (numbers.size() > 9) return std::nullopt;
    at = static_cast<std::size_t>(next - text.data());
  }
  if (numbers.size() != 9) return std::nullopt;
  WindowPlacement p;
  p.showCmd = numbers[0];
  p.maxPosition = {numbers[1], numbers[2]};
  p.minPosition = {numbers[3], numbers[4]};
  p.normal.bottom = numbers[5];
  p.normal.left = numbers[6];
  p.normal.top = numbers[7];
  p.normal.right = numbers[8];
  return p;
}
