// A private registry for each test and the user profile of the program over it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "registry/AppProfile.h"
#include "ui/ProfileStore.h"

namespace tellmar::test {

/// Points $TELLMAR_CONFIG_DIR and $TELLMAR_INSTALL_DIR at fresh folders and
/// drops the loaded hives around each test, so profiles never leak between
/// tests or into the user's own.
class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string root_;
  CAppProfile profile_{"Zorvek", "Tellmar"};
  ui::AppProfileStore store_{profile_};
};

}  // namespace tellmar::test
