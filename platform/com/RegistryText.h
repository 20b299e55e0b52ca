// Reading and writing the string values COM registration keeps under HKEY_CLASSES_ROOT.
#pragma once

#include <string>

#include "registry/Registry.h"

namespace tellmar::com {

/// The string value `valueName` (NULL: the default value) of `root`\`subKey`.
/// ERROR_FILE_NOT_FOUND when the key or value is missing, ERROR_BADKEY when it is no string.
LONG ReadRegistryString(HKEY root, const std::string& subKey, const char* valueName, std::string* out);

/// Creates `root`\`subKey` (and its parents) and, when `value` is not NULL, sets the string
/// value `valueName` (NULL: the default value) to it.
LONG WriteRegistryString(HKEY root, const std::string& subKey, const char* valueName, const char* value);

/// True for a usable ProgID: one non-empty key name below HKEY_CLASSES_ROOT.
bool ValidProgId(const char* id);

/// Deletes `root`\`subKey` with everything below it; a missing key is no error.
LONG DeleteRegistryTree(HKEY root, const std::string& subKey);

}  // namespace tellmar::com
