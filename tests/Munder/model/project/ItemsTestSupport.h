// Shared pieces of the item tests: a temporary project with the shell's fakes, and what its file says.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectFileItem.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItemFactory.h"
#include "model/testing/ScopedShellServices.h"
#include "xml/Document.h"

namespace items_test {

/// An open project "Site" in a folder of its own, known to the application.
class ItemsProject : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::create_directories(dir / "project"));
    shell.app.projectPath = ProjectPath();
    ASSERT_EQ(project.Create(ProjectPath(), "Site"), S_OK);
  }
  void TearDown() override { project.Close(); }

  std::string Folder() const { return dir / "project"; }
  std::string ProjectPath() const { return dir / "project/Site.zpj"; }

  /// The text of the first node `xpath` selects in the project file, or "<none>".
  std::string Value(const std::string& xpath) const {
    auto doc = tellmar::xml::Document::ParseFile(ProjectPath());
    if (!doc.ok()) return "<unparsed>";
    auto node = doc->AsNode().SelectSingleNode(xpath);
    return node.ok() && !node->IsNull() ? node->Text() : "<none>";
  }

  /// A new entry of the root folder, as the factory makes its item.
  std::unique_ptr<CProjectItem> Listed(DWORD type, const std::string& name) {
    tellmar::xml::Node entry;
    int id = 0;
    EXPECT_EQ(project.AddEntry(0, entry, id, type, name), S_OK);
    CProjectItemFactory factory;
    return std::unique_ptr<CProjectItem>(factory.CreateItem(project, entry, Folder()));
  }

  FakeShell shell;
  tellmar::testing::TempDir dir{"items"};
  CProjectDocument project;
};

/// The item's kind, most specific first.
inline std::string KindOf(CProjectItem& item) {
  if (dynamic_cast<CProjectFlaggedPageItem*>(&item)) return "flagged page";
  if (dynamic_cast<CProjectPageItem*>(&item)) return "page";
  if (dynamic_cast<CProjectFileItem*>(&item)) return "file";
  if (dynamic_cast<CUnpublishedDeviceNodeItem*>(&item)) return "all devices";
  if (dynamic_cast<CDeviceNodeItem*>(&item)) return "device node";
  if (dynamic_cast<CProjectFlaggedFolderItem*>(&item)) return "flagged folder";
  if (dynamic_cast<CProjectFolderItem*>(&item)) return "folder";
  return "?";
}

}  // namespace items_test
