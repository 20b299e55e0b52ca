// A tree of project items filled one folder level at a time from the project file.
#include "explorers/ProjectItemTree.h"

#include <algorithm>
#include <vector>

#include "explorers/ItemOrder.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"

namespace tellmar {

ProjectItemTree::ProjectItemTree(IItemTree& tree, CProjectDocument& project) : tree_(tree), project_(project) {
  tree_.SetFiller([this](TreeItem item) { Fill(item); });
}

ProjectItemTree::~ProjectItemTree() { tree_.SetFiller(nullptr); }

void ProjectItemTree::Fill(TreeItem item) {
  if (!Populate(item)) tree_.SetItemHasChildren(item, false);
}

void ProjectItemTree::Reset(const std::string& projectName, const std::string& projectFolder) {
  while (TreeItem top = tree_.GetRootItem()) tree_.DeleteItem(top);
  allDevicesNode_ = nullptr;
  projectFolder_ = projectFolder;
  factory_ = project_.GetItemFactory();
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
  // A folder is filled while it is empty: its entries are put in order
  // before they go in, so the tree need not sort what it holds.
  const bool empty = tree_.PeekChildItem(item) == 0;
  // A folder may fill in the middle of another listing of the project (a
  // publish reaching a linked page's source), by the factory the tree was
  // filled with, whichever the project holds meanwhile.
  IProjectItemFactory* factory = factory_ != nullptr ? factory_ : project_.GetItemFactory();
  if (factory == nullptr) return false;
  std::vector<CProjectItem*> entries = project_.MakeEntryItems(folderId, parentPath, *factory);
  if (empty) {
    std::stable_sort(entries.begin(), entries.end(), [](const CProjectItem* a, const CProjectItem* b) {
      return CompareItemKeys(a->GetType(), a->GetName(), b->GetType(), b->GetName()) < 0;
    });
  }
  if (!entries.empty()) tree_.SetItemHasChildren(item, true);
  for (CProjectItem* listed : entries) {
    const DWORD type = listed->GetType();
    if (owner != nullptr && (type & kTypeDeviceNode) == 0) listed->SetOwner(owner);
    const TreeItem child = tree_.InsertItem(item, listed->GetName(), ImageForType(type), listed);
    if (child == 0) {
      delete listed;  // the tree did not take it
      continue;
    }
    // Filled when first reached: until then the button tells whether there is anything inside.
    if ((type & (kTypeDeviceNode | kTypeContainer)) != 0 && project_.HasEntries(listed->GetEntryId()))
      tree_.SetItemHasChildren(child, true);
    if (type & kTypeAllDevices) allDevicesNode_ = static_cast<CDeviceNodeItem*>(listed);
  }
  if (!empty) SortProjectChildren(tree_, item);
  return !entries.empty();
}

void ProjectItemTree::OnItemExpanding(TreeItem item) {
  if (tree_.IsExpanded(item) || !tree_.ItemHasChildren(item) || tree_.PeekChildItem(item) != 0) return;
  Fill(item);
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
