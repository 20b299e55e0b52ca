// The Project Explorer's commands: which are enabled for the selection's kind and which menu an item gets.
#pragma once

#include <vector>

#include "base/WinTypes.h"

namespace tellmar {

/// The commands the Project Explorer answers (the program's command numbers).
namespace explorer_cmd {
inline constexpr UINT kAddFiles = 32773;
inline constexpr UINT kDelete = 32779;
inline constexpr UINT kRename = 32780;
inline constexpr UINT kNewDeviceNodeMenu = 32788;  ///< "New Device Node..." of the root's menu
inline constexpr UINT kProperties = 32790;
inline constexpr UINT kPublish = 32800;
inline constexpr UINT kProjectProperties = 32802;
inline constexpr UINT kNewPage = 32815;
inline constexpr UINT kNewFolder = 32816;
inline constexpr UINT kNewDeviceNode = 32817;
inline constexpr UINT kPublishSelection = 32824;
inline constexpr UINT kOpen = 32871;
inline constexpr UINT kSaveAll = 32891;
inline constexpr UINT kDetach = 32903;
inline constexpr UINT kNew = 57600;
inline constexpr UINT kCopy = 57634;
inline constexpr UINT kCut = 57635;
inline constexpr UINT kPaste = 57637;
}  // namespace explorer_cmd

/// What the enabling of the explorer's commands looks at.
struct ExplorerSelection {
  bool projectShown = false;
  bool projectTab = true;         ///< the Project tab is the current one
  bool hasSelection = false;      ///< a tree item is selected
  bool hasItem = false;           ///< the selected tree item carries a project item (the root does not)
  DWORD type = 0;                 ///< that item's Type bits
  bool hasDataItems = false;      ///< the whole tree holds a project item
  bool selectionHasData = false;  ///< the selection's branch holds a project item
};

/// Whether the explorer's command `id` is enabled; false for commands it
/// does not answer.
bool IsExplorerCommandEnabled(UINT id, const ExplorerSelection& state);

/// Whether the explorer answers command `id` at all.
bool IsExplorerCommand(UINT id);

/// One line of a context menu: a command and its text, or a separator (id 0).
struct MenuLine {
  UINT id = 0;
  const char* text = "";
};

/// The context menu for an item: the root (`hasItem` false), the
/// all-devices node, a device node, a folder or a file, linked or not.
std::vector<MenuLine> ContextMenuFor(bool hasItem, DWORD type);

}  // namespace tellmar
