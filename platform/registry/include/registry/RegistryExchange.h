// Hive files in and out: exporting a key with everything below it, and importing such a file.
#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"
#include "registry/Registry.h"

namespace tellmar {

/// The hive file text of the key `subKey` below `key` and everything under
/// it; with `subKey` empty, of everything below `key`. The keys on the way
/// from `key` to `subKey` are written too, so importing the text into the
/// same `key` puts the subtree back in place. Machine keys come out as the
/// program reads them (seed and overlay together). Needs KEY_READ on `key`.
Result<std::string> ExportRegistryKey(HKEY key, std::string_view subKey);

/// Adds the keys and values of hive file text below `key`: keys are created,
/// values set (replacing values of the same name), and keys and values marked
/// deleted="1" are deleted. All or nothing: one write of the hive file.
/// A text that does not parse gives ErrorKind::Parse with the line.
Status ImportRegistryKey(HKEY key, std::string_view text);

}  // namespace tellmar
