// The application's profiles: named sections of string, integer and binary entries in the registry, per user and per machine.
#include "registry/AppProfile.h"

#include <cstring>

#include "registry/ScopedKey.h"

// Keeps typed settings below "Software", registryKey_ and profileName_, one subkey per section,
// under HKEY_CURRENT_USER for the user and HKEY_LOCAL_MACHINE for the machine. The profile methods
// pick the root; ReadString, ReadInt, WriteString and WriteInt convert between values and bytes,
// ReadEntry and WriteEntry move the bytes, and OpenKey builds the path. Both names must be set
// first: without them OpenKey gives null, so reads yield their default or FALSE and writes fail.
HKEY CAppProfile::OpenKey(HKEY root, LPCSTR section, REGSAM access, bool create) const {
  if (registryKey_.empty() || profileName_.empty() || (section && !*section)) return nullptr;
  std::string path = "Software\\" + registryKey_ + "\\" + profileName_;
  if (section) path += std::string("\\") + section;
  HKEY key = nullptr;
  const LONG rc =
      create ? RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr)
             : RegOpenKeyEx(root, path.c_str(), 0, access, &key);
  return rc == ERROR_SUCCESS ? key : nullptr;
}

// The caller gets an open key, created when missing, and has to close it with RegCloseKey.
HKEY CAppProfile::GetAppRegistryKey() const { return OpenKey(HKEY_CURRENT_USER, nullptr, KEY_READ | KEY_WRITE, true); }

HKEY CAppProfile::GetSectionKey(LPCSTR section) const {
  // A null section is stopped here because OpenKey takes it to mean the application's own key.
  return section ? OpenKey(HKEY_CURRENT_USER, section, KEY_READ | KEY_WRITE, true) : nullptr;
}

BOOL CAppProfile::ReadEntry(HKEY root, LPCSTR section, LPCSTR entry, DWORD type, std::vector<BYTE>* data) const {
  data->clear();
  if (!section || !entry) return FALSE;
  // Opened without creating, so asking for a setting never leaves an empty section behind.
  ScopedKey key(OpenKey(root, section, KEY_READ, false));
  if (!key) return FALSE;
  // Another thread or program may change the value between the two reads: ask again then.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD actualType = REG_NONE, size = 0;
    if (RegQueryValueEx(key.get(), entry, nullptr, &actualType, nullptr, &size) != ERROR_SUCCESS) return FALSE;
    // A REG_EXPAND_SZ value also serves as text; its %NAME% parts are returned unexpanded.
    const bool isText = type == REG_SZ && actualType == REG_EXPAND_SZ;
    if (actualType != type && !isText) return FALSE;
    data->resize(size);
    const LONG rc = RegQueryValueEx(key.get(), entry, nullptr, &actualType, data->data(), &size);
    // The value grew after it was measured, so it is measured again, with four attempts in all
    // before giving up.
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS || (actualType != type && !isText)) break;
    // If the value shrank instead, `size` now holds the smaller count: measured as 10 bytes and
    // read as 6, the vector is cut to 6.
    data->resize(size);
    return TRUE;
  }
  data->clear();
  return FALSE;
}

BOOL CAppProfile::WriteEntry(HKEY root, LPCSTR section, LPCSTR entry, DWORD type, const BYTE* data, DWORD bytes) {
  if (!entry || !section) return FALSE;
  ScopedKey key(OpenKey(root, section, KEY_READ | KEY_WRITE, true));
  return key && RegSetValueEx(key.get(), entry, 0, type, data, bytes) == ERROR_SUCCESS;
}

