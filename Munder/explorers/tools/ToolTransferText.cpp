// Making and reading the tool transfer text.
#include "explorers/ToolTransferText.h"

#include <algorithm>

#include "com/Guid.h"

// Builds and reads the fixed text that names a tool: the prefix's 11 characters and the key's 38
// fill 49 of the 50 bytes, and the zero-filled array supplies the terminating zero.
std::optional<std::array<char, kToolTransferBytes>> MakeToolTransferText(std::string_view keyName) {
  if (!tellmar::com::ParseGuid(keyName)) return std::nullopt;
  std::array<char, kToolTransferBytes> block{};
  auto end = std::copy(kToolTransferPrefix.begin(), kToolTransferPrefix.end(), block.begin());
  std::copy(keyName.begin(), keyName.end(), end);
  return block;
}

std::optional<std::string> ToolKeyFromTransferText(std::string_view text) {
  if (!text.starts_with(kToolTransferPrefix)) return std::nullopt;
  text.remove_prefix(kToolTransferPrefix.size());
  // Without a zero, find gives npos and substr keeps the rest.
  return std::string(text.substr(0, text.find('\0')));
}
