// The file kinds of project items: plain files and pages, with the file a page document keeps open.
#include "model/project/ProjectFileItem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "model/support/FileHelpers.h"

CProjectFileItem::CProjectFileItem(CProjectDocument& project, DWORD extraType)
    : CProjectItem(project, kTypeFile | extraType) {}

CProjectFileItem::~CProjectFileItem() { CloseFile(); }

BOOL CProjectFileItem::CopyTo(const std::string& destination, BOOL failIfExists) {
  std::error_code error;
  if (destination == fullPath_ || std::filesystem::equivalent(destination, fullPath_, error)) return TRUE;
  if (!IsInsideProject(destination)) {
    errno = EACCES;
    return FALSE;
  }
  const int result = static_cast<int>(CopyFileWhole(fullPath_, destination, failIfExists != FALSE));
  errno = result;
  return result == 0 ? TRUE : FALSE;
}

int CProjectFileItem::OpenExisting() { return Open(false); }

int CProjectFileItem::OpenOrCreate() {
  const int error = Open(false);
  return error == 0 ? 0 : Open(true);
}

void CProjectFileItem::CloseFile() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
  fd_ = -1;
}

int CProjectFileItem::Open(bool create) {
  CloseFile();
  // An outside item's file may be opened, never made.
  if (create && IsOutsideProject()) return EACCES;
  const int fd = ::open(fullPath_.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (fd < 0) return errno;
  // Others may read, but no second writer gets the lock while we hold it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

CProjectPageItem::CProjectPageItem(CProjectDocument& project, DWORD extraType)
    : CProjectFileItem(project, kTypePage | extraType) {
  plainText_ = true;
}
