// The simulators' trace lines ("Keydown : ...", "LoadWBMP - Not a valid WBMP"), for a debugger or a test.
#pragma once

#include <functional>
#include <string_view>

namespace tellmar::sim {

using DebugOutputSink = std::function<void(std::string_view)>;

/// Writes trace text as it is given (callers end lines with '\n'). It goes to
/// the installed sink; without one, to standard error when the environment
/// variable TELLMAR_SIMULATOR_TRACE is set, else nowhere.
void DebugOutput(std::string_view text);

/// Installs a sink (an empty one restores the default) and returns the one it replaces.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

}  // namespace tellmar::sim
