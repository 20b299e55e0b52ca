// Running a tool's script: the script sees the objects it is handed and nothing else (no
// file, network or process access), and stops when it runs past its time or memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "com/Dispatch.h"
#include "com/TypeInfo.h"

namespace tellmar::mundertools {

/// What one run may use. The time counts whatever the script does, calls to the objects
/// handed in included, except while a call waits for the user (ScriptItem::waitsForUser).
/// A script past its time stops within a fraction of a second, also inside a long built-in
/// or regular expression, and a catch in the script cannot hold the stop off. Every piece of
/// the script's code counts and can be stopped: its functions, getters, proxy traps and
/// finalizers, and the conversion of what it throws to text.
struct ScriptLimits {
  std::chrono::milliseconds time{5000};
  std::size_t memoryBytes = std::size_t{64} << 20;
};

/// Methods that wait for the user (a modal dialog): the time their calls take does not
/// count, and two failures of theirs say how the wait went.
struct UserWaits {
  std::vector<std::string> methods;
  /// The call showed the user nothing of its own to answer (its page did not load): its
  /// time counts, and the script gets no value, as from a dialog that gave none.
  HRESULT unanswered = S_OK;
  /// The user asked to stop the script (closed the dialog's window): the run stops there
  /// and stays stopped.
  HRESULT stopped = S_OK;
};

/// An object the script sees as a global of this name: its property gets and puts read and
/// write properties, its methods are functions, each called by name through `object`.
struct ScriptItem {
  std::string name;
  IDispatch* object = nullptr;               ///< the caller's; the run adds its own reference
  const com::InterfaceInfo* info = nullptr;  ///< the interface `object` answers for by name
  UserWaits waitsForUser;
};

/// The program's side of a script that runs long, on the thread that runs it: the host
/// calls Pump now and then (from 100 ms into a run, every 50 ms) so that the program's
/// windows repaint and answer the desktop while taking no input, and Done once when a run
/// that pumped ends.
class ScriptWait {
 public:
  virtual void Pump() = 0;
  virtual void Done() = 0;

 protected:
  ~ScriptWait() = default;
};

/// Installs the wait every run uses (the tools module's window code does, when it is
/// loaded); null for none.
void SetScriptWait(ScriptWait* wait);

/// Runs `source` (UTF-8), then calls its global function `function` without arguments.
/// S_OK with the function's return value in `*result` (VT_EMPTY for undefined, VT_BSTR for
/// a string, VT_BOOL, VT_I4 or VT_R8, VT_NULL for null and for anything else).
/// DISP_E_MEMBERNOTFOUND when the script defines no global of that name. E_FAIL when it
/// does not compile, throws, calls what is no function, runs past a limit or is stopped by
/// the user, also when that happens only in a finalizer after the function returned;
/// `error` (when given) receives the reason, which for a stopped run says that the script
/// was stopped and why. E_POINTER for a NULL `result`. Nothing a script does ends the
/// program.
HRESULT RunScriptFunction(std::string_view source, std::span<const ScriptItem> items, std::string_view function,
                          VARIANT* result, std::string* error = nullptr, const ScriptLimits& limits = {});

}  // namespace tellmar::mundertools
