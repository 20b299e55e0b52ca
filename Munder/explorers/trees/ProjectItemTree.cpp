// A tree of project items filled one folder level at a time from the project file.
#include "explorers/ProjectItemTree.h"

#include "explorers/ItemOrder.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"

namespace tellmar {

void ProjectItemTree::Reset(const std::string& projectName, const std::string& projectFolder) {
  while (TreeItem top = tree_.GetRootItem()) tree_.DeleteItem(top);
  allDevicesNode_ = nullptr;
  projectFolder_ = projectFolder;
  root_ = tree_.InsertItem(0, projectName, kImageProjectRoot, nullptr);
  tree_.SetItemHasChildren(root_, true);
  (void)Populate(root_);
}

bool ProjectItemTree::Populate(TreeItem item) {
  int folderId = 0;
  std::string parentPath = projectFolder_;
  CDeviceNodeItem* owner = nullptr;
  if (item != root_) {
    CProjectItem* data = tree_.GetItemData(item);
    if (data == nullptr) return false;
    folderId = data->GetEntryId();
    parentPath = data->GetFullPath();
    owner = data->GetOwner();
  }
  bool added = false;
  CProjectItem* entry = nullptr;
  for (int end = project_.FindFirstEntry(folderId, entry, parentPath); end == 0;
       end = project_.FindNextEntry(entry, parentPath)) {
    added = true;
    tree_.SetItemHasChildren(item, true);
    const DWORD type = entry->GetType();
    if (owner != nullptr && (type & kTypeDeviceNode) == 0) entry->SetOwner(owner);
    const TreeItem child = tree_.InsertItem(item, entry->GetName(), ImageForType(type), entry);
    if (child == 0) {
      delete entry;  // the tree did not take it
      continue;
    }
    if (type & (kTypeDeviceNode | kTypeContainer)) tree_.SetItemHasChildren(child, true);
    if (type & kTypeAllDevices) allDevicesNode_ = static_cast<CDeviceNodeItem*>(entry);
  }
  project_.EndEntryEnumeration();
  SortProjectChildren(tree_, item);
  return added;
}

void ProjectItemTree::OnItemExpanding(TreeItem item) {
  if (tree_.IsExpanded(item) || !tree_.ItemHasChildren(item) || tree_.GetChildItem(item) != 0) return;
  if (!Populate(item)) tree_.SetItemHasChildren(item, false);
}

std::string ProjectItemTree::GetItemPath(TreeItem item) const {
  if (item == root_) return "\\";
  std::string path;
  for (TreeItem h = item; h != 0 && h != root_; h = tree_.GetParentItem(h)) {
    if (const CProjectItem* data = tree_.GetItemData(h)) path = "\\" + data->GetName() + path;
  }
  return path;
}

}  // namespace tellmar
