// Waiting in a nested event loop, with a limit, for something an event handler sees.
#include "ui/wx/EventWait.h"

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/window.h>

namespace tellmar::ui {

void CEventWait::Done() {
  done_ = true;
  if (loop_ != nullptr && loop_->IsRunning()) loop_->Exit();
}

bool CEventWait::Run(std::chrono::milliseconds limit) {
  if (done_) return true;
  wxGUIEventLoop loop;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) {
    if (loop.IsRunning()) loop.Exit();
  });
  timer.StartOnce(static_cast<int>(limit.count()));
  loop_ = &loop;
  loop.Run();
  loop_ = nullptr;
  timer.Stop();
  return done_;
}

bool WaitUntilDrawn(wxWindow& window, std::chrono::milliseconds limit) {
  CEventWait wait;
  // Before the window's own painting, which still runs.
  const auto painted = [&wait](wxPaintEvent& event) {
    event.Skip();
    wait.Done();
  };
  window.Bind(wxEVT_PAINT, painted);
  const bool drawn = wait.Run(limit);
  window.Unbind(wxEVT_PAINT, painted);
  return drawn;
}

}  // namespace tellmar::ui
