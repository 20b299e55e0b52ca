// What the project commands share: the platform facts they read, finding items with folders filled on the way, kinds and pictures.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "explorers/ItemTree.h"

class CPlatformInfo;
class CProjectItem;

namespace tellmar {

class ProjectItemTree;

/// The catalogue's platform of `platformId`, or nullptr (no catalogue, no such platform).
const CPlatformInfo* FindPlatform(const std::string& platformId);
/// The DefaultExtension of the publisher of `platformId` (or of its nearest parent); empty without one.
std::string PublisherExtension(const std::string& platformId);
/// The platform's preferred image extension; empty without the platform.
std::string ImageExtension(const std::string& platformId);

/// Fills `item` from the project file when it has children that are not in
/// the tree yet, so that what is inserted below it does not stop the fill.
void EnsureFilled(ProjectItemTree& items, TreeItem item);
/// Fills every folder of `item`'s branch that is not filled yet.
void FillBranch(ProjectItemTree& items, TreeItem item);
/// The tree item whose project item's full path is `path`, filling the
/// folders on the way down; 0 when there is none.
TreeItem FindFilled(ProjectItemTree& items, const std::string& path);
/// The project's all-devices node among the top-level items, or 0.
TreeItem FindAllDevicesNode(const IItemTree& tree);
/// The item itself when it is a folder kind (or the root), else the nearest folder above it.
TreeItem FolderOf(const IItemTree& tree, TreeItem item);
/// The full path of the folder `item` stands for: its project item's, or the
/// project folder for the root.
std::string FolderPath(const IItemTree& tree, TreeItem item);

/// Deletes `item` from the tree and clears its parent's children flag when
/// it has no child left.
void DeleteTreeItem(IItemTree& tree, TreeItem item);
/// Inserts `item` (the tree takes it) under `parent`, pictured by its Type,
/// sorts the parent's children and answers the new tree item.
TreeItem InsertSorted(IItemTree& tree, TreeItem parent, CProjectItem* item);

/// Closes the page windows of the files in `item`'s branch (asking to save
/// their edits when `fileSurvives`); false when the user cancelled a question.
struct CommandContext;
bool ClosePageWindows(CommandContext& context, TreeItem item, bool fileSurvives);

/// Shows an OK message with the program's caption.
void ShowMessage(const std::string& text);
/// `format` with its one "%s" replaced by `value`.
std::string FormatOne(const std::string& format, const std::string& value);

}  // namespace tellmar
