// The hive files on disk: reading, atomic replacement, the writers' lock, and setting a broken file aside.
#pragma once

#include <ctime>
#include <string>
#include <sys/types.h>

#include "base/File.h"
#include "base/Result.h"

namespace tellmar::registry {

/// What identifies one version of a file cheaply; equal stamps mean the
/// file was not replaced.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileStamp& o) const;
};

/// The stamp of `path`; `exists` false when there is no such file.
Result<FileStamp> StampOf(const std::string& path);

/// Replaces the hive file `path` by `content` (ReplaceFile of the base
/// layer): readers see the old file or the new one, never a part. A new hive
/// is private to the user (mode 0600).
Status ReplaceHiveFile(const std::string& path, const std::string& content);

/// Renames `path` to "<path>.broken-<YYYYMMDD-HHMMSS>" (with "-2", "-3", ...
/// when that name is taken) and returns the new name.
Result<std::string> SetAside(const std::string& path);

/// An exclusive lock on a lock file (flock), held until destroyed. Guards a
/// hive's read-change-write against other processes.
class FileLock {
 public:
  /// Waits for the lock, creating the lock file when needed.
  static Result<FileLock> Acquire(const std::string& lockPath);

  FileLock(FileLock&&) noexcept = default;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;

 private:
  explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;  // closing it releases the lock
};

}  // namespace tellmar::registry
