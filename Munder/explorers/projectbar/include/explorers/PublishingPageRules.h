// The project properties' publishing page without a window: its data, loading and storing, enabling, checks, password.
#pragma once

#include <functional>
#include <string>

class CPublishingInfo;

namespace tellmar {

/// Where a project or device node publishes, as the page's radio group says.
enum class PublishTarget : int {
  None = -1,
  ProjectDefaults = 0,  ///< a device node uses the project-wide settings
  Ftp = 1,
  Folder = 2,
};

/// The publishing page's fields.
struct PublishingPageData {
  std::string ftpHost;
  std::string ftpDirectory;
  std::string userName;
  std::string password;  ///< encrypted, as the record keeps it, until OK encrypts a typed one
  std::string localPath;
  bool anonymous = false;
  bool rememberPassword = false;
  bool passwordEdited = false;
  PublishTarget target = PublishTarget::None;
  bool projectForm = false;       ///< the project's own settings: no "project defaults" choice
  bool passwordWasSaved = false;  ///< the record had its password saved when loaded
};

/// Fills the page from `record`; the target is the project defaults for a
/// device node that uses them, else FTP or the folder.
void LoadPublishingPage(PublishingPageData& page, CPublishingInfo& record, bool projectForm);

/// Writes the page into `record`; the password (with the remember choice)
/// only when it counts as edited.
void StorePublishingPage(const PublishingPageData& page, CPublishingInfo& record);

/// Which of the page's controls are enabled.
struct PublishingEnabling {
  bool ftp = false;          ///< host, directory, "Anonymous", "Proxy Settings"
  bool credentials = false;  ///< user name, password, "Remember Password"
  bool folder = false;       ///< local path and "..."
};
PublishingEnabling EnablingFor(const PublishingPageData& page);

/// The field an OK stops at, with its message.
enum class PublishingField { None, FtpHost, UserName, LocalPath };
struct PublishingCheck {
  PublishingField field = PublishingField::None;
  const char* message = "";
};
/// The checks of OK: an FTP target needs a host and, unless anonymous, a
/// user name; a folder target needs a path.
PublishingCheck CheckPublishingPage(const PublishingPageData& page);

/// The password on OK, after the checks, with the password field's text.
/// A typed password is encrypted with `encrypt` and counts as edited.
/// Unchanged, it is stored again (still encrypted) when "Remember Password"
/// is checked and the field holds one, and when the choice was cleared for a
/// password that had been saved, so that its saved copy goes; otherwise
/// nothing changes.
void ApplyPasswordOnOk(PublishingPageData& page, const std::string& fieldText,
                       const std::function<std::string(const std::string&)>& encrypt);

}  // namespace tellmar
