// The user's own copy of the sample project: made whole on first use, writable, never made again.
#include "shell/SampleProject.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;

TEST(SampleProject, TheFirstUseCopiesTheInstalledSampleWritableAndLaterUsesKeepTheCopy) {
  TempDir install("sampleinstall"), home("samplehome");
  install.Write("Sample/Sample.zpj", "<Project/>");
  const std::string page = install.Write("Sample/All Devices/index.all", "<wml/>");
  // An installed sample that nobody may write.
  fs::permissions(page, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(install.path() / "Sample/All Devices", fs::perms::owner_read | fs::perms::owner_exec);

  const auto copy = shell::EnsureUserSample(install.Str(), home.Str());
  ASSERT_TRUE(copy) << copy.status().message();
  EXPECT_EQ(*copy, home / "Tellmar Projects/Sample");
  EXPECT_EQ(*copy, shell::UserSampleFolder(home.Str()));
  const fs::path copiedPage = fs::path(*copy) / "All Devices/index.all";
  EXPECT_EQ(ReadAll(copiedPage.string()), "<wml/>");
  EXPECT_NE(fs::status(copiedPage).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(fs::status(copiedPage.parent_path()).permissions() & fs::perms::owner_write, fs::perms::none);
  // Nothing but the copy is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path() / "Tellmar Projects"), fs::directory_iterator()), 1);

  // The user's edits and removals stand: a copy that is there is never made again.
  std::ofstream(copiedPage, std::ios::app) << "<!-- mine -->";
  fs::remove(fs::path(*copy) / "Sample.zpj");
  ASSERT_TRUE(shell::EnsureUserSample(install.Str(), home.Str()));
  EXPECT_EQ(ReadAll(copiedPage.string()), "<wml/><!-- mine -->");
  EXPECT_FALSE(fs::exists(fs::path(*copy) / "Sample.zpj"));
}

TEST(SampleProject, SamplesOfTheExamplesFolderComeFirstAndAMissingSampleIsReported) {
  TempDir install("sampleinstall"), home("samplehome");
  const auto missing = shell::EnsureUserSample(install.Str(), home.Str());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.status().kind(), tellmar::ErrorKind::NotFound);
  EXPECT_FALSE(fs::exists(home.path() / "Tellmar Projects/Sample"));

  install.Write("Sample/Sample.zpj", "old");
  install.Write("Examples/Sample Projects/Shop/Shop.zpj", "shop");
  EXPECT_EQ(shell::InstalledSampleFolder(install.Str()), install / "Examples/Sample Projects");
  const auto copy = shell::EnsureUserSample(install.Str(), home.Str());
  ASSERT_TRUE(copy);
  EXPECT_EQ(ReadAll((fs::path(*copy) / "Shop/Shop.zpj").string()), "shop");
}

}  // namespace
