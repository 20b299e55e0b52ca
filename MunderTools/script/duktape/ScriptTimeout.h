// The time check duktape calls while a script runs.
#pragma once

#include <atomic>

/// Set now and then by the running script's watchdog: the next check point (the executor's
/// next instruction, a long loop of a built-in) looks at the clock and clears it.
inline std::atomic<bool> tellmar_script_tick{false};

inline bool tellmar_script_tick_pending() { return tellmar_script_tick.load(std::memory_order_relaxed); }

/// Non-zero when the script running on the heap whose user data is `udata` has used up its
/// time; duktape then throws a RangeError, and every later check fails again, so no catch in
/// the script can hold the stop off. Clears the tick.
extern "C" int tellmar_script_timed_out(void* udata);
