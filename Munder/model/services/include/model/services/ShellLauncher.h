// Handing a project file that is not a page to the desktop's own program for it.
#pragma once

#include <string>

#include "base/WinTypes.h"

/// Opens a file with the program the desktop associates with it. The shell
/// installs the real one (CXdgOpenLauncher); tests a recording fake.
class IShellLauncher {
 public:
  virtual ~IShellLauncher() = default;
  /// Starts the desktop's handler for `path` (environment variables already
  /// expanded). 0 when it was started, else an error number (EPERM for a file
  /// that must not be launched, see CheckLaunchable).
  virtual DWORD Launch(const std::string& path) = 0;
};

/// Whether a file from a project may be handed to the desktop: a project
/// comes from outside, and the desktop would run a program or a ".desktop"
/// entry instead of opening it. 0 when it may; EPERM for a file with an
/// execute bit or whose name (or, through links, whose target's name) ends
/// in ".desktop" (any case); the error number when it cannot be examined.
/// Folders may be opened.
DWORD CheckLaunchable(const std::string& path);

/// `path` with environment variables expanded, written "%NAME%" (as stored on
/// Windows) or "${NAME}"; names that are not set stay as written.
std::string ExpandEnvironmentPath(const std::string& path);

/// The desktop launcher: "xdg-open" started with an argument vector (no
/// shell ever reads the path), after CheckLaunchable. The started program is
/// not waited for; it is reaped when it ends.
class CXdgOpenLauncher : public IShellLauncher {
 public:
  DWORD Launch(const std::string& path) override;
};
