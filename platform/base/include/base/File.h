// Files as every layer reads and writes them: a descriptor owner, whole reads and writes, atomic replacement.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "base/HResult.h"
#include "base/Result.h"

namespace tellmar {

/// A file descriptor owned by one object and closed on every path out.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes the descriptor held (if any) and takes `fd`.
  void Reset(int fd = -1);
  /// Gives the descriptor up without closing it.
  [[nodiscard]] int Release() { return std::exchange(fd_, -1); }
  /// Closes now and reports the error close gives (0 when none): a delayed
  /// write error may show only here.
  [[nodiscard]] int Close();

 private:
  int fd_ = -1;
};

/// The one mapping of an errno value to the result code callers compare
/// against: S_OK for 0; the matching system error code where there is one
/// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, E_ACCESSDENIED for a refused
/// access, a folder or a busy program, ERROR_WRITE_FAULT, ERROR_DISK_FULL,
/// ERROR_FILE_TOO_LARGE), E_OUTOFMEMORY for ENOMEM; any other number in the
/// system facility (HRESULT_FROM_WIN32 of the number itself).
[[nodiscard]] HRESULT HResultFromErrno(int error);
/// The errno value whose text describes a code of the system facility
/// (the inverse of HResultFromErrno); 0 for other codes.
[[nodiscard]] int ErrnoFromHResult(HRESULT result);
/// S_OK for success; otherwise HResultFromErrno of the system error, or, when
/// none caused the failure, a code by the kind (E_FAIL when nothing fits).
[[nodiscard]] HRESULT HResultFromStatus(const Status& status);

/// Limits of a whole-file read.
struct ReadLimits {
  /// A larger file is refused without being read (EFBIG).
  std::size_t maxBytes = std::numeric_limits<std::size_t>::max();
};

/// Reads the regular file `path` whole, byte for byte. A folder is refused
/// with EISDIR and anything else that is not a regular file (a pipe, a
/// device) with EACCES, so a read always ends. Failures carry the errno
/// value (ErrorKind::NotFound for a missing file, ErrorKind::Io otherwise).
Result<std::string> ReadWholeFile(const std::string& path, const ReadLimits& limits = {});

/// ReadWholeFile into `bytes`, reusing its room: for reading many files one
/// after another. `bytes` is empty after a failure.
[[nodiscard]] Status ReadWholeFileInto(const std::string& path, std::string& bytes, const ReadLimits& limits = {});

/// Writes all of `bytes` to `fd`, going on after interruptions and short writes.
Status WriteAll(int fd, std::string_view bytes);

/// Creates every missing folder of `folder` with `mode` (less the umask); a
/// folder that exists keeps its own. ENOTDIR when something else is in the way.
Status MakeFolders(const std::string& folder, mode_t mode);

/// How ReplaceFile makes a file that is not there yet.
struct ReplaceOptions {
  /// Permissions of a new file (less the umask); a replaced file keeps its own.
  mode_t newFileMode = 0666;
};

/// Makes `bytes` the content of `path` so that the file is always either the
/// old one or the whole new one: a temporary file beside it (named
/// ".NAME.tellmar-XXXXXXXX"), flushed to disk, renamed over it, then the
/// folder flushed too. A link is followed: the link stays and its file gets
/// the bytes. A replaced file keeps its permissions (and, where allowed, its
/// owner). The folder must exist.
///
/// Refused before anything is written: a target whose permissions grant
/// writing to nobody (the read-only attribute, which binds even the
/// superuser) with ErrorKind::AccessDenied and EACCES, that is
/// E_ACCESSDENIED; a folder (EISDIR); anything else that is not a regular
/// file (EACCES); an empty name, "." or ".." (EINVAL).
///
/// Temporary files that an interrupted replace of the same target left behind
/// are removed first (RemoveStaleTemporaries).
Status ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {});

/// Removes the temporary files of ReplaceFile for `path` that no replace is
/// writing any more: a replace holds a lock on its temporary file from
/// creating it to renaming it, so a file that can be locked is left over from
/// a save that was killed. Loads of a saved document call it too; nothing is
/// reported (a file that cannot be removed stays).
void RemoveStaleTemporaries(const std::string& path);

/// True when `name` (a name alone, no folder) is one of ReplaceFile's
/// temporary files for the target named `target`.
[[nodiscard]] bool IsTemporaryNameOf(std::string_view name, std::string_view target);

}  // namespace tellmar
