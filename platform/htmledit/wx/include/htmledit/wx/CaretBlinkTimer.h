// The timer that blinks an editor's caret.
#pragma once

#include <functional>
#include <memory>
#include <utility>

class wxTimer;

namespace tellmar::htmledit {

/// Calls `blink` at each tick, and nothing else: a toolkit timer wakes the
/// idle processing after each tick, which sends an idle event to every
/// window of the program (and the program's own idle work) at every blink.
class CaretBlinkTimer final {
 public:
  explicit CaretBlinkTimer(std::function<void()> blink);
  CaretBlinkTimer(const CaretBlinkTimer&) = delete;
  CaretBlinkTimer& operator=(const CaretBlinkTimer&) = delete;
  ~CaretBlinkTimer();

  /// Ticks every `milliseconds` from now on (started again when running).
  void Start(int milliseconds);
  void Stop();
  bool IsRunning() const;

 private:
  std::function<void()> blink_;
  unsigned source_ = 0;             // the main loop's timeout, on GTK
  std::unique_ptr<wxTimer> timer_;  // elsewhere
};

}  // namespace tellmar::htmledit
