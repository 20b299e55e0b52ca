// The colour button's palette popup: 216 colour boxes between the "Automatic" and "More Colors..." entries.
#include "ui/wx/ColorPopup.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>

#include "ui/wx/Bevel.h"
#include "ui/wx/ColorButton.h"
#include "ui/wx/ColorChooser.h"

using tellmar::ui::ColorNotification;
using tellmar::ui::kCustomCell;
using tellmar::ui::kDefaultCell;
using tellmar::ui::kNoCell;
using tellmar::ui::PopupKey;

namespace {

// GetMetric gives -1 where the platform has no such metric, so anything not above zero falls back
// to 2 pixels.
int EdgeWidth(const wxWindow* window) {
  const int edge = wxSystemSettings::GetMetric(wxSYS_EDGE_X, window);
  return edge > 0 ? edge : 2;
}

// An empty text has no height either, so an entry without a text asks the layout for no room.
wxSize TextSize(wxDC& dc, const std::string& text) {
  if (text.empty()) return {0, 0};
  return dc.GetTextExtent(wxString::FromUTF8(text));
}

wxRect ToWxRect(const tellmar::ui::Rect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// Everything the popup needs is settled before it appears: the texts are measured, the layout
// built from them, the window sized and placed, the handlers bound. Only then is it shown and
// given the mouse.
CColorPopup::CColorPopup(CColorButton* button)
    : wxPopupWindow(button, wxBORDER_NONE),
      button_(button),
      font_(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)),
      defaultText_(button->GetDefaultText()),
      customText_(button->GetCustomText()),
      state_(button->GetColor(), button->GetDefaultColor(),
             {!button->GetDefaultText().empty(), !button->GetCustomText().empty()}) {
  // wxAutoBufferedPaintDC requires this style; OnPaint fills the whole background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  {
    wxClientDC dc(this);
    // DrawCell draws the entries in this same font; measuring with another would give them the
    // wrong room.
    dc.SetFont(font_);
    const wxSize defaultText = TextSize(dc, defaultText_);
    const wxSize customText = TextSize(dc, customText_);
    layout_.emplace(EdgeWidth(this), tellmar::ui::Size{defaultText.x, defaultText.y},
                    tellmar::ui::Size{customText.x, customText.y}, state_.Entries());
  }
  const tellmar::ui::Size size = layout_->WindowSize();
  SetClientSize(size.cx, size.cy);

  const wxRect buttonRect = button->GetScreenRect();
  int displayIndex = wxDisplay::GetFromWindow(button);
  const wxRect screen =
      wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex)).GetClientArea();
  // GetRight and GetBottom name the last pixel inside, while these rectangles end one past it: a
  // button at x 10 and 20 wide gives 29, passed as 30.
  const tellmar::ui::Rect place =
      tellmar::ui::PlacePopup({buttonRect.x, buttonRect.y, buttonRect.GetRight() + 1, buttonRect.GetBottom() + 1}, size,
                              {screen.x, screen.y, screen.GetRight() + 1, screen.GetBottom() + 1});
  // The place is already worked out, so the zero size tells Position that there is no control to
  // step around.
  Position(wxPoint(place.left, place.top), wxSize(0, 0));

  Bind(wxEVT_PAINT, &CColorPopup::OnPaint, this);
  Bind(wxEVT_MOTION, &CColorPopup::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CColorPopup::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CColorPopup::OnCaptureLost, this);
  // Activation is reported to the application object, not to this window, so the destructor has to
  // undo this binding.
  wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CColorPopup::OnActivateApp, this);

  Show();
  // With the capture, a release outside the popup also reaches OnLeftUp, which is how a click
  // elsewhere closes it.
  CaptureMouse();
}

// button_ is still set only if no ending message went out; the button then hears here that the
// popup is gone.
CColorPopup::~CColorPopup() {
  wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CColorPopup::OnActivateApp, this);
  if (HasCapture()) ReleaseMouse();
  if (button_) button_->OnPopupDestroyed(this);
}

