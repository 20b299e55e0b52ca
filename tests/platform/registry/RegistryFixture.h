// A private install folder and configuration folder for each registry test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/Registry.h"

namespace tellmar::test {

/// Points $TELLMAR_CONFIG_DIR and $TELLMAR_INSTALL_DIR at fresh folders of
/// the test's own and drops the registry's loaded hives around each test.
class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string ConfigFile(const std::string& hive) const { return configDir_ + "/" + hive + ".xml"; }
  std::string SeedFile() const { return installDir_ + "/registry/HKEY_LOCAL_MACHINE.xml"; }
  /// Files of the configuration folder whose names begin with `prefix`.
  std::vector<std::string> ConfigFilesStartingWith(const std::string& prefix) const;

  static void WriteText(const std::string& path, const std::string& text);
  static std::string ReadText(const std::string& path);
  static bool Exists(const std::string& path);

  /// Opens (creating) `path` below `root` with `access`; fails the test when it cannot.
  static HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS);
  static LONG SetString(HKEY key, const char* name, const std::string& text, DWORD type = REG_SZ);
  static LONG SetDword(HKEY key, const char* name, DWORD value);
  /// The value's text, or "<error N>" / "<type N>" when it is not a string.
  static std::string QueryString(HKEY key, const char* name);
  /// The names of the subkeys of `key`, in enumeration order.
  static std::vector<std::string> SubkeyNames(HKEY key);

  std::string root_, configDir_, installDir_;
};

}  // namespace tellmar::test
