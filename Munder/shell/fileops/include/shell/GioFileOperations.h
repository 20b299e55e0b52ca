// The shell's file operations on disk, through GIO: copy, move, rename, delete and the trash.
#pragma once

#include <functional>
#include <string>

#include "model/services/ShellFileOperation.h"

namespace tellmar {

/// Runs file operations on the local disk. Results are errno values (0 for
/// success). Every path an operation reads, writes or removes must pass the
/// target check, or nothing at all is done.
///
/// - Delete: to the trash when undo is allowed (never for good when the
///   trash is unavailable), else for good; folders with what they hold.
/// - Copy and Move: with one destination that is a folder (or several
///   sources), each source goes into it under its own name; otherwise source
///   i goes to destination i. An existing target is replaced without a
///   question when confirmation is off, takes a free name "NAME (2).EXT"
///   when renaming on collision is on, and is otherwise offered through the
///   prompter (Yes replaces, No skips it, Cancel stops; both mark the
///   operation aborted). Folders merge into an existing folder.
/// - Rename: source i takes destination i's path; an existing target is an
///   error (also when it differs from the source only in case).
class GioFileOperations : public IShellFileOperations {
 public:
  /// True when the operation may touch `path` (absolute).
  using TargetCheck = std::function<bool(const std::string& path)>;
  /// Told the path being worked on, one call per file or folder; false stops
  /// the operation (marked aborted).
  using Progress = std::function<bool(const std::string& path)>;

  explicit GioFileOperations(TargetCheck allowed = {}) : allowed_(std::move(allowed)) {}

  void SetProgress(Progress progress) { progress_ = std::move(progress); }

  FileOperationOutcome Execute(const FileOperationRequest& request) override;

 private:
  TargetCheck allowed_;
  Progress progress_;
};

/// The first free name for `path` when something is there: "NAME (2).EXT",
/// "NAME (3).EXT", ...; `path` itself when nothing is.
[[nodiscard]] std::string FreeCollisionName(const std::string& path);

}  // namespace tellmar
