// Scans of a whole page's bytes eight at a time: the plain-ASCII check and ASCII lowering.
#pragma once

#include <string>
#include <string_view>

namespace tellmar {

/// True when every byte is printable ASCII (0x20 to 0x7E), a tab or a line
/// feed: text that reads the same in every encoding a page may declare.
bool IsPlainAsciiText(std::string_view bytes);

/// `text` with A to Z lowered and every other byte as it is, into `lowered`
/// (its room is reused).
void LowerAsciiInto(std::string_view text, std::string& lowered);

}  // namespace tellmar
