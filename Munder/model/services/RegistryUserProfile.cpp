// The user profile of the application over the registry layer's profile calls.
#include "model/services/RegistryUserProfile.h"

#include "registry/ScopedKey.h"

// Passes string and integer reads and writes on to profile_, turning std::string arguments into C
// strings and BOOL results into bool. Deletion alone adds logic: when the profile call reports
// failure, it looks in the registry itself to tell a value that was already absent from one that
// could not be removed.
std::string CRegistryUserProfile::GetProfileString(const std::string& section, const std::string& entry,
                                                   const std::string& defaultValue) {
  return profile_.GetProfileString(section.c_str(), entry.c_str(), defaultValue.c_str());
}

int CRegistryUserProfile::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
  // A REG_DWORD holds the bits of a signed value.
  return static_cast<int>(profile_.GetProfileInt(section.c_str(), entry.c_str(), defaultValue));
}

bool CRegistryUserProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                              const std::string& value) {
  return profile_.WriteProfileString(section.c_str(), entry.c_str(), value.c_str()) != FALSE;
}

bool CRegistryUserProfile::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return profile_.WriteProfileInt(section.c_str(), entry.c_str(), value) != FALSE;
}

bool CRegistryUserProfile::DeleteProfileValue(const std::string& section, const std::string& entry) {
  if (profile_.WriteProfileString(section.c_str(), entry.c_str(), nullptr)) return true;
  // Deleting what is not there fails; the value is gone all the same.
  if (profile_.GetRegistryKey().empty() || profile_.GetProfileName().empty()) return false;
  // Registry key "A", profile "B" and section "C" give Software\A\B\C under the current user.
  const std::string path = "Software\\" + profile_.GetRegistryKey() + "\\" + profile_.GetProfileName() + "\\" + section;
  ScopedKey key;
  const LONG rc = RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.out());
  // Without the section's key the value cannot exist either, so the deletion counts as done.
  if (rc == ERROR_FILE_NOT_FOUND) return true;
  if (rc != ERROR_SUCCESS) return false;
  // The null pointers ask only whether the value exists; success here means it is still there,
  // hence false.
  return RegQueryValueEx(key.get(), entry.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND;
}
