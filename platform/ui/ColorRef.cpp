// Colours as the program stores and exchanges them: 0x00BBGGRR values and "#RRGGBB" texts.
#include "ui/ColorRef.h"

#include <cstdio>

namespace tellmar::ui {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A pair read as a number for as long as its characters are digits: "1G"
// is 1, "G1" is 0.
unsigned ReadPair(char high, char low) {
  const int h = HexDigit(high);
  if (h < 0) return 0;
  const int l = HexDigit(low);
  if (l < 0) return static_cast<unsigned>(h);
  return static_cast<unsigned>(h * 16 + l);
}

}  // namespace

std::string FormatColorString(COLORREF color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

COLORREF ParseColorString(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return 0;
  return MakeColor(ReadPair(text[1], text[2]), ReadPair(text[3], text[4]), ReadPair(text[5], text[6]));
}

}  // namespace tellmar::ui
