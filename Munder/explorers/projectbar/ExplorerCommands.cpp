// The Project Explorer's commands: which are enabled for the selection's kind and which menu an item gets.
#include "explorers/ExplorerCommands.h"

#include <algorithm>
#include <array>

#include "model/project/ProjectEntryTypes.h"

namespace tellmar {
namespace {

using namespace explorer_cmd;

// Decides which commands the Project Explorer answers, whether each is enabled, and which lines a
// context menu holds. Enabling and menus are worked out apart: the menu builder sees just the
// item's type, so a menu may list a command that the enabling rules refuse, such as Detach on a
// folder that is not linked. Nothing is stored here; every answer follows from the arguments. A
// command missing from this list is not the explorer's, while Cut and Paste are in it yet stay
// disabled.
constexpr std::array kCommands{kAddFiles, kDelete,    kRename,        kNewDeviceNodeMenu, kProperties, kPublish,
                               kNewPage,  kNewFolder, kNewDeviceNode, kPublishSelection,  kOpen,       kDetach,
                               kCopy,     kCut,       kPaste};

// One matching bit of a combined mask is enough; without an item the type bits are ignored.
bool Has(const ExplorerSelection& s, DWORD bit) { return s.hasItem && (s.type & bit) != 0; }

}  // namespace

bool IsExplorerCommand(UINT id) { return std::find(kCommands.begin(), kCommands.end(), id) != kCommands.end(); }

bool IsExplorerCommandEnabled(UINT id, const ExplorerSelection& s) {
  switch (id) {
    case kAddFiles:
    case kProperties: return true;
    case kNewPage:
    case kNewFolder: return s.projectTab && Has(s, kTypeContainer);
    case kNewDeviceNode:
    case kNewDeviceNodeMenu: return s.projectTab;
    case kOpen:
    case kCopy: return s.projectTab && Has(s, kTypeFile);
    case kRename:
      // Three cases in order: nothing selected refuses, the root passes on either tab, and an item
      // must be on the Project tab and be neither the all-devices node nor linked.
      if (!s.hasSelection) return false;
      if (!s.hasItem) return true;  // the root renames the project
      return s.projectTab && (s.type & kTypeAllDevices) == 0 && (s.type & kTypeLinked) == 0;
    case kDelete:
      // Unlike Rename, this lets a linked item through, so the linked menus keep Delete but drop
      // Rename.
      return s.projectTab && s.hasItem && (s.type & kTypeAllDevices) == 0 &&
             (s.type & (kTypeContainer | kTypeFile)) != 0;
    case kDetach: return Has(s, kTypeLinked);
    case kPublish: return s.projectShown && s.hasDataItems;
    case kPublishSelection: return s.projectShown && s.selectionHasData;
    default: return false;  // Cut and Paste are never offered
  }
}

std::vector<MenuLine> ContextMenuFor(bool hasItem, DWORD type) {
  const MenuLine sep{};
  const MenuLine newPage{kNewPage, "New Page"};
  const MenuLine newFolder{kNewFolder, "New Folder"};
  const MenuLine addFiles{kAddFiles, "Add Files..."};
  const MenuLine publish{kPublishSelection, "Publish..."};
  const MenuLine rename{kRename, "Rename"};
  const MenuLine del{kDelete, "Delete"};
  const MenuLine properties{kProperties, "Properties..."};
  const MenuLine detach{kDetach, "Detach"};
  const MenuLine open{kOpen, "Open"};
  const bool linked = (type & kTypeLinked) != 0;
  if (!hasItem) {
    return {{kNewDeviceNodeMenu, "New Device Node..."}, sep, publish, sep, rename, sep, properties};
  }
  // The order of these tests decides for an item with several type bits: all-devices wins over
  // device node, and that over container.
  if ((type & kTypeAllDevices) != 0) {
    return {newPage, newFolder, addFiles, sep, publish, sep, properties};
  }
  if ((type & kTypeDeviceNode) != 0) {
    return {newPage, newFolder, addFiles, sep, publish, sep, rename, del, sep, properties};
  }
  if ((type & kTypeContainer) != 0) {
    if (linked) return {newPage, newFolder, addFiles, sep, detach, sep, publish, sep, del, sep, properties};
    return {newPage, newFolder, addFiles, sep, detach, sep, publish, sep, rename, del, sep, properties};
  }
  if (linked) return {open, sep, detach, sep, publish, sep, del, sep, properties};
  return {open, sep,    publish, sep, {kCut, "Cut"}, {kCopy, "Copy"}, {kPaste, "Paste"},
          sep,  rename, del,     sep, properties};
}

}  // namespace tellmar
