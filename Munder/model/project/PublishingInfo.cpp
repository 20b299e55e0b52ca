// Where and how a device node or a project is published, and its FTP password store.
#include "model/project/PublishingInfo.h"

#include "model/project/PasswordCrypt.h"
#include "model/services/ShellServices.h"
#include "model/support/XmlSettingsDocument.h"

namespace {

// The section and value names, in the order they are written.
constexpr const char* kSection = "PublishInfo";
// Load, Save and ReadDefaults share these names, so changing one means that values already stored
// under the old name are no longer found.
constexpr const char* kPathPublishDir = "PathPublishDir";
constexpr const char* kFTPHost = "FTPHost";
constexpr const char* kFTPPublishDir = "FTPPublishDir";
constexpr const char* kFTPUsername = "FTPUsername";
constexpr const char* kFTPPort = "FTPPort";
constexpr const char* kPublishByFTP = "PublishByFTP";
constexpr const char* kUseAnonymous = "UseAnonymous";
constexpr const char* kOverwriteWithoutPrompting = "OverwriteWithoutPrompting";
constexpr const char* kUseProjectPublishingInfo = "UseProjectPublishingInfo";

BOOL AsBOOL(bool value) { return value ? TRUE : FALSE; }

// Null when there is no application object; callers must then do without saved passwords.
IUserProfile* Profile() {
  IApplication* app = GetTellmarApp();
  return app ? &app->GetUserProfile() : nullptr;
}

}  // namespace

// Copies the settings and the encrypted password but not passwordSaved_, so the target keeps its
// own flag. A new field must be added here by hand, or assignment will skip it.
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

// Takes over the other password only if this object has none and both name the same user, host and
// port. After a change from port 21 to 2121 the names differ and nothing is taken.
void CPublishingInfo::KeepPasswordOf(const CPublishingInfo& other) {
  if (!password_.empty() || other.password_.empty() || GetPasswordValueName() != other.GetPasswordValueName()) return;
  password_ = other.password_;
  passwordSaved_ = other.passwordSaved_;
}

// Clears the copy in memory only. A password saved in the profile stays there, and GetPassword can
// load it again.
void CPublishingInfo::ForgetPassword() {
  password_.clear();
  passwordSaved_ = false;
}

void CPublishingInfo::ResetSettings() {
  // The assignment below overwrites password_, so it is held aside and put back. passwordSaved_
  // needs no such care, because operator= leaves it alone.
  const std::string password = password_;
  *this = CPublishingInfo();
  password_ = password;
}

// Each present value is passed as its own fallback, so settings missing from the file keep what
// the object held before, such as values from ReadDefaults. The password is not among the values
// read.
BOOL CPublishingInfo::Load(CXmlSettingsDocument& settings, const tellmar::xml::Node& parent) {
  pathPublishDir = settings.GetChildString(parent, kSection, kPathPublishDir, pathPublishDir);
  ftpHost = settings.GetChildString(parent, kSection, kFTPHost, ftpHost);
  ftpPublishDir = settings.GetChildString(parent, kSection, kFTPPublishDir, ftpPublishDir);
  ftpUsername = settings.GetChildString(parent, kSection, kFTPUsername, ftpUsername);
  ftpPort = settings.GetChildInt(parent, kSection, kFTPPort, ftpPort);
  publishByFTP = AsBOOL(settings.GetChildBool(parent, kSection, kPublishByFTP, publishByFTP));
  useAnonymous = AsBOOL(settings.GetChildBool(parent, kSection, kUseAnonymous, useAnonymous));
  overwriteWithoutPrompting =
      AsBOOL(settings.GetChildBool(parent, kSection, kOverwriteWithoutPrompting, overwriteWithoutPrompting));
  useProjectPublishingInfo =
      AsBOOL(settings.GetChildBool(parent, kSection, kUseProjectPublishingInfo, useProjectPublishingInfo));
  return TRUE;
}