std::string CAppProfile::ReadString(HKEY root, LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const {
  std::vector<BYTE> data;
  if (!ReadEntry(root, section, entry, REG_SZ, &data)) return defaultValue ? defaultValue : "";
  const auto* text = reinterpret_cast<const char*>(data.data());
  // Registry text may be stored without its ending NUL, so the search for it is bounded by the
  // bytes read.
  return std::string(text, strnlen(text, data.size()));
}

UINT CAppProfile::ReadInt(HKEY root, LPCSTR section, LPCSTR entry, int defaultValue) const {
  std::vector<BYTE> data;
  // A REG_DWORD of another length counts as unreadable, which also keeps the copy below within the
  // data.
  if (!ReadEntry(root, section, entry, REG_DWORD, &data) || data.size() != sizeof(DWORD)) {
    return static_cast<UINT>(defaultValue);
  }
  DWORD value = 0;
  std::memcpy(&value, data.data(), sizeof value);
  return value;
}

BOOL CAppProfile::WriteString(HKEY root, LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (!entry) {
    // The whole section goes, subkeys included. Deleting creates nothing.
    ScopedKey app(OpenKey(root, nullptr, KEY_READ | KEY_WRITE, false));
    // The section must be named here: RegDeleteTree with a null subkey would empty the
    // application's whole key.
    return app && section && *section && RegDeleteTree(app.get(), section) == ERROR_SUCCESS;
  }
  if (!value) {
    // A null value deletes the entry. No key is created for that, and the result is FALSE when the
    // section or the entry is not there.
    ScopedKey key(section ? OpenKey(root, section, KEY_READ | KEY_WRITE, false) : nullptr);
    return key && RegDeleteValue(key.get(), entry) == ERROR_SUCCESS;
  }
  // The ending NUL is stored too: "abc" is written as 4 bytes.
  return WriteEntry(root, section, entry, REG_SZ, reinterpret_cast<const BYTE*>(value),
                    static_cast<DWORD>(std::strlen(value) + 1));
}

BOOL CAppProfile::WriteInt(HKEY root, LPCSTR section, LPCSTR entry, int value) {
  const auto number = static_cast<DWORD>(value);
  BYTE bytes[sizeof number];
  std::memcpy(bytes, &number, sizeof number);
  return WriteEntry(root, section, entry, REG_DWORD, bytes, sizeof bytes);
}

// -- The user profile ----------------------------------------------------------

std::string CAppProfile::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const {
  return ReadString(HKEY_CURRENT_USER, section, entry, defaultValue);
}

UINT CAppProfile::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const {
  return ReadInt(HKEY_CURRENT_USER, section, entry, defaultValue);
}

BOOL CAppProfile::GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) const {
  if (!data) return FALSE;
  return ReadEntry(HKEY_CURRENT_USER, section, entry, REG_BINARY, data);
}

BOOL CAppProfile::GetProfileBinaryFixed(LPCSTR section, LPCSTR entry, void* buffer, UINT size) const {
  std::vector<BYTE> data;
  // The stored size must match exactly; otherwise the buffer is left untouched, so defaults put
  // there beforehand survive.
  if (!buffer || !GetProfileBinary(section, entry, &data) || data.size() != size) return FALSE;
  std::memcpy(buffer, data.data(), size);
  return TRUE;
}

BOOL CAppProfile::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  return WriteString(HKEY_CURRENT_USER, section, entry, value);
}

BOOL CAppProfile::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  return WriteInt(HKEY_CURRENT_USER, section, entry, value);
}

BOOL CAppProfile::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  // Null data is accepted with zero bytes only, which stores an empty value.
  if (!data && bytes) return FALSE;
  return WriteEntry(HKEY_CURRENT_USER, section, entry, REG_BINARY, data, bytes);
}

// -- The machine profile -------------------------------------------------------

HKEY CAppProfile::GetMachineRegistryKey() const {
  return OpenKey(HKEY_LOCAL_MACHINE, nullptr, KEY_READ | KEY_WRITE, true);
}

HKEY CAppProfile::GetMachineSectionKey(LPCSTR section) const {
  if (!section) return nullptr;
  // Creating or writing under HKEY_LOCAL_MACHINE usually needs administrator rights, so the key
  // returned may be the read-only one below, and writes through it fail.
  if (HKEY key = OpenKey(HKEY_LOCAL_MACHINE, section, KEY_READ | KEY_WRITE, true)) return key;
  // Reading the machine profile never needs the right to change it.
  return OpenKey(HKEY_LOCAL_MACHINE, section, KEY_READ, false);
}

UINT CAppProfile::GetMachineProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const {
  return ReadInt(HKEY_LOCAL_MACHINE, section, entry, defaultValue);
}

std::string CAppProfile::GetMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const {
  return ReadString(HKEY_LOCAL_MACHINE, section, entry, defaultValue);
}

BOOL CAppProfile::GetMachineProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) const {
  if (!data) return FALSE;
  return ReadEntry(HKEY_LOCAL_MACHINE, section, entry, REG_BINARY, data);
}

BOOL CAppProfile::WriteMachineProfileInt(LPCSTR section, LPCSTR entry, int value) {
  // Unlike GetMachineSectionKey, the machine writes have no read-only fallback: without write
  // access they return FALSE.
  return WriteInt(HKEY_LOCAL_MACHINE, section, entry, value);
}

BOOL CAppProfile::WriteMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  return WriteString(HKEY_LOCAL_MACHINE, section, entry, value);
}

BOOL CAppProfile::WriteMachineProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  if (!data && bytes) return FALSE;
  return WriteEntry(HKEY_LOCAL_MACHINE, section, entry, REG_BINARY, data, bytes);
}
