// Removing items from the project: Confirm Delete, closing their page windows, their mirrors, the trash.
#include "explorers/ProjectCommands.h"

#include <filesystem>

#include "CommandSupport.h"
#include "explorers/ProjectItemTree.h"
#include "explorers/TreeWalk.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"

namespace tellmar {
namespace {

bool HasOpenPage(const CProjectItem& item) {
  return (item.GetType() & kTypeFile) != 0 && (item.IsOpen() || item.GetOpenDocument() != nullptr);
}

}  // namespace

// Closes the page windows of the files in `item`'s branch before they leave
// the project: a window whose file survives asks to save its edits first.
bool ClosePageWindows(CommandContext& context, TreeItem item, bool fileSurvives) {
  IItemTree& tree = context.items.Tree();
  std::vector<CProjectItem*> open;
  (void)Traverse(
      tree, item,
      [&](TreeItem h) {
        if (CProjectItem* data = tree.GetItemData(h); data != nullptr && HasOpenPage(*data)) open.push_back(data);
        return true;
      },
      true);
  for (CProjectItem* data : open) {
    if (!context.windows.ClosePageWindow(*data, fileSurvives)) return false;
  }
  return true;
}

bool DeleteSelection(CommandContext& context) {
  IItemTree& tree = context.items.Tree();
  const TreeItem selection = tree.GetSelection();
  const CProjectItem* item = tree.GetItemData(selection);
  if (item == nullptr || (item->GetType() & kTypeAllDevices) != 0) return false;
  return DeleteItems(context, selection, true, false);
}

bool DeleteItems(CommandContext& context, TreeItem h, bool ask, bool deleteFromDisk) {
  IItemTree& tree = context.items.Tree();
  CProjectItem* item = tree.GetItemData(h);
  if (item == nullptr) return false;
  if (ask) {
    const ConfirmDeleteAnswer answer = context.dialogs.ConfirmDelete(item->GetType(), item->GetName());
    if (!answer.ok) return false;
    std::error_code error;
    deleteFromDisk = answer.deleteFromDisk && std::filesystem::exists(item->GetFullPath(), error);
  }
  // Loaded branches only: what is not in the tree yet cannot be open.
  if (!ClosePageWindows(context, h, !deleteFromDisk)) return false;
  if (ask && item->IsInUnpublishedDeviceNode()) DeleteMirrors(context, *item, deleteFromDisk);
  if (!item->Remove(deleteFromDisk ? TRUE : FALSE, FALSE)) {
    if (ask) ShowMessage("Unable to delete file or folder");
    return false;
  }
  DeleteTreeItem(tree, h);
  return true;
}

bool DocumentPageWindows::ClosePageWindow(CProjectItem& item, bool askToSave) {
  CMunderDoc* document = item.GetOpenDocument();
  if (document == nullptr) return true;
  if (askToSave && !document->SaveModified()) return false;
  document->OnCloseDocument();
  return true;
}

void DocumentPageWindows::ReloadPage(CProjectItem& item) {
  if (CMunderDoc* document = item.GetOpenDocument(); document != nullptr && document->IsLoaded()) {
    (void)document->LoadPage();
  }
}

}  // namespace tellmar
