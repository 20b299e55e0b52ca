// The window of an HTML view: the view attached to the component's window, the Edit commands and focus routed to it.
#include "views/wx/HtmlViewCtrl.h"

#include <wx/cursor.h>

#include <utility>

#include "views/wx/EditCommandIds.h"
#include "views/wx/FocusHandOver.h"

// Hosts an HTML view in an edit window. The constructor hands the editor and this window to the
// view before it binds any event, so the handlers find the view set up. Edit commands and their
// update queries pass from the wx events to the view, and gaining the focus activates it. The
// destructor unbinds those handlers first and closes the view last, so no event reaches a closed
// view through them.
CHtmlViewCtrl::CHtmlViewCtrl(wxWindow* parent, std::unique_ptr<CZorvekHtmlView> view, wxWindowID id)
    : HtmlEditCtrl(parent, id), view_(std::move(view)) {
  (void)view_->OnCreate(Editor(), this);
  for (const EditCommandId& entry : kEditCommandIds) {
    Bind(wxEVT_MENU, &CHtmlViewCtrl::OnMenu, this, entry.id);
    Bind(wxEVT_UPDATE_UI, &CHtmlViewCtrl::OnUpdateUI, this, entry.id);
  }
  Bind(wxEVT_SET_FOCUS, &CHtmlViewCtrl::OnFocus, this);
  Bind(wxEVT_MOTION, &CHtmlViewCtrl::OnMotion, this);
}

CHtmlViewCtrl::~CHtmlViewCtrl() {
  Unbind(wxEVT_MOTION, &CHtmlViewCtrl::OnMotion, this);
  Unbind(wxEVT_SET_FOCUS, &CHtmlViewCtrl::OnFocus, this);
  for (const EditCommandId& entry : kEditCommandIds) {
    Unbind(wxEVT_UPDATE_UI, &CHtmlViewCtrl::OnUpdateUI, this, entry.id);
    Unbind(wxEVT_MENU, &CHtmlViewCtrl::OnMenu, this, entry.id);
  }
  view_->Close();
}

void CHtmlViewCtrl::HideMousePointer() {
  // Repeated calls do nothing until OnMotion has shown the pointer again.
  if (pointerHidden_) return;
  pointerHidden_ = true;
  SetCursor(wxCursor(wxCURSOR_BLANK));
}

void CHtmlViewCtrl::GetClientAreaSize(int& width, int& height) { wxWindow::GetClientSize(&width, &height); }

bool CHtmlViewCtrl::HasFocusWithin() {
  const wxWindow* focus = FindFocus();
  // A child window holding the focus counts too. The cast is there because IsDescendant takes a
  // non-const pointer.
  return focus != nullptr && (focus == this || IsDescendant(const_cast<wxWindow*>(focus)));
}

// Taking the focus activates the view (OnFocus).
void CHtmlViewCtrl::ActivateView() {
  if (!HasFocusWithin()) SetFocus();
}

void CHtmlViewCtrl::TakeFocus() {
  if (!HasFocusWithin()) TakeFocusWithinMainWindow(*this);
}

void CHtmlViewCtrl::ScreenToClientPoint(int& x, int& y) {
  // Converts in place: the arguments come in as screen coordinates and leave as client ones.
  const wxPoint at = ScreenToClient(wxPoint(x, y));
  x = at.x;
  y = at.y;
}

void CHtmlViewCtrl::PostStep(std::function<void()> step) {
  // A step still pending when the window goes is dropped with it.
  CallAfter(std::move(step));
}

void CHtmlViewCtrl::ShowPicturesFrom(const std::vector<std::string>& folders) {
  View().SetImageFolders(folders);
  Refresh();
}

void CHtmlViewCtrl::OnMenu(wxCommandEvent& event) { RouteEditCommand(*view_, event); }

void CHtmlViewCtrl::OnUpdateUI(wxUpdateUIEvent& event) { RouteEditCommandUpdate(*view_, event); }

void CHtmlViewCtrl::OnFocus(wxFocusEvent& event) {
  view_->OnActivateView(true, view_.get(), nullptr);
  // Skipping lets the toolkit's own focus handling run as well.
  event.Skip();
}

void CHtmlViewCtrl::OnMotion(wxMouseEvent& event) {
  if (pointerHidden_) {
    pointerHidden_ = false;
    SetCursor(wxCursor(wxCURSOR_ARROW));
  }
  event.Skip();
}
