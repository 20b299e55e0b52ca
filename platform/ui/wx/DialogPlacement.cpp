// A resizable dialog that comes back where the user last left it.
#include "ui/wx/DialogPlacement.h"

#include <wx/display.h>

#include <algorithm>

#include "ui/DialogPlacement.h"

namespace tellmar::ui {

CDialogPlacement::CDialogPlacement(wxTopLevelWindow& window, Load load, Save save)
    : window_(window), save_(std::move(save)) {
  // A dialog made and never shown has no place of the user's to remember.
  window.Bind(wxEVT_SHOW, &CDialogPlacement::OnShow, this);
  if (!load) return;
  const int display = wxDisplay::GetFromWindow(&window);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const wxSize minimum = window.GetMinSize();
  const std::optional<Rect> rect = PlaceDialog(load(), Size{std::max(minimum.x, 0), std::max(minimum.y, 0)},
                                               Rect::FromSize(area.x, area.y, area.width, area.height));
  if (!rect) return;
  window.SetSize(rect->left, rect->top, rect->Width(), rect->Height());
}

CDialogPlacement::~CDialogPlacement() {
  Remember();
  window_.Unbind(wxEVT_SHOW, &CDialogPlacement::OnShow, this);
}

void CDialogPlacement::OnShow(wxShowEvent& event) {
  if (event.IsShown()) shown_ = true;
  event.Skip();
}

void CDialogPlacement::Remember() {
  if (!save_ || !shown_ || window_.IsIconized() || window_.IsMaximized()) return;
  const wxRect rect = window_.GetRect();
  if (rect.IsEmpty()) return;
  save_(FormatDialogRect(Rect::FromSize(rect.x, rect.y, rect.width, rect.height)));
}

void CentreOver(wxTopLevelWindow& window, wxWindow& over) {
  // The client area's origin is asked of the display server; the frame's
  // own position may lag behind what the window manager did with it.
  const wxPoint origin = over.ClientToScreen(wxPoint(0, 0));
  const wxSize client = over.GetClientSize();
  const wxRect overRect(origin, client);
  const int display = wxDisplay::GetFromPoint(overRect.GetTopLeft() + wxPoint(client.x / 2, client.y / 2));
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const wxSize size = window.GetSize();
  const Rect placed = CentreOver(Size{size.x, size.y}, Rect::FromSize(origin.x, origin.y, client.x, client.y),
                                 Rect::FromSize(area.x, area.y, area.width, area.height));
  window.SetSize(placed.left, placed.top, placed.Width(), placed.Height());
}

void CentreOnParentWhenShown(wxTopLevelWindow& window) {
  window.Bind(wxEVT_SHOW, [&window](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) return;
    window.CallAfter([&window] {
      if (wxWindow* parent = window.GetParent(); parent != nullptr && window.IsShown()) CentreOver(window, *parent);
    });
  });
}

}  // namespace tellmar::ui
