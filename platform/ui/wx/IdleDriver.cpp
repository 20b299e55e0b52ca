// The application's idle processing on wxWidgets: the idle count of each idle period and the documents' idle work.
#include "ui/wx/IdleDriver.h"

#include <wx/app.h>

namespace tellmar::ui {

bool IsIdleProcessingEvent(wxEventType type) {
  return type == wxEVT_IDLE || type == wxEVT_UPDATE_UI || type == wxEVT_PAINT || type == wxEVT_ERASE_BACKGROUND ||
         type == wxEVT_NC_PAINT;
}

CIdleDriver::CIdleDriver(IdleHandler onIdle) : onIdle_(std::move(onIdle)), app_(wxTheApp) {
  wxEvtHandler::AddFilter(this);
  if (app_) app_->Bind(wxEVT_IDLE, &CIdleDriver::OnIdle, this);
}

CIdleDriver::~CIdleDriver() {
  if (app_) app_->Unbind(wxEVT_IDLE, &CIdleDriver::OnIdle, this);
  wxEvtHandler::RemoveFilter(this);
}

int CIdleDriver::FilterEvent(wxEvent& event) {
  if (!IsIdleProcessingEvent(event.GetEventType())) counter_.Reset();
  return wxEventFilter::Event_Skip;
}

void CIdleDriver::OnIdle(wxIdleEvent& event) {
  event.Skip();  // other idle handlers of the application still run
  const LONG count = counter_.Next();
  if (onIdle_ && onIdle_(count)) event.RequestMore();
}

}  // namespace tellmar::ui
