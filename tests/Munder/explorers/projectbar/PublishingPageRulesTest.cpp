// The publishing page's rules: its target from a record, enabling, the checks of OK and the password on OK.
#include "explorers/PublishingPageRules.h"

#include <gtest/gtest.h>

#include "ScopedConfigFolder.h"
#include "TempDir.h"
#include "model/project/PasswordCrypt.h"
#include "model/project/PublishingInfo.h"
#include "model/testing/ScopedShellServices.h"

namespace tellmar {
namespace {

// Checks the rules behind the publishing page without showing it. A record is loaded into
// PublishingPageData, the page is changed as a user would change it, and StorePublishingPage
// writes it back, while EnablingFor and CheckPublishingPage judge the page in between. The
// password takes an extra step: ApplyPasswordOnOk runs after the load and before the store, and
// the tests read what was saved from the fake shell's profile.
TEST(PublishingPage, TargetFromTheRecordAndBack) {
  CPublishingInfo record;  // uses the project's settings
  PublishingPageData page;
  LoadPublishingPage(page, record, false);
  EXPECT_EQ(page.target, PublishTarget::ProjectDefaults);
  LoadPublishingPage(page, record, true);  // the project's own form has no such choice
  EXPECT_EQ(page.target, PublishTarget::Folder);
  record.publishByFTP = TRUE;
  LoadPublishingPage(page, record, true);
  EXPECT_EQ(page.target, PublishTarget::Ftp);

  record.ftpPort = 2121;
  record.overwriteWithoutPrompting = TRUE;
  struct Case {
    PublishTarget target;
    BOOL useProject;
    BOOL byFtp;
  } cases[] = {{PublishTarget::ProjectDefaults, TRUE, TRUE},
               {PublishTarget::Ftp, FALSE, TRUE},
               {PublishTarget::Folder, FALSE, FALSE}};
  // One record goes through all the cases in turn. ProjectDefaults comes first and expects
  // publishByFTP to be TRUE, the value it had before the loop.
  for (const Case& c : cases) {
    page.target = c.target;
    page.localPath = "%HOME%/site";
    StorePublishingPage(page, record);
    EXPECT_EQ(record.useProjectPublishingInfo, c.useProject);
    EXPECT_EQ(record.publishByFTP, c.byFtp);
    EXPECT_EQ(record.pathPublishDir, "%HOME%/site");  // kept as typed
    EXPECT_EQ(record.ftpPort, 2121);                  // not on the page: untouched
    EXPECT_TRUE(record.overwriteWithoutPrompting);
  }
}

TEST(PublishingPage, EnablingAndChecksByTarget) {
  PublishingPageData page;
  page.target = PublishTarget::ProjectDefaults;
  PublishingEnabling e = EnablingFor(page);
  EXPECT_FALSE(e.ftp || e.credentials || e.folder);
  EXPECT_EQ(CheckPublishingPage(page).field, PublishingField::None);

  page.target = PublishTarget::Ftp;
  // One missing field is reported at a time, the host before the user name; filling in the host
  // moves the complaint on.
  EXPECT_EQ(CheckPublishingPage(page).field, PublishingField::FtpHost);
  EXPECT_STREQ(CheckPublishingPage(page).message, "You must supply a FTP host!");
  page.ftpHost = "ftp.example.org";
  EXPECT_EQ(CheckPublishingPage(page).field, PublishingField::UserName);
  e = EnablingFor(page);
  EXPECT_TRUE(e.ftp && e.credentials && !e.folder);
  page.anonymous = true;  // no user name needed, none can be typed
  EXPECT_EQ(CheckPublishingPage(page).field, PublishingField::None);
  e = EnablingFor(page);
  EXPECT_TRUE(e.ftp && !e.credentials);

  page.target = PublishTarget::Folder;
  // The host typed above does not count for a folder target, which asks for the path, still empty
  // here.
  EXPECT_EQ(CheckPublishingPage(page).field, PublishingField::LocalPath);
  EXPECT_STREQ(CheckPublishingPage(page).message, "You must supply a local/network path!");
  e = EnablingFor(page);
  EXPECT_TRUE(!e.ftp && !e.credentials && e.folder);
}

class PasswordOnOk : public ::testing::Test {
 protected:
  // Reads the profile and not the record, because a record can hold a password that was never
  // saved.
  std::string Saved(const CPublishingInfo& record) {
    return shell_.app.profile.GetProfileString(kEncryptedPasswordsSection, record.GetPasswordValueName(), "");
  }
  // The page loaded from `record`, OK pressed with the field's text, stored back.
  void Ok(CPublishingInfo& record, bool edited, bool remember, const std::string& field) {
    PublishingPageData page;
    LoadPublishingPage(page, record, true);
    page.passwordEdited = edited;
    page.rememberPassword = remember;
    // An unedited field hands back the password the page was loaded with. It must not be encrypted
    // a second time, or the saved value would change although nothing was typed.
    ApplyPasswordOnOk(page, edited ? field : page.password, [](const std::string& p) { return EncryptPassword(p); });
    StorePublishingPage(page, record);
  }

  // The order of these members matters: config_ takes its folder from dir_, so dir_ must be built
  // before it and outlive it.
  testing::TempDir dir_{"pubpage"};
  ScopedConfigFolder config_{dir_.Str()};
  FakeShell shell_;
};

TEST_F(PasswordOnOk, TypedPasswordIsEncryptedAndSavedOnlyWhenAsked) {
  CPublishingInfo record;
  record.publishByFTP = TRUE;
  record.ftpHost = "ftp.example.org";
  record.ftpUsername = "ann";
  Ok(record, true, false, "secret");
  // Without Remember the password stays in the record for use, while the profile gets nothing.
  EXPECT_EQ(DecryptPassword(record.GetPassword()), "secret");
  EXPECT_FALSE(record.IsPasswordSaved());
  EXPECT_EQ(Saved(record), "");

  Ok(record, true, true, "other");
  EXPECT_EQ(DecryptPassword(Saved(record)), "other");

  // Untouched field, Remember still on: the saved password stays as it was.
  const std::string before = Saved(record);
  Ok(record, false, true, "");
  EXPECT_EQ(Saved(record), before);
  EXPECT_TRUE(record.IsPasswordSaved());
}

TEST_F(PasswordOnOk, ClearingRememberRemovesTheSavedPassword) {
  CPublishingInfo record;
  record.publishByFTP = TRUE;
  record.ftpHost = "ftp.example.org";
  record.ftpUsername = "ann";
  record.StorePassword(EncryptPassword("kept"), TRUE);
  // Makes sure that there is a saved password to remove; otherwise the check for an empty one
  // below would prove nothing.
  ASSERT_NE(Saved(record), "");
  Ok(record, false, false, "");
  EXPECT_EQ(Saved(record), "");
  EXPECT_FALSE(record.IsPasswordSaved());
  EXPECT_EQ(DecryptPassword(record.GetPassword()), "kept");  // still usable for this run
}

}  // namespace
}  // namespace tellmar
