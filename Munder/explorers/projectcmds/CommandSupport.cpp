// What the project commands share: the platform facts they read, finding items with folders filled on the way, kinds and pictures.
#include "CommandSupport.h"

#include "explorers/ItemOrder.h"
#include "explorers/ProjectCommands.h"
#include "explorers/ProjectItemTree.h"
#include "explorers/TreeWalk.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/PlatformInfo.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"

namespace tellmar {
namespace {

// Gives the project commands their common ground: platform lookups through the application's
// catalogue, searches and changes in the project tree, and plain message boxes. The lookups share
// one route to the catalogue and answer null or an empty string when it is absent. The tree
// helpers keep two things in step with the items, the children flags and the sort order.
// FindFilled loads folders as it goes down, while FolderOf and FolderPath only climb or read.
CCatalogue* Catalogue() {
  IApplication* app = GetTellmarApp();
  return app != nullptr ? app->GetCatalogue() : nullptr;
}

// True when `path` is `folder` or lies below it.
bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  if (path.compare(0, folder.size(), folder) != 0) return false;
  // The prefix must end at a path boundary: \"/p/images/a\" starts with \"/p/image\", but the next
  // character is \"s\", so it is not below it.
  return path.size() == folder.size() || path[folder.size()] == '/';
}

}  // namespace

const CPlatformInfo* FindPlatform(const std::string& platformId) {
  const CCatalogue* catalogue = Catalogue();
  return catalogue != nullptr ? catalogue->GetPlatforms().Find(platformId) : nullptr;
}

std::string PublisherExtension(const std::string& platformId) {
  CCatalogue* catalogue = Catalogue();
  const CTransformerInfo* publisher = catalogue != nullptr ? catalogue->GetPublishers().Find(platformId) : nullptr;
  return publisher != nullptr ? publisher->GetDefaultExtension() : std::string();
}

std::string ImageExtension(const std::string& platformId) {
  const CPlatformInfo* platform = FindPlatform(platformId);
  return platform != nullptr ? platform->GetPreferredImageExtension() : std::string();
}

// The hooks hold the lookup functions themselves, so the catalogue is consulted when a hook runs
// and not when it is set up.
RenameHooks CatalogueRenameHooks(IProjectSettings* settings) {
  RenameHooks hooks;
  hooks.settings = settings;
  hooks.publisherExtension = PublisherExtension;
  hooks.imageExtension = ImageExtension;
  return hooks;
}

// `context` is a function and not a finished context: each hook call builds its own. The lambdas
// hold a copy of it and can outlive this call.
RenameHooks CommandRenameHooks(IProjectSettings* settings, std::function<CommandContext()> context) {
  RenameHooks hooks = CatalogueRenameHooks(settings);
  hooks.removeItem = [context](TreeItem item) {
    CommandContext now = context();
    // Neither asks nor deletes from disk: only the project entry and its tree item go.
    return DeleteItems(now, item, false, false);
  };
  hooks.closePages = [context](TreeItem item) {
    CommandContext now = context();
    // Passing true means the file survives, so a modified page asks to be saved; a cancelled
    // question comes back as false.
    return ClosePageWindows(now, item, true);
  };
  return hooks;
}

void EnsureFilled(ProjectItemTree& items, TreeItem item) {
  if (item != 0) (void)items.Tree().GetChildItem(item);  // reaching into a folder fills it
}

void FillBranch(ProjectItemTree& items, TreeItem item) {
  EnsureFilled(items, item);
  (void)Traverse(
      items.Tree(), item, [](TreeItem) { return true; }, false);
}

// Walks down one level at a time. For \"/p/a/b.gif\" the top level offers the container \"/p/a\",
// which becomes the next parent, and its children are then compared with the full path. Folders
// off that route are not filled.
TreeItem FindFilled(ProjectItemTree& items, const std::string& path) {
  IItemTree& tree = items.Tree();
  TreeItem parent = tree.GetRootItem();
  while (parent != 0) {
    EnsureFilled(items, parent);
    TreeItem next = 0;
    for (TreeItem h = tree.GetChildItem(parent); h != 0; h = tree.GetNextSiblingItem(h)) {
      const CProjectItem* data = tree.GetItemData(h);
      if (data == nullptr) continue;
      if (data->GetFullPath() == path) return h;
      // Only remembered, not followed at once, because a later sibling may still be the exact
      // match. If no container leads further, `next` stays 0 and the search ends.
      if ((data->GetType() & kTypeContainer) != 0 && IsAtOrBelow(path, data->GetFullPath())) next = h;
    }
    parent = next;
  }
  return 0;
}

TreeItem FindAllDevicesNode(const IItemTree& tree) {
  for (TreeItem h = tree.GetChildItem(tree.GetRootItem()); h != 0; h = tree.GetNextSiblingItem(h)) {
    const CProjectItem* data = tree.GetItemData(h);
    if (data != nullptr && (data->GetType() & kTypeAllDevices) != 0) return h;
  }
  return 0;
}

TreeItem FolderOf(const IItemTree& tree, TreeItem item) {
  for (TreeItem h = item; h != 0; h = tree.GetParentItem(h)) {
    const CProjectItem* data = tree.GetItemData(h);
    // An item without project data is taken as the root and answers itself.
    if (data == nullptr || (data->GetType() & kTypeContainer) != 0) return h;
  }
  return tree.GetRootItem();
}

std::string FolderPath(const IItemTree& tree, TreeItem item) {
  const CProjectItem* data = tree.GetItemData(item);
  if (data != nullptr) return data->GetFullPath();
  IApplication* app = GetTellmarApp();
  return app != nullptr ? app->GetProjectPath(true) : std::string();
}

void DeleteTreeItem(IItemTree& tree, TreeItem item) {
  // Read before the deletion, since the item can no longer be asked for its parent afterwards.
  const TreeItem parent = tree.GetParentItem(item);
  tree.DeleteItem(item);
  if (parent != 0 && tree.GetChildItem(parent) == 0) tree.SetItemHasChildren(parent, false);
}

TreeItem InsertSorted(IItemTree& tree, TreeItem parent, CProjectItem* item) {
  const DWORD type = item->GetType();
  const TreeItem h = tree.InsertItem(parent, item->GetName(), ImageForType(type), item);
  // The parent is still untouched here, and the caller keeps ownership of the project item;
  // AddFileToProject relies on this to clean up.
  if (h == 0) return 0;
  // A folder that has just been inserted starts with no children to be filled in.
  if ((type & (kTypeDeviceNode | kTypeContainer)) != 0) tree.SetItemHasChildren(h, false);
  tree.SetItemHasChildren(parent, true);
  SortProjectChildren(tree, parent);
  return h;
}

void ShowMessage(const std::string& text) { (void)GetPrompter().MessageBox(text, "", MB_OK, 0); }

std::string FormatOne(const std::string& format, const std::string& value) {
  std::string text = format;
  const size_t at = text.find("%s");
  // Replaces the first \"%s\" only and never scans the value, so percent signs in a file name do
  // no harm. A format without the mark comes back unchanged.
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace tellmar
