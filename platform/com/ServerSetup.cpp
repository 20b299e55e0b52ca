// Making sure the in-process servers of the install folder are the ones registered, on any machine and for any user.
#include "com/ServerSetup.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "RegistryText.h"
#include "registry/ScopedKey.h"

// Compares the server files on disk with those named in the registry and runs the registration
// tool for the ones that differ. One entry point ensures a single class, another scans a folder,
// and both hand the file to the same child-process launcher. Paths are resolved before they are
// compared, since a symbolic link would otherwise look like a different file. The environment
// declared here is passed on to the child unchanged.
extern char** environ;

namespace tellmar::com {

namespace {

// Every server file a registered class names.
std::set<std::string> RegisteredServerFiles() {
  std::set<std::string> files;
  ScopedKey classes;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, classes.out()) != ERROR_SUCCESS) return files;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Reset on each round because the call replaces it with the length of the name it returned.
    DWORD size = sizeof name;
    if (RegEnumKeyEx(classes.get(), index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    std::string file;
    if (ReadRegistryString(HKEY_CLASSES_ROOT, std::string("CLSID\\") + name + "\\InprocServer32", nullptr, &file) ==
        ERROR_SUCCESS) {
      files.insert(file);
    }
  }
  return files;
}

// Servers register the resolved path of their file.
std::string ResolvedPath(const std::string& path) {
  // realpath allocates its result with malloc, hence free as the deleter. When it fails, for
  // instance on a missing file, the path is used as given.
  std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), &::free);
  return resolved ? std::string(resolved.get()) : path;
}

bool IsServerFileName(const std::string& name) {
  // Accepts "shell.so" but refuses ".so", "libshell.so" and "shell.so.1".
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0 && name.compare(0, 3, "lib") != 0;
}

}  // namespace

std::string RegisteredServerFile(REFCLSID clsid) {
  std::string file;
  if (ReadRegistryString(HKEY_CLASSES_ROOT, "CLSID\\" + FormatGuid(clsid) + "\\InprocServer32", nullptr, &file) !=
      ERROR_SUCCESS) {
    return {};
  }
  return file;
}

HRESULT RegisterServerFile(const std::string& path, const std::string& regsvr) {
  struct stat info {};
  if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return CO_E_DLLNOTFOUND;
  }
  // argv takes pointers to writable characters, so the strings are copied into locals that outlive
  // the spawn call.
  std::string tool = regsvr, silent = "-s", file = path;
  char* argv[] = {tool.data(), silent.data(), file.data(), nullptr};
  pid_t child = -1;
  if (::posix_spawn(&child, tool.c_str(), nullptr, nullptr, argv, environ) != 0) return SELFREG_E_CLASS;
  int status = 0;
  // A signal can interrupt the wait; trying again avoids leaving the child unreaped.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return SELFREG_E_CLASS;
  }
  // The exit code means something only after a normal exit, so a child killed by a signal counts
  // as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? S_OK : SELFREG_E_CLASS;
}

HRESULT EnsureClassServer(REFCLSID clsid, const std::string& path, const std::string& regsvr) {
  const std::string resolved = ResolvedPath(path);
  if (RegisteredServerFile(clsid) == resolved) return S_FALSE;
  const HRESULT hr = RegisterServerFile(resolved, regsvr);
  if (FAILED(hr)) return hr;
  // The tool's success does not prove that it registered this class from this file, so the
  // registry is read again.
  return RegisteredServerFile(clsid) == resolved ? S_OK : E_FAIL;
}

// Returns S_FALSE when nothing needed registering, S_OK when servers were registered without a
// failure, and otherwise the first failure. One bad server does not stop the others from being
// tried. A folder that cannot be opened yields no entries and so gives S_FALSE.
HRESULT RegisterUnknownServers(const std::string& folder, const std::string& regsvr) {
  std::error_code error;
  std::set<std::string> known;
  bool loaded = false;
  HRESULT result = S_FALSE;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!IsServerFileName(name) || !entry.is_regular_file(error)) continue;
    if (!loaded) {
      // Walking the registered classes is put off until the folder shows a first candidate.
      known = RegisteredServerFiles();
      loaded = true;
    }
    const std::string path = ResolvedPath(entry.path().string());
    if (known.count(path)) continue;
    const HRESULT hr = RegisterServerFile(path, regsvr);
    if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    // Only S_FALSE is replaced, so a later success cannot hide an earlier failure.
    if (SUCCEEDED(hr) && result == S_FALSE) result = S_OK;
  }
  return result;
}

}  // namespace tellmar::com
