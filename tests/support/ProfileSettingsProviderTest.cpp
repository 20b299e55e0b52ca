/*
 * Tests typed settings stored through a user profile, which in turn writes to the registry. The
 * fixture points the configuration folder at a temporary one and resets the registry around each
 * test, so nothing reaches the real settings. Values are often written through one layer and read
 * through another, which shows the stored text as well as the round trip. The last test leaves the
 * fixture aside and checks where a provider built without a profile finds one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempDir.h"
#include "model/services/RegistryUserProfile.h"
#include "model/support/ProfileSettingsProvider.h"
#include "model/testing/FakeApplication.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/RegistryHives.h"

using tellmar::testing::TempDir;

namespace {

// The user hive in a folder of the test's own, dropped afterwards.
class ProfileSettings : public ::testing::Test {
 protected:
  // The old value is kept before it is overwritten, and the registry is reset only after the
  // variable names the new folder, so that later access does not go on with the old one.
  void SetUp() override {
    if (const char* old = std::getenv("TELLMAR_CONFIG_DIR")) oldConfig_ = old;
    setenv("TELLMAR_CONFIG_DIR", config_.Str().c_str(), 1);
    tellmar::RegistryReset();
  }
  // An unset variable is unset again and not left empty. The reset comes after the variable is
  // restored; config_ is a member, so its folder still exists at this point.
  void TearDown() override {
    if (oldConfig_) {
      setenv("TELLMAR_CONFIG_DIR", oldConfig_->c_str(), 1);
    } else {
      unsetenv("TELLMAR_CONFIG_DIR");
    }
    tellmar::RegistryReset();
  }

  // The order of these members matters: settings_ is built on userProfile_, and that on
  // appProfile_, so each must be constructed before the next and destroyed after it.
  TempDir config_{"profile"};
  std::optional<std::string> oldConfig_;
  CAppProfile appProfile_{"Zorvek", "Tellmar"};
  CRegistryUserProfile userProfile_{appProfile_};
  CProfileSettingsProvider settings_{userProfile_};
};

TEST_F(ProfileSettings, ReadsAndWritesTheUserProfile) {
  EXPECT_EQ(settings_.GetString("PublishInfo", "FtpHost", "none"), "none");
  EXPECT_EQ(settings_.GetInt("Settings", "UndoLevels", 200), 200);
  // Asking with both defaults shows that a missing value yields the caller's default and not a
  // fixed answer.
  EXPECT_TRUE(settings_.GetBool("Settings", "DeleteOnFileSystem", TRUE));
  EXPECT_FALSE(settings_.GetBool("Settings", "DeleteOnFileSystem", FALSE));

  ASSERT_EQ(settings_.SetString("PublishInfo", "FtpHost", "ftp.example.com"), S_OK);
  ASSERT_EQ(settings_.SetInt("Settings", "UndoLevels", -5), S_OK);
  ASSERT_EQ(settings_.SetBool("Settings", "DeleteOnFileSystem", FALSE), S_OK);
  EXPECT_EQ(appProfile_.GetProfileString("PublishInfo", "FtpHost"), "ftp.example.com");
  // Section and value names are found whatever their case, and a negative number survives the
  // round trip.
  EXPECT_EQ(settings_.GetInt("settings", "undolevels", 200), -5);
  EXPECT_EQ(appProfile_.GetProfileString("Settings", "DeleteOnFileSystem"), "false");
  EXPECT_TRUE(settings_.GetBool("Settings", "DeleteOnFileSystem", FALSE) == false);

  // The boolean rule over stored texts; an empty text is not missing.
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"true", true}, {"Yes", true}, {"TRUE", true}, {"1", false}, {"on", false}, {"", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(appProfile_.WriteProfileString("Settings", "Flag", c.text));
    // The default passed is the opposite of the expected value, so falling back to it would fail.
    // For "" the default is true and the answer must still be false.
    EXPECT_EQ(settings_.GetBool("Settings", "Flag", !c.value), c.value) << '"' << c.text << '"';
  }
}

TEST_F(ProfileSettings, RefusedWritesAreFailures) {
  CAppProfile unnamed;  // no key to write under
  CRegistryUserProfile nowhere(unnamed);
  CProfileSettingsProvider refused(nowhere);
  EXPECT_EQ(refused.SetString("Settings", "K", "v"), E_FAIL);
  EXPECT_EQ(refused.SetInt("Settings", "K", 1), E_FAIL);
  EXPECT_EQ(refused.SetBool("Settings", "K", TRUE), E_FAIL);
  // Reading through the same profile is no error: it just gives the default.
  EXPECT_EQ(refused.GetString("Settings", "K", "d"), "d");

  // A text the registry cannot store is refused too.
  EXPECT_EQ(settings_.SetString("Settings", "K", std::string("\xFF")), E_FAIL);
}

// Success means that the value is absent afterwards, not that something was removed, so a second
// deletion and an unknown section both return true.
TEST_F(ProfileSettings, DeletingAValueThatIsNotThereStillLeavesItGone) {
  ASSERT_TRUE(userProfile_.WriteProfileString("EncryptedPasswords", "u@h:21", "00ff"));
  EXPECT_TRUE(userProfile_.DeleteProfileValue("EncryptedPasswords", "u@h:21"));
  EXPECT_TRUE(userProfile_.DeleteProfileValue("EncryptedPasswords", "u@h:21"));
  EXPECT_TRUE(userProfile_.DeleteProfileValue("NoSuchSection", "x"));
  EXPECT_EQ(userProfile_.GetProfileString("EncryptedPasswords", "u@h:21", "gone"), "gone");
}

TEST(ProfileSettingsDefault, UsesTheApplicationsProfileOrNone) {
  {
    // With no application installed the provider has no profile, so reads give the default and
    // writes fail. The block ends this scope before the next services are installed.
    ScopedShellServices none{ShellServices{}};
    CProfileSettingsProvider noApp;
    EXPECT_EQ(noApp.GetInt("Settings", "UndoLevels", 200), 200);
    EXPECT_EQ(noApp.SetInt("Settings", "UndoLevels", 1), E_FAIL);
  }
  FakeApplication app;
  ShellServices services;
  services.application = &app;
  ScopedShellServices installed{services};
  // Built only after the services are installed, since it gets its profile from their application.
  // Reading through app.profile proves that the write arrived there.
  CProfileSettingsProvider provider;
  ASSERT_EQ(provider.SetString("Settings", "ViewSource", "on"), S_OK);
  EXPECT_EQ(app.profile.GetProfileString("Settings", "ViewSource", ""), "on");
}

}  // namespace
