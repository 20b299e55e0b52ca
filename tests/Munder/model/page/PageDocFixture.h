// The page document's test world: a fixture install folder with its catalogue, a project folder and fake shell services.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "model/catalogue/Catalogue.h"
#include "model/page/MunderDoc.h"
#include "model/project/PageEntry.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/testing/ScopedShellServices.h"

namespace tellmar::test {

/// A project entry as the page document sees it, with answers a test sets.
class FakePageEntry : public IPageEntry {
 public:
  CProjectItem* GetItem() override { return nullptr; }
  DWORD GetType() override { return type; }
  std::string GetPlatformID() override { return platformId; }
  BOOL IsInUnpublishedDeviceNode() override { return commonForm ? TRUE : FALSE; }
  std::string GetFullPath() override { return fullPath; }
  std::string GetProjectRelativePath() override { return relativePath; }
  std::string GetParentPathWithSlash() override { return fullPath.substr(0, fullPath.rfind('/') + 1); }
  std::string GetAbsoluteLinkedPath() override { return linkedPath; }
  void SetOpenDocument(CMunderDoc* document) override { openDocument = document; }
  HRESULT GenerateLinkedPageMarkup(std::string& text) override {
    if (generated == S_OK) text = linkedMarkup;
    return generated;
  }
  HRESULT ConvertImage() override {
    ++conversions;
    return S_OK;
  }
  HRESULT CopyLinkedFile() override {
    ++copies;
    return S_OK;
  }

  DWORD type = kTypePageEntry;
  std::string platformId = "wap:1.1";
  bool commonForm = false;
  std::string fullPath;
  std::string relativePath;
  std::string linkedPath;
  std::string linkedMarkup;
  HRESULT generated = S_OK;
  CMunderDoc* openDocument = nullptr;
  int conversions = 0;
  int copies = 0;
};

/// The fixture install folder (catalogue seed, DTD, style sheets,
/// scripts.xml) as the install folder, a private configuration folder, a
/// project folder, fake shell services and the catalogue loaded from the seed.
class PageDocTest : public ::testing::Test {
 protected:
  /// `installFolder`: the install folder the pages are opened with; by
  /// default the fixture's own, found from the source folder so that tests
  /// of other areas can open pages too.
  explicit PageDocTest(std::string installFolder = std::string(TELLMAR_SOURCE_DIR) +
                                                   "/tests/Munder/model/page/fixtures/install")
      : installFolder_(std::move(installFolder)) {}
  void SetUp() override;
  void TearDown() override;

  /// Writes `bytes` as the project file `name` and gives an entry for it.
  FakePageEntry& Page(const std::string& name, const std::string& bytes, DWORD type = kTypePageEntry);
  std::string ProjectFolder() const { return project_->Str(); }
  std::string PathOf(const std::string& name) const { return ProjectFolder() + "/" + name; }
  std::string ReadBack(const std::string& name) const;
  /// Messages the prompter was asked to show, in order.
  std::vector<std::string> Messages() const;
  std::string Markup(const CMunderDoc& doc) const;

  FakeShell& shell() { return *shell_; }
  CCatalogue catalogue;

 private:
  std::string installFolder_;
  std::unique_ptr<testing::ScopedEnvironment> environment_;
  std::unique_ptr<testing::TempDir> config_;
  std::unique_ptr<testing::TempDir> project_;
  std::unique_ptr<FakeShell> shell_;
  std::vector<std::unique_ptr<FakePageEntry>> entries_;
};

}  // namespace tellmar::test
