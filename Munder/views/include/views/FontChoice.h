// What the design view's Font dialog shows and returns, and its rules free of any window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/WinTypes.h"

/// The character formatting the Font dialog edits.
struct CDesignFontChoice {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool teletype = false;
  bool strikethrough = false;
  /// The size as text ("1" to "7", or anything typed), or "Default".
  std::string sizeText;
  /// The colour (0x00BBGGRR); none when the user chose none ("Automatic").
  /// Black is a colour like any other.
  std::optional<std::uint32_t> colour;
};

/// The font the design body shows, as its style gives them (CSS values, so
/// "x-large" or "12pt" for the size); empty when the body sets none.
struct CDesignBodyFont {
  std::string family;
  std::string size;
};

/// Which of the dialog's controls may be used.
struct CFontControlStates {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool teletype = false;
  bool colour = false;
  bool size = false;
};

/// Bits of the platform's formatting mask the dialog reads.
namespace font_mask {
inline constexpr DWORD kBold = 0x1;
inline constexpr DWORD kItalic = 0x2;
inline constexpr DWORD kUnderline = 0x4;
inline constexpr DWORD kColour = 0x40;
inline constexpr DWORD kSize = 0x80;
inline constexpr DWORD kTeletype = 0x800;
inline constexpr DWORD kStrikethrough = 0x1000;
}  // namespace font_mask

/// The size list's rows: "Default", then "1" to "7".
inline constexpr int kFontSizeRows = 8;

/// The size list row for a typed size: its integer value; 0 ("Default") for
/// text that is no number and for a number beyond the last row; -1 (no row)
/// for a negative number.
int FontSizeRowOf(const std::string& text);
