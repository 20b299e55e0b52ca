// A test stand-in for the shell's file operations: records requests, answers as told.
#pragma once

#include <vector>

#include "model/services/ShellFileOperation.h"

class FakeShellFileOperations : public IShellFileOperations {
 public:
  bool Execute(const FileOperationRequest& request) override {
    requests.push_back(request);
    return succeed;
  }
  bool succeed = true;
  std::vector<FileOperationRequest> requests;
};
