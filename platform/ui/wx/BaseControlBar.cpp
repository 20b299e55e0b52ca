// The base of every docking bar: caption with its two buttons, docking, floating, hiding and the three remembered sizes.
#include "ui/wx/BaseControlBar.h"

#include <wx/aui/framemanager.h>

#include "ui/wx/DockManager.h"

using tellmar::ui::BarOrientation;
using tellmar::ui::DockSide;

// Ties a docking bar's window to the dock manager of its parent, and keeps its caption button,
// dockable sides and remembered sizes. Create must succeed before the manager takes part; until
// then dock_ is null, the bar reports itself as floating, and calls that need the manager do
// nothing more than store their values. A released caption button enters through OnNcLButtonUp,
// which switches the two-state button or hides the bar. Idle and size events then keep the
// manager's picture of the bar current.
CBaseControlBar::CBaseControlBar(BOOL hasCaption, BOOL hasTwoStateButton, BOOL hasCloseButton)
    : hasCaption_(hasCaption), hasTwoStateButton_(hasTwoStateButton), hasCloseButton_(hasCloseButton) {}

CBaseControlBar::~CBaseControlBar() {
  // Derived parts are already destroyed here, so any virtual call made back on the bar during
  // removal reaches this class's version.
  if (dock_) dock_->RemoveBar(this);
}

BOOL CBaseControlBar::Create(const wxString& title, wxWindow* parent, UINT id, DWORD style) {
  // The parent must already be managed by a CDockManager. Any other manager, or none, fails here
  // before a window exists.
  auto* dock = dynamic_cast<CDockManager*>(wxAuiManager::GetManager(parent));
  if (!dock) return FALSE;
  // The program's bar ids run past what the toolkit takes as window ids.
  const wxWindowID windowId = id < 32767 ? static_cast<wxWindowID>(id) : wxID_ANY;
  if (!wxPanel::Create(parent, windowId, wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxBORDER_NONE)) {
    return FALSE;
  }
  // The full id is kept even when the window got wxID_ANY: id 40000, for example, gives an
  // automatic window id but stays 40000 here.
  barId_ = id;
  // The base call is deliberate: this class's SetLabel would also update a caption, and the bar
  // has not been added to the manager yet.
  wxPanel::SetLabel(title);
  barStyle_ = style & CBRS_ALL;
  dock_ = dock;
  Bind(wxEVT_IDLE, &CBaseControlBar::OnIdle, this);
  // The main frame sends idle events only to the windows marked for them.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  Bind(wxEVT_SIZE, &CBaseControlBar::OnSize, this);
  if (!dock_->AddBar(this, style)) {
    // With dock_ cleared, the destructor does not remove a bar that was never added. The window
    // itself still exists after this failure.
    dock_ = nullptr;
    return FALSE;
  }
  return TRUE;
}

void CBaseControlBar::LoadState(tellmar::ui::IProfileStore& store, LPCSTR profileName) {
  sizes_.LoadState(store, profileName, GetBarId());
}

void CBaseControlBar::SaveState(tellmar::ui::IProfileStore& store, LPCSTR profileName) {
  sizes_.SaveState(store, profileName, GetBarId());
}

// The button is set to the opposite code, so the next click on it arrives as kHitTwoStateMax. This
// version changes no size; it reports the current one, and `size` may be null.
void CBaseControlBar::OnCaptionMinButton(tellmar::ui::Size* size) {
  if (hasTwoStateButton_) SetCaptionButtonState(tellmar::ui::kHitTwoStateMax);
  const wxSize now = GetSize();
  if (size) *size = {now.x, now.y};
}

void CBaseControlBar::OnCaptionMaxButton(tellmar::ui::Size* size) {
  if (hasTwoStateButton_) SetCaptionButtonState(tellmar::ui::kHitTwoStateMin);
  const wxSize now = GetSize();
  if (size) *size = {now.x, now.y};
}

void CBaseControlBar::OnNcLButtonUp(int hitCode) {
  tellmar::ui::Size size;
  if (hitCode == tellmar::ui::kHitTwoStateMin) {
    OnCaptionMinButton(&size);
  } else if (hitCode == tellmar::ui::kHitTwoStateMax) {
    OnCaptionMaxButton(&size);
  } else if (hitCode == tellmar::ui::kHitClose && dock_) {
    dock_->ShowControlBar(this, FALSE, FALSE);
  }
}

void CBaseControlBar::SetCaptionButtonState(int state) {
  if (!hasTwoStateButton_) return;
  twoStateButton_.SetState(state);
  if (dock_) dock_->UpdateCaption(this);
}

void CBaseControlBar::TakeFocus() { SetFocus(); }

// Walks from the focused window up through its parents. It stops at the first top-level window, so
// focus in a dialog opened from the bar does not count as the bar's.
BOOL CBaseControlBar::BarHasFocus() const {
  for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
    if (w == this) return TRUE;
    if (w->IsTopLevel()) break;
  }
  return FALSE;
}

DockSide CBaseControlBar::GetDockSide() const { return dock_ ? dock_->SideOf(this) : DockSide::Float; }

BOOL CBaseControlBar::IsFloating() const { return GetDockSide() == DockSide::Float; }

BOOL CBaseControlBar::IsHorzDocked() const {
  return tellmar::ui::OrientationOf(GetDockSide()) == BarOrientation::Horizontal;
}

BOOL CBaseControlBar::IsVertDocked() const {
  return tellmar::ui::OrientationOf(GetDockSide()) == BarOrientation::Vertical;
}

void CBaseControlBar::EnableDocking(DWORD alignFlags) {
  // Bits outside the four sides are dropped. The result is stored even without a manager, while
  // the pane's flags are set only with one.
  dockingSides_ = alignFlags & CBRS_ALIGN_ANY;
  if (!dock_) return;
  wxAuiPaneInfo& pane = dock_->PaneOf(this);
  pane.LeftDockable(dockingSides_ & CBRS_ALIGN_LEFT)
      .TopDockable(dockingSides_ & CBRS_ALIGN_TOP)
      .RightDockable(dockingSides_ & CBRS_ALIGN_RIGHT)
      .BottomDockable(dockingSides_ & CBRS_ALIGN_BOTTOM);
}

void CBaseControlBar::SetLabel(const wxString& label) {
  wxPanel::SetLabel(label);
  if (dock_) dock_->UpdateCaption(this);
}

void CBaseControlBar::LoadAllBarStates(CDockManager& dock, tellmar::ui::IProfileStore& store, LPCSTR profileName) {
  for (CBaseControlBar* bar : dock.Bars()) bar->LoadState(store, profileName);
}

void CBaseControlBar::SaveAllBarStates(CDockManager& dock, tellmar::ui::IProfileStore& store, LPCSTR profileName) {
  for (CBaseControlBar* bar : dock.Bars()) bar->SaveState(store, profileName);
}

void CBaseControlBar::OnIdle(wxIdleEvent& event) {
  const bool active = BarHasFocus() != FALSE;
  // Focus is polled at idle time, and the caption is redrawn only when the answer changes, so an
  // idle bar causes no steady repainting.
  if (active != active_) {
    active_ = active;
    if (dock_) dock_->RefreshCaption(this);
  }
  event.Skip();
}

void CBaseControlBar::OnSize(wxSizeEvent& event) {
  if (dock_) dock_->OnBarSized(this);
  event.Skip();
}
