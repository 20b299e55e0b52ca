// One entry of the open project while it is shown: its fields, its changes to the project file and its files on disk.
#pragma once

#include <memory>
#include <string>

#include "base/WinTypes.h"
#include "model/project/ProjectEntryTypes.h"
#include "xml/Node.h"

class CDeviceNodeItem;
class CMunderDoc;
class CProjectDocument;

/// The platform id of an item that lies in no device node.
inline constexpr const char* kUnknownPlatformId = "Unknown";

/// An Entry of the project file, as the project tree holds it: its id, Type
/// flags, name and paths, and the publishing results of the last run.
///
/// Paths are native ('/'); the full path is the parent path and the name
/// joined, or the Name itself when it is absolute (a Name stored with '\'
/// is read with '/'; "." and ".." are resolved). An entry may name a file
/// outside the project folder (an absolute Name, one that climbs out with
/// "..", or one below a link that leads elsewhere): such an outside item can
/// be opened, launched, copied from and linked to, but every change on disk
/// (create, rename, delete, copy, regenerate, open with creation) is made
/// only to a target that lies inside the project folder, and removing an
/// outside item only drops its entry. New names must be single names (no
/// '/', '\', "." or ".."). What is refused fails without touching the disk
/// or the project file. Failures are reported by results only.
///
/// Used by the user-interface thread; the publishing thread reads items and
/// writes their publishing fields while the user-interface thread waits.
class CProjectItem {
 public:
  CProjectItem(const CProjectItem&) = delete;
  CProjectItem& operator=(const CProjectItem&) = delete;
  virtual ~CProjectItem();

  /// The owning device node's platform id; kUnknownPlatformId without one.
  virtual std::string GetPlatformID() const;
  /// Sets the owning device node (a device node owns itself and ignores it).
  virtual void SetOwner(CDeviceNodeItem* owner);
  virtual CDeviceNodeItem* GetOwner() const;
  /// TRUE while the item's file is open (never for folders).
  virtual BOOL IsOpen() const = 0;

  /// Reads Type, Name, id and LinkedPath from the held element (each keeping
  /// its current value when missing) with `parentPath` as the folder on disk.
  /// TRUE (also without an element).
  virtual BOOL Load(const std::string& parentPath);
  /// Adds the item to the project as a new entry named by the last component
  /// of `fullPath`, in `parent`'s folder (the root folder without one): the
  /// disk is prepared first (a folder made), then the Entry (and, for a
  /// container, its Folder) added. FALSE when any step fails; a refused
  /// name or a path outside the project changes nothing.
  virtual BOOL Create(const std::string& fullPath, CProjectItem* parent);
  /// Holds `element` (letting go of the one held before) and loads from it.
  virtual BOOL Attach(const tellmar::xml::Node& element, const std::string& parentPath);
  /// Renames the file or folder on disk (a linked file, which is generated,
  /// is not moved), then the entry. An existing file of the new name is never
  /// replaced. When the project file cannot be written the disk is put back.
  virtual BOOL Rename(const std::string& newName);
  /// Removes the entry (a folder also its Folder element) and, with
  /// `deleteFromDisk`, its file or folder through the shell's file
  /// operation: to the trash unless Shift is held, silent unless
  /// `showProgress`. A file that is already gone counts as deleted; a path
  /// outside the project folder is never deleted: its entry alone goes (TRUE).
  virtual BOOL Remove(BOOL deleteFromDisk, BOOL showProgress);

  int GetPublishResult() const { return publishResult_; }
  int GetPublishAction() const { return publishAction_; }
  const std::string& GetPublishMessage() const;
  void SetPublishAction(int action) { publishAction_ = action; }
  void SetPublishMessage(const std::string& message);
  void SetPublishResult(int result) { publishResult_ = result; }
  /// The entry's full target path, worked out by publishing.
  const std::string& GetPublishDestination() const;
  void SetPublishDestination(const std::string& destination);

  /// File kinds: TRUE, nothing to do. Folder kinds: makes the folder and every
  /// missing one above it; TRUE when it then exists.
  virtual BOOL PrepareOnDisk(const std::string& fullPath) = 0;

  DWORD GetType() const { return type_; }
  /// Sets the Type in memory, then writes it to the entry.
  void SetType(DWORD type);
  /// Writes the entry's LinkedPath, then keeps it in memory (also when the
  /// write failed).
  void SetLinkedPath(const std::string& linkedPath);
  /// The name; `withoutExtension`: the text before its last '.' when that
  /// dot is not its first character.
  std::string GetName(bool withoutExtension = false) const;
  /// TRUE when the owning device node is the all-devices node.
  BOOL IsInUnpublishedDeviceNode() const;
  /// The full path relative to the project folder (native separators); the
  /// full path unchanged when it lies outside the folder, empty without a project.
  std::string GetProjectRelativePath() const;
  /// The linked path (stored with '\' or '/') as a native path, under the
  /// project folder when relative.
  std::string GetAbsoluteLinkedPath() const;
  /// The parent path with a trailing '/'.
  std::string GetParentPathWithSlash() const;

  /// The open project's folder; empty when the project is not open.
  std::string ProjectFolder() const;
  /// True when `path` lies inside the project folder (see IsPathInsideFolder).
  bool IsInsideProject(const std::string& path) const;
  /// True for an item whose file or folder lies outside the project folder.
  bool IsOutsideProject() const;

  int GetEntryId() const { return entryId_; }
  const std::string& GetFullPath() const { return fullPath_; }
  const std::string& GetParentPath() const { return parentPath_; }
  const std::string& GetContentType() const;
  /// As stored: relative to the project folder, or absolute.
  const std::string& GetLinkedPath() const { return linkedPath_; }
  const tellmar::xml::Node& GetElement() const { return element_; }
  CProjectDocument& GetProject() const { return project_; }
  bool IsLinked() const { return (type_ & kTypeLinked) != 0; }

  /// The page document that has the item open (set and cleared by it).
  CMunderDoc* GetOpenDocument() const { return openDocument_; }
  void SetOpenDocument(CMunderDoc* document) { openDocument_ = document; }
  bool GetOpenFlag() const { return openFlag_; }
  void SetOpenFlag(bool open) { openFlag_ = open; }

 protected:
  /// An item of `project` whose Type starts as `type`.
  CProjectItem(CProjectDocument& project, DWORD type);

  /// Deletes `path` through the shell's file operation; FALSE for a path
  /// outside the project folder.
  BOOL DeleteFromDisk(const std::string& path, BOOL showProgress) const;

  CProjectDocument& project_;
  int entryId_ = -1;
  DWORD type_ = 0;
  CDeviceNodeItem* owner_ = nullptr;
  CMunderDoc* openDocument_ = nullptr;
  tellmar::xml::Node element_;
  std::string parentPath_;
  std::string name_;
  std::string fullPath_;
  std::string linkedPath_;
  bool openFlag_ = false;
  /// Pages are "text/plain"; other kinds have none.
  bool plainText_ = false;
  int publishResult_ = 0;
  int publishAction_ = 0;

 private:
  // What publishing writes down for the item, made only when it does: a
  // project shows every entry as an item, and most are never published.
  struct PublishNotes {
    std::string destination;
    std::string message;
  };
  PublishNotes& Notes();
  std::unique_ptr<PublishNotes> publishNotes_;
};
