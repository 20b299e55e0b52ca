// Reading the catalogue's values and walking its keys in the machine registry; parent platform ids.
#include "CatalogueRegistry.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/AppPaths.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"
#include "registry/ScopedKey.h"

namespace tellmar::catalogue {
namespace {

// Code points of a UTF-8 text: what a user counts as characters.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: in C3 A9 (one accented
    // letter) C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, giving 1.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

std::optional<std::string> ReadText(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  // A registry text may be stored without its terminator, so the buffer has one zero byte more
  // than the reported size, and the second query is told only of size bytes.
  std::vector<BYTE> data(size + 1, 0);
  DWORD got = size;
  if (RegQueryValueEx(key, name, nullptr, &type, data.data(), &got) != ERROR_SUCCESS) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(data.data()));
  if (CharacterCount(text) > kMaxValueChars) return std::nullopt;
  return text;
}

std::optional<DWORD> ReadDword(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return std::nullopt;
  }
  return value;
}

std::string InstallFolderPath() {
  if (IApplication* app = GetTellmarApp()) return app->GetInstallPath();
  return InstallFolder();
}

std::string InstallPathOf(const std::string& value) {
  if (value.empty()) return value;
  std::string path = ToNativeSeparators(value);
  return IsAbsolutePath(path) ? path : JoinPath(InstallFolderPath(), path);
}

// weakly_canonical accepts a path whose last parts do not exist, so a missing file still gets a
// stable key.
std::string CanonicalFileKey(const std::string& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error || canonical.empty() ? path : canonical.string();
}

std::string ParentPlatformId(const std::string& platformId) {
  const auto bar = platformId.rfind('|');
  // Only the last level is cut: "a|b|c" gives "a|b", and "a" gives an empty string.
  return bar == std::string::npos ? std::string() : platformId.substr(0, bar);
}

void ForEachSubkey(HKEY key, const std::function<void(const std::string& name, HKEY subkey)>& visit) {
  // The callback must not add or remove subkeys of this key, since that would shift the indexes.
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Set anew each round, because the call overwrites it with the name's length; otherwise a
    // short name would leave too little room for the next one.
    DWORD length = sizeof name;
    if (RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return;
    ScopedKey subkey;
    if (RegOpenKeyEx(key, name, 0, KEY_READ, subkey.out()) != ERROR_SUCCESS) continue;
    visit(std::string(name, length), subkey.get());
  }
}

}  // namespace tellmar::catalogue
