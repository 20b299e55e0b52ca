// The steps of replacing a file through a temporary beside it, shared by ReplaceFile and ReplaceBatch.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/File.h"

namespace tellmar::replace {

/// A failure of `what` on `path` with the system's text for `error`.
Status IoError(const std::string& what, const std::string& path, int error);

/// The folder part of a path ("." for a name alone) and the name itself.
std::pair<std::string, std::string> SplitFolder(const std::string& path);

/// The file a replace of `path` writes: a link followed to its file.
struct Target {
  std::string path;    // where the bytes go
  std::string folder;  // its folder, where the temporary goes
  std::string name;
  bool exists = false;
  struct stat st {};  // of the file that exists
};

/// Examines `path` for a replace and refuses what must not be replaced: a
/// folder (EISDIR), anything that is not a regular file (EACCES), a file
/// whose mode lets nobody write it (EACCES, whoever asks), no name (EINVAL).
Result<Target> Examine(const std::string& path);

/// The refusals of Examine for a file that exists with `st`.
Status CheckReplaceable(const std::string& path, const struct stat& st);

/// The digits of the temporaries of many replaces: one random start, then
/// counting up, so that one draw of the kernel's randomness serves them all.
class TemporaryNames {
 public:
  unsigned Next();
  /// Starts again at a new random point (the names ahead are taken).
  void Redraw();

 private:
  bool drawn_ = false;
  unsigned next_ = 0;
};

/// Creates a new temporary file beside `folder`/`name` with `mode`, its
/// digits from `names` or, without, drawn anew. With `lock` it is locked
/// until the descriptor closes, which tells cleaners it is being written.
Result<UniqueFd> CreateTemporary(const std::string& folder, const std::string& name, mode_t mode, bool lock,
                                 std::string& temporary, TemporaryNames* names = nullptr);

/// The mode a temporary for `target` is created with: private for a file
/// that exists (it gets the old file's permissions once written).
mode_t TemporaryMode(const Target& target, const ReplaceOptions& options);

/// Gives a temporary for an existing target that file's permissions and,
/// where allowed, its owner.
Status TakeOverPermissions(int fd, const std::string& temporary, const Target& target);

/// Removes one temporary file when no replace holds its lock.
void RemoveIfAbandoned(const std::string& path);

/// Flushes a folder's entries to disk; errors are not reported (the files in
/// it are already whole).
void SyncFolder(const std::string& folder);

}  // namespace tellmar::replace
