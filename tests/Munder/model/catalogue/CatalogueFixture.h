// A catalogue test's world: an install folder with a machine hive, a private configuration folder and fake shell services.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.h"
#include "model/catalogue/TransformerMap.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/ScopedKey.h"

namespace tellmar::test {

/// The fixture install folder of these tests (its own machine hive seed,
/// style sheets, DTD and description files).
std::string FixtureInstall();

/// Points $TELLMAR_INSTALL_DIR at an install folder (the fixture one unless
/// a test says otherwise) and $TELLMAR_CONFIG_DIR at a fresh folder, drops
/// the loaded hives and installs fake shell services; puts everything back
/// afterwards.
class CatalogueTest : public ::testing::Test {
 protected:
  explicit CatalogueTest(std::string installFolder = FixtureInstall());
  void SetUp() override;
  void TearDown() override;

  /// "SOFTWARE\Zorvek\<path>" of the machine hive, opened with all access
  /// (created when missing); fails the test when it cannot be had.
  HKEY MachineKey(const std::string& path);
  /// Loads a transformer for `platformId` whose style sheet is `sheetPath`,
  /// through a registry key of its own.
  std::unique_ptr<CTransformerInfo> LoadTransformer(const std::string& sheetPath, const std::string& platformId,
                                                    const CTransformSetup& setup, HRESULT* result = nullptr);

  FakeShell& shell() { return *shell_; }
  /// Messages the prompter was asked to show, in order.
  std::vector<std::string> Messages() const;

  std::string installFolder_;
  std::unique_ptr<testing::TempDir> configDir_;

 private:
  std::string savedInstall_, savedConfig_;
  std::unique_ptr<FakeShell> shell_;
  int transformerKeys_ = 0;
};

/// Writes a REG_SZ value.
LONG SetText(HKEY key, const char* name, const std::string& text);

/// Parses `text` into `doc`; fails the test when it does not parse.
void Parse(CXmlDocument& doc, const std::string& text);
/// The text of the element selected by `xpath` below the document's root;
/// "<none>" when nothing is selected.
std::string TextAt(CXmlDocument& doc, const std::string& xpath);
/// The text of the echo sheet's parameter `name` in its output.
std::string Param(CXmlDocument& doc, const std::string& name);

}  // namespace tellmar::test
