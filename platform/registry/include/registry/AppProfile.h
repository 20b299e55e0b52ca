// The application's profiles: named sections of string, integer and binary entries in the registry, per user and per machine.
#pragma once

#include <string>
#include <vector>

#include "registry/Registry.h"

/// The profile calls of the application object. Entries live under
/// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>, one
/// registry value per entry; with the names set at start-up that is
/// HKEY_CURRENT_USER\Software\Zorvek\Tellmar. Until both names are set every
/// read gives its default and every write fails.
///
/// The machine profile is the same tree under HKEY_LOCAL_MACHINE
/// (HKEY_LOCAL_MACHINE\software\Zorvek\Tellmar): the install folder's seed
/// with the user's own changes over it. There is no INI file behind either:
/// without names the machine profile is empty as well.
///
/// Reads never create keys and ask for read access only, so a machine
/// profile that cannot be written still reads; writes create the section
/// when it is missing. Failures are silent, as registry profiles are: reads
/// give their default, writes return FALSE. Safe to call from several
/// threads once the names are set.
class CAppProfile {
 public:
  CAppProfile() = default;
  CAppProfile(std::string registryKey, std::string profileName)
      : registryKey_(std::move(registryKey)), profileName_(std::move(profileName)) {}

  /// The maker's key below "Software" ("Zorvek").
  void SetRegistryKey(LPCSTR registryKey) { registryKey_ = registryKey ? registryKey : ""; }
  /// The program's key below the maker's ("Tellmar").
  void SetProfileName(LPCSTR profileName) { profileName_ = profileName ? profileName : ""; }
  const std::string& GetRegistryKey() const { return registryKey_; }
  const std::string& GetProfileName() const { return profileName_; }

  /// The profile's own key, opened (created when missing) for reading and
  /// writing; NULL when the names are not set or the key cannot be had.
  /// The caller closes it.
  HKEY GetAppRegistryKey() const;
  /// A section's key, opened (created when missing) for reading and writing,
  /// or NULL. The caller closes it.
  HKEY GetSectionKey(LPCSTR section) const;

  /// The entry's text (REG_SZ or REG_EXPAND_SZ, not expanded); `defaultValue`
  /// (empty for NULL) when the entry is missing or holds no text.
  std::string GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr) const;
  /// The entry's number (REG_DWORD); `defaultValue` when it is missing or
  /// holds no number.
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const;
  /// The entry's bytes (REG_BINARY) into `data`; FALSE, with `data` emptied,
  /// when it is missing or holds no bytes.
  BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) const;

  /// Writes a text entry. With `value` NULL the entry is deleted; with
  /// `entry` NULL the whole section is deleted, with everything below it.
  /// Deleting what is not there returns FALSE.
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
  /// Writes a number entry (REG_DWORD).
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
  /// Writes a binary entry (REG_BINARY) of `bytes` bytes.
  BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);
  /// Copies a binary entry into `buffer` only when it is exactly `size`
  /// bytes long; any other length, or none, leaves `buffer` untouched and
  /// gives FALSE.
  BOOL GetProfileBinaryFixed(LPCSTR section, LPCSTR entry, void* buffer, UINT size) const;

  // -- The machine profile ----------------------------------------------------

  /// The machine profile's own key, opened (created when missing) for
  /// reading and writing; NULL when that cannot be had. The caller closes it.
  HKEY GetMachineRegistryKey() const;
  /// A machine section's key for reading and writing (created when missing);
  /// when it cannot be had for writing, an existing section opened for
  /// reading only; NULL when neither. The caller closes it.
  HKEY GetMachineSectionKey(LPCSTR section) const;
  UINT GetMachineProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const;
  std::string GetMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr) const;
  BOOL GetMachineProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) const;
  BOOL WriteMachineProfileInt(LPCSTR section, LPCSTR entry, int value);
  /// As WriteProfileString: NULL `value` deletes the entry, NULL `entry` the section.
  BOOL WriteMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
  BOOL WriteMachineProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);

 private:
  // The profile's key under `root`, or the section below it with `section`
  // given, or NULL; `create` makes what is missing.
  HKEY OpenKey(HKEY root, LPCSTR section, REGSAM access, bool create) const;
  // Reads an entry's raw value; FALSE when it is missing or not of `type`.
  BOOL ReadEntry(HKEY root, LPCSTR section, LPCSTR entry, DWORD type, std::vector<BYTE>* data) const;
  BOOL WriteEntry(HKEY root, LPCSTR section, LPCSTR entry, DWORD type, const BYTE* data, DWORD bytes);
  std::string ReadString(HKEY root, LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const;
  UINT ReadInt(HKEY root, LPCSTR section, LPCSTR entry, int defaultValue) const;
  BOOL WriteString(HKEY root, LPCSTR section, LPCSTR entry, LPCSTR value);
  BOOL WriteInt(HKEY root, LPCSTR section, LPCSTR entry, int value);

  std::string registryKey_;
  std::string profileName_;
};
