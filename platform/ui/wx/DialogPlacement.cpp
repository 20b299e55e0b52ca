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
  const std::optional<Rect> rect =
      PlaceDialog(load(), Size{std::max(minimum.x, 0), std::max(minimum.y, 0)},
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

}  // namespace tellmar::ui
