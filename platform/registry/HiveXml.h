// The hive file's XML form: reading it into a key tree and writing a tree back.
#pragma once

#include <string>
#include <string_view>

#include "KeyTree.h"
#include "base/Result.h"

namespace tellmar::registry {

/// Reads hive file text. A file that is not well-formed, or that breaks the
/// hive format (unknown type, bad number, duplicate name, ...), gives a Parse
/// error whose message names the line, as "line 3: ...". Deleted marks are kept.
Result<KeyNode> ParseHive(std::string_view text);

/// The hive file text of the keys below `root` (the root's own values are
/// not written: a hive holds keys only).
std::string SerializeHive(const KeyNode& root);

/// The name of a value type as the file writes it ("REG_SZ"), empty for
/// types the registry does not keep.
std::string_view TypeName(DWORD type);

}  // namespace tellmar::registry
