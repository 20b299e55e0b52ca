// The file kinds of project items: plain files and pages, with the file a page document keeps open.
#pragma once

#include <string>

#include "model/project/ProjectItem.h"

/// A file entry (Type bit 0x1 and the bits its kind adds). While a page
/// document has it open the item holds the file open for reading and
/// writing, with an exclusive advisory lock: a second open of the same entry
/// fails until the first is closed (other programs are not kept out; Linux
/// does not make them ask).
class CProjectFileItem : public CProjectItem {
 public:
  /// `extraType`: the Type bits the caller adds to 0x1.
  explicit CProjectFileItem(CProjectDocument& project, DWORD extraType = 0);
  ~CProjectFileItem() override;

  BOOL IsOpen() const override { return fd_ >= 0 ? TRUE : FALSE; }
  BOOL PrepareOnDisk(const std::string&) override { return TRUE; }

  /// Copies the item's file to `destination` (inside the project folder),
  /// failing when it exists and `failIfExists`. The destination is written
  /// whole or not at all. TRUE without copying when the destination is the
  /// item's own file.
  virtual BOOL CopyTo(const std::string& destination, BOOL failIfExists);
  /// Opens the existing file for reading and writing and locks it; 0, or the
  /// system's error number (EWOULDBLOCK when it is open already).
  virtual int OpenExisting();
  /// OpenExisting, and when that fails, the same with a missing file created;
  /// 0 or the error of that second attempt (EACCES: no file is made outside
  /// the project folder).
  virtual int OpenOrCreate();
  /// Closes the file (and its lock).
  virtual void CloseFile();
  /// The open file's descriptor, for the caller to read and write; -1 when closed.
  int GetFile() const { return fd_; }

 private:
  int Open(bool create);

  int fd_ = -1;
};

/// A page: a file entry with Type bit 0x20 and content type "text/plain".
/// Also made for plain file entries read from the project file.
class CProjectPageItem : public CProjectFileItem {
 public:
  explicit CProjectPageItem(CProjectDocument& project, DWORD extraType = 0);
};

/// A page with the bit 0x1000 carried along; otherwise a page.
class CProjectFlaggedPageItem : public CProjectPageItem {
 public:
  explicit CProjectFlaggedPageItem(CProjectDocument& project) : CProjectPageItem(project, kTypeKept) {}
};
