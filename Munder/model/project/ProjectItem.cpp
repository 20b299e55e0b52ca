// One entry of the open project while it is shown: its fields, its changes to the project file and its files on disk.
#include "model/project/ProjectItem.h"

#include <stdio.h>  // renameat2, RENAME_NOREPLACE

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>

#include "model/project/ProjectDocument.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectPaths.h"
#include "model/services/ShellFileOperation.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"

namespace {

// An item ties one element of the project file to a path on disk and keeps both in step when it is
// created, renamed or removed. Load fills the fields from element_; the changing methods work
// through project_ and the entry id. Moves and deletions on disk first pass IsInsideProject, so a
// path that leads out of the project folder is refused. kNoText gives the getters that return a
// reference something lasting to refer to when there is no text.
const std::string kNoText;

// Moves `from` to `to` unless something is at `to` already (rename(2) alone
// would replace it silently). 0 or the system error.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  // The flag makes the check and the move one step in the kernel, so a file that appears at the
  // target meanwhile gives EEXIST and is not overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors mean that the flag is not supported; all others, EEXIST among them, are
  // the real answer and go back to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: check first (a race is possible only there).
  std::error_code error;
  // symlink_status does not follow a link, so even a link whose target is gone counts as something
  // at `to`.
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

CProjectItem::CProjectItem(CProjectDocument& project, DWORD type) : project_(project), type_(type) {}

CProjectItem::~CProjectItem() = default;

// The notes are allocated on the first write. The getters test publishNotes_ themselves, so merely
// reading an item without notes allocates nothing.
CProjectItem::PublishNotes& CProjectItem::Notes() {
  if (!publishNotes_) publishNotes_ = std::make_unique<PublishNotes>();
  return *publishNotes_;
}

const std::string& CProjectItem::GetPublishMessage() const { return publishNotes_ ? publishNotes_->message : kNoText; }

void CProjectItem::SetPublishMessage(const std::string& message) { Notes().message = message; }

const std::string& CProjectItem::GetPublishDestination() const {
  return publishNotes_ ? publishNotes_->destination : kNoText;
}

void CProjectItem::SetPublishDestination(const std::string& destination) { Notes().destination = destination; }

const std::string& CProjectItem::GetContentType() const {
  static const std::string kPlainText = "text/plain";
  return plainText_ ? kPlainText : kNoText;
}

// An item has no platform of its own: it asks its device node, and without one it gives the
// unknown id.
std::string CProjectItem::GetPlatformID() const {
  return owner_ != nullptr ? owner_->GetPlatformID() : std::string(kUnknownPlatformId);
}

void CProjectItem::SetOwner(CDeviceNodeItem* owner) { owner_ = owner; }

CDeviceNodeItem* CProjectItem::GetOwner() const { return owner_; }

// With no element yet, only parentPath_ is set. Otherwise the present field values serve as
// fallbacks for Type, Name and LinkedPath.
BOOL CProjectItem::Load(const std::string& parentPath) {
  parentPath_ = parentPath;
  if (!element_) return TRUE;
  type_ = static_cast<DWORD>(project_.GetValueInt(element_, "Type", static_cast<int>(type_)));
  const std::string stored = project_.GetValueString(element_, "Name", name_);
  project_.GetElementId(element_, entryId_);
  // The test needs the text as stored, since a leading double backslash is one of the signs it
  // looks for and the separators are converted afterwards.
  if (IsForeignAbsolutePath(stored)) {
    // A drive of the system the project was made on: a file that is not here.
    fullPath_ = stored;
    name_ = GetPathTail(ToNativeSeparators(stored));
  } else {
    const std::string name = ToNativeSeparators(stored);
    // A stored "sub/page.htm" under the parent "/p" gives fullPath_ "/p/sub/page.htm" and name_
    // "page.htm"; a stored absolute path ignores the parent.
    fullPath_ = NormalPath(IsAbsolutePath(name) ? name : JoinPath(parentPath_, name));
    name_ = name.find('/') != std::string::npos ? GetPathTail(fullPath_) : name;
  }
  linkedPath_ = project_.GetValueString(element_, "LinkedPath", linkedPath_);
  return TRUE;
}

// The disk comes before the project file: if PrepareOnDisk fails, no entry has been added. The
// name must be a single component and the path must lie inside the project folder.
BOOL CProjectItem::Create(const std::string& fullPath, CProjectItem* parent) {
  const std::string name = GetPathTail(fullPath);
  if (!IsSingleComponentName(name) || !IsInsideProject(fullPath)) return FALSE;
  name_ = name;
  fullPath_ = fullPath;
  parentPath_ = GetPathHead(fullPath);
  if (!PrepareOnDisk(fullPath_)) return FALSE;

  // Id 0 stands for the top level, where an item has no parent.
  const int folderId = parent != nullptr ? parent->GetEntryId() : 0;
  if (project_.AddEntry(folderId, element_, entryId_, type_, name_) != S_OK) return FALSE;
  // A container needs a folder record besides its entry. It is added second because it uses the
  // entry id that AddEntry has just supplied.
  if ((type_ & kTypeContainer) != 0 && project_.AddFolder(entryId_) != S_OK) return FALSE;
  return TRUE;
}

// element_ has to be set before Load, which otherwise returns early without reading anything.
BOOL CProjectItem::Attach(const tellmar::xml::Node& element, const std::string& parentPath) {
  element_ = element;
  return Load(parentPath);
}

// Moves the file first and changes the entry second, undoing the move if the entry cannot be
// changed. With the parent "/p", renaming "a.htm" to "b.htm" moves "/p/a.htm" to "/p/b.htm" and
// fails if that already exists.
BOOL CProjectItem::Rename(const std::string& newName) {
  if (!IsSingleComponentName(newName)) return FALSE;
  const std::string newFullPath = JoinPath(parentPath_, newName);
  // A linked file is generated, not kept: there is nothing on disk to move.
  const bool move = !(IsLinked() && (type_ & kTypeContainer) == 0) && newFullPath != fullPath_;
  if (move) {
    // Both ends are checked: an outside item must not be moved, and the new path must not lead out
    // either.
    if (!IsInsideProject(fullPath_) || !IsInsideProject(newFullPath)) return FALSE;
    if (const int error = MoveWithoutReplacing(fullPath_, newFullPath); error != 0) {
      errno = error;
      return FALSE;
    }
  }
  if (project_.SetEntryName(entryId_, newName) != S_OK) {
    // The entry still names the old file: put the file back under that name.
    if (move) MoveWithoutReplacing(newFullPath, fullPath_);
    return FALSE;
  }
  // The fields change only after disk and entry agree, so a failed rename leaves the item with its
  // old name and path.
  name_ = newName;
  fullPath_ = newFullPath;
  return TRUE;
}

// The entry is removed first; if that fails, the file on disk is untouched.
BOOL CProjectItem::Remove(BOOL deleteFromDisk, BOOL showProgress) {
  if (project_.RemoveEntry(entryId_) != S_OK) return FALSE;
  // An item outside the project folder only leaves the project.
  if (!deleteFromDisk || IsOutsideProject()) return TRUE;
  std::error_code error;
  // A file that is already gone counts as removed. The link itself is examined, so a link with a
  // missing target is still deleted.
  if (!std::filesystem::exists(std::filesystem::symlink_status(fullPath_, error))) return TRUE;
  return DeleteFromDisk(fullPath_, showProgress);
}

void CProjectItem::SetType(DWORD type) {
  type_ = type;
  project_.SetEntryType(entryId_, type);
}

void CProjectItem::SetLinkedPath(const std::string& linkedPath) {
  // An empty path clears the stored value and does not write an empty one.
  if (linkedPath.empty()) {
    (void)project_.ClearEntryLinkedPath(entryId_);
  } else {
    (void)project_.SetEntryLinkedPath(entryId_, linkedPath);
  }
  linkedPath_ = linkedPath;
}

std::string CProjectItem::GetName(bool withoutExtension) const {
  if (!withoutExtension) return name_;
  const std::size_t dot = name_.rfind('.');
  // Only the last extension is cut: "a.tar.gz" gives "a.tar". A dot at the start does not count,
  // so ".profile" stays whole.
  return dot != std::string::npos && dot > 0 ? name_.substr(0, dot) : name_;
}

BOOL CProjectItem::IsInUnpublishedDeviceNode() const {
  return owner_ != nullptr && (owner_->GetType() & kTypeAllDevices) != 0 ? TRUE : FALSE;
}

// Compares text only and resolves no links. A path outside the folder comes back in full, and a
// project without a path gives an empty string.
std::string CProjectItem::GetProjectRelativePath() const {
  const std::string folder = ProjectFolder();
  if (folder.empty()) return {};
  // The slash at the end keeps a sibling from matching: with the folder "/p", "/p/sub/a.htm" gives
  // "sub/a.htm", while "/p2/a.htm" is returned unchanged.
  const std::string prefix = folder.back() == '/' ? folder : folder + '/';
  if (fullPath_.size() <= prefix.size() || fullPath_.compare(0, prefix.size(), prefix) != 0) return fullPath_;
  return fullPath_.substr(prefix.size());
}

// Relative links count from the project folder, not from the item's parent. A path of a foreign
// system is returned as stored, since normalizing it here would have no meaning.
std::string CProjectItem::GetAbsoluteLinkedPath() const {
  if (IsForeignAbsolutePath(linkedPath_)) return linkedPath_;
  const std::string linked = ToNativeSeparators(linkedPath_);
  if (IsAbsolutePath(linked)) return NormalPath(linked);
  const std::string folder = ProjectFolder();
  return folder.empty() ? linked : NormalPath(JoinPath(folder, linked));
}

std::string CProjectItem::GetParentPathWithSlash() const {
  return !parentPath_.empty() && parentPath_.back() == '/' ? parentPath_ : parentPath_ + '/';
}

// Empty while the project has no path. IsInsideProject is then false for every path, so creating,
// moving and deleting are refused.
std::string CProjectItem::ProjectFolder() const {
  const std::string path = project_.GetPathName();
  return path.empty() ? std::string() : GetPathHead(path);
}

// The project folder itself does not count as inside. Links in the folders above the last
// component are resolved, but the last component may itself be a link.
bool CProjectItem::IsInsideProject(const std::string& path) const { return IsPathInsideFolder(path, ProjectFolder()); }

bool CProjectItem::IsOutsideProject() const { return !IsInsideProject(fullPath_); }

// The check is repeated here because this is the common end of every deletion, folder items
// included.
BOOL CProjectItem::DeleteFromDisk(const std::string& path, BOOL showProgress) const {
  if (!IsInsideProject(path)) return FALSE;
  FileOperationFlags flags;
  flags.silent = !showProgress;
  // Holding Shift turns undo off for this deletion.
  flags.allowUndo = !GetPrompter().IsShiftDown();
  flags.noConfirmation = true;
  flags.noConfirmMakeDir = true;
  CShellFileOperation operation;
  operation.SetOperation(FileOperationKind::Delete, flags);
  operation.AddSourceFile(path);
  return operation.Execute();
}
