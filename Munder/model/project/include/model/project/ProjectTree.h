// The Project Explorer's tree of project items, as the model and the views reach it.
#pragma once

#include <string>

class CMunderDoc;    // the page document
class CProjectItem;  // one entry of the project file

/// The project tree of the Project Explorer. The explorer implements it over
/// its tree control (kept in step with a model-side index, so that the
/// publishing thread can look items up); tests use FakeProjectTree.
class IProjectTree {
 public:
  virtual ~IProjectTree() = default;

  /// The entry being opened: set by OpenItem just before it asks for the
  /// entry's file to be opened and back to nullptr once that returned. The
  /// page document takes it as its entry while it opens.
  virtual CProjectItem* GetOpeningItem() = 0;
  /// Opens a file entry as a double click does (a page already open is
  /// activated). The page document, or nullptr when none was opened (a file
  /// that is not a page is handed to the desktop and gives nullptr too).
  virtual CMunderDoc* OpenItem(CProjectItem* item) = 0;
  /// Finds the file entry whose full path is `path` and opens it with
  /// OpenItem; nullptr when no entry has that path or nothing was opened.
  virtual CMunderDoc* OpenFile(const std::string& path) = 0;
  /// The entry whose full path equals `path` exactly (case-sensitive, the
  /// whole text), searching from the root: siblings in order, each container
  /// (Type bit 0x2) depth-first before its next sibling. nullptr when none.
  virtual CProjectItem* FindItem(const std::string& path) = 0;
  /// The project's all-devices node (Type bit 0x200), recorded when the tree
  /// lists it and forgotten when the project closes; nullptr while none is
  /// known (linked entries are then not regenerated).
  virtual CProjectItem* GetAllDevicesNode() = 0;
};
