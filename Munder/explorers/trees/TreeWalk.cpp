// Walks over a project tree: depth-first visits, counting, expanding all and finding by path.
#include "explorers/TreeWalk.h"

#include <strings.h>

#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"

namespace tellmar {
namespace {

bool WalkChildren(const IItemTree& tree, TreeItem parent, const std::function<bool(TreeItem)>& visit) {
  for (TreeItem child = tree.GetChildItem(parent); child != 0; child = tree.GetNextSiblingItem(child)) {
    if (!visit(child) || !WalkChildren(tree, child, visit)) return false;
  }
  return true;
}

// The shared walk of the two finds: siblings in order, containers below first.
TreeItem Find(const IItemTree& tree, TreeItem item, const std::function<bool(const CProjectItem&)>& matches) {
  for (; item != 0; item = tree.GetNextSiblingItem(item)) {
    const CProjectItem* data = tree.GetItemData(item);
    if (data == nullptr) return 0;
    if (matches(*data)) return item;
    if ((data->GetType() & kTypeContainer) != 0) {
      if (TreeItem found = Find(tree, tree.GetChildItem(item), matches)) return found;
    }
  }
  return 0;
}

}  // namespace

bool Traverse(const IItemTree& tree, TreeItem start, const std::function<bool(TreeItem)>& visit, bool includeStart) {
  if (start == 0) start = tree.GetRootItem();
  if (start == 0) return true;
  if (includeStart) (void)visit(start);
  return WalkChildren(tree, start, visit);
}

int CountDataItems(const IItemTree& tree, TreeItem item) {
  int count = 0;
  auto counter = [&](TreeItem h) {
    if (tree.GetItemData(h) != nullptr) ++count;
    return true;
  };
  if (item != 0) {
    (void)Traverse(tree, item, counter, true);
    return count;
  }
  for (TreeItem top = tree.GetRootItem(); top != 0; top = tree.GetNextSiblingItem(top))
    (void)Traverse(tree, top, counter, true);
  return count;
}

bool HasDataItem(const IItemTree& tree, TreeItem item) {
  // The walk goes on while it meets none and stops at the first.
  const auto none = [&](TreeItem h) { return tree.GetItemData(h) == nullptr; };
  const auto inBranch = [&](TreeItem top) { return !none(top) || !Traverse(tree, top, none, false); };
  if (item != 0) return inBranch(item);
  for (TreeItem top = tree.GetRootItem(); top != 0; top = tree.GetNextSiblingItem(top)) {
    if (inBranch(top)) return true;
  }
  return false;
}

void ExpandAll(IItemTree& tree, TreeItem item) {
  if (item == 0) {
    for (TreeItem top = tree.GetRootItem(); top != 0; top = tree.GetNextSiblingItem(top)) ExpandAll(tree, top);
    return;
  }
  if (!tree.ItemHasChildren(item)) return;
  tree.Expand(item);  // fills the item first, so its children are there to walk
  for (TreeItem child = tree.GetChildItem(item); child != 0; child = tree.GetNextSiblingItem(child))
    ExpandAll(tree, child);
}

void CollapseAll(IItemTree& tree, TreeItem item) {
  if (item == 0) {
    for (TreeItem top = tree.GetRootItem(); top != 0; top = tree.GetNextSiblingItem(top)) CollapseAll(tree, top);
    return;
  }
  if (!tree.ItemHasChildren(item)) return;
  // The item first: a tree control lays out what is still open at each
  // collapse, which is little once the items above are closed.
  tree.Collapse(item);
  for (TreeItem child = tree.GetChildItem(item); child != 0; child = tree.GetNextSiblingItem(child))
    CollapseAll(tree, child);
}

TreeItem FindItem(const IItemTree& tree, const std::string& path, TreeItem start, bool fromRoot) {
  const TreeItem root = tree.GetRootItem();
  if ((start == 0 && fromRoot) || start == root) start = tree.GetChildItem(root);
  return Find(tree, start, [&](const CProjectItem& item) { return item.GetFullPath() == path; });
}

TreeItem FindFileItem(const IItemTree& tree, TreeItem start, const std::string& path) {
  const TreeItem root = tree.GetRootItem();
  if (start == 0 || start == root) start = tree.GetChildItem(root);
  return Find(tree, start, [&](const CProjectItem& item) {
    return (item.GetType() & kTypeFile) != 0 && strcasecmp(item.GetFullPath().c_str(), path.c_str()) == 0;
  });
}

}  // namespace tellmar
