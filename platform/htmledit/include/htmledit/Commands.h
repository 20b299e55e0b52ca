// Editing commands: their numeric ids, states and values.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tellmar::htmledit {

/// Command ids of the component's command group, as callers pass them.
namespace cmdid {
inline constexpr std::uint32_t kFontSize = 19;
inline constexpr std::uint32_t kPrint = 27;
inline constexpr std::uint32_t kBold = 52;
inline constexpr std::uint32_t kItalic = 56;
inline constexpr std::uint32_t kUnderline = 63;
inline constexpr std::uint32_t kStrikeThrough = 91;
inline constexpr std::uint32_t kSetTextColor = 2139;
inline constexpr std::uint32_t kTeleType = 2232;
inline constexpr std::uint32_t kAutoUrlDetectMode = 2400;
inline constexpr std::uint32_t kRespectVisibilityInDesign = 2405;
}  // namespace cmdid

/// A command's value (queryCommandValue) or argument: nothing (null), a
/// flag, a number (FontSize, ForeColor as 0x00BBGGRR) or a text.
using CommandValue = std::variant<std::monostate, bool, std::int32_t, std::string>;

/// A command's status (QueryStatus): known here, can run now, and latched
/// (on at the selection, for toggles).
struct CommandState {
  bool supported = false;
  bool enabled = false;
  bool latched = false;
};

}  // namespace tellmar::htmledit
