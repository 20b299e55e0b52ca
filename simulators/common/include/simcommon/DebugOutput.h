// The simulators' trace lines ("Keydown : ...", "LoadWBMP - Not a valid WBMP"), for a debugger or a test.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tellmar::sim {

using DebugOutputSink = std::function<void(std::string_view)>;

/// Writes trace text as it is given (callers end lines with '\n'). It goes to
/// the installed sink; without one, to standard error when the environment
/// variable TELLMAR_SIMULATOR_TRACE is set, else nowhere.
void DebugOutput(std::string_view text);

/// Installs a sink (an empty one restores the default) and returns the one it replaces.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

/// While it lives, what DebugOutput writes on this thread is appended to
/// `kept` as well; a muted one only keeps it. A read shown again without
/// being read writes its trace again from what was kept.
class DebugOutputKeeper {
 public:
  DebugOutputKeeper(std::string* kept, bool muted);
  DebugOutputKeeper(const DebugOutputKeeper&) = delete;
  DebugOutputKeeper& operator=(const DebugOutputKeeper&) = delete;
  ~DebugOutputKeeper();

 private:
  DebugOutputKeeper* outer_;
  std::string* kept_;
  bool muted_;
  friend void DebugOutput(std::string_view text);
};

}  // namespace tellmar::sim
