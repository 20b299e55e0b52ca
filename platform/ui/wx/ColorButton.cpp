// The program's colour picker button: a swatch and a drop arrow that open the palette popup, and its notifications.
#include "ui/wx/ColorButton.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "ui/wx/Bevel.h"
#include "ui/wx/ColorPopup.h"

using tellmar::ui::ColorNotification;

namespace tellmar::ui {

// Turns mouse and keyboard input into a palette popup and the popup's messages into events for the
// button's owner. A click or Space ends in OpenPopup; the popup then reports through
// OnPopupMessage, where state_ decides on the colour and which notifications go out through
// Notify. While popup_ is set the button looks pushed, passes keys to the popup and opens no
// second one; OnPopupDestroyed ends that condition. Colours set by the program send no events.
wxDEFINE_EVENT(EVT_COLOR_SELCHANGE, ColorButtonEvent);
wxDEFINE_EVENT(EVT_COLOR_DROPDOWN, ColorButtonEvent);
wxDEFINE_EVENT(EVT_COLOR_CLOSEUP, ColorButtonEvent);
wxDEFINE_EVENT(EVT_COLOR_SELENDOK, ColorButtonEvent);
wxDEFINE_EVENT(EVT_COLOR_SELENDCANCEL, ColorButtonEvent);
wxDEFINE_EVENT(EVT_COLOR_NEEDTEXT, ColorButtonEvent);

namespace {

wxEventType EventTypeOf(ColorNotification what) {
  switch (what) {
    case ColorNotification::SelChange: return EVT_COLOR_SELCHANGE;
    case ColorNotification::DropDown: return EVT_COLOR_DROPDOWN;
    case ColorNotification::CloseUp: return EVT_COLOR_CLOSEUP;
    case ColorNotification::SelEndOk: return EVT_COLOR_SELENDOK;
    case ColorNotification::SelEndCancel: return EVT_COLOR_SELENDCANCEL;
  }
  // Reached only for a value outside the enumeration.
  return wxEVT_NULL;
}

// The system edge width, which the toolkit may not know.
int EdgeWidth(const wxWindow* window) {
  const int edge = wxSystemSettings::GetMetric(wxSYS_EDGE_X, window);
  return edge > 0 ? edge : 2;
}

}  // namespace

}  // namespace tellmar::ui

CColorButton::CColorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, pos, size);
}

CColorButton::~CColorButton() {
  if (popup_) {
    // The popup outlives no button: it goes without telling anyone.
    CColorPopup* popup = popup_;
    // Cleared before the popup is destroyed, so that a call to OnPopupDestroyed during the
    // teardown no longer matches and returns without repainting.
    popup_ = nullptr;
    popup->DetachButton();
    popup->Destroy();
  }
}

bool CColorButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS)) return false;
  // wxAutoBufferedPaintDC requires this background style; OnPaint then fills the whole area
  // itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  state_.SetDefaultColor(tellmar::ui::FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
  Bind(wxEVT_PAINT, &CColorButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CColorButton::OnLeftDown, this);
  // The second press of a quick double click arrives as this event instead of a button-down, and
  // would otherwise be lost.
  Bind(wxEVT_LEFT_DCLICK, &CColorButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CColorButton::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CColorButton::OnCaptureLost, this);
  Bind(wxEVT_CHAR_HOOK, &CColorButton::OnCharHook, this);
  Bind(wxEVT_KEY_UP, &CColorButton::OnKeyUp, this);
  Bind(wxEVT_SET_FOCUS, &CColorButton::OnFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CColorButton::OnFocus, this);
  Bind(wxEVT_ENTER_WINDOW, &CColorButton::OnEnter, this);
  return true;
}

wxSize CColorButton::DoGetBestSize() const { return FromDIP(wxSize(60, 24)); }

void CColorButton::SetColor(COLORREF color) {
  state_.SetColor(color);
  // Before Create there is no window to repaint, and the colour is only stored. Update paints at
  // once instead of waiting for the next paint event.
  if (GetHandle()) {
    Refresh();
    Update();
  }
}

std::string CColorButton::GetColorString() const { return tellmar::ui::FormatColorString(GetColor()); }

void CColorButton::SetColorString(const std::string& text) { SetColor(tellmar::ui::ParseColorString(text)); }

void CColorButton::SetDefaultColor(COLORREF color) {
  state_.SetDefaultColor(color);
  if (GetHandle()) Refresh();
}

BOOL CColorButton::CreateToolTip() {
  // Only switches the tip on; its text is asked for in OnEnter.
  toolTip_ = true;
  return TRUE;
}

void CColorButton::Notify(ColorNotification what, COLORREF color) {
  tellmar::ui::ColorButtonEvent event(tellmar::ui::EventTypeOf(what), GetId(), color, static_cast<unsigned>(what));
  event.SetEventObject(this);
  GetEventHandler()->ProcessEvent(event);
}

void CColorButton::OpenPopup() {
  if (popup_ || !IsEnabled()) return;
  // Set before the drop-down notification, so handlers already find the popup open and a nested
  // call returns at the test above.
  popup_ = new CColorPopup(this);
  Refresh();
  state_.OnDropDown([this](ColorNotification what, COLORREF c) { Notify(what, c); });
}

void CColorButton::OnPopupMessage(ColorNotification message, COLORREF color) {
  state_.OnPopupMessage(message, color, [this](ColorNotification what, COLORREF c) { Notify(what, c); });
  Refresh();
  Update();
}

