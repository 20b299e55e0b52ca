// The application's idle processing on wxWidgets: the idle count of each idle period and the documents' idle work.
#include "ui/wx/IdleDriver.h"

#include <wx/app.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace tellmar::ui {

namespace {

CIdleDriver* running = nullptr;

std::vector<wxEventType>& PaintNotices() {
  static std::vector<wxEventType> types;
  return types;
}

}  // namespace

bool IsIdleProcessingEvent(wxEventType type) {
  if (type == wxEVT_IDLE || type == wxEVT_UPDATE_UI || type == wxEVT_PAINT || type == wxEVT_ERASE_BACKGROUND ||
      type == wxEVT_NC_PAINT) {
    return true;
  }
  const std::vector<wxEventType>& notices = PaintNotices();
  return std::find(notices.begin(), notices.end(), type) != notices.end();
}

void CommandStatesMayHaveChanged() {
  if (running != nullptr) running->MarkStatesStale();
}

void AddPaintNotice(wxEventType type) {
  std::vector<wxEventType>& notices = PaintNotices();
  if (std::find(notices.begin(), notices.end(), type) == notices.end()) notices.push_back(type);
}

CIdleDriver::CIdleDriver(IdleHandler onIdle, WaitQuery nextWait)
    : onIdle_(std::move(onIdle)), nextWait_(std::move(nextWait)), app_(wxTheApp) {
  running = this;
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
  if (running == this) running = nullptr;
}

int CIdleDriver::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (!IsIdleProcessingEvent(type)) {
    counter_.Reset();
    // Any event may change what the commands show, but not the wake-up
    // itself: it brings command states that were already waiting, or work
    // that waited for its time, and that work marks them when it runs. Nor
    // a key's release: its press did what the key does.
    if (!IsWake(event) && type != wxEVT_KEY_UP) statesStale_ = true;
  }
  return wxEventFilter::Event_Skip;
}

std::optional<int> CIdleDriver::GetArmedWait() const {
  if (!wake_.IsRunning()) return std::nullopt;
  return wake_.GetInterval();
}

void CIdleDriver::Arm(std::optional<std::chrono::steady_clock::time_point> at) {
  // A wake-up that would find nothing to do is not left armed: nothing waits,
  // or what it was armed for was done in a round an event brought.
  if (!at) {
    wake_.Stop();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*at - now).count();
  const int milliseconds = static_cast<int>(std::clamp<std::int64_t>(wait, 1, std::numeric_limits<int>::max()));
  const auto when = now + std::chrono::milliseconds(milliseconds);
  // One armed for that moment stays as it is.
  if (wake_.IsRunning() && std::chrono::abs(wakeAt_ - when) < std::chrono::milliseconds(1)) return;
  wakeAt_ = when;
  wake_.StartOnce(milliseconds);
}

void CIdleDriver::OnWake(wxTimerEvent& /*event*/) { wxWakeUpIdle(); }

bool CIdleDriver::IsWake(const wxEvent& event) const {
  return event.GetEventType() == wxEVT_TIMER && &static_cast<const wxTimerEvent&>(event).GetTimer() == &wake_;
}

void CIdleDriver::OnIdle(wxIdleEvent& event) {
  event.Skip();  // other idle handlers of the application still run
  const bool workDue = nextWait_ && nextWait_() == std::optional<std::uint64_t>(0);
  LONG count = counter_.Next();
  bool more = onIdle_ && onIdle_(count) != FALSE;
  // The calls before the documents' turn ask for more by rule, not for work:
  // the next calls of the period follow at once, as an idle loop runs them
  // back to back, instead of each costing a round of idle events to every
  // window. (Bounded: an event the handler itself sends starts the count over.)
  for (LONG call = 0; more && count < kDocumentIdleCount && call < kDocumentIdleCount; ++call) {
    count = counter_.Next();
    more = onIdle_(count) != FALSE;
  }
  // The documents' idle work may change what the commands show (a page
  // parsed): work that was due when the call began, work that asks for more,
  // and the call after the last that asked for more.
  const bool working = more && count >= kDocumentIdleCount;
  if (working || idleWorked_ || (workDue && count >= kDocumentIdleCount)) statesStale_ = true;
  idleWorked_ = working;
  const bool statesWait = !SendStatesIfStale();
  if (more) {
    event.RequestMore();
    return;
  }
  // One wake-up, at the earliest of what waits: work for its deadline, and
  // command states an interval after they first had to wait (a moment that
  // stays while they wait).
  const auto now = std::chrono::steady_clock::now();
  if (statesWait && (!statesDue_ || *statesDue_ <= now)) {
    statesDue_ = now + std::chrono::milliseconds(kUpdateIntervalMs + 1);
  }
  std::optional<std::chrono::steady_clock::time_point> wake = statesDue_;
  if (nextWait_) {
    if (const std::optional<std::uint64_t> wait = nextWait_()) {
      if (*wait == 0) {
        event.RequestMore();
        return;
      }
      const auto due = now + std::chrono::milliseconds(std::min<std::uint64_t>(*wait, std::numeric_limits<int>::max()));
      if (!wake || due < *wake) wake = due;
    }
  }
  Arm(wake);
}

bool CIdleDriver::SendStatesIfStale() {
  // The application's idle handler runs before the windows' idle work, which
  // sends the command states when the interval allows it. With nothing new
  // since the last round (an idle pass after a caret's blink) it sends none.
  if (!statesStale_) {
    wxUpdateUIEvent::SetUpdateInterval(-1);
    return true;
  }
  wxUpdateUIEvent::SetUpdateInterval(kUpdateIntervalMs);
  wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (top != nullptr && !wxUpdateUIEvent::CanUpdate(top)) return false;
  statesStale_ = false;
  statesDue_.reset();
  return true;
}

}  // namespace tellmar::ui
