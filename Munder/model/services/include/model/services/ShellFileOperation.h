// The shell's file operation (move, copy, delete to the trash, rename) over lists of paths.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"

enum class FileOperationKind { None = 0, Move = 1, Copy = 2, Delete = 3, Rename = 4 };

// The shell's operation flags, with the values stored settings and callers use.
inline constexpr WORD FOF_MULTIDESTFILES = 0x0001;
inline constexpr WORD FOF_SILENT = 0x0004;
inline constexpr WORD FOF_RENAMEONCOLLISION = 0x0008;
inline constexpr WORD FOF_NOCONFIRMATION = 0x0010;
inline constexpr WORD FOF_ALLOWUNDO = 0x0040;
inline constexpr WORD FOF_FILESONLY = 0x0080;
inline constexpr WORD FOF_SIMPLEPROGRESS = 0x0100;
inline constexpr WORD FOF_NOCONFIRMMKDIR = 0x0200;

/// The operation's options, in the order the callers pass them.
struct FileOperationFlags {
  bool silent = false;
  bool allowUndo = false;  ///< a delete goes to the trash
  bool filesOnly = false;
  bool noConfirmation = false;
  bool noConfirmMakeDir = false;
  bool renameOnCollision = false;
  bool simpleProgress = false;
  bool multiDestFiles = false;  ///< one destination per source, set by Execute

  [[nodiscard]] WORD ToShellFlags() const;
  /// Bits other than the FOF_* above are dropped.
  [[nodiscard]] static FileOperationFlags FromShellFlags(WORD flags);
};

/// What the service is asked to do: the lists are checked (one destination,
/// or one per source; none for a delete) before it is called.
struct FileOperationRequest {
  FileOperationKind kind = FileOperationKind::None;
  std::vector<std::string> sources;
  std::vector<std::string> destinations;
  FileOperationFlags flags;
  std::string progressTitle;
  void* owner = nullptr;  ///< the owning window, or null
};

/// How a service ended an operation: 0 is success, anything else an error
/// number; `aborted` when the user stopped it or declined a step.
struct FileOperationOutcome {
  int result = 0;
  bool aborted = false;
};

/// Carries out file operations for the shell (trash, copies, moves).
class IShellFileOperations {
 public:
  virtual ~IShellFileOperations() = default;
  virtual FileOperationOutcome Execute(const FileOperationRequest& request) = 0;
};

/// The shell's path list: each path followed by its NUL, then one more NUL.
[[nodiscard]] std::string BuildShellPathList(const std::vector<std::string>& paths);

/// One file operation, built up and then run through the installed
/// IShellFileOperations. The lists stay after Execute: a second run repeats
/// the operation unless Reset is called between.
class CShellFileOperation {
 public:
  CShellFileOperation() { Reset(); }

  BOOL AddSourceFile(const std::string& path);
  BOOL AddDestinationFile(const std::string& path);
  [[nodiscard]] const std::vector<std::string>& GetDestinationList() const { return request_.destinations; }

  void SetOperation(FileOperationKind kind, const FileOperationFlags& flags, void* owner = nullptr);
  void SetOperation(FileOperationKind kind, void* owner, BOOL silent, BOOL allowUndo, BOOL filesOnly,
                    BOOL noConfirmation, BOOL noConfirmMakeDir, BOOL renameOnCollision, BOOL simpleProgress);
  void SetOperationFlags(FileOperationKind kind, void* owner, WORD shellFlags);
  void SetProgressTitle(const std::string& title) { request_.progressTitle = title; }
  void Reset();

  /// FALSE, with nothing written, without an operation, a source, or a
  /// destination list that fits (one path, or one per source; a delete takes
  /// none). Otherwise the operation runs; TRUE exactly when it started and
  /// ended with result 0. Without an installed service nothing starts.
  BOOL Execute(BOOL* started = nullptr, int* shellResult = nullptr, BOOL* aborted = nullptr);

  /// The last Execute reached the service.
  [[nodiscard]] bool Started() const { return started_; }

 private:
  [[nodiscard]] bool IsRunnable() const;

  bool operationSet_ = false;
  bool started_ = false;
  FileOperationRequest request_;
};
