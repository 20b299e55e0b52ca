// A private configuration folder (registry hives) for each shell test, and an install folder to start from.
#include "ShellFixture.h"

#include <algorithm>
#include <filesystem>

#include "base/AppPaths.h"
#include "registry/RegistryHives.h"

namespace tellmar::test {

// Gives each test an empty registry of its own and, on request, a trimmed install folder. Hives
// stay loaded in the process, so every change of a folder variable is followed by RegistryReset.
// StageInstall has to run before the code under test looks for its install folder.
void ShellFixture::SetUp() {
  configDir_ = root_ / "config";
  environment_.Set("TELLMAR_CONFIG_DIR", configDir_);
  RegistryReset();
}

void ShellFixture::TearDown() { RegistryReset(); }

std::string ShellFixture::StageInstall(const std::vector<std::string>& without) {
  namespace fs = std::filesystem;
  // Read before the variable is set below, after which InstallFolder names the new folder.
  const fs::path staged = InstallFolder();
  const fs::path install = root_ / "install";
  fs::create_directories(install);
  for (const auto& entry : fs::directory_iterator(staged)) {
    const std::string name = entry.path().filename().string();
    if (std::find(without.begin(), without.end(), name) != without.end()) continue;
    fs::create_symlink(entry.path(), install / name);
  }
  environment_.Set("TELLMAR_INSTALL_DIR", install.string());
  RegistryReset();
  return install.string();
}

}  // namespace tellmar::test
