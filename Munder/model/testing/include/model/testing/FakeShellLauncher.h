// A test stand-in for the desktop launcher: records the paths, answers as told.
#pragma once

#include <string>
#include <vector>

#include "model/services/ShellLauncher.h"

class FakeShellLauncher : public IShellLauncher {
 public:
  DWORD Launch(const std::string& path) override {
    launched.push_back(path);
    return result;
  }
  DWORD result = 0;
  std::vector<std::string> launched;
};
