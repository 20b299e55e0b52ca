// A test stand-in for the shell's file operations: records requests, answers as told.
#pragma once

#include <vector>

#include "model/services/ShellFileOperation.h"

class FakeShellFileOperations : public IShellFileOperations {
 public:
  FileOperationOutcome Execute(const FileOperationRequest& request) override {
    requests.push_back(request);
    return FileOperationOutcome{succeed ? 0 : failure, aborted};
  }
  bool succeed = true;
  int failure = 5;  ///< the result of a failed operation
  bool aborted = false;
  std::vector<FileOperationRequest> requests;
};
