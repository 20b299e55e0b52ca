// New device nodes: the device choice and a node per chosen template, with the mirrors of the all-devices node.
#include "explorers/ProjectCommands.h"

#include "CommandSupport.h"
#include "explorers/ProjectItemTree.h"
#include "explorers/TreeWalk.h"
#include "model/catalogue/DeviceNodeTemplates.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/PublishingInfo.h"

namespace tellmar {

// Defined in Mirrors.cpp outside its unnamed namespace. The signature must stay the same in both
// places, or the program will not link.
void MakeMirror(CommandContext& context, const CProjectItem& source, CDeviceNodeItem& node);

// False means either that the user cancelled or that at least one node could not be made. A failed
// record is reported and the loop goes on, so the other chosen nodes are still added.
bool AddDeviceNodes(CommandContext& context, bool forPublishing) {
  IItemTree& tree = context.items.Tree();
  SelectDevicesRequest request;
  // Collects the owners' names of the top-level items, so that the dialog can recognise devices
  // the project already has.
  for (TreeItem h = tree.GetChildItem(tree.GetRootItem()); h != 0; h = tree.GetNextSiblingItem(h)) {
    const CProjectItem* data = tree.GetItemData(h);
    const CProjectItem* node = data != nullptr ? data->GetOwner() : nullptr;
    if (node != nullptr) request.existingNames.push_back(node->GetName());
  }
  if (forPublishing) {
    request.title = "Publish: Select Devices to Support";
    request.prompt =
        "Select the devices for which this project should be published. You can add a new device by clicking "
        "\"Add\".";
  } else {
    request.title = "New Device Node";
    request.prompt = "Select the device nodes you wish to add.";
  }
  std::vector<const CSpecificDeviceInfo*> chosen;
  if (!context.dialogs.SelectDevices(request, chosen)) return false;
  // The records belong to the template list: they are only read here.
  bool all = true;
  for (const CSpecificDeviceInfo* record : chosen) {
    if (record != nullptr && CreateDeviceNode(context, *record, false) != 0) continue;
    ShowMessage("Error creating new device node");
    all = false;
  }
  return all;
}

// Returns 0 when the node could not be added. With `exactName` false, a name already in use gets a
// number instead.
TreeItem CreateDeviceNode(CommandContext& context, const CSpecificDeviceInfo& record, bool exactName) {
  IItemTree& tree = context.items.Tree();
  CProjectDocument& project = context.items.Project();
  std::unique_ptr<CDeviceNodeItem> node = record.IsAllDevices() ? std::make_unique<CUnpublishedDeviceNodeItem>(project)
                                                                : std::make_unique<CDeviceNodeItem>(project);
  // Ownership moves into AddItemToTree, so this pointer is valid only if that call succeeds. On
  // failure the node is destroyed, which is why 0 is checked before `made` is used.
  CDeviceNodeItem* made = node.get();
  const TreeItem h = AddItemToTree(context, std::move(node), record.GetDisplayName(), tree.GetRootItem(), exactName);
  if (h == 0) return 0;
  (void)made->SetPlatformID(record.GetPlatformId());
  CPublishingInfo publishing;
  publishing.useProjectPublishingInfo = TRUE;
  (void)made->SetPublishingInfo(publishing);
  // An all-devices node is only registered as the source of mirrors. Another node gets a mirror of
  // what the all-devices node already holds; its platform ID has to be set by then, because the
  // mirrors' extensions depend on it.
  if (record.IsAllDevices()) {
    context.items.SetAllDevicesNode(made);
  } else {
    if (const TreeItem all = FindAllDevicesNode(tree)) {
      // Loads the whole branch first, since the traversal sees only items that are in the tree.
      FillBranch(context.items, all);
      // Parents come before their children, so folder mirrors are there first.
      std::vector<const CProjectItem*> sources;
      (void)Traverse(
          tree, all,
          [&](TreeItem x) {
            if (const CProjectItem* data = tree.GetItemData(x)) sources.push_back(data);
            return true;
          },
          true);
      // Runs after the traversal because MakeMirror inserts items, and the tree should not change
      // while it is being walked.
      for (const CProjectItem* source : sources) MakeMirror(context, *source, *made);
    }
  }
  return h;
}

}  // namespace tellmar
