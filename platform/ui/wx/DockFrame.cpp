// The frame a floating bar lives in: the bar's caption with its title and buttons across its top.
#include "ui/wx/DockFrame.h"

#include <wx/aui/framemanager.h>
#include <wx/settings.h>

#include <cstdlib>

#include "ui/wx/BaseControlBar.h"
#include "ui/wx/DockArt.h"
#include "ui/wx/DockManager.h"

namespace {

// The frame has no title bar of its own: the bar's caption, painted inside
// it, stands in its place on every desktop.
constexpr long kFrameStyle = wxRESIZE_BORDER | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxCLIP_CHILDREN;

}  // namespace

CZorvekDockFrameWnd::CZorvekDockFrameWnd(wxWindow* parent, CDockManager* owner, const wxAuiPaneInfo& pane)
    : wxAuiFloatingFrame(parent, owner, pane, wxID_ANY, kFrameStyle),
      owner_(owner),
      bar_(dynamic_cast<CBaseControlBar*>(pane.window)) {
  GetAuiManager().SetArtProvider(new CDockArt);
  GetAuiManager().Bind(wxEVT_AUI_PANE_BUTTON, &CZorvekDockFrameWnd::OnPaneButton, this);
  GetAuiManager().Bind(wxEVT_LEFT_DOWN, &CZorvekDockFrameWnd::OnLeftDown, this);
  GetAuiManager().Bind(wxEVT_LEFT_DCLICK, &CZorvekDockFrameWnd::OnLeftDown, this);
}

CZorvekDockFrameWnd::~CZorvekDockFrameWnd() { StopWaitingForParent(); }

bool CZorvekDockFrameWnd::Show(bool show) {
  wxWindow* parent = GetParent();
  if (show && parent != nullptr && !parent->IsShown()) {
    if (!waitingForParent_) {
      waitingForParent_ = true;
      parent->Bind(wxEVT_SHOW, &CZorvekDockFrameWnd::OnParentShown, this);
    }
    return false;
  }
  if (!show) StopWaitingForParent();
  return wxAuiFloatingFrame::Show(show);
}

void CZorvekDockFrameWnd::OnParentShown(wxShowEvent& event) {
  event.Skip();
  if (!event.IsShown()) return;
  StopWaitingForParent();
  ShowWithoutActivating();
}

void CZorvekDockFrameWnd::StopWaitingForParent() {
  if (!waitingForParent_) return;
  waitingForParent_ = false;
  if (wxWindow* parent = GetParent()) parent->Unbind(wxEVT_SHOW, &CZorvekDockFrameWnd::OnParentShown, this);
}

void CZorvekDockFrameWnd::SetTitle(const wxString& title) {
  wxAuiFloatingFrame::SetTitle(title);
  // The pane is in place once its title is set: show its caption from now on.
  if (captionShown_ || !bar_) return;
  captionShown_ = true;
  UpdateCaption();
}

void CZorvekDockFrameWnd::UpdateCaption() {
  if (!bar_) return;
  wxAuiPaneInfo& inner = GetAuiManager().GetPane(bar_);
  if (!inner.IsOk()) return;
  const bool layoutChanges = !inner.HasCaption() || inner.HasCloseButton() != (bar_->HasCloseButton() != FALSE) ||
                             inner.HasPinButton() != (bar_->HasTwoStateButton() != FALSE);
  inner.Caption(bar_->GetLabel())
      .CaptionVisible(true)
      .CloseButton(bar_->HasCloseButton() != FALSE)
      .PinButton(bar_->HasTwoStateButton() != FALSE)
      .MaximizeButton(false)
      .Floatable(false)
      .PaneBorder(false);
  wxAuiFloatingFrame::SetTitle(bar_->GetLabel());
  if (layoutChanges) GetAuiManager().Update();
  Refresh(false);
}

void CZorvekDockFrameWnd::FitToBar(const wxSize& size) {
  if (!bar_) return;
  const wxSize around = GetSize() - bar_->GetSize();
  SetSize(size + around);
}

void CZorvekDockFrameWnd::OnPaneButton(wxAuiManagerEvent& event) {
  if (!bar_) {
    event.Skip();
    return;
  }
  if (event.GetButton() == wxAUI_BUTTON_CLOSE) {
    owner_->OnCaptionButton(bar_, tellmar::ui::kHitClose);
  } else if (event.GetButton() == wxAUI_BUTTON_PIN) {
    owner_->OnCaptionButton(bar_, bar_->TwoStateButton().TwoStateHitCode());
  }
}

void CZorvekDockFrameWnd::OnLeftDown(wxMouseEvent& event) {
  const int caption = GetAuiManager().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  if (!bar_ || event.GetY() >= caption) {
    event.Skip();
    return;
  }
  // A press on the caption hands the frame to the main frame's manager to
  // be dragged, which takes the mouse, so the toolkit never reports the
  // second press of a double-click here: it is recognised by its time and
  // place instead. The time is the press's own, as the X server stamped it:
  // a busy machine may handle two quick presses far apart.
  const wxLongLong now = event.GetTimestamp();
  const int limit = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this);
  const wxPoint where = ClientToScreen(event.GetPosition());
  const bool second = lastCaptionPress_ > 0 && now - lastCaptionPress_ <= (limit > 0 ? limit : 400) &&
                      std::abs(where.x - lastCaptionPoint_.x) <= 4 && std::abs(where.y - lastCaptionPoint_.y) <= 4;
  if (!second) {
    lastCaptionPress_ = now;
    lastCaptionPoint_ = where;
    event.Skip();
    return;
  }
  lastCaptionPress_ = 0;
  CBaseControlBar* bar = bar_;
  CDockManager* owner = owner_;
  // After the click's own handling, which still refers to this frame.
  owner->GetManagedWindow()->CallAfter([owner, bar] { owner->ToggleDocking(bar); });
}
