// Modules of the program loaded on first use: what the first window does not need stays off the start-up path.
#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"

namespace tellmar {

/// The path of the module `name` in the module folder (the install folder unless told otherwise).
std::string InstallModulePath(std::string_view name);

/// The exported function `entry` of the module file `path`, loaded on the
/// first call that succeeds and kept loaded for the run (its objects may be
/// held anywhere). `what` names the module in the error: "The page viewer
/// /x/y.so could not be loaded: why" (NotFound when the file is not there,
/// Invalid otherwise), or "... is not one of this program's modules." when
/// the entry is missing.
Result<void*> LoadModuleEntry(const std::string& path, const char* entry, std::string_view what);

/// `LoadModuleEntry` as a typed function pointer.
template <typename Function>
Result<Function> LoadModuleFunction(const std::string& path, const char* entry, std::string_view what) {
  Result<void*> found = LoadModuleEntry(path, entry, what);
  if (!found.ok()) return found.status();
  return reinterpret_cast<Function>(found.value());
}

}  // namespace tellmar