BOOL CPublishingInfo::Save(CXmlSettingsDocument& settings, const tellmar::xml::Node& parent) const {
  // Every value is written even after a failure; the result says whether all were.
  bool written = SUCCEEDED(settings.SetChildString(parent, kSection, kPathPublishDir, pathPublishDir));
  // The call stands on the right of &=, so it runs even when `written` is already false.
  written &= SUCCEEDED(settings.SetChildString(parent, kSection, kFTPHost, ftpHost));
  written &= SUCCEEDED(settings.SetChildString(parent, kSection, kFTPPublishDir, ftpPublishDir));
  written &= SUCCEEDED(settings.SetChildString(parent, kSection, kFTPUsername, ftpUsername));
  written &= SUCCEEDED(settings.SetChildInt(parent, kSection, kFTPPort, ftpPort));
  written &= SUCCEEDED(settings.SetChildBool(parent, kSection, kPublishByFTP, publishByFTP));
  written &= SUCCEEDED(settings.SetChildBool(parent, kSection, kUseAnonymous, useAnonymous));
  written &= SUCCEEDED(settings.SetChildBool(parent, kSection, kOverwriteWithoutPrompting, overwriteWithoutPrompting));
  written &= SUCCEEDED(settings.SetChildBool(parent, kSection, kUseProjectPublishingInfo, useProjectPublishingInfo));
  return AsBOOL(written);
}

// Fills the same fields as Load, but from the settings provider, where the section needs no parent
// element.
BOOL CPublishingInfo::ReadDefaults(ISettingsProvider& provider) {
  pathPublishDir = provider.GetString(kSection, kPathPublishDir, pathPublishDir);
  ftpHost = provider.GetString(kSection, kFTPHost, ftpHost);
  ftpPublishDir = provider.GetString(kSection, kFTPPublishDir, ftpPublishDir);
  ftpUsername = provider.GetString(kSection, kFTPUsername, ftpUsername);
  ftpPort = provider.GetInt(kSection, kFTPPort, ftpPort);
  publishByFTP = AsBOOL(provider.GetBool(kSection, kPublishByFTP, publishByFTP));
  useAnonymous = AsBOOL(provider.GetBool(kSection, kUseAnonymous, useAnonymous));
  overwriteWithoutPrompting = AsBOOL(provider.GetBool(kSection, kOverwriteWithoutPrompting, overwriteWithoutPrompting));
  useProjectPublishingInfo = AsBOOL(provider.GetBool(kSection, kUseProjectPublishingInfo, useProjectPublishingInfo));
  return TRUE;
}

// Compares what a login depends on; the publish directories play no part. A null `other` is never
// the same.
BOOL CPublishingInfo::IsSameConnection(const CPublishingInfo* other) const {
  if (other == nullptr) return FALSE;
  // A BOOL can hold any nonzero number for true, so both sides are reduced to true or false before
  // they are compared.
  if ((publishByFTP != FALSE) != (other->publishByFTP != FALSE) || ftpHost != other->ftpHost ||
      ftpPort != other->ftpPort) {
    return FALSE;
  }
  // When both log in anonymously, differing user names or passwords do not matter.
  if (useAnonymous && other->useAnonymous) return TRUE;
  // The passwords are compared in their encrypted form, as they are held.
  return ftpUsername == other->ftpUsername && password_ == other->password_ ? TRUE : FALSE;
}

std::string CPublishingInfo::GetPasswordValueName() const {
  return "ftp://" + ftpUsername + "@" + ftpHost + ":" + std::to_string(ftpPort);
}

// Returns the encrypted text, not the plain password, and an empty string when none is known. The
// profile is asked only while password_ is empty; a text found there is kept for later calls.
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

// The password is held in memory whether or not it is to be saved. User, host and port must be set
// beforehand, because they form the name under which it is written or deleted.
void CPublishingInfo::StorePassword(const std::string& encryptedPassword, BOOL save) {
  password_ = encryptedPassword;
  IUserProfile* profile = Profile();
  if (save && !encryptedPassword.empty()) {
    if (profile != nullptr &&
        profile->WriteProfileString(kEncryptedPasswordsSection, GetPasswordValueName(), encryptedPassword)) {
      // Set only once the profile has reported a successful write.
      passwordSaved_ = true;
    }
    return;
  }
  // Reached when saving is not wanted or the password is empty: an earlier saved copy is deleted
  // too, so that it does not come back through GetPassword later.
  passwordSaved_ = false;
  if (profile != nullptr) profile->DeleteProfileValue(kEncryptedPasswordsSection, GetPasswordValueName());
}
