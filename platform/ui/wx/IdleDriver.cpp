// The application's idle processing on wxWidgets: the idle count of each idle period and the documents' idle work.
#include "ui/wx/IdleDriver.h"

#include <wx/app.h>
#include <wx/window.h>

#include <algorithm>
#include <limits>

namespace tellmar::ui {

bool IsIdleProcessingEvent(wxEventType type) {
  return type == wxEVT_IDLE || type == wxEVT_UPDATE_UI || type == wxEVT_PAINT || type == wxEVT_ERASE_BACKGROUND ||
         type == wxEVT_NC_PAINT;
}

CIdleDriver::CIdleDriver(IdleHandler onIdle, WaitQuery nextWait)
    : onIdle_(std::move(onIdle)), nextWait_(std::move(nextWait)), app_(wxTheApp) {
  wxEvtHandler::AddFilter(this);
  wxUpdateUIEvent::SetUpdateInterval(kUpdateIntervalMs);
  wake_.Bind(wxEVT_TIMER, &CIdleDriver::OnWake, this);
  if (app_) app_->Bind(wxEVT_IDLE, &CIdleDriver::OnIdle, this);
}

CIdleDriver::~CIdleDriver() {
  wake_.Stop();
  if (app_) app_->Unbind(wxEVT_IDLE, &CIdleDriver::OnIdle, this);
  wxUpdateUIEvent::SetUpdateInterval(0);
  wxEvtHandler::RemoveFilter(this);
}

int CIdleDriver::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (!IsIdleProcessingEvent(type)) {
    counter_.Reset();
    // The wake-up only brings the idle processing back: it changes no state.
    if (!(type == wxEVT_TIMER && event.GetEventObject() == &wake_)) statesStale_ = true;
  }
  return wxEventFilter::Event_Skip;
}

std::optional<int> CIdleDriver::GetArmedWait() const {
  if (!wake_.IsRunning()) return std::nullopt;
  return wake_.GetInterval();
}

void CIdleDriver::Arm(std::uint64_t milliseconds) {
  const int wait = static_cast<int>(std::clamp<std::uint64_t>(milliseconds, 1, std::numeric_limits<int>::max()));
  const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
  // A wake-up already armed for that moment or earlier stays as it is.
  if (wake_.IsRunning() && wakeAt_ <= at) return;
  wakeAt_ = at;
  wake_.StartOnce(wait);
}

void CIdleDriver::OnWake(wxTimerEvent& /*event*/) { wxWakeUpIdle(); }

void CIdleDriver::OnIdle(wxIdleEvent& event) {
  event.Skip();  // other idle handlers of the application still run
  // The application's idle handler runs before the windows' idle work: when
  // the interval allows it, this pass sends the command states.
  wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (top == nullptr || wxUpdateUIEvent::CanUpdate(top)) {
    statesStale_ = false;
  } else if (statesStale_) {
    Arm(kUpdateIntervalMs);
  }
  const LONG count = counter_.Next();
  if (onIdle_ && onIdle_(count)) {
    event.RequestMore();
    return;
  }
  if (!nextWait_) return;
  if (const std::optional<std::uint64_t> wait = nextWait_()) {
    if (*wait == 0) {
      event.RequestMore();
    } else {
      Arm(*wait);
    }
  }
}

}  // namespace tellmar::ui
