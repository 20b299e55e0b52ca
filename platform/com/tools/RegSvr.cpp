// tellmar-regsvr: registers or unregisters an in-process server file by calling its
// DllRegisterServer or DllUnregisterServer.
//
//   tellmar-regsvr [-u] [-s] <server file>
//     -u  unregister     -s  silent on success
// Exit status: 0 done, 1 the server could not be loaded or its call failed, 2 bad usage.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/SysError.h"
#include "com/InprocServer.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: tellmar-regsvr [-u] [-s] <server file>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  bool silent = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0) {
      unregister = true;
    } else if (std::strcmp(argv[i], "-s") == 0) {
      silent = true;
    } else if (argv[i][0] == '-' || file) {
      return Usage();
    } else {
      file = argv[i];
    }
  }
  if (!file) return Usage();

  // The server registers the path it was loaded from, so load it by its absolute path.
  std::unique_ptr<char, decltype(&::free)> path(::realpath(file, nullptr), &::free);
  if (!path) {
    int err = errno;
    std::fprintf(stderr, "tellmar-regsvr: %s: %s\n", file, tellmar::SystemErrorText(err).c_str());
    return 1;
  }
  void* module = ::dlopen(path.get(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "tellmar-regsvr: %s\n", why ? why : path.get());
    return 1;
  }
  const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto entry = reinterpret_cast<tellmar::com::DllRegisterServerFn>(::dlsym(module, entryName));
  if (!entry) {
    std::fprintf(stderr, "tellmar-regsvr: %s has no %s\n", path.get(), entryName);
    return 1;
  }
  HRESULT hr = entry();
  if (FAILED(hr)) {
    std::fprintf(stderr, "tellmar-regsvr: %s in %s failed: 0x%08X\n", entryName, path.get(), static_cast<unsigned>(hr));
    return 1;
  }
  if (!silent) std::printf("%s in %s succeeded.\n", entryName, path.get());
  return 0;
}
