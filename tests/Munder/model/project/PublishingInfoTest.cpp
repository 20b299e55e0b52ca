// Publishing settings: defaults, copies, connections, and the saved-password store in the user profile.
#include <gtest/gtest.h>

#include <string>

#include "ScopedConfigFolder.h"
#include "TempDir.h"
#include "model/project/PasswordCrypt.h"
#include "model/project/PublishingInfo.h"
#include "model/support/ProfileSettingsProvider.h"
#include "model/testing/ScopedShellServices.h"

namespace {

using tellmar::testing::TempDir;

// Every test gets its own temporary folder, a configuration folder pointing at it and a fake shell
// with an empty profile, so no saved password passes from one test to the next. The member order
// matters: config_ takes its path from dir_, so dir_ must be built first, and on destruction the
// environment variable is put back before dir_ is destroyed.
class PublishingInfoTest : public ::testing::Test {
 protected:
  std::string Saved(const std::string& valueName) {
    return shell_.app.profile.GetProfileString(kEncryptedPasswordsSection, valueName, "<none>");
  }

  TempDir dir_{"publish"};
  ScopedConfigFolder config_{dir_.Str()};
  FakeShell shell_;
};

// Sets only what names a connection; all other fields keep the defaults checked in the first test,
// so a test changes just the ones it is about.
CPublishingInfo Ftp(const std::string& user, const std::string& host, int port) {
  CPublishingInfo info;
  info.publishByFTP = TRUE;
  info.ftpUsername = user;
  info.ftpHost = host;
  info.ftpPort = port;
  return info;
}

// useProjectPublishingInfo is the one flag that starts out true. The port starts at 0, not 21, so
// code that connects cannot take a new record's port as usable.
TEST_F(PublishingInfoTest, ANewRecordHasNoSettingsOfItsOwn) {
  CPublishingInfo info;
  EXPECT_FALSE(info.publishByFTP);
  EXPECT_FALSE(info.useAnonymous);
  EXPECT_FALSE(info.overwriteWithoutPrompting);
  EXPECT_TRUE(info.useProjectPublishingInfo);
  EXPECT_EQ(info.ftpHost, "");
  EXPECT_EQ(info.ftpPort, 0);
  EXPECT_EQ(info.pathPublishDir, "");
  EXPECT_FALSE(info.IsPasswordSaved());
  EXPECT_EQ(info.GetPassword(), "");
}

// The value name is built from user, host and port, so ann on port 21 and ann on port 2121 are two
// separate values, and bob on port 21 finds neither.
TEST_F(PublishingInfoTest, EachUserHostAndPortHasItsOwnSavedPassword) {
  CPublishingInfo a = Ftp("ann", "ftp.example.org", 21);
  CPublishingInfo otherPort = Ftp("ann", "ftp.example.org", 2121);
  CPublishingInfo otherUser = Ftp("bob", "ftp.example.org", 21);
  EXPECT_EQ(a.GetPasswordValueName(), "ftp://ann@ftp.example.org:21");
  EXPECT_EQ(otherPort.GetPasswordValueName(), "ftp://ann@ftp.example.org:2121");

  // Kept in a variable because encrypting the same text again need not give the same result; the
  // profile check below needs the very text that was stored.
  const std::string annPassword = EncryptPassword("ann-21");
  a.StorePassword(annPassword, TRUE);
  otherPort.StorePassword(EncryptPassword("ann-2121"), TRUE);
  EXPECT_TRUE(a.IsPasswordSaved());
  EXPECT_EQ(Saved("ftp://ann@ftp.example.org:21"), annPassword);

  // A fresh record finds its own saved password, and only its own.
  CPublishingInfo again = Ftp("ann", "ftp.example.org", 21);
  EXPECT_EQ(DecryptPassword(again.GetPassword()), "ann-21");
  EXPECT_TRUE(again.IsPasswordSaved());
  CPublishingInfo port = Ftp("ann", "ftp.example.org", 2121);
  EXPECT_EQ(DecryptPassword(port.GetPassword()), "ann-2121");
  EXPECT_EQ(otherUser.GetPassword(), "");
  EXPECT_FALSE(otherUser.IsPasswordSaved());

  // Only encrypted text reaches the profile.
  for (const auto& [key, value] : shell_.app.profile.values) {
    // Searching for "ann-21" covers both stored passwords, since "ann-2121" begins with the same
    // six characters. Only values are searched; the user name is expected in the value names.
    EXPECT_EQ(value.find("ann-21"), std::string::npos) << key.second;
  }
}

TEST_F(PublishingInfoTest, StoringWithoutSavingForgetsTheSavedPassword) {
  CPublishingInfo info = Ftp("ann", "host", 21);
  info.StorePassword(EncryptPassword("old"), TRUE);
  ASSERT_NE(Saved("ftp://ann@host:21"), "<none>");

  const std::string typed = EncryptPassword("typed once");
  // With FALSE the new password stays in the record, while the older value under the same name is
  // removed from the profile. Otherwise the next run would pick up "old" again.
  info.StorePassword(typed, FALSE);
  EXPECT_FALSE(info.IsPasswordSaved());
  EXPECT_EQ(Saved("ftp://ann@host:21"), "<none>");
  EXPECT_EQ(info.GetPassword(), typed) << "kept in the record for this run";

  CPublishingInfo empty = Ftp("ann", "host", 21);
  empty.StorePassword(EncryptPassword("x"), TRUE);
  empty.StorePassword("", TRUE);  // nothing to save: the saved one goes too
  EXPECT_FALSE(empty.IsPasswordSaved());
  EXPECT_EQ(Saved("ftp://ann@host:21"), "<none>");
}

TEST_F(PublishingInfoTest, ASavedPasswordThatNoLongerDecryptsIsAskedForAgain) {
  const std::string foreign = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";
  // Written straight to the profile, past StorePassword, so the record meets a value that it did
  // not encrypt itself. The failed read must give an empty password and must not delete the value.
  shell_.app.profile.WriteProfileString(kEncryptedPasswordsSection, "ftp://ann@host:21", foreign);
  CPublishingInfo info = Ftp("ann", "host", 21);
  EXPECT_EQ(info.GetPassword(), "");
  EXPECT_FALSE(info.IsPasswordSaved());
  EXPECT_EQ(Saved("ftp://ann@host:21"), foreign) << "the saved value is left as it is";
}

// Each flag is set to the opposite of its default, so a field that the copy left out would show up
// as its default. The saved flag is the exception and must be false in the copy.
TEST_F(PublishingInfoTest, CopiesTakeEverythingButTheSavedFlag) {
  CPublishingInfo saved = Ftp("ann", "host", 21);
  saved.pathPublishDir = "%HOME%/site";
  saved.ftpPublishDir = "public_html";
  saved.useAnonymous = TRUE;
  saved.overwriteWithoutPrompting = TRUE;
  saved.useProjectPublishingInfo = FALSE;
  saved.StorePassword(EncryptPassword("pw"), TRUE);

  CPublishingInfo copy;
  copy = saved;
  EXPECT_FALSE(copy.IsPasswordSaved());
  EXPECT_EQ(copy.GetPassword(), saved.GetPassword());
  EXPECT_EQ(copy.pathPublishDir, "%HOME%/site");
  EXPECT_EQ(copy.ftpPublishDir, "public_html");
  EXPECT_TRUE(copy.useAnonymous && copy.overwriteWithoutPrompting && copy.publishByFTP);
  EXPECT_FALSE(copy.useProjectPublishingInfo);
  EXPECT_TRUE(copy.IsSameConnection(&saved));
  // The copy constructor is a separate path from the assignment above, so it is checked too.
  CPublishingInfo constructed(saved);
  EXPECT_FALSE(constructed.IsPasswordSaved());
}

TEST_F(PublishingInfoTest, SameConnectionNeedsModeHostPortAndLogin) {
  CPublishingInfo base = Ftp("ann", "host", 21);
  // Encrypted once, so every copy made from base carries the identical text. The "password
  // differs" row encrypts the same "pw" again and expects no match: the stored texts are compared,
  // not the passwords behind them.
  base.StorePassword(EncryptPassword("pw"), FALSE);
  // Applies one change to a copy of base, so each row differs from base only in what its lambda
  // sets.
  auto with = [&](auto change) {
    CPublishingInfo other = base;
    change(other);
    return other;
  };
  const struct {
    const char* what;
    CPublishingInfo other;
    BOOL same;
  } cases[] = {
      {"identical", with([](CPublishingInfo&) {}), TRUE},
      {"folder settings differ", with([](CPublishingInfo& o) {
         o.pathPublishDir = "/elsewhere";
         o.ftpPublishDir = "www";
         o.overwriteWithoutPrompting = TRUE;
       }),
       TRUE},
      {"host case differs", with([](CPublishingInfo& o) { o.ftpHost = "HOST"; }), FALSE},
      {"port differs", with([](CPublishingInfo& o) { o.ftpPort = 2121; }), FALSE},
      {"not FTP", with([](CPublishingInfo& o) { o.publishByFTP = FALSE; }), FALSE},
      {"user differs", with([](CPublishingInfo& o) { o.ftpUsername = "bob"; }), FALSE},
      {"password differs", with([](CPublishingInfo& o) { o.StorePassword(EncryptPassword("pw"), FALSE); }), FALSE},
      {"one anonymous, same user and password", with([](CPublishingInfo& o) { o.useAnonymous = TRUE; }), TRUE},
      {"one anonymous, another user", with([](CPublishingInfo& o) {
         o.useAnonymous = TRUE;
         o.ftpUsername = "anonymous";
       }),
       FALSE},
  };
  // The row's description is printed on a failure, as the loop alone would not show which case
  // broke. A null record is never the same connection.
  for (const auto& c : cases) EXPECT_EQ(base.IsSameConnection(&c.other), c.same) << c.what;
  EXPECT_FALSE(base.IsSameConnection(nullptr));

  CPublishingInfo anonA = Ftp("ann", "host", 21);
  CPublishingInfo anonB = Ftp("bob", "host", 21);
  // The login is left out of the comparison only when both sides are anonymous: ann and bob match
  // here, while a single anonymous side with another user does not match in the table above.
  anonA.useAnonymous = anonB.useAnonymous = TRUE;
  EXPECT_TRUE(anonA.IsSameConnection(&anonB));
}

TEST_F(PublishingInfoTest, DefaultsComeFromTheProfilesPublishInfoSection) {
  FakeUserProfile& profile = shell_.app.profile;
  profile.WriteProfileString("PublishInfo", "FTPHost", "ftp.example.org");
  profile.WriteProfileString("PublishInfo", "FTPPort", "2121");
  // Both flags are written as the opposite of their defaults, so a value that was not read would
  // fail the checks. "Yes" and "no" also show that the words are accepted with or without a
  // capital.
  profile.WriteProfileString("PublishInfo", "PublishByFTP", "Yes");
  profile.WriteProfileString("PublishInfo", "UseProjectPublishingInfo", "no");
  CPublishingInfo defaults;
  defaults.pathPublishDir = "/kept";  // not in the profile: stays
  CProfileSettingsProvider provider(profile);
  EXPECT_TRUE(defaults.ReadDefaults(provider));
  EXPECT_EQ(defaults.ftpHost, "ftp.example.org");
  EXPECT_EQ(defaults.ftpPort, 2121);
  EXPECT_TRUE(defaults.publishByFTP);
  EXPECT_FALSE(defaults.useProjectPublishingInfo);
  EXPECT_EQ(defaults.pathPublishDir, "/kept");
  EXPECT_FALSE(defaults.useAnonymous);
  // The test never wrote a user name, so an entry here would mean that reading the defaults had
  // stored one.
  EXPECT_EQ(profile.values.count({"publishinfo", "ftpusername"}), 0u) << "read, never written";
}

}  // namespace
