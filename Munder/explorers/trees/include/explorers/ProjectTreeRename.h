// Renaming a project tree's item in place: the name rules, replacing, and keeping mirrors in step.
#pragma once

#include <functional>
#include <string>

#include "explorers/ItemTree.h"

class CProjectItem;
class IProjectSettings;

namespace tellmar {

class ProjectItemTree;

/// What the tree's owner supplies to a rename.
struct RenameHooks {
  /// The project's settings (the root's rename sets the project's name).
  IProjectSettings* settings = nullptr;
  /// The DefaultExtension of the publisher of a platform (with its parents).
  std::function<std::string(const std::string& platformId)> publisherExtension;
  /// The default image extension of a platform.
  std::function<std::string(const std::string& platformId)> imageExtension;
  /// Asked before a file of the all-devices node takes an extension other
  /// than ".all"; false edits the name again. Without it nothing is asked.
  std::function<bool()> confirmExtension;
  /// Closes the page windows of the files in a branch that is about to be
  /// replaced, before anything of it is deleted (a modified page asks to be
  /// saved first); false when the user kept one open. Without it nothing is
  /// closed.
  std::function<bool(TreeItem)> closePages;
  /// Removes a tree item and its entry without deleting anything on disk
  /// (closing what has it open). Without it the entry is removed from the
  /// project and the tree item deleted.
  std::function<bool(TreeItem)> removeItem;
};

enum class LabelEdit {
  Ignored,    ///< cancelled or empty: nothing happened
  Accepted,   ///< the label takes the new text
  EditAgain,  ///< refused: the old name stays and editing starts again
};

/// The end of a label edit of `item` with `text`: the root renames the
/// project; another item is renamed on disk and in the project file, after
/// the name rules, the default extension, the extension warning and, when
/// something is at the new path, the question to replace it (whose open
/// pages are closed before it is deleted). Folders carry their items' paths
/// along; a rename in the all-devices node renames the linked mirrors of the
/// other device nodes. Open pages of renamed items follow the new path.
LabelEdit EndLabelEdit(ProjectItemTree& items, TreeItem item, const std::string& text, bool cancelled,
                       const RenameHooks& hooks);

/// Moves the paths of every item below `folder` from `oldPath` to
/// `newPath` (their open pages follow); linked items below a folder that is
/// not a device node take links into the renamed folder of the all-devices
/// node.
void UpdatePaths(ProjectItemTree& items, TreeItem folder, const std::string& newPath, const std::string& oldPath);

/// Renames the linked mirrors of the all-devices node's `item` (just renamed
/// from `oldName` to `newName`) in every other device node.
void PropagateRename(ProjectItemTree& items, CProjectItem& item, const std::string& newName, const std::string& oldName,
                     const RenameHooks& hooks);

}  // namespace tellmar
