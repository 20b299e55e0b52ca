// Detaching linked items: each gets a file of its own and stops following its source.
#include "explorers/ProjectCommands.h"

#include "CommandSupport.h"
#include "base/File.h"
#include "explorers/ItemOrder.h"
#include "explorers/ProjectItemTree.h"
#include "explorers/TreeWalk.h"
#include "model/project/LinkedEntries.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"

namespace tellmar {
namespace {

// Gives the linked `item` content of its own; false when it cannot.
bool MakeOwnContent(CProjectItem& item) {
  const DWORD type = item.GetType();
  if (type & kTypePage) {
    std::string text;
    // The markup is built in memory first, so a failure here leaves the page's file as it was.
    if (FAILED(GeneratePublishedPageMarkup(item, text))) return false;
    // The inside-the-project test comes first and keeps the write from reaching a file elsewhere.
    return item.IsInsideProject(item.GetFullPath()) && ReplaceFile(item.GetFullPath(), text).ok();
  }
  // Compares with S_OK exactly: any other success code counts as not converted, and the item stays
  // linked.
  if (type & kTypeConvertedImage) return ConvertImageItem(item) == S_OK;
  // A folder has no content to write and succeeds at once; the remaining kinds are refused.
  return (type & kTypeContainer) != 0;
}

}  // namespace

void Detach(CommandContext& context) {
  IItemTree& tree = context.items.Tree();
  const TreeItem selection = tree.GetSelection();
  const CProjectItem* selected = tree.GetItemData(selection);
  if (selected == nullptr || !selected->IsLinked()) return;
  // Linked items in folders that are not loaded yet would be missed by the walk below.
  FillBranch(context.items, selection);
  // The items are collected first and changed afterwards, so the walk does not run over items that
  // are being altered.
  std::vector<TreeItem> linked;
  (void)Traverse(
      tree, selection,
      [&](TreeItem h) {
        if (const CProjectItem* data = tree.GetItemData(h); data != nullptr && data->IsLinked()) linked.push_back(h);
        return true;
      },
      true);
  for (TreeItem h : linked) {
    CProjectItem& item = *tree.GetItemData(h);
    // The link is dropped only after the content exists. A failing item keeps its link and is
    // reported, and the others still go on.
    if (MakeOwnContent(item)) {
      DetachItem(context, h);
    } else {
      ShowMessage(FormatOne("Unable to detach %s", item.GetName()));
    }
  }
}

void DetachItem(CommandContext& context, TreeItem h) {
  IItemTree& tree = context.items.Tree();
  CProjectItem* item = tree.GetItemData(h);
  // Does nothing for an unlinked item, so callers such as AddFileToProject need not check first.
  if (item == nullptr || !item->IsLinked()) return;
  // Clears the link bit alone; the other type bits stay and decide the new picture.
  const DWORD type = item->GetType() & ~kTypeLinked;
  tree.SetItemImage(h, ImageForType(type));
  item->SetType(type);
  item->SetLinkedPath("");
}

}  // namespace tellmar
