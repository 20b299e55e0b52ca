// The tool transfer text: what a tool click or drag hands to the design view.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// The prefix the design view recognises, case-sensitive.
inline constexpr std::string_view kToolTransferPrefix = "MUNDERTOOL:";
/// The whole block: the prefix, the 38 characters of the key name, a terminating zero.
inline constexpr std::size_t kToolTransferBytes = 50;

/// The 50-byte block for the tool keyed `keyName`; none when the name is not a GUID in
/// braces (38 characters), which is all the block has room for.
std::optional<std::array<char, kToolTransferBytes>> MakeToolTransferText(std::string_view keyName);

/// The tool key a transfer text names: what follows the prefix (up to a terminating zero);
/// none when the text does not begin with the prefix.
std::optional<std::string> ToolKeyFromTransferText(std::string_view text);
