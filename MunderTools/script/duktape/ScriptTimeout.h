// The time check duktape's interrupt counter calls while a script runs.
#pragma once

/// Non-zero when the script running on the heap whose user data is `udata` has used up its
/// time; duktape then throws a RangeError that no catch in the script can hold off for long.
extern "C" int tellmar_script_timed_out(void* udata);
