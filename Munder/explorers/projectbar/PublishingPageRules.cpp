// The project properties' publishing page without a window: its data, loading and storing, enabling, checks, password.
#include "explorers/PublishingPageRules.h"

#include "model/project/PublishingInfo.h"

namespace tellmar {

// Carries publishing settings from a record to the page's plain data and back, with the rules that
// apply in between. A page is loaded, edited, checked, has its password settled by
// ApplyPasswordOnOk, and is then stored. The passwordEdited flag links the last two steps: storing
// touches the record's password only when it is set.
void LoadPublishingPage(PublishingPageData& page, CPublishingInfo& record, bool projectForm) {
  page.ftpHost = record.ftpHost;
  page.ftpDirectory = record.ftpPublishDir;
  page.userName = record.ftpUsername;
  page.password = record.GetPassword();
  page.localPath = record.pathPublishDir;
  page.anonymous = record.useAnonymous != FALSE;
  page.rememberPassword = record.IsPasswordSaved();
  page.passwordWasSaved = page.rememberPassword;
  page.passwordEdited = false;
  page.projectForm = projectForm;
  // The project's own form skips the defaults choice even if its record has that flag set, and
  // falls through to FTP or folder.
  if (record.useProjectPublishingInfo && !projectForm) {
    page.target = PublishTarget::ProjectDefaults;
  } else {
    page.target = record.publishByFTP ? PublishTarget::Ftp : PublishTarget::Folder;
  }
}

void StorePublishingPage(const PublishingPageData& page, CPublishingInfo& record) {
  record.ftpHost = page.ftpHost;
  record.ftpPublishDir = page.ftpDirectory;
  record.ftpUsername = page.userName;
  record.pathPublishDir = page.localPath;
  if (page.passwordEdited) record.StorePassword(page.password, page.rememberPassword ? TRUE : FALSE);
  record.useAnonymous = page.anonymous ? TRUE : FALSE;
  switch (page.target) {
    case PublishTarget::ProjectDefaults:
      // Choosing the defaults also sets publishByFTP, so an earlier folder choice is not kept,
      // though the folder's path is.
      record.useProjectPublishingInfo = TRUE;
      record.publishByFTP = TRUE;
      break;
    case PublishTarget::Ftp:
      record.useProjectPublishingInfo = FALSE;
      record.publishByFTP = TRUE;
      break;
    case PublishTarget::Folder:
      record.useProjectPublishingInfo = FALSE;
      record.publishByFTP = FALSE;
      break;
    // Without a target both flags keep the record's values.
    case PublishTarget::None: break;
  }
}

PublishingEnabling EnablingFor(const PublishingPageData& page) {
  PublishingEnabling enabling;
  if (page.target == PublishTarget::Ftp) {
    enabling.ftp = true;
    enabling.credentials = !page.anonymous;
  } else if (page.target == PublishTarget::Folder) {
    enabling.folder = true;
  }
  return enabling;
}

// Stops at the first failure, host before user name. Project defaults pass unchecked, since their
// fields are disabled.
PublishingCheck CheckPublishingPage(const PublishingPageData& page) {
  if (page.target == PublishTarget::Ftp) {
    if (page.ftpHost.empty()) return {PublishingField::FtpHost, "You must supply a FTP host!"};
    if (!page.anonymous && page.userName.empty()) {
      return {PublishingField::UserName, "You must supply a FTP username!"};
    }
  } else if (page.target == PublishTarget::Folder && page.localPath.empty()) {
    return {PublishingField::LocalPath, "You must supply a local/network path!"};
  }
  return {};
}

// Example: a saved password left untouched with "Remember Password" cleared sets passwordEdited,
// so StorePublishingPage passes the still encrypted text with FALSE.
void ApplyPasswordOnOk(PublishingPageData& page, const std::string& fieldText,
                       const std::function<std::string(const std::string&)>& encrypt) {
  if (page.passwordEdited) {
    page.password = encrypt(fieldText);
    return;
  }
  if (page.rememberPassword) {
    // The stored, already encrypted password is saved with the choice; an
    // empty field has nothing worth saving.
    if (!fieldText.empty()) page.passwordEdited = true;
    return;
  }
  // The user cleared "Remember Password": the saved copy must go.
  if (page.passwordWasSaved) page.passwordEdited = true;
}

}  // namespace tellmar
