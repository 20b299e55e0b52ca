// Running a tool's script: the script sees the objects it is handed and nothing else (no
// file, network or process access), and stops when it runs past its time or memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "com/Dispatch.h"
#include "com/TypeInfo.h"

namespace tellmar::mundertools {

/// What one run may use. Time spent in calls out to the objects handed in (a modal dialog
/// the user takes a while over) does not count.
struct ScriptLimits {
  std::chrono::milliseconds time{5000};
  std::size_t memoryBytes = std::size_t{64} << 20;
};

/// An object the script sees as a global of this name: its property gets and puts read and
/// write properties, its methods are functions, each called by name through `object`.
struct ScriptItem {
  std::string name;
  IDispatch* object = nullptr;              ///< the caller's; the run adds its own reference
  const com::InterfaceInfo* info = nullptr;  ///< the interface `object` answers for by name
};

/// Runs `source` (UTF-8), then calls its global function `function` without arguments.
/// S_OK with the function's return value in `*result` (VT_EMPTY for undefined, VT_BSTR for
/// a string, VT_BOOL, VT_I4 or VT_R8, VT_NULL for null and for anything else).
/// DISP_E_MEMBERNOTFOUND when the script defines no global of that name. E_FAIL when it
/// does not compile, throws, calls what is no function, or runs past a limit; `error`
/// (when given) receives the reason. E_POINTER for a NULL `result`.
HRESULT RunScriptFunction(std::string_view source, std::span<const ScriptItem> items, std::string_view function,
                          VARIANT* result, std::string* error = nullptr, const ScriptLimits& limits = {});

}  // namespace tellmar::mundertools
