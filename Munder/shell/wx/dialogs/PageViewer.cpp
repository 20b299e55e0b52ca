// The page-viewer module found in the install folder and loaded on first use, with the reason when it cannot be.
#include "shell/wx/PageViewer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>

#include "base/AppPaths.h"
#include "model/services/ShellServices.h"
#include "ui/Prompter.h"

namespace {

std::mutex& LoadLock() {
  static std::mutex lock;
  return lock;
}

IPageViewer*& LoadedViewer() {
  static IPageViewer* viewer = nullptr;
  return viewer;
}

std::string ModuleFile() { return tellmar::InstallFolder() + "/" + kPageViewerModule; }

}  // namespace

bool IsPageViewerAvailable() {
  {
    std::lock_guard<std::mutex> hold(LoadLock());
    if (LoadedViewer()) return true;
  }
  return access(ModuleFile().c_str(), R_OK) == 0;
}

tellmar::Result<IPageViewer*> LoadPageViewerFrom(const std::string& file) {
  using tellmar::ErrorKind;
  using tellmar::Status;
  // Global: the module looks up a few of the web engine's own calls by name once loaded.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!module) {
    const char* why = dlerror();
    return Status::Error(access(file.c_str(), F_OK) == 0 ? ErrorKind::Invalid : ErrorKind::NotFound,
                         "The page viewer " + file + " could not be loaded: " + (why ? why : "unknown error"));
  }
  auto entry = reinterpret_cast<PageViewerEntry>(dlsym(module, kPageViewerEntry));
  IPageViewer* viewer = entry ? entry() : nullptr;
  if (!viewer) {
    dlclose(module);
    return Status::Error(ErrorKind::Invalid, "The page viewer " + file + " is not one of this program's modules.");
  }
  // Kept loaded to the end: its windows and the web engine's threads outlive any one call.
  return viewer;
}

tellmar::Result<IPageViewer*> LoadPageViewer() {
  std::lock_guard<std::mutex> hold(LoadLock());
  if (LoadedViewer()) return LoadedViewer();
  auto viewer = LoadPageViewerFrom(ModuleFile());
  if (viewer.ok()) LoadedViewer() = viewer.value();
  return viewer;
}

IPageViewer* PageViewerOrMessage() {
  auto viewer = LoadPageViewer();
  if (viewer.ok()) return viewer.value();
  (void)GetPrompter().MessageBox(viewer.status().message(), "", MB_OK | MB_ICONEXCLAMATION, 0);
  return nullptr;
}