void CColorButton::OnPopupDestroyed(CColorPopup* popup) {
  // The comparison keeps a late report from an earlier popup from clearing the pointer to a newer
  // one.
  if (popup_ != popup) return;
  popup_ = nullptr;
  Refresh();
}

void CColorButton::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const bool enabled = IsEnabled();
  const bool selected = pressed_ || popup_ != nullptr;
  const bool focused = HasFocus() || popup_ != nullptr;
  const int edge = tellmar::ui::EdgeWidth(this);

  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  wxRect rect = GetClientRect();
  int flags = 0;
  if (selected) flags |= wxCONTROL_PRESSED;
  if (!enabled) flags |= wxCONTROL_DISABLED;
  wxRendererNative::Get().DrawPushButton(this, dc, rect, flags);

  // The content lies inside the frame, one pixel further when pushed.
  rect.Deflate(edge);
  // Only the content moves; the frame was drawn from the unshifted rectangle.
  if (selected) rect.Offset(1, 1);
  if (focused) {
    wxRect focus = rect;
    focus.width -= 1;
    wxRendererNative::Get().DrawFocusRect(this, dc, focus);
  }
  rect.Deflate(edge);
  // A button too small for content keeps just its frame.
  if (rect.width <= 0 || rect.height <= 0) return;

  // The drop arrow at the right, an etched separator, then the swatch.
  const int right = rect.x + rect.width;
  const int middle = rect.y + rect.height / 2;
  // For a 60 x 24 button with edge 2, not pushed, the content is x 4 to 55. The arrow spans 51 to
  // 55, the separator lines stand at 48 and 49, and the swatch is 41 wide, from 4 to 44.
  const int arrowRight = right - edge / 2;
  const int arrowLeft = arrowRight - 4;
  const wxColour arrowColour = enabled ? *wxBLACK : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  const wxPoint arrow[3] = {
      {arrowLeft, middle - 1}, {arrowRight, middle - 1}, {(arrowLeft + arrowRight) / 2, middle + 1}};
  dc.SetPen(wxPen(arrowColour));
  dc.SetBrush(wxBrush(arrowColour));
  dc.DrawPolygon(3, arrow);

  const int separatorRight = arrowLeft - edge / 2;
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
  dc.DrawLine(separatorRight - 2, rect.y, separatorRight - 2, rect.y + rect.height);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)));
  dc.DrawLine(separatorRight - 1, rect.y, separatorRight - 1, rect.y + rect.height);

  const wxRect swatch(rect.x, rect.y, separatorRight - 2 * edge - 1 - rect.x, rect.height);
  // A disabled button shows no colour at all.
  if (!enabled || swatch.width <= 0) return;
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(tellmar::ui::ToWxColour(state_.ShownColor())));
  dc.DrawRectangle(swatch);
}

void CColorButton::OnLeftDown(wxMouseEvent&) {
  SetFocus();
  // A press while the popup is open takes the focus but starts no new click.
  if (popup_) return;
  pressed_ = true;
  // With the mouse captured, a release outside the button still arrives and ends the pushed look.
  CaptureMouse();
  Refresh();
}

void CColorButton::OnLeftUp(wxMouseEvent& event) {
  if (!pressed_) return;
  pressed_ = false;
  // Releasing a capture that is not held is an error in the toolkit, hence the test.
  if (HasCapture()) ReleaseMouse();
  Refresh();
  // Dragging off the button before letting go cancels the click.
  if (GetClientRect().Contains(event.GetPosition())) OpenPopup();
}

void CColorButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The capture is already gone here, so it must not be released; the click is dropped.
  pressed_ = false;
  Refresh();
}

void CColorButton::OnCharHook(wxKeyEvent& event) {
  // While the popup is open the keys are its own, before any dialog sees
  // Escape or Enter.
  if (popup_ && popup_->HandleKey(event.GetKeyCode())) return;
  // Space clicks the button when it comes back up, as on any push button.
  if (!popup_ && event.GetKeyCode() == WXK_SPACE) spaceDown_ = true;
  event.Skip();
}

void CColorButton::OnKeyUp(wxKeyEvent& event) {
  // A Space press made while the popup was open never sets spaceDown_, so its release cannot open
  // the popup again.
  if (event.GetKeyCode() == WXK_SPACE && spaceDown_) {
    spaceDown_ = false;
    OpenPopup();
    return;
  }
  event.Skip();
}

void CColorButton::OnFocus(wxFocusEvent& event) {
  Refresh();
  event.Skip();
}

void CColorButton::OnEnter(wxMouseEvent& event) {
  if (toolTip_) {
    // The tip text is requested on each entry, so it can follow the current colour. The handler
    // answers by setting the event's string; leaving it empty removes the tip.
    tellmar::ui::ColorButtonEvent ask(tellmar::ui::EVT_COLOR_NEEDTEXT, GetId(), GetColor(), 0);
    ask.SetEventObject(this);
    GetEventHandler()->ProcessEvent(ask);
    if (ask.GetString().empty()) {
      UnsetToolTip();
    } else {
      SetToolTip(ask.GetString());
    }
  }
  event.Skip();
}

// Moves the colour between a dialog's variable and the button: `save` true reads the button, false
// sets and repaints it.
void DDX_ColorButton(bool save, CColorButton& button, COLORREF& value) {
  if (save) {
    value = button.GetColor();
  } else {
    button.SetColor(value);
  }
}
