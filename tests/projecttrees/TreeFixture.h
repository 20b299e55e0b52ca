// Small project trees for the trees' tests: items of a given Type, name and path.
#pragma once

#include <memory>
#include <string>

#include "explorers/MemoryItemTree.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"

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

}  // namespace tellmar::testing
