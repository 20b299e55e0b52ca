// The timer that blinks an editor's caret.
#pragma once

#include <wx/timer.h>

#include <functional>
#include <utility>

namespace tellmar::htmledit {

/// Calls `blink` at each tick directly rather than sending a timer event:
/// the idle processing takes every event for the user's doing and would ask
/// each command's state again at every blink.
class CaretBlinkTimer final : public wxTimer {
 public:
  explicit CaretBlinkTimer(std::function<void()> blink) : blink_(std::move(blink)) {}
  void Notify() override { blink_(); }

 private:
  std::function<void()> blink_;
};

}  // namespace tellmar::htmledit
