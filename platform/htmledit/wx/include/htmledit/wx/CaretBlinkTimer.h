// The timer that blinks an editor's caret, as the desktop asks.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class wxTimer;

namespace tellmar::htmledit {

/// How the desktop asks text carets to blink; the toolkit's own text boxes
/// do as it asks. A user may turn blinking off (it distracts some), and a
/// caret left alone stops blinking after a while, which lets an idle
/// program sleep.
struct CaretBlinkSettings {
  bool blinks = true;
  int cycleMs = 1200;     // one showing and one hiding
  int timeoutMs = 10000;  // the caret stays shown once left alone this long; 0: it blinks on
};

/// The desktop's settings, read afresh (a user may change them meanwhile).
CaretBlinkSettings DesktopCaretBlink();

/// Calls `blink` at each tick with the caret's new phase, and nothing else: a toolkit timer wakes the
/// idle processing after each tick, which sends an idle event to every
/// window of the program (and the program's own idle work) at every blink.
/// The caret shows two thirds of each cycle, as the toolkit's own do. Once
/// the timeout has passed since `Start`, the tick that shows the caret is
/// the last.
class CaretBlinkTimer final {
 public:
  explicit CaretBlinkTimer(std::function<void(bool shown)> blink);
  CaretBlinkTimer(const CaretBlinkTimer&) = delete;
  CaretBlinkTimer& operator=(const CaretBlinkTimer&) = delete;
  ~CaretBlinkTimer();

  /// The caret shown now, blinking from now on as `settings` ask (started
  /// again when running): called at each input, which the timeout counts from.
  void Start(const CaretBlinkSettings& settings);
  void Start() { Start(DesktopCaretBlink()); }
  void Stop();
  /// From `Start` to `Stop`: the caret blinks, or shows steadily.
  bool IsRunning() const { return running_; }
  /// Whether the caret still blinks (not settled, not told to keep still).
  bool IsBlinking() const;

 private:
  void Arm(int milliseconds);
  void Disarm();
  void Tick();

  std::function<void(bool shown)> blink_;
  CaretBlinkSettings settings_;
  std::chrono::steady_clock::time_point started_;
  bool running_ = false;
  bool shown_ = true;               // the caret's phase since the last tick
  unsigned source_ = 0;             // the main loop's timeout, on GTK
  std::unique_ptr<wxTimer> timer_;  // elsewhere
};

}  // namespace tellmar::htmledit
