// Values and automation objects between duktape and the COM layer.
#pragma once

#include <duktape.h>

#include <string>
#include <string_view>
#include <vector>

#include "com/Dispatch.h"
#include "com/TypeInfo.h"
#include "mundertools/ScriptHost.h"

namespace tellmar::mundertools::script {

/// The run's side of the calls out of the script that wait for the user.
struct OutCallClock {
  /// Around such a call: the time between does not count, unless `counts` (the call showed
  /// the user nothing of its own to answer).
  virtual void Leave() = 0;
  virtual void Return(bool counts) = 0;
  /// The user asked to stop the script during such a call: the run stops and stays stopped.
  virtual void StopByUser() = 0;

 protected:
  ~OutCallClock() = default;
};

/// Keeps `clock` where the bindings of this heap find it.
void SetOutCallClock(duk_context* ctx, OutCallClock* clock);

/// Pushes an object whose members call `object` by name as `info` describes them: a
/// property get becomes a getter, a put a setter, a method a function. The object holds no
/// reference: `object`, `info` and `waits` (when given) must outlive the heap.
void PushDispatchObject(duk_context* ctx, IDispatch* object, const com::InterfaceInfo& info,
                        const UserWaits* waits = nullptr);

/// The value at `index` as a VARIANT (`*out` is cleared first).
void ToVariant(duk_context* ctx, duk_idx_t index, VARIANT* out);
/// Pushes `value`; interfaces and values a script cannot hold become null.
void PushVariant(duk_context* ctx, const VARIANT& value);

/// Duktape's internal text (CESU-8, surrogate pairs as two sequences) as UTF-8.
std::string Utf8FromScript(std::string_view text);

}  // namespace tellmar::mundertools::script
