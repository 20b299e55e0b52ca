// The user-profile values the docking bars remember their sizes and layout in.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"

class CAppProfile;

namespace tellmar::ui {

/// The profile calls the bars need: sections of text, number and binary
/// entries. Failures are silent, as profiles are: reads give their default,
/// writes return FALSE. The application's profile object stands behind it
/// in the program; tests use their own.
class IProfileStore {
 public:
  virtual ~IProfileStore() = default;
  virtual std::string GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) = 0;
  virtual UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) = 0;
  /// The entry's bytes into `data`; FALSE (with `data` emptied) when missing.
  virtual BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) = 0;
  /// With `value` NULL the entry is deleted.
  virtual BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) = 0;
  virtual BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) = 0;
  virtual BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) = 0;
};

/// The store over the registry's user profile, the program's entries under
/// the maker's key of HKEY_CURRENT_USER. The profile stays the caller's.
class AppProfileStore : public IProfileStore {
 public:
  explicit AppProfileStore(CAppProfile& profile) : profile_(profile) {}
  std::string GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) override;
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) override;
  BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) override;
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) override;
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) override;
  BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) override;

 private:
  CAppProfile& profile_;
};

}  // namespace tellmar::ui
