// The application's idle processing on wxWidgets: the idle count of each idle period and the documents' idle work.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/IdleCounter.h"

namespace tellmar::ui {

/// Gives the application's idle events their idle count, as the application's
/// OnIdle (lCount) expects it. It watches every event the program
/// dispatches: any that is not part of idle processing (idle, update-UI and
/// paint events are) ends the idle period, and the next idle event counts 0
/// again. Each idle event of the application takes the next count and calls
/// the handler with it; while the handler answers TRUE more idle events are
/// asked for (RunIdle is the rule the program's handler applies). The calls
/// before the documents' count ask for more by rule: they run back to back in
/// one idle event, so a period costs the windows one round of idle events.
///
/// Work that waits for a deadline does not keep the idle events coming: once
/// the handler answers FALSE, the wait query names how long until the next
/// deadline and a one-shot timer wakes the idle processing then. Command
/// states (update-UI events at idle time) are sent at most once per
/// kUpdateIntervalMs, and only after something that may change them: an
/// event, or idle work. A key's release is no such thing by itself: what a
/// key does, it does as it goes down, and its release is one more round of
/// states a key at a person's pace would pay for nothing. A window that acts
/// on a release says so (CommandStatesMayHaveChanged). The interval is long
/// enough that the states a change asks for go out with the refresh idle
/// work does after it (a page's commit, then its previews) rather than in a
/// round of their own, and short enough that a button follows a change
/// within a tenth of a second. When such a thing came after the last update, a
/// wake-up at the end of the interval sends the update it skipped. One timer
/// serves both: it is armed for the earliest of what still waits and
/// withdrawn when nothing does (states sent in a round an event brought).
/// Timers that change no state (a caret's blink) call back without an event
/// and so bring no update.
///
/// One driver at a time, made after the application object and destroyed
/// before it; user-interface thread only.
class CIdleDriver : public wxEventFilter {
 public:
  /// The application's idle work for one idle call of the given count; TRUE
  /// while it wants more idle calls.
  using IdleHandler = std::function<BOOL(LONG count)>;
  /// Milliseconds until idle work is due again, or none while nothing waits.
  using WaitQuery = std::function<std::optional<std::uint64_t>()>;

  /// The shortest time between two rounds of command-state updates.
  static constexpr int kUpdateIntervalMs = 100;

  explicit CIdleDriver(IdleHandler onIdle, WaitQuery nextWait = nullptr);
  ~CIdleDriver() override;
  CIdleDriver(const CIdleDriver&) = delete;
  CIdleDriver& operator=(const CIdleDriver&) = delete;

  int FilterEvent(wxEvent& event) override;
  /// Sends the command states again at the next chance (see
  /// CommandStatesMayHaveChanged).
  void MarkStatesStale() { statesStale_ = true; }
  const CIdleCounter& GetCounter() const { return counter_; }
  /// The wake-up armed for waiting work, in milliseconds from when it was armed (tests).
  std::optional<int> GetArmedWait() const;

 private:
  void OnIdle(wxIdleEvent& event);
  void OnWake(wxTimerEvent& event);
  bool IsWake(const wxEvent& event) const;
  /// Arms the one wake-up for that moment, or none.
  void Arm(std::optional<std::chrono::steady_clock::time_point> at);
  /// Lets the command states go out in this round if they are stale and the
  /// interval allows; false while stale states wait for the interval.
  bool SendStatesIfStale();

  IdleHandler onIdle_;
  WaitQuery nextWait_;
  CIdleCounter counter_;
  wxEvtHandler* app_ = nullptr;
  wxTimer wake_;
  std::chrono::steady_clock::time_point wakeAt_;
  // An event arrived, or idle work ran, since the command states were last sent.
  bool statesStale_ = true;
  // When the wake-up for stale command states that wait for the interval is due.
  std::optional<std::chrono::steady_clock::time_point> statesDue_;
  // The last idle call asked for more.
  bool idleWorked_ = false;
};

/// Tells the running driver, if any, that the command states may have
/// changed on an event that does not count as a change by itself (a key's
/// release that a window acted on). User-interface thread only.
void CommandStatesMayHaveChanged();

/// True for the events that belong to idle processing and so leave the idle
/// count alone: idle, update-UI and painting.
bool IsIdleProcessingEvent(wxEventType type);

/// Counts a control's own notice that it painted (a text control sends one
/// after each blink of its caret) as painting: it ends no idle period and
/// sends no command states again. User-interface thread only.
void AddPaintNotice(wxEventType type);

}  // namespace tellmar::ui
