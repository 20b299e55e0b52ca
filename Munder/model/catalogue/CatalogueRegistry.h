// Reading the catalogue's values and walking its keys in the machine registry; parent platform ids.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "registry/Registry.h"

namespace tellmar::catalogue {

/// The longest text the catalogue reads from a value, in characters.
inline constexpr std::size_t kMaxValueChars = 259;

/// A text value (REG_SZ or REG_EXPAND_SZ, not expanded) of at most
/// kMaxValueChars characters; nothing when it is missing, of another type or
/// longer.
std::optional<std::string> ReadText(HKEY key, const char* name);

/// A REG_DWORD value; nothing when it is missing or of another type.
std::optional<DWORD> ReadDword(HKEY key, const char* name);

/// A file path of the catalogue as the program uses it: '\' becomes '/', and
/// a relative path is put under the install folder. Empty stays empty.
std::string InstallPathOf(const std::string& value);

/// The key under which a catalogue file is read once per load: its
/// canonical path (links and "." or ".." resolved), or the path as given
/// when that cannot be worked out.
std::string CanonicalFileKey(const std::string& path);

/// The install folder (the application's, else the process's).
std::string InstallFolderPath();

/// The parent of a platform id: the id cut before its last '|'; empty for
/// an id without one.
std::string ParentPlatformId(const std::string& platformId);

/// Calls `visit` with the name and the opened key of each subkey of `key`, by
/// index from 0 until enumeration fails; a subkey that does not open is
/// passed over. The subkey is closed after the call.
void ForEachSubkey(HKEY key, const std::function<void(const std::string& name, HKEY subkey)>& visit);

}  // namespace tellmar::catalogue
