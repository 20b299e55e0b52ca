// The user-profile values the docking bars remember their sizes and layout in.
#include "ui/ProfileStore.h"

#include "registry/AppProfile.h"

namespace tellmar::ui {

// Hands each profile read and write on to `profile_` with its arguments unchanged and returns the
// answer as it comes. Nothing is cached, checked or converted here, so what a missing entry or a
// failed write gives is settled by that object.
std::string AppProfileStore::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  return profile_.GetProfileString(section, entry, defaultValue);
}

UINT AppProfileStore::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  return profile_.GetProfileInt(section, entry, defaultValue);
}

BOOL AppProfileStore::GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) {
  return profile_.GetProfileBinary(section, entry, data);
}

BOOL AppProfileStore::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  return profile_.WriteProfileString(section, entry, value);
}

BOOL AppProfileStore::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  return profile_.WriteProfileInt(section, entry, value);
}

// `bytes` has to match the length of `data`, since it is passed on unchecked.
BOOL AppProfileStore::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  return profile_.WriteProfileBinary(section, entry, data, bytes);
}

}  // namespace tellmar::ui
