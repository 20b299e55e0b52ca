// Where and how a device node or a project is published, and its FTP password store.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "xml/Node.h"

class CXmlSettingsDocument;
class ISettingsProvider;

/// The publishing settings of one device node, of a project, or the
/// application-wide defaults. The password is only ever held encrypted
/// (EncryptPassword); it never reaches the project file, and reaches the
/// user profile (section "EncryptedPasswords", one value per user, host and
/// port) only when the user asks for it to be saved.
class CPublishingInfo {
 public:
  CPublishingInfo() = default;
  virtual ~CPublishingInfo() = default;
  /// Copies every member but the password-saved flag, which stays as it was.
  CPublishingInfo(const CPublishingInfo& other) { *this = other; }
  CPublishingInfo& operator=(const CPublishingInfo& other);

  /// Reads the nine PublishInfo values below `parent` ("PublishInfo" child of
  /// it), each with the member's current value as its default: a missing
  /// element leaves the member as it is. Always TRUE.
  BOOL Load(CXmlSettingsDocument& settings, const tellmar::xml::Node& parent);
  /// Writes the nine values as the "PublishInfo" child of `parent`, in their
  /// fixed order, creating what is missing. TRUE only when every write
  /// succeeded. The password is never written.
  BOOL Save(CXmlSettingsDocument& settings, const tellmar::xml::Node& parent) const;
  /// Reads the nine values from the provider's section "PublishInfo", each
  /// with the member's current value as its default. Always TRUE.
  BOOL ReadDefaults(ISettingsProvider& provider);

  /// True when both name the same FTP connection: same PublishByFTP, host
  /// (exact) and port, and either both anonymous or the same user and the
  /// same encrypted password. FALSE without another record.
  BOOL IsSameConnection(const CPublishingInfo* other) const;
  /// "ftp://%s@%s:%d" of user, host and port: the profile value name of the
  /// saved password.
  std::string GetPasswordValueName() const;

  /// The encrypted password. When the record holds none, the one saved for
  /// this user, host and port is taken from the user profile and the
  /// password-saved flag set; a saved text this user's secret cannot decrypt
  /// is not taken (the password is then asked for again), and stays saved.
  std::string GetPassword();
  /// Keeps `encryptedPassword` as the record's password. With `save` and a
  /// non-empty text it is also saved in the user profile and the flag set;
  /// otherwise the flag is cleared and any password saved for this user,
  /// host and port is deleted.
  void StorePassword(const std::string& encryptedPassword, BOOL save);
  /// Takes over the password `other` holds (and its saved flag) when this
  /// record holds none and both name the same user, host and port; the user
  /// profile is not touched. A password typed for a copy of this record
  /// then lives on in it.
  void KeepPasswordOf(const CPublishingInfo& other);
  /// Forgets the record's own copy of the password and the saved flag; a
  /// password saved in the profile stays saved.
  void ForgetPassword();
  /// Puts the nine settings back to their defaults; the password stays.
  void ResetSettings();
  /// True when the password is saved in the user profile (set when it was
  /// read from or written to it).
  bool IsPasswordSaved() const { return passwordSaved_; }

  BOOL publishByFTP = FALSE;               ///< "PublishByFTP": FTP (TRUE) or the folder pathPublishDir
  BOOL useAnonymous = FALSE;               ///< "UseAnonymous": log in anonymously
  BOOL overwriteWithoutPrompting = FALSE;  ///< "OverwriteWithoutPrompting": kept, not consulted
  /// "UseProjectPublishingInfo": for a node, use the project's record; for
  /// the project's own record, no project-wide settings given yet.
  BOOL useProjectPublishingInfo = TRUE;
  std::string ftpHost;         ///< "FTPHost"
  std::string ftpPublishDir;   ///< "FTPPublishDir": empty means the home directory
  std::string ftpUsername;     ///< "FTPUsername"
  int ftpPort = 0;             ///< "FTPPort"
  std::string pathPublishDir;  ///< "PathPublishDir": may hold environment variables

 private:
  bool passwordSaved_ = false;
  std::string password_;  // encrypted, or empty
};

/// The user profile section that holds saved passwords.
inline constexpr const char* kEncryptedPasswordsSection = "EncryptedPasswords";
