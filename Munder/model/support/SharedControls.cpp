// The rules of the shared controls that hold no window: colour texts and list sorting.
#include "model/support/SharedControls.h"

#include <cstdio>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormatColorString(COLORREF color) {
  char text[8];
  // A COLORREF has red in its lowest byte and blue in its third, so 0x00332211 is written as
  // "#112233". The masks keep each part to two digits, which with '#' and the final zero fill the
  // buffer exactly.
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

COLORREF ParseColorString(const std::string& text) {
  // A malformed text gives 0, the same value as "#000000", so the result alone does not tell the
  // two apart.
  if (text.size() != 7 || text[0] != '#') return 0;
  unsigned rgb[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]);
    const int lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return 0;
    rgb[i] = static_cast<unsigned>(hi * 16 + lo);
  }
  return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
}
