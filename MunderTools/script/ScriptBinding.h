// Values and automation objects between duktape and the COM layer.
#pragma once

#include <duktape.h>

#include <string>
#include <string_view>
#include <vector>

#include "com/Dispatch.h"
#include "com/TypeInfo.h"

namespace tellmar::mundertools::script {

/// Called around each call out of the script that waits for the user, so that waiting does
/// not count as the script's time.
struct OutCallClock {
  virtual void Leave() = 0;
  virtual void Return() = 0;

 protected:
  ~OutCallClock() = default;
};

/// Keeps `clock` where the bindings of this heap find it.
void SetOutCallClock(duk_context* ctx, OutCallClock* clock);

/// Pushes an object whose members call `object` by name as `info` describes them: a
/// property get becomes a getter, a put a setter, a method a function. The object holds a
/// reference to `object` until the heap frees it. `waitsForUser` (when given, kept for the
/// heap's life) names the methods whose calls wait for the user.
void PushDispatchObject(duk_context* ctx, IDispatch* object, const com::InterfaceInfo& info,
                        const std::vector<std::string>* waitsForUser = nullptr);

/// The value at `index` as a VARIANT (`*out` is cleared first).
void ToVariant(duk_context* ctx, duk_idx_t index, VARIANT* out);
/// Pushes `value`; interfaces and values a script cannot hold become null.
void PushVariant(duk_context* ctx, const VARIANT& value);

/// Duktape's internal text (CESU-8, surrogate pairs as two sequences) as UTF-8.
std::string Utf8FromScript(std::string_view text);

}  // namespace tellmar::mundertools::script
