/*
 * Holds the settings of a publishing target and keeps its encrypted password in the user profile.
 * GetPassword looks in the object first and then in the profile, while StorePassword writes or
 * deletes the profile entry. Both build the entry's name from the current user, host and port, so
 * these fields must be set before either call.
 */
#include "model/PublishingInfo.h"


#include "model/PasswordCrypt.h"
#include "model/ShellServices.h"

namespace {

IUserProfile* Profile() {
  IApplication* app = GetTellmarApp();
  return app ? &app->GetUserProfile() : nullptr;
}

}  // namespace

CPublishingInfo& CPublishingInfo::operator=(const CPublishingInfo& other) {
  publishByFTP = other.publishByFTP;
  useAnonymous = other.useAnonymous;
  overwriteWithoutPrompting = other.overwriteWithoutPrompting;
  useProjectPublishingInfo = other.useProjectPublishingInfo;
  ftpHost = other.ftpHost;
  ftpPublishDir = other.ftpPublishDir;
  ftpUsername = other.ftpUsername;
  ftpPort = other.ftpPort;
  pathPublishDir = other.pathPublishDir;
  password_ = other.password_;
  return *this;
}

void CPublishingInfo::ForgetPassword() {
  password_.clear();
  passwordSaved_ = false;
}

// The assignment puts the copied fields back to their defaults, password included, so the password
// is saved and restored around it. The flag passwordSaved_ survives because operator= leaves it
// out.
void CPublishingInfo::ResetSettings() {
  const std::string password = password_;
  *this = CPublishingInfo();
  password_ = password;
}

BOOL CPublishingInfo::IsSameConnection(const CPublishingInfo* other) const {
  if (other == nullptr) return FALSE;
  // Flags are compared as truth values, so 1 and 2 count as equal.
  if ((publishByFTP != FALSE) != (other->publishByFTP != FALSE) || ftpHost != other->ftpHost ||
      ftpPort != other->ftpPort) {
    return FALSE;
  }
  // Two anonymous logins to one host and port match whatever user name and password the objects
  // still hold.
  if (useAnonymous && other->useAnonymous) return TRUE;
  return ftpUsername == other->ftpUsername && password_ == other->password_ ? TRUE : FALSE;
}

std::string CPublishingInfo::GetPasswordValueName() const {
  return "ftp://" + ftpUsername + "@" + ftpHost + ":" + std::to_string(ftpPort);
}

std::string CPublishingInfo::GetPassword() {
  if (!password_.empty()) return password_;
  IUserProfile* profile = Profile();
  if (profile == nullptr) return {};
  std::string saved = profile->GetProfileString(kEncryptedPasswordsSection, GetPasswordValueName(), "");
  // A text that no longer decrypts (another user's profile, a lost secret)
  // would only fail every login; without it the user is asked again.
  if (saved.empty() || !CanDecryptPassword(saved)) return {};
  password_ = saved;
  passwordSaved_ = true;
  return password_;
}

void CPublishingInfo::StorePassword(const std::string& encryptedPassword, BOOL save) {
  password_ = encryptedPassword;
  IUserProfile* profile = Profile();
  // An empty password is never saved: it falls through and deletes the stored entry, as save ==
  // FALSE does.
  if (save && !encryptedPassword.empty()) {
    if (profile != nullptr && profile->WriteProfileString(kEncryptedPasswordsSection, GetPasswordValueName(),
                                                          encryptedPassword)) {
      passwordSaved_ = true;
    }
    return;
  }
  passwordSaved_ = false;
  if (profile != nullptr) profile->DeleteProfileValue(kEncryptedPasswordsSection, GetPasswordValueName());
}
