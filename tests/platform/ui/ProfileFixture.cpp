// A private registry for each test and the user profile of the program over it.
#include "ProfileFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "registry/RegistryHives.h"

namespace tellmar::test {

// Gives each test its own empty folder tree, named after suite, test and process id, and points
// both environment variables at it. The hives are reset only after that, and again before the
// folders are removed.
void ProfileFixture::SetUp() {
  const char* tmp = std::getenv("TELLMAR_TEST_TMP");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  root_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ui-" + info->test_suite_name() + "-" + info->name() + "-" +
          std::to_string(::getpid());
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_ + "/config");
  std::filesystem::create_directories(root_ + "/install/registry");
  ::setenv("TELLMAR_CONFIG_DIR", (root_ + "/config").c_str(), 1);
  ::setenv("TELLMAR_INSTALL_DIR", (root_ + "/install").c_str(), 1);
  RegistryReset();
}

void ProfileFixture::TearDown() {
  RegistryReset();
  // With an error code, a folder that cannot be removed does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

}  // namespace tellmar::test
