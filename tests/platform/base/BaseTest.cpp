/*
 * Checks that a Result carries either its value or the kind and message of its error, that error
 * numbers turn into text, and that environment variables decide the install and config folders.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "base/AppPaths.h"
#include "base/Result.h"
#include "base/SysError.h"

using tellmar::ErrorKind;
using tellmar::Result;
using tellmar::Status;

namespace {

Result<int> ParsePositive(int v) {
  if (v <= 0) return Status::Error(ErrorKind::Invalid, "not positive");
  return v;
}

}  // namespace

TEST(Result, CarriesValueOrReason) {
  auto good = ParsePositive(3);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 3);

  auto bad = ParsePositive(-1);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.status().kind(), ErrorKind::Invalid);
  EXPECT_EQ(bad.status().message(), "not positive");
}

TEST(SysError, GivesTextForKnownAndUnknownNumbers) {
  EXPECT_EQ(tellmar::SystemErrorText(ENOENT), "No such file or directory");
  // A number the system does not know still has to give some text, so that no message ends up
  // blank.
  EXPECT_FALSE(tellmar::SystemErrorText(99999).empty());
}

TEST(AppPaths, EnvironmentMovesBothFolders) {
  ::setenv("TELLMAR_INSTALL_DIR", "/opt/tellmar/", 1);
  ::setenv("TELLMAR_CONFIG_DIR", "/tmp/tellmar-conf", 1);
  // The slash at the end of the variable's value is dropped.
  EXPECT_EQ(tellmar::InstallFolder(), "/opt/tellmar");
  EXPECT_EQ(tellmar::ConfigFolder(), "/tmp/tellmar-conf");

  ::unsetenv("TELLMAR_CONFIG_DIR");
  ::setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
  // Without its own variable the config folder falls back to XDG_CONFIG_HOME, with two subfolders
  // added.
  EXPECT_EQ(tellmar::ConfigFolder(), "/home/u/.cfg/Zorvek/Tellmar");
  ::unsetenv("TELLMAR_INSTALL_DIR");
  EXPECT_FALSE(tellmar::InstallFolder().empty());
}