// The sink looks at button_ when it is called, not when it is made, so whatever follows an ending
// message is dropped. It holds this popup's address and must not outlive it.
tellmar::ui::ColorSink CColorPopup::ToButton() {
  return [this](ColorNotification what, COLORREF color) {
    if (!button_) return;
    CColorButton* button = button_;
    if (what != ColorNotification::SelChange) {
      // The ending messages come last: the button is free of the popup
      // before its parent hears of the end.
      button_ = nullptr;
      button->OnPopupDestroyed(this);
    }
    button->OnPopupMessage(what, color);
  };
}

// True means the key was used up here. Once the choice has ended every key is refused, though the
// window may still await its destruction.
bool CColorPopup::HandleKey(int keyCode) {
  if (state_.HasEnded()) return false;
  switch (keyCode) {
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
    case WXK_UP:
    case WXK_NUMPAD_UP:
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: {
      // Left is the starting value, so the two left keys need no test of their own below.
      PopupKey key = PopupKey::Left;
      if (keyCode == WXK_DOWN || keyCode == WXK_NUMPAD_DOWN) key = PopupKey::Down;
      if (keyCode == WXK_UP || keyCode == WXK_NUMPAD_UP) key = PopupKey::Up;
      if (keyCode == WXK_RIGHT || keyCode == WXK_NUMPAD_RIGHT) key = PopupKey::Right;
      // Read before the move, which changes the current cell: both the cell left and the cell
      // entered need repainting.
      const int before = state_.CurrentCell();
      if (state_.MoveBy(key, ToButton())) {
        RefreshCell(before);
        RefreshCell(state_.CurrentCell());
      }
      return true;
    }
    case WXK_ESCAPE:
      if (HasCapture()) ReleaseMouse();
      state_.Escape(ToButton());
      Hide();
      // Destruction waits until the application is idle, so this handler can still return through
      // a living object.
      wxTheApp->ScheduleForDestruction(this);
      return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE: End(true); return true;
    default: return false;
  }
}

void CColorPopup::MoveTo(int cell) {
  const int before = state_.CurrentCell();
  if (!state_.MoveTo(cell, ToButton())) return;
  RefreshCell(before);
  RefreshCell(cell);
  UpdateToolTip();
}

// Every way out except Escape comes through here: Enter, Space, a mouse release, lost capture or
// deactivation. The first one wins and later ones return at once.
void CColorPopup::End(bool accept) {
  if (state_.HasEnded()) return;
  // The mouse is let go before the colour dialog may open, since that dialog needs it.
  if (HasCapture()) ReleaseMouse();
  // Taken now because the sink clears button_ when it passes on an ending message.
  wxWindow* owner = button_ ? wxGetTopLevelParent(button_) : nullptr;
  state_.End(
      accept, [owner](COLORREF initial) { return tellmar::ui::GetColorChooser().ChooseColor(owner, initial); },
      ToButton());
  Hide();
  wxTheApp->ScheduleForDestruction(this);
}

void CColorPopup::OnMotion(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  const int cell = layout_->HitTest({p.x, p.y});
  // Between cells the last current cell stays as it is.
  if (cell != kNoCell) MoveTo(cell);
}

// A release inside the popup accepts the current cell, one outside cancels: in a client area 200
// wide, x 250 ends without a choice.
void CColorPopup::OnLeftUp(wxMouseEvent& event) { End(GetClientRect().Contains(event.GetPosition())); }

void CColorPopup::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Another window took the mouse: the popup would no longer hear where the
  // user clicks, so it gives up.
  if (!state_.IsChooserOpen()) End(false);
}

void CColorPopup::OnActivateApp(wxActivateEvent& event) {
  // The popup's own colour dialog can also take the activation away, and that must not cancel the
  // choice it is making.
  if (!event.GetActive() && !state_.IsChooserOpen()) End(false);
  event.Skip();
}

