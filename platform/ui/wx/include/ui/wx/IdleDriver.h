// The application's idle processing on wxWidgets: the idle count of each idle period and the documents' idle work.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <functional>

#include "ui/IdleCounter.h"

namespace tellmar::ui {

/// Gives the application's idle events their idle count, as the application's
/// OnIdle (lCount) expects it. It watches every event the program
/// dispatches: any that is not part of idle processing (idle, update-UI and
/// paint events are) ends the idle period, and the next idle event counts 0
/// again. Each idle event of the application takes the next count and calls
/// the handler with it; while the handler answers TRUE more idle events are
/// asked for (RunIdle is the rule the program's handler applies).
///
/// One driver at a time, made after the application object and destroyed
/// before it; user-interface thread only.
class CIdleDriver : public wxEventFilter {
 public:
  /// The application's idle work for one idle call of the given count; TRUE
  /// while it wants more idle calls.
  using IdleHandler = std::function<BOOL(LONG count)>;

  explicit CIdleDriver(IdleHandler onIdle);
  ~CIdleDriver() override;
  CIdleDriver(const CIdleDriver&) = delete;
  CIdleDriver& operator=(const CIdleDriver&) = delete;

  int FilterEvent(wxEvent& event) override;
  const CIdleCounter& GetCounter() const { return counter_; }

 private:
  void OnIdle(wxIdleEvent& event);

  IdleHandler onIdle_;
  CIdleCounter counter_;
  wxEvtHandler* app_ = nullptr;
};

/// True for the events that belong to idle processing and so leave the idle
/// count alone: idle, update-UI and painting.
bool IsIdleProcessingEvent(wxEventType type);

}  // namespace tellmar::ui
