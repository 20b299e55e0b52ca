// Modules of the program loaded on first use, each once, by path.
#include "base/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "base/AppPaths.h"

namespace tellmar {
namespace {

struct LoadedEntries {
  std::mutex lock;
  std::map<std::string, void*> byKey;  // path + '\n' + entry
};

LoadedEntries& Loaded() {
  static auto* loaded = new LoadedEntries();  // never destroyed: modules outlive statics
  return *loaded;
}

}  // namespace

std::string InstallModulePath(std::string_view name) { return ModuleFolder() + "/" + std::string(name); }

Result<void*> LoadModuleEntry(const std::string& path, const char* entry, std::string_view what) {
  LoadedEntries& loaded = Loaded();
  std::lock_guard<std::mutex> hold(loaded.lock);
  const std::string key = path + '\n' + entry;
  if (auto found = loaded.byKey.find(key); found != loaded.byKey.end()) return found->second;
  // Global: a module may look up a few calls of the libraries it brings by name once loaded.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!module) {
    const char* why = dlerror();
    return Status::Error(access(path.c_str(), F_OK) == 0 ? ErrorKind::Invalid : ErrorKind::NotFound,
                         std::string(what) + " " + path + " could not be loaded: " + (why ? why : "unknown error"));
  }
  void* function = dlsym(module, entry);
  if (!function) {
    dlclose(module);
    return Status::Error(ErrorKind::Invalid, std::string(what) + " " + path + " is not one of this program's modules.");
  }
  loaded.byKey.emplace(key, function);
  return function;
}

}  // namespace tellmar
