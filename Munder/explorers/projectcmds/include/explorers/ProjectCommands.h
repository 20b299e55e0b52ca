// The Project Explorer's commands on project items: adding files, new pages and folders, copies, deletion, device nodes, mirrors and detaching.
//
// Each command keeps three things in step: the files on disk, the project
// file (through the project items) and the project tree. The explorer calls
// them with a CommandContext over its tree; every question goes through the
// prompter or the dialogs of the context, so tests script the answers.
// Every change on disk stays inside the project folder: an item that lies
// outside it is only dropped from the project.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "explorers/ItemTree.h"
#include "explorers/ProjectTreeRename.h"

class CProjectItem;
class CSpecificDeviceInfo;

namespace tellmar {

class ProjectItemTree;

/// The answer of the Confirm Delete dialog.
struct ConfirmDeleteAnswer {
  bool ok = false;              ///< OK (else Cancel)
  bool deleteFromDisk = false;  ///< the box for deleting from the file system
};

/// What the image-conversion question shows.
struct ConvertImageRequest {
  std::string devicesName;      ///< the platform's SpecificName
  std::string sourcePath;       ///< the image being added
  std::string targetExtension;  ///< the platform's default image extension
  std::string targetDepth;      ///< the platform's DefaultImageDepth (may be empty)
};

/// What the Select Devices dialog shows.
struct SelectDevicesRequest {
  std::string title;
  std::string prompt;
  /// The names (with extension) of the device nodes the project has.
  std::vector<std::string> existingNames;
};

/// The dialogs the commands show, beside the prompter's message boxes. The
/// explorer gives the wx dialogs; tests script them.
class IProjectCommandDialogs {
 public:
  virtual ~IProjectCommandDialogs() = default;
  /// Confirm Delete for an item of Type `type` named `name`.
  virtual ConfirmDeleteAnswer ConfirmDelete(DWORD type, const std::string& name) = 0;
  /// The question whether an image the devices do not support is to be
  /// converted; true for Yes. The dialog keeps its "always" box in the profile.
  virtual bool ConvertImage(const ConvertImageRequest& request) = 0;
  /// The device choice; false when cancelled. The chosen templates stay owned
  /// by the catalogue's template list.
  virtual bool SelectDevices(const SelectDevicesRequest& request, std::vector<const CSpecificDeviceInfo*>& chosen) = 0;
};

/// The page windows of open project items, as the commands reach them.
class IPageWindows {
 public:
  virtual ~IPageWindows() = default;
  /// Closes the page window that has `item` open, if there is one. With
  /// `askToSave` the window's save question runs first (the file survives);
  /// false when the user cancelled it and the window stays.
  virtual bool ClosePageWindow(CProjectItem& item, bool askToSave) = 0;
  /// The open page of `item` reads its file again and shows it in its views.
  virtual void ReloadPage(CProjectItem& item) = 0;
};

/// IPageWindows over the page documents alone (no frame windows): the save
/// question is the document's own, closing closes the document.
class DocumentPageWindows : public IPageWindows {
 public:
  bool ClosePageWindow(CProjectItem& item, bool askToSave) override;
  void ReloadPage(CProjectItem& item) override;
};

/// What every command works on.
struct CommandContext {
  ProjectItemTree& items;
  IProjectCommandDialogs& dialogs;
  IPageWindows& windows;
  /// Starts editing the label of a new item; nothing when not given.
  std::function<void(TreeItem)> editLabel;
};

/// The rename hooks of the Project tab's tree over the application's
/// catalogue (publisher and image extensions) and `settings`.
RenameHooks CatalogueRenameHooks(IProjectSettings* settings);
/// CatalogueRenameHooks with the commands' removal (DeleteItems without the
/// question, closing the removed pages) and the closing of the pages of
/// what a rename replaces, over the context `context` gives at the time.
RenameHooks CommandRenameHooks(IProjectSettings* settings, std::function<CommandContext()> context);

// -- Unique names -------------------------------------------------------------

/// A free full path in `folder` for `name`: the name itself, then (copy style)
/// "Copy of x.wml", "Copy (2) of x.wml", ... or (plain) "x (2).wml", "x (3).wml",
/// ... A candidate is taken when something is on disk there or `taken`
/// (when given) says a project item has that path.
std::string MakeUniqueFileName(const std::string& name, const std::string& folder, bool copyStyle,
                               const std::function<bool(const std::string&)>& taken = {});
/// As MakeUniqueFileName for the name of `item`, without the name itself as
/// the first candidate.
std::string MakeUniqueItemName(const CProjectItem& item, const std::string& folder, bool copyStyle,
                               const std::function<bool(const std::string&)>& taken = {});
/// True for paths ending, case ignored, in .bmp, .gif, .jpg, .jpeg, .png or .wbmp.
bool IsConvertibleImage(const std::string& path);

// -- File commands ------------------------------------------------------------

/// Adds the file at `source` as `name` under `target` (a file target: its
/// folder): copied there, converted first when it is an image the target's
/// platform does not take and the user agrees, under a free name unless the
/// replace question (asked with `checkExisting`) is answered Yes. `source`
/// becomes the converted file's path. The new or reused tree item, selected;
/// 0 after "Unable to add '%s' to project" (nothing of it stays).
TreeItem AddFileToProject(CommandContext& context, TreeItem target, const std::string& name, std::string& source,
                          bool checkExisting);
/// The Add Files command on the selection: a file chooser with the
/// platform's filter, then AddFileToProject for each chosen file. The items
/// added.
std::vector<TreeItem> AddFiles(CommandContext& context);
/// A new page from the platform's page template under `parent`'s folder,
/// named `name` or "Untitled" with the publisher's extension, made free.
/// Label editing starts on it with `editLabel`. 0 after a message.
TreeItem NewPageFromTemplate(CommandContext& context, TreeItem parent, const std::string* name, bool editLabel);
/// The New Page command: Add Files while Shift is held, else a new page
/// under the selection with label editing.
TreeItem NewPage(CommandContext& context);
/// The New Folder command: "New Folder" (made free) under the selection's
/// folder, mirrored when it lies in the all-devices node, label editing on.
TreeItem NewFolder(CommandContext& context);
/// Creates `item` as `name` under `parent` (0 or the root: the project's top
/// level), the name made free unless `exactName`, and shows it. 0 when it
/// could not be made (the item is then destroyed).
TreeItem AddItemToTree(CommandContext& context, std::unique_ptr<CProjectItem> item, const std::string& name,
                       TreeItem parent, bool exactName);
/// The Copy command: a copy of the selected file beside it ("Copy of x"),
/// of the same kind, with label editing. 0 when nothing was copied.
TreeItem CopyItem(CommandContext& context);
/// The Delete command: DeleteItems of the selection with the question,
/// unless it is the all-devices node.
bool DeleteSelection(CommandContext& context);
/// Removes `item` and everything below it from the project and the tree,
/// from disk too when asked (to the trash). With `ask`, Confirm Delete
/// decides whether to go on and whether the disk is touched, and the
/// mirrors of an all-devices item go too. Page windows of removed items
/// close: with their save question when the file survives.
bool DeleteItems(CommandContext& context, TreeItem item, bool ask, bool deleteFromDisk);

// -- Device nodes, mirrors and detaching ----------------------------------------

/// The New Device Node command (`forPublishing` false) and the device choice
/// before publishing: Select Devices, then a node per chosen template. True
/// when every chosen template became a node.
bool AddDeviceNodes(CommandContext& context, bool forPublishing);
/// A device node for `record` at the project's top level, named by the
/// record's display name (made free unless `exactName`), with its platform,
/// default publishing settings and, for an ordinary node, the mirrors of the
/// all-devices node. 0 when its folder or entry could not be made.
TreeItem CreateDeviceNode(CommandContext& context, const CSpecificDeviceInfo& record, bool exactName);
/// Makes the linked mirrors of the all-devices node's new `item` in every
/// other device node that has the mirror's folder and no mirror yet.
void PropagateNewItem(CommandContext& context, CProjectItem& item);
/// Removes the linked mirrors of the all-devices node's `item`, which is
/// being deleted; a mirror folder that holds files of its own stays, losing
/// its linked files, the rest detached.
void DeleteMirrors(CommandContext& context, CProjectItem& item, bool deleteFromDisk);
/// The Detach command: every linked item in the selection's branch gets a
/// file of its own ("Unable to detach %s" for one that cannot).
void Detach(CommandContext& context);
/// Makes the linked `item` an ordinary one in the tree and the project file.
void DetachItem(CommandContext& context, TreeItem item);

}  // namespace tellmar
