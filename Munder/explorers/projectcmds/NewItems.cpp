// New pages from the platform's template, new folders, items put into the tree, and copies of files.
#include "explorers/ProjectCommands.h"

#include "CommandSupport.h"
#include "explorers/ProjectItemTree.h"
#include "model/catalogue/PlatformInfo.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFileItem.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"

namespace tellmar {
namespace {

// The callback is optional; without it the new item simply keeps its proposed name.
void EditLabel(CommandContext& context, TreeItem item) {
  if (context.editLabel) context.editLabel(item);
}

// The test for the unique-name functions that also catches names known to the tree but absent from
// disk. It holds `context` by reference and must not outlive it.
std::function<bool(const std::string&)> TakenInTree(CommandContext& context) {
  return [&context](const std::string& path) { return FindFilled(context.items, path) != 0; };
}

// A new item of the same kind as `source`: a copy of an image stays an
// image and a plain file a plain file.
std::unique_ptr<CProjectFileItem> SameKind(const CProjectItem& source) {
  const DWORD type = source.GetType();
  if (type & kTypePage) return std::make_unique<CProjectPageItem>(source.GetProject());
  // Only the image bit is passed on. The other bits of the source, kTypeLinked among them, are
  // dropped, so a copy of a mirror is not created as a linked file.
  return std::make_unique<CProjectFileItem>(source.GetProject(), type & kTypeConvertedImage);
}

}  // namespace

// Needs a place inside a device node, since the node's platform supplies both the template and the
// default extension. It refuses the root and returns 0 if no page was added.
TreeItem NewPageFromTemplate(CommandContext& context, TreeItem parent, const std::string* name, bool editLabel) {
  IItemTree& tree = context.items.Tree();
  if (parent == 0 || parent == tree.GetRootItem()) return 0;
  parent = FolderOf(tree, parent);
  const CProjectItem* folder = tree.GetItemData(parent);
  const CProjectItem* node = folder != nullptr ? folder->GetOwner() : nullptr;
  const CPlatformInfo* platform =
      node != nullptr && (node->GetType() & kTypeDeviceNode) != 0 ? FindPlatform(node->GetPlatformID()) : nullptr;
  if (platform == nullptr || platform->GetNewPageTemplate().empty()) {
    ShowMessage("Unable to find template file");
    return 0;
  }
  std::string pageTemplate = platform->GetNewPageTemplate();
  // A relative template path is taken from the install folder; an absolute one is used as it is.
  if (!IsAbsolutePath(pageTemplate) && GetTellmarApp() != nullptr) {
    pageTemplate = JoinPath(GetTellmarApp()->GetInstallPath(), pageTemplate);
  }
  const std::string wanted = name != nullptr ? *name : "Untitled" + PublisherExtension(node->GetPlatformID());
  EnsureFilled(context.items, parent);
  // The result is a full path that is free both on disk and in the tree. Only its last part goes
  // to AddFileToProject, which gets the folder separately.
  const std::string path = MakeUniqueFileName(wanted, folder->GetFullPath(), false, TakenInTree(context));
  const TreeItem h = AddFileToProject(context, parent, GetPathTail(path), pageTemplate, false);
  if (h == 0) return 0;
  tree.SelectItem(h);
  if (editLabel) EditLabel(context, h);
  return h;
}

// With Shift held, the command adds existing files instead and returns the last one added, or 0 if
// there were none.
TreeItem NewPage(CommandContext& context) {
  if (GetPrompter().IsShiftDown()) {
    const std::vector<TreeItem> added = AddFiles(context);
    return added.empty() ? 0 : added.back();
  }
  return NewPageFromTemplate(context, context.items.Tree().GetSelection(), nullptr, true);
}

TreeItem NewFolder(CommandContext& context) {
  IItemTree& tree = context.items.Tree();
  const TreeItem selection = tree.GetSelection();
  if (selection == 0) return 0;
  auto folder = std::make_unique<CProjectFolderItem>(context.items.Project());
  CProjectFolderItem* made = folder.get();
  const TreeItem h = AddItemToTree(context, std::move(folder), "New Folder", FolderOf(tree, selection), false);
  if (h == 0) return 0;
  // The folder's mirrors are made at once, because MakeMirror can later place a file only where
  // its folder is already in the tree.
  if (made->IsInUnpublishedDeviceNode()) PropagateNewItem(context, *made);
  tree.SelectItem(h);
  EditLabel(context, h);
  return h;
}

// Takes ownership of `item` in every case: on success the tree has it, on failure it is destroyed
// and 0 is returned. A caller may use a raw pointer kept from before only after a result other
// than 0.
TreeItem AddItemToTree(CommandContext& context, std::unique_ptr<CProjectItem> item, const std::string& name,
                       TreeItem parent, bool exactName) {
  IItemTree& tree = context.items.Tree();
  // A parent of 0 stands for the top level.
  if (parent == 0) parent = tree.GetRootItem();
  EnsureFilled(context.items, parent);
  CProjectItem* parentItem = tree.GetItemData(parent);
  const std::string parentPath = FolderPath(tree, parent);
  // An exact name is used without looking for a free one, so a clash is left for Create to deal
  // with.
  const std::string path =
      exactName ? JoinPath(parentPath, name) : MakeUniqueFileName(name, parentPath, false, TakenInTree(context));
  if (!item->Create(path, parentItem)) return 0;
  // Items inside a device node share their parent's owner. A device node is itself the owner of
  // what lies below it, so it does not take one from its parent.
  if ((item->GetType() & kTypeDeviceNode) == 0 && parentItem != nullptr) item->SetOwner(parentItem->GetOwner());
  const TreeItem h = InsertSorted(tree, parent, item.get());
  if (h == 0) {
    (void)item->Remove(FALSE, FALSE);
    return 0;
  }
  (void)item.release();  // the tree owns it now
  tree.Expand(parent);
  tree.SelectItem(h);
  return h;
}

// Copies the selected file beside itself; a folder or an empty selection gives 0. The name is
// found before Create, the contents are copied after it, and the item enters the tree last, so
// each failure has only the new item to remove.
TreeItem CopyItem(CommandContext& context) {
  IItemTree& tree = context.items.Tree();
  const TreeItem selection = tree.GetSelection();
  const CProjectItem* source = tree.GetItemData(selection);
  const auto* sourceFile = dynamic_cast<const CProjectFileItem*>(source);
  if (sourceFile == nullptr) return 0;
  const TreeItem parent = tree.GetParentItem(selection);
  CProjectItem* parentItem = tree.GetItemData(parent);
  EnsureFilled(context.items, parent);
  std::unique_ptr<CProjectFileItem> copy = SameKind(*source);
  const std::string path = MakeUniqueItemName(*source, FolderPath(tree, parent), true, TakenInTree(context));
  if (!copy->Create(path, parentItem)) return 0;
  // The cast is needed because CopyTo is not a const method.
  if (!const_cast<CProjectFileItem*>(sourceFile)->CopyTo(copy->GetFullPath(), FALSE)) {
    (void)copy->Remove(FALSE, FALSE);
    return 0;
  }
  if (parentItem != nullptr) copy->SetOwner(parentItem->GetOwner());
  const TreeItem h = InsertSorted(tree, parent, copy.get());
  if (h == 0) {
    (void)copy->Remove(FALSE, FALSE);
    return 0;
  }
  (void)copy.release();  // the tree owns it now
  tree.Expand(parent);
  tree.SelectItem(h);
  EditLabel(context, h);
  return h;
}

}  // namespace tellmar
