// The shell's file operation (move, copy, delete to the trash, rename) over a list of paths.
#pragma once

#include <string>
#include <vector>

#include "base/WinTypes.h"

enum class FileOperationKind { None = 0, Move = 1, Copy = 2, Delete = 3, Rename = 4 };

/// The operation's options, in the order the callers pass them.
struct FileOperationFlags {
  bool silent = false;
  bool allowUndo = false;  ///< a delete goes to the trash
  bool filesOnly = false;
  bool noConfirmation = false;
  bool noConfirmMakeDir = false;
  bool renameOnCollision = false;
  bool simpleProgress = false;
};

struct FileOperationRequest {
  FileOperationKind kind = FileOperationKind::None;
  std::vector<std::string> sources;
  FileOperationFlags flags;
};

/// Carries out file operations for the shell (trash, copies, moves).
class IShellFileOperations {
 public:
  virtual ~IShellFileOperations() = default;
  /// True when the operation was started and ended without error.
  virtual bool Execute(const FileOperationRequest& request) = 0;
};

/// One file operation, built up and then run through the installed
/// IShellFileOperations.
class CShellFileOperation {
 public:
  void AddSourceFile(const std::string& path) { request_.sources.push_back(path); }
  void SetOperation(FileOperationKind kind, const FileOperationFlags& flags) {
    request_.kind = kind;
    request_.flags = flags;
  }
  /// FALSE without an operation, without a source, or without a service to run it.
  BOOL Execute();

 private:
  FileOperationRequest request_;
};
