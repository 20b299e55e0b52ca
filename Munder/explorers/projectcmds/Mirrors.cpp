// Mirrors of the all-devices node's items in the other device nodes: making them and removing them.
#include "explorers/ProjectCommands.h"

#include "CommandSupport.h"
#include "explorers/ProjectItemTree.h"
#include "explorers/RenameRules.h"
#include "explorers/TreeWalk.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFileItem.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"
#include "model/support/PathHelpers.h"

namespace tellmar {
namespace {

// Works out where the mirror of `source` belongs below `node`. The extensions come from the target
// node's platform, not from the source's, so one source can have differently named mirrors in
// different nodes. Making, finding and deleting mirrors all rely on this same path.
std::string MirrorOf(const CProjectItem& source, const CProjectItem& allDevices, const CProjectItem& node) {
  const DWORD type = source.GetType();
  const std::string platform = node.GetPlatformID();
  return MirrorPath(source.GetFullPath(), (type & kTypeContainer) != 0, (type & kTypeConvertedImage) != 0,
                    allDevices.GetFullPath(), node.GetFullPath(), ImageExtension(platform),
                    PublisherExtension(platform));
}

// The first matching type bit decides, and whatever is no container, converted image or page
// becomes a plain file. Each kind carries kTypeLinked, which DeleteMirrors later uses to tell
// mirrors from the node's own items.
std::unique_ptr<CProjectItem> MirrorItem(CProjectDocument& project, DWORD sourceType) {
  if (sourceType & kTypeContainer) return std::make_unique<CProjectFolderItem>(project, kTypeLinked);
  if (sourceType & kTypeConvertedImage) {
    return std::make_unique<CProjectFileItem>(project, kTypeConvertedImage | kTypeLinked);
  }
  if (sourceType & kTypePage) return std::make_unique<CProjectPageItem>(project, kTypeLinked);
  return std::make_unique<CProjectFileItem>(project, kTypeLinked);
}

// The callers take null to mean that the project has no all-devices node, and so nothing to
// mirror.
const CProjectItem* AllDevicesItem(const IItemTree& tree) { return tree.GetItemData(FindAllDevicesNode(tree)); }

// The device nodes at the top level other than `owner` that take mirrors.
std::vector<CDeviceNodeItem*> OtherNodes(const IItemTree& tree, const CProjectItem* owner) {
  std::vector<CDeviceNodeItem*> nodes;
  for (TreeItem h = tree.GetChildItem(tree.GetRootItem()); h != 0; h = tree.GetNextSiblingItem(h)) {
    // An all-devices node holds sources, never mirrors.
    auto* node = dynamic_cast<CDeviceNodeItem*>(tree.GetItemData(h));
    // The cast gives null for top-level items that are not device nodes. The nodes are gathered in
    // a vector first, so callers may change the tree while going through them.
    if (node != nullptr && node != owner && (node->GetType() & kTypeAllDevices) == 0) nodes.push_back(node);
  }
  return nodes;
}

}  // namespace

// Makes the mirror of `source` (an item of the all-devices node) in `node`,
// when the mirror's folder is in the tree.
void MakeMirror(CommandContext& context, const CProjectItem& source, CDeviceNodeItem& node) {
  IItemTree& tree = context.items.Tree();
  const CProjectItem* allDevices = AllDevicesItem(tree);
  if (allDevices == nullptr) return;
  const std::string path = MirrorOf(source, *allDevices, node);
  // The mirror's folder must already be there, so a folder has to be mirrored before its contents.
  // If it is not found, nothing is made and no message appears.
  const TreeItem parent = FindFilled(context.items, GetPathHead(path));
  CProjectItem* parentItem = tree.GetItemData(parent);
  if (parentItem == nullptr) return;
  // The folder's existing children have to be loaded before the new item is sorted in among them.
  EnsureFilled(context.items, parent);
  std::unique_ptr<CProjectItem> mirror = MirrorItem(context.items.Project(), source.GetType());
  if (!mirror->Create(path, parentItem)) return;
  mirror->SetOwner(&node);
  // The link back to the source is stored relative to the project.
  mirror->SetLinkedPath(source.GetProjectRelativePath());
  // Until the insertion succeeds the mirror belongs to this function, which undoes Create and lets
  // the pointer delete the object. After that the tree owns it, hence the release.
  if (InsertSorted(tree, parent, mirror.get()) == 0) {
    (void)mirror->Remove(FALSE, FALSE);
    return;
  }
  (void)mirror.release();
}

// Brings a new item of the all-devices node into the other device nodes. A node that already has
// an item at the mirror's path is skipped, so calling this twice makes no duplicates and the
// node's own file there stays.
void PropagateNewItem(CommandContext& context, CProjectItem& item) {
  IItemTree& tree = context.items.Tree();
  const CProjectItem* allDevices = AllDevicesItem(tree);
  if (allDevices == nullptr) return;
  for (CDeviceNodeItem* node : OtherNodes(tree, item.GetOwner())) {
    if (FindFilled(context.items, MirrorOf(item, *allDevices, *node)) == 0) MakeMirror(context, item, *node);
  }
}

// Finds each mirror through the path, type and owner of `item`, so it must be called while `item`
// still exists.
void DeleteMirrors(CommandContext& context, CProjectItem& item, bool deleteFromDisk) {
  IItemTree& tree = context.items.Tree();
  const CProjectItem* allDevices = AllDevicesItem(tree);
  if (allDevices == nullptr) return;
  for (CDeviceNodeItem* node : OtherNodes(tree, item.GetOwner())) {
    const TreeItem h = FindFilled(context.items, MirrorOf(item, *allDevices, *node));
    CProjectItem* mirror = tree.GetItemData(h);
    if (mirror == nullptr) continue;
    if (mirror->GetType() & kTypeContainer) {
      // Files in folders not opened yet must be loaded too, or a file of the node's own could be
      // overlooked and lost with the folder.
      FillBranch(context.items, h);
      std::vector<TreeItem> linkedFiles;
      // Decides the folder's fate: one unlinked file anywhere below keeps it. Subfolders without
      // files of their own do not count.
      bool ownFiles = false;
      (void)Traverse(
          tree, h,
          [&](TreeItem x) {
            const CProjectItem* data = tree.GetItemData(x);
            if (data != nullptr && (data->GetType() & kTypeFile) != 0) {
              if (data->IsLinked()) linkedFiles.push_back(x);
              else ownFiles = true;
            }
            return true;
          },
          true);
      if (ownFiles) {
        // The folder keeps the node's own files: only what was generated goes.
        for (TreeItem x : linkedFiles) (void)DeleteItems(context, x, false, false);
        // A second walk is needed because the deletions made the earlier handles stale. What is
        // still linked, such as folders, is cut loose from its source and stays as the node's own.
        std::vector<TreeItem> linked;
        (void)Traverse(
            tree, h,
            [&](TreeItem x) {
              if (const CProjectItem* data = tree.GetItemData(x); data != nullptr && data->IsLinked())
                linked.push_back(x);
              return true;
            },
            true);
        for (TreeItem x : linked) DetachItem(context, x);
        continue;
      }
    }
    // An unlinked item at the mirror's path belongs to the node and is left alone. A mirror whose
    // page windows do not close is kept as well.
    if (!mirror->IsLinked() || !ClosePageWindows(context, h, false)) continue;
    // The tree line goes only if the item itself could be removed, so the tree keeps showing what
    // is still there.
    if (mirror->Remove(deleteFromDisk ? TRUE : FALSE, TRUE)) DeleteTreeItem(tree, h);
  }
}

}  // namespace tellmar
