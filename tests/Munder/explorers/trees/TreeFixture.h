// Small project trees for the trees' tests: items of a given Type, name and path.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TempDir.h"
#include "explorers/MemoryItemTree.h"
#include "explorers/ProjectItemTree.h"
#include "explorers/TreeWalk.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectItemFactory.h"
#include "model/testing/ScopedShellServices.h"

namespace tellmar::testing {

/// A project item that is nothing but its Type, name and full path.
class BareItem : public CProjectItem {
 public:
  BareItem(CProjectDocument& project, DWORD type, const std::string& fullPath) : CProjectItem(project, type) {
    fullPath_ = fullPath;
    const size_t slash = fullPath.find_last_of('/');
    name_ = fullPath.substr(slash + 1);
    parentPath_ = fullPath.substr(0, slash);
  }
  BOOL IsOpen() const override { return FALSE; }
  BOOL PrepareOnDisk(const std::string&) override { return TRUE; }
};

/// An owning in-memory tree under a root without a project item.
class SmallTree {
 public:
  SmallTree() { root = tree.InsertItem(0, "Site", 5, nullptr); }

  TreeItem Add(TreeItem parent, DWORD type, const std::string& path) {
    auto* item = new BareItem(project, type, path);
    TreeItem h = tree.InsertItem(parent == 0 ? root : parent, item->GetName(), 0, item);
    if (type & kTypeContainer) tree.SetItemHasChildren(h, true);
    return h;
  }

  CProjectDocument project;
  MemoryItemTree tree{true};
  TreeItem root = 0;
};

/// A new project in a temporary folder shown in an owning in-memory tree;
/// entries are added with their files or folders on disk.
class TreeProject : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::create_directories(dir / "project"));
    ASSERT_EQ(project.Create(dir / "project/Site.zpj", "Site"), S_OK);
    project.SetItemFactory(&factory);
    tree.SetExpandingHandler([this](TreeItem h) { items.OnItemExpanding(h); });
  }
  void TearDown() override {
    while (TreeItem top = tree.GetRootItem()) tree.DeleteItem(top);
    project.Close();
  }
  /// Adds the entry of `path` (relative to the project folder) to folder
  /// `folder`, with `linked` as its LinkedPath when given; its id.
  int Add(int folder, DWORD type, const std::string& path, const std::string& linked = "") {
    tellmar::xml::Node entry;
    int id = 0;
    EXPECT_EQ(project.AddEntry(folder, entry, id, type, std::filesystem::path(path).filename().string()), S_OK);
    if (type & kTypeContainer) {
      EXPECT_EQ(project.AddFolder(id), S_OK);
      std::filesystem::create_directories(P(path));
    } else {
      dir.Write("project/" + path, path);
    }
    if (!linked.empty()) {
      EXPECT_EQ(project.SetEntryLinkedPath(id, linked), S_OK);
    }
    return id;
  }
  /// An all-devices node "All" with All/f/p.all, and a device node "Nokia"
  /// with its linked mirrors Nokia/f and Nokia/f/p.wml; the Nokia node's id.
  int AddMirrored() {
    const int all = Add(0, kTypeAllDevicesEntry, "All");
    const int node = Add(0, kTypeDeviceNodeEntry, "Nokia");
    const int f = Add(all, kTypeFolderEntry, "All/f");
    Add(f, kTypePageEntry, "All/f/p.all");
    const int mirror = Add(node, kTypeFolderEntry | kTypeLinked, "Nokia/f", "All/f");
    Add(mirror, kTypeLinkedPage, "Nokia/f/p.wml", "All/f/p.all");
    return node;
  }
  /// Fills the tree from the project file and opens every folder.
  void Show() {
    items.Reset("Site", P(""));
    ExpandAll(tree, 0);
  }
  std::string P(const std::string& path) const { return path.empty() ? dir / "project" : dir / ("project/" + path); }
  TreeItem Item(const std::string& path) const { return FindItem(tree, P(path), 0, true); }

  FakeShell shell;
  TempDir dir{"trees"};
  CProjectDocument project;
  CProjectItemFactory factory;
  MemoryItemTree tree{true};
  ProjectItemTree items{tree, project};
};

}  // namespace tellmar::testing
