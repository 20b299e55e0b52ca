// Waiting in a nested event loop, with a limit, for something an event handler sees.
#pragma once

#include <chrono>

class wxGUIEventLoop;
class wxWindow;

namespace tellmar::ui {

/// A wait that an event handler ends: Run runs the event loop until Done is
/// called or the limit passes. The loop sleeps between events.
class CEventWait {
 public:
  /// Ends a running wait; before Run, makes it return at once.
  void Done();
  bool IsDone() const { return done_; }
  /// True when Done was called (before or while it ran).
  bool Run(std::chrono::milliseconds limit);

 private:
  wxGUIEventLoop* loop_ = nullptr;
  bool done_ = false;
};

/// Runs the event loop until `window` (shown) has been drawn once, or
/// `limit` passes; true when it was drawn. For a window that must show
/// before slow work keeps the loop from drawing it.
bool WaitUntilDrawn(wxWindow& window, std::chrono::milliseconds limit);

}  // namespace tellmar::ui
