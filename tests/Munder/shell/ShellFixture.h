// A private configuration folder (registry hives) for each shell test, and an install folder to start from.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"

namespace tellmar::test {

/// Points $TELLMAR_CONFIG_DIR at a fresh folder (an empty configuration,
/// as a new user has) and drops the loaded hives around each test. The
/// install folder is the build's staged one unless a test stages its own.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// An install folder of links to the staged one's entries, less `without`
  /// (file names), made the program's install folder from now on.
  std::string StageInstall(const std::vector<std::string>& without);

  testing::TempDir root_{"shell"};
  testing::ScopedEnvironment environment_;
  std::string configDir_;
};

}  // namespace tellmar::test
