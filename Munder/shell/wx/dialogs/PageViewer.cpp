// The page-viewer module found in the install folder and loaded on first use, with the reason when it cannot be.
#include "shell/wx/PageViewer.h"

#include <unistd.h>

#include <mutex>

#include "base/Module.h"
#include "model/services/ShellServices.h"
#include "ui/Prompter.h"

namespace {

// Keeps one viewer for the whole process, loaded on first need and guarded by one lock.
// LoadPageViewer returns the stored pointer or loads the module, and PageViewerOrMessage turns a
// failure into a message and null.
std::mutex& LoadLock() {
  static std::mutex lock;
  return lock;
}

// Returns a reference so that callers can also set the pointer; they must hold LoadLock while
// using it.
IPageViewer*& LoadedViewer() {
  static IPageViewer* viewer = nullptr;
  return viewer;
}

std::string ModuleFile() { return tellmar::InstallModulePath(kPageViewerModule); }

}  // namespace

// True means loaded or readable on disk. Nothing is loaded here, so a later load can still fail.
bool IsPageViewerAvailable() {
  {
    std::lock_guard<std::mutex> hold(LoadLock());
    if (LoadedViewer()) return true;
  }
  return access(ModuleFile().c_str(), R_OK) == 0;
}

// Touches neither the lock nor the stored pointer, so every call runs the module's entry function
// again. A null from that function becomes an error.
tellmar::Result<IPageViewer*> LoadPageViewerFrom(const std::string& file) {
  auto entry = tellmar::LoadModuleFunction<PageViewerEntry>(file, kPageViewerEntry, "The page viewer");
  if (!entry.ok()) return entry.status();
  IPageViewer* viewer = entry.value()();
  if (!viewer) {
    return tellmar::Status::Error(tellmar::ErrorKind::Invalid,
                                  "The page viewer " + file + " is not one of this program's modules.");
  }
  return viewer;
}

tellmar::Result<IPageViewer*> LoadPageViewer() {
  std::lock_guard<std::mutex> hold(LoadLock());
  if (LoadedViewer()) return LoadedViewer();
  auto viewer = LoadPageViewerFrom(ModuleFile());
  // Only a success is stored, so after a failure the next call tries again.
  if (viewer.ok()) LoadedViewer() = viewer.value();
  return viewer;
}

IPageViewer* PageViewerOrMessage() {
  auto viewer = LoadPageViewer();
  if (viewer.ok()) return viewer.value();
  (void)GetPrompter().MessageBox(viewer.status().message(), "", MB_OK | MB_ICONEXCLAMATION, 0);
  return nullptr;
}
