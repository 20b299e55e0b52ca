/*
 * Supplies the disk steps by which a hive is checked, replaced, moved out of the way and locked.
 * StampOf and FileStamp's comparison let a caller notice a changed file without reading it.
 * ReplaceHiveFile and SetAside take no lock themselves, so a caller that changes a hive must hold
 * a FileLock from before its read until after its write.
 */
#include "HiveFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/SysError.h"

namespace tellmar::registry {
namespace {

Status IoError(const std::string& what, const std::string& path, int err) {
  return Status::Error(ErrorKind::Io, what + " " + path + ": " + SystemErrorText(err), err);
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

bool FileStamp::operator==(const FileStamp& o) const {
  if (exists != o.exists) return false;
  // Two absent files match whatever their other fields hold, so a default stamp stands for "no
  // file".
  if (!exists) return true;
  return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
         modified.tv_nsec == o.modified.tv_nsec;
}

Result<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A path component that is not a folder counts as an absent file, not as an error.
    if (errno == ENOENT || errno == ENOTDIR) return FileStamp{};
    return IoError("Cannot examine", path, errno);
  }
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = st.st_mtim;
  return stamp;
}

Status ReplaceHiveFile(const std::string& path, const std::string& content) {
  return ReplaceFile(path, content, {.newFileMode = 0600});
}

Result<std::string> SetAside(const std::string& path) {
  const std::string base = path + ".broken-" + Timestamp();
  for (int n = 1; n < 1000; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    // Never replaces an earlier broken file.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno == EINVAL && ::access(target.c_str(), F_OK) != 0) {
      // A file system without RENAME_NOREPLACE: we hold the hive's lock, so check-then-rename is safe enough.
      if (::rename(path.c_str(), target.c_str()) == 0) return target;
    }
    // A taken name, shown by EEXIST or by the access check after EINVAL, leads to the next suffix;
    // other errors end the search.
    if (errno != EEXIST && errno != EINVAL) return IoError("Cannot rename", path, errno);
  }
  return IoError("Cannot rename", path, EEXIST);
}

Result<FileLock> FileLock::Acquire(const std::string& lockPath) {
  // A separate file is locked because a lock on the hive itself would stay with the old file once
  // it is replaced. O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and
  // so prolonging the lock.
  UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.valid()) return IoError("Cannot open the lock file", lockPath, errno);
  while (::flock(fd.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return IoError("Cannot lock", lockPath, errno);
  }
  return FileLock(std::move(fd));
}

}  // namespace tellmar::registry
