// Renaming a project tree's item in place: the name rules, replacing, and keeping mirrors in step.
#include "explorers/ProjectTreeRename.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>

#include "explorers/ItemOrder.h"
#include "explorers/ProjectItemTree.h"
#include "explorers/RenameRules.h"
#include "explorers/TreeWalk.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectSettings.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"

namespace tellmar {
namespace {

// Carries a label edit through to the project. EndLabelEdit checks the typed name, completes its
// extension and clears the new path if the user agrees, and only then renames the item. The label,
// an open page and the paths below a folder follow. For an item in the unpublished device node,
// PropagateRename then takes the change to linked mirrors under the other device nodes. Hooks may
// be unset: a missing extension hook, for one, gives an empty extension.
std::string Extension(const std::function<std::string(const std::string&)>& hook, const std::string& platform) {
  return hook ? hook(platform) : std::string();
}

// A removeItem hook takes over the whole job. Without one, the tree item goes only after its data
// reports success, so a failed removal stays visible.
bool RemoveItem(ProjectItemTree& items, TreeItem item, const RenameHooks& hooks) {
  if (hooks.removeItem) return hooks.removeItem(item);
  CProjectItem* data = items.Tree().GetItemData(item);
  if (data == nullptr || !data->Remove(FALSE, FALSE)) return false;
  items.Tree().DeleteItem(item);
  return true;
}

// Deletes what is at `path` before it is replaced: never outside the project.
bool DeleteReplaced(const CProjectItem& item, const std::string& path, bool folder) {
  // symlink_status looks at the link itself, so a dangling link still counts as something to
  // delete.
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
  if (!item.IsInsideProject(path)) return false;
  if (!folder) return ::unlink(path.c_str()) == 0;
  // The user has already answered the replace question, so the shell operation asks nothing more.
  FileOperationFlags flags;
  flags.silent = flags.noConfirmation = true;
  CShellFileOperation operation;
  operation.SetOperation(FileOperationKind::Delete, flags, GetShellServices().mainFrame);
  operation.AddSourceFile(path);
  return operation.Execute() != FALSE;
}

// What is at the new path goes, when the user says so: the pages open on it
// close first (a modified one asks to be saved), then its file and entry go.
bool ClearNewPath(ProjectItemTree& items, CProjectItem& item, const std::string& newPath, const RenameHooks& hooks) {
  const bool folder = (item.GetType() & kTypeContainer) != 0;
  const int answer = GetPrompter().MessageBox(ReplaceQuestionText(folder, newPath), ReplaceQuestionTitle(folder),
                                              MB_YESNO | MB_ICONQUESTION, 0);
  if (answer != IDYES) return false;
  // This may be 0, since something can be on disk without an item in the tree; then only the disk
  // is cleared.
  const TreeItem there = FindItem(items.Tree(), newPath, 0, true);
  // A refused close stops here, before anything is deleted.
  if (there != 0 && hooks.closePages && !hooks.closePages(there)) return false;
  if (!DeleteReplaced(item, newPath, folder)) return false;
  return there == 0 || RemoveItem(items, there, hooks);
}

// The page open on a renamed item follows it: saved and found at the new
// path, titled with it (the modified mark kept).
void FollowRename(CProjectItem& item) {
  CMunderDoc* document = item.GetOpenDocument();
  if (document == nullptr) return;
  document->SetPathName(item.GetFullPath(), false);
  // A document that is not loaded gets the new path but keeps its title.
  if (!document->IsLoaded()) return;
  const std::string& old = document->GetTitle();
  const bool modified = old.size() >= 2 && old.compare(old.size() - 2, 2, " *") == 0;
  document->SetTitle(item.GetProjectRelativePath() + (modified ? " *" : ""));
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A count past the end gives an empty string, where substr alone would throw.
std::string Without(const std::string& text, size_t count) { return count < text.size() ? text.substr(count) : ""; }

}  // namespace

LabelEdit EndLabelEdit(ProjectItemTree& items, TreeItem item, const std::string& text, bool cancelled,
                       const RenameHooks& hooks) {
  IItemTree& tree = items.Tree();
  if (cancelled || text.empty()) return LabelEdit::Ignored;
  CProjectItem* data = tree.GetItemData(item);
  if (data == nullptr) {
    // The root has no data because it stands for the project, so its label goes to the settings as
    // the project name. Other items without data are left alone.
    if (item != tree.GetRootItem()) return LabelEdit::Ignored;
    return hooks.settings != nullptr && hooks.settings->SetProjectName(text) ? LabelEdit::Accepted
                                                                             : LabelEdit::EditAgain;
  }
  if (!IsAllowedItemName(text)) {
    (void)GetPrompter().MessageBox(kInvalidNameMessage, "", MB_OK, 0);
    return LabelEdit::EditAgain;
  }
  const DWORD type = data->GetType();
  const bool folder = (type & kTypeContainer) != 0;
  const bool image = (type & kTypeConvertedImage) != 0;
  // Copies, taken before Rename changes what the item reports: UpdatePaths and PropagateRename
  // need the old values to find what must follow.
  const std::string oldPath = data->GetFullPath();
  const std::string oldName = data->GetName();
  std::string name = text;
  // A typed extension is kept. If the hook gives ".htm", "index" becomes "index.htm", while
  // "index.txt" stays as typed.
  if (!folder && !image && ExtensionOf(name).empty())
    name += Extension(hooks.publisherExtension, data->GetPlatformID());
  const std::string newPath = JoinPath(data->GetParentPath(), name);

  // A change of case alone does not ask for confirmation, nor does a name ending in ".all".
  if (!IsSameName(oldName, name) && data->IsInUnpublishedDeviceNode() && !folder && !image &&
      strcasecmp(ExtensionOf(name).c_str(), ".all") != 0 && hooks.confirmExtension && !hooks.confirmExtension())
    return LabelEdit::EditAgain;
  // If the path is unchanged, FindItem meets the item itself; NeedsReplaceQuestion answers false
  // for that case, so the item is not cleared away.
  if (NeedsReplaceQuestion(oldPath, newPath, oldName, name, FindItem(tree, newPath, 0, true) != 0) &&
      !ClearNewPath(items, *data, newPath, hooks))
    return LabelEdit::EditAgain;
  if (!data->Rename(name)) return LabelEdit::EditAgain;

  tree.SetItemText(item, name);
  FollowRename(*data);
  if (folder) UpdatePaths(items, item, data->GetFullPath(), oldPath);
  if (data->IsInUnpublishedDeviceNode()) {
    PropagateRename(items, *data, name, oldName, hooks);
    tree.SelectItem(item);
    SortProjectChildren(tree, tree.GetRootItem());
  } else {
    SortProjectChildren(tree, tree.GetParentItem(item));
  }
  // The label was set here; the edit control must not put its own text back.
  return LabelEdit::Accepted;
}

// Expects the folder itself to be renamed already and visits only what lies below it. Each item is
// loaded again from its new place, and links into the renamed folder are rewritten.
void UpdatePaths(ProjectItemTree& items, TreeItem folder, const std::string& newPath, const std::string& oldPath) {
  IItemTree& tree = items.Tree();
  const CProjectItem* folderItem = tree.GetItemData(folder);
  const bool folderIsNoNode = folderItem != nullptr && (folderItem->GetType() & kTypeDeviceNode) == 0;
  const CProjectItem* allDevices = items.GetAllDevicesNode();
  (void)Traverse(
      tree, folder,
      [&](TreeItem h) {
        CProjectItem* x = tree.GetItemData(h);
        // Returning true keeps the walk going, so an item with another path is merely passed over.
        if (x == nullptr || !StartsWith(x->GetFullPath(), oldPath)) return true;
        // With "/p/old" renamed to "/p/new", "/p/old/x/a.htm" keeps its tail "/x/a.htm" and
        // becomes "/p/new/x/a.htm".
        const std::string path = newPath + Without(x->GetFullPath(), oldPath.size());
        (void)x->Load(GetPathHead(path));
        FollowRename(*x);
        if (!x->IsLinked() || !folderIsNoNode || allDevices == nullptr || x->GetOwner() == nullptr) return true;
        // The link target is cut relative to the all-devices node and the folder relative to its
        // owner, so the two can be compared. With nodes "/p/All" and "/p/Dev", the target
        // "/p/All/old/a.htm" gives "/old/a.htm", and the folder "/p/Dev/old" gives "/old".
        const std::string linked = Without(x->GetAbsoluteLinkedPath(), allDevices->GetFullPath().size());
        const size_t ownerLength = x->GetOwner()->GetFullPath().size();
        const std::string newRel = Without(newPath, ownerLength);
        const std::string oldRel = Without(oldPath, ownerLength);
        // A link that does not lead into the renamed folder is left as it is.
        if (oldRel.empty() || !StartsWith(linked, oldRel)) return true;
        // Continuing that case with the new name "new" and a node named "All", the link becomes
        // "All/new/a.htm".
        std::string link = allDevices->GetName() + newRel + Without(linked, oldRel.size());
        while (!link.empty() && (link.front() == '/' || link.front() == '\\')) link.erase(0, 1);
        x->SetLinkedPath(link);
        return true;
      },
      false);
}

// Runs after the item has its new name, so the old source path is put together again from the
// parent path and the old name.
void PropagateRename(ProjectItemTree& items, CProjectItem& item, const std::string& newName, const std::string& oldName,
                     const RenameHooks& hooks) {
  IItemTree& tree = items.Tree();
  const CProjectItem* allDevices = items.GetAllDevicesNode();
  if (allDevices == nullptr) return;
  const DWORD type = item.GetType();
  const bool folder = (type & kTypeContainer) != 0;
  const bool image = (type & kTypeConvertedImage) != 0;
  const std::string oldSource = JoinPath(item.GetParentPath(), oldName);
  const std::string newSource = JoinPath(item.GetParentPath(), newName);
  for (TreeItem h = tree.GetChildItem(tree.GetRootItem()); h != 0;) {
    // Taken before the mirror work, which may remove items from the tree.
    const TreeItem next = tree.GetNextSiblingItem(h);
    const CProjectItem* node = tree.GetItemData(h);
    // The item's own device node is skipped, as the rename has already happened there.
    if (node == nullptr || (node->GetType() & kTypeDeviceNode) == 0 || node == item.GetOwner()) {
      h = next;
      continue;
    }
    const std::string platform = node->GetPlatformID();
    // Extensions depend on the platform, so one source can have differently named mirrors in
    // different nodes.
    auto mirrorOf = [&](const std::string& source) {
      return MirrorPath(source, folder, image, allDevices->GetFullPath(), node->GetFullPath(),
                        Extension(hooks.imageExtension, platform), Extension(hooks.publisherExtension, platform));
    };
    const std::string oldMirror = mirrorOf(oldSource);
    const std::string newMirror = mirrorOf(newSource);
    const TreeItem mirror = FindItem(tree, oldMirror, 0, true);
    CProjectItem* mirrorItem = tree.GetItemData(mirror);
    // Only a linked mirror follows the rename; an item with content of its own at that path is
    // left alone.
    if (mirrorItem != nullptr && mirrorItem->IsLinked()) {
      // If the node already has an item at the new path, that one stays and the old linked mirror
      // is removed.
      if (FindItem(tree, newMirror, 0, true) != 0) {
        (void)RemoveItem(items, mirror, hooks);
      } else if (mirrorItem->Rename(GetPathTail(newMirror))) {
        tree.SetItemText(mirror, GetPathTail(newMirror));
        // The link must name the source by its new path, or it would still point to the old one.
        mirrorItem->SetLinkedPath(item.GetProjectRelativePath());
        FollowRename(*mirrorItem);
        if (folder) UpdatePaths(items, mirror, mirrorItem->GetFullPath(), oldMirror);
      }
    }
    h = next;
  }
}

}  // namespace tellmar