void CColorPopup::RefreshCell(int cell) {
  if (cell == kNoCell) return;
  wxRect rect = ToWxRect(layout_->CellRect(cell));
  if (!rect.IsEmpty()) RefreshRect(rect, false);
}

void CColorPopup::UpdateToolTip() {
  const int cell = state_.CurrentCell();
  // Palette boxes count from 0; below that there is no palette colour to name, so the tip goes.
  if (cell >= 0) {
    SetToolTip(tellmar::ui::FormatColorString(tellmar::ui::PaletteColor(cell)));
  } else {
    UnsetToolTip();
  }
}

void CColorPopup::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  if (state_.Entries().hasDefault) DrawCell(dc, kDefaultCell);
  for (int box = 0; box < tellmar::ui::kPaletteColors; ++box) DrawCell(dc, box);
  if (state_.Entries().hasCustom) {
    const wxRect custom = ToWxRect(layout_->CustomArea());
    const int m = layout_->Margin();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    // A shadow line with a highlight line right under it looks like a groove: with the area
    // starting at y 200 they lie at 198 and 199, just above the entry.
    dc.DrawLine(custom.x + m, custom.y - 2, custom.GetRight() - m, custom.y - 2);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)));
    dc.DrawLine(custom.x + m, custom.y - 1, custom.GetRight() - m, custom.y - 1);
    DrawCell(dc, kCustomCell);
  }
  // Drawn last so that no cell covers the edge.
  tellmar::ui::DrawRaisedEdge(dc, GetClientRect());
}

// Paints from back to front: background, frame, swatch, then text for the two entries. Being
// current outranks being chosen, so a cell that is both gets the raised frame.
void CColorPopup::DrawCell(wxDC& dc, int cell) {
  const wxRect rect = ToWxRect(layout_->CellRect(cell));
  if (rect.IsEmpty()) return;
  const bool current = cell == state_.CurrentCell();
  const bool chosen = cell == state_.ChosenCell();
  const bool entry = cell == kDefaultCell || cell == kCustomCell;
  const int m = layout_->Margin();

  wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
  if (entry && chosen) background = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
  // A chosen box loses its highlight while it is current, whereas a chosen entry keeps its lighter
  // background either way.
  if (!entry && chosen && !current) background = wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(background));
  dc.DrawRectangle(rect);
  if (current) {
    tellmar::ui::DrawRaisedFrame(dc, rect);
  } else if (chosen) {
    tellmar::ui::DrawSunkenFrame(dc, rect);
  }

  // The swatch: the box's colour, or the default colour beside "Automatic".
  wxRect swatch = wxRect(rect).Deflate(m + 1);
  // The empty rectangle makes the drawing below skip the swatch.
  if (cell == kCustomCell) swatch = wxRect();
  if (cell == kDefaultCell) {
    // A box's swatch at the entry's left, beside the text.
    const int side = layout_->BoxSize() - 2 * (m + 1);
    // With a margin of 3 and boxes of 18, the side is 18 - 8 = 10; in an entry 24 high it sits 6
    // from the left and 7 from the top.
    swatch = wxRect(rect.x + 2 * m, rect.y + (rect.height - side) / 2, side, side);
  }
  if (!swatch.IsEmpty()) {
    const COLORREF color = cell == kDefaultCell ? state_.DefaultColor() : tellmar::ui::PaletteColor(cell);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    dc.SetBrush(wxBrush(tellmar::ui::ToWxColour(color)));
    dc.DrawRectangle(swatch);
  }
  if (!entry) return;
  const std::string& text = cell == kDefaultCell ? defaultText_ : customText_;
  dc.SetFont(font_);
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // The text is centred in the whole entry, not in the part the swatch leaves free.
  dc.DrawLabel(wxString::FromUTF8(text), rect, wxALIGN_CENTER);
}
