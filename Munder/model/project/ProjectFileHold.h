// Holding the open project's file while the project is open.
#pragma once

#include <string>

#include "base/File.h"

/// Keeps the project file open for reading, with a shared lock on it, so
/// that the file in use is known to every program that asks (an exclusive
/// lock attempt on it fails). Linux cannot stop another program from
/// deleting or renaming it. Saving replaces the file by a new one, so the
/// project holds it again after every save.
class CProjectFileHold {
 public:
  /// Opens and locks `path`; a file that cannot be opened (a missing one
  /// included) is simply not held.
  void Hold(const std::string& path);
  void Release() { fd_.Reset(); }
  bool IsHeld() const { return fd_.valid(); }
  /// The descriptor held, or -1.
  int Descriptor() const { return fd_.get(); }

 private:
  tellmar::UniqueFd fd_;
};
