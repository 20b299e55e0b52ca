// Handing a project file that is not a page to the desktop's own program for it.
#include "model/services/ShellLauncher.h"

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

// Checks a path, then starts xdg-open on it; failures come back as errno values and 0 means the
// program was started. Launch does not wait for xdg-open, so its exit status is collected but not
// reported. Expanding environment references is a separate step that Launch does not perform.
extern char** environ;

namespace {

bool IsDesktopEntryName(const std::string& path) {
  constexpr std::string_view kDesktop = ".desktop";
  return path.size() >= kDesktop.size() &&
         strcasecmp(path.c_str() + path.size() - kDesktop.size(), kDesktop.data()) == 0;
}

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

DWORD CheckLaunchable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return static_cast<DWORD>(errno);
  // Must come before the mode test: a directory's execute bits mean search permission and would
  // get it refused.
  if (S_ISDIR(info.st_mode)) return 0;
  if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return EPERM;
  if (IsDesktopEntryName(path)) return EPERM;
  char real[PATH_MAX];
  // The name is tested again with links resolved, so a link "notes.txt" to "run.desktop" is
  // refused too.
  if (::realpath(path.c_str(), real) == nullptr) return static_cast<DWORD>(errno);
  return IsDesktopEntryName(real) ? EPERM : 0;
}

std::string ExpandEnvironmentPath(const std::string& path) {
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t nameStart = std::string::npos;
    std::size_t nameEnd = std::string::npos;
    std::size_t after = std::string::npos;
    if (path[i] == '%') {
      nameStart = i + 1;
      nameEnd = path.find('%', nameStart);
      after = nameEnd == std::string::npos ? nameEnd : nameEnd + 1;
    } else if (path.compare(i, 2, "${") == 0) {
      nameStart = i + 2;
      nameEnd = path.find('}', nameStart);
      after = nameEnd == std::string::npos ? nameEnd : nameEnd + 1;
    }
    bool expanded = false;
    // An empty name, as in "%%", is not a reference. For "%HOME%/a", nameStart is 1, nameEnd 5 and
    // after 6, so copying resumes at the slash.
    if (after != std::string::npos && nameEnd > nameStart) {
      const std::string name = path.substr(nameStart, nameEnd - nameStart);
      bool plain = true;
      for (const char c : name) plain = plain && IsNameCharacter(c);
      const char* value = plain ? std::getenv(name.c_str()) : nullptr;
      if (value != nullptr) {
        out += value;
        i = after;
        expanded = true;
      }
    }
    // An unset variable or unclosed reference stays as text. Only one character is copied, so a
    // later '%' can still open a reference.
    if (!expanded) out.push_back(path[i++]);
  }
  return out;
}

DWORD CXdgOpenLauncher::Launch(const std::string& path) {
  if (const DWORD refused = CheckLaunchable(path); refused != 0) return refused;
  std::string program = "xdg-open";
  // A path that began with '-' would read as an option.
  std::string argument = !path.empty() && path[0] == '/' ? path : "./" + path;
  // These pointers reach into program and argument, which must both outlive the spawn call.
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) return static_cast<DWORD>(error);
  // Waiting for the child keeps it from lingering as a zombie; its id is captured by value because
  // the thread outlives this call.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}
