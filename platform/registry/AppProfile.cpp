#include "registry/AppProfile.h"

#include <cstring>

#include "registry/ScopedKey.h"

HKEY CAppProfile::OpenKey(LPCSTR section, REGSAM access, bool create) const {
  if (registryKey_.empty() || profileName_.empty() || (section && !*section)) return nullptr;
  std::string path = "Software\\" + registryKey_ + "\\" + profileName_;
  if (section) path += std::string("\\") + section;
  HKEY key = nullptr;
  const LONG rc = create ? RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          access, nullptr, &key, nullptr)
                         : RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, access, &key);
  return rc == ERROR_SUCCESS ? key : nullptr;
}

HKEY CAppProfile::GetAppRegistryKey() const { return OpenKey(nullptr, KEY_READ | KEY_WRITE, true); }

HKEY CAppProfile::GetSectionKey(LPCSTR section) const {
  return section ? OpenKey(section, KEY_READ | KEY_WRITE, true) : nullptr;
}

BOOL CAppProfile::ReadEntry(LPCSTR section, LPCSTR entry, DWORD type, std::vector<BYTE>* data) const {
  data->clear();
  if (!section || !entry) return FALSE;
  ScopedKey key(OpenKey(section, KEY_READ, false));
  if (!key) return FALSE;
  // Another thread or program may change the value between the two reads: ask again then.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD actualType = REG_NONE, size = 0;
    if (RegQueryValueEx(key.get(), entry, nullptr, &actualType, nullptr, &size) != ERROR_SUCCESS) return FALSE;
    const bool isText = type == REG_SZ && actualType == REG_EXPAND_SZ;
    if (actualType != type && !isText) return FALSE;
    data->resize(size);
    const LONG rc = RegQueryValueEx(key.get(), entry, nullptr, &actualType, data->data(), &size);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS || (actualType != type && !isText)) break;
    data->resize(size);
    return TRUE;
  }
  data->clear();
  return FALSE;
}

BOOL CAppProfile::WriteEntry(LPCSTR section, LPCSTR entry, DWORD type, const BYTE* data, DWORD bytes) {
  if (!entry) return FALSE;
  ScopedKey key(GetSectionKey(section));
  return key && RegSetValueEx(key.get(), entry, 0, type, data, bytes) == ERROR_SUCCESS;
}

std::string CAppProfile::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const {
  std::vector<BYTE> data;
  if (!ReadEntry(section, entry, REG_SZ, &data)) return defaultValue ? defaultValue : "";
  const auto* text = reinterpret_cast<const char*>(data.data());
  return std::string(text, strnlen(text, data.size()));
}

UINT CAppProfile::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const {
  std::vector<BYTE> data;
  if (!ReadEntry(section, entry, REG_DWORD, &data) || data.size() != sizeof(DWORD)) {
    return static_cast<UINT>(defaultValue);
  }
  DWORD value = 0;
  std::memcpy(&value, data.data(), sizeof value);
  return value;
}

BOOL CAppProfile::GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) const {
  if (!data) return FALSE;
  return ReadEntry(section, entry, REG_BINARY, data);
}

BOOL CAppProfile::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (!entry) {
    // The whole section goes, subkeys included. Deleting creates nothing.
    ScopedKey app(OpenKey(nullptr, KEY_READ | KEY_WRITE, false));
    return app && section && *section && RegDeleteTree(app.get(), section) == ERROR_SUCCESS;
  }
  if (!value) {
    ScopedKey key(section ? OpenKey(section, KEY_READ | KEY_WRITE, false) : nullptr);
    return key && RegDeleteValue(key.get(), entry) == ERROR_SUCCESS;
  }
  return WriteEntry(section, entry, REG_SZ, reinterpret_cast<const BYTE*>(value),
                    static_cast<DWORD>(std::strlen(value) + 1));
}

BOOL CAppProfile::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  const auto number = static_cast<DWORD>(value);
  BYTE bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  return WriteEntry(section, entry, REG_DWORD, bytes, sizeof bytes);
}

BOOL CAppProfile::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  if (!data && bytes) return FALSE;
  return WriteEntry(section, entry, REG_BINARY, data, bytes);
}
