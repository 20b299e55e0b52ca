// Colours as the program stores and exchanges them: 0x00BBGGRR values and "#RRGGBB" texts.
#pragma once

#include <string>

#include "base/WinTypes.h"

/// A colour as 0x00BBGGRR.
using COLORREF = DWORD;

namespace tellmar::ui {

/// The colour button's value for its "Automatic" entry: the button shows its
/// default colour instead.
inline constexpr COLORREF kAutomaticColor = 0xFF000000;

constexpr COLORREF MakeColor(unsigned red, unsigned green, unsigned blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr unsigned RedOf(COLORREF color) { return color & 0xFF; }
constexpr unsigned GreenOf(COLORREF color) { return (color >> 8) & 0xFF; }
constexpr unsigned BlueOf(COLORREF color) { return (color >> 16) & 0xFF; }

/// "#RRGGBB" with capital hexadecimal digits; the automatic value gives
/// "#000000" (only its colour bytes count).
std::string FormatColorString(COLORREF color);

/// A text of exactly seven characters that begins with '#' gives the colour
/// of its three pairs of characters, each read as a base-16 number as far as
/// it is one ("#1G0000" reads red as 1, "#G10000" as 0); any other text gives
/// black (0).
COLORREF ParseColorString(const std::string& text);

}  // namespace tellmar::ui
