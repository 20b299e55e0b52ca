// How docking bars look: the caption strip with its ramp, title and buttons, and the gripper of bars without a caption.
#include "ui/wx/DockArt.h"

#include <wx/aui/framemanager.h>
#include <wx/settings.h>

#include "ui/wx/BaseControlBar.h"
#include "ui/wx/Bevel.h"
#include "ui/wx/CaptionPaint.h"

namespace {

// Room for the title and an 11-pixel button with a pixel around it.
constexpr int kCaptionHeight = 16;
constexpr int kButtonCell = 13;
// A bar without a caption starts seven pixels in, after its gripper line.
constexpr int kGripperWidth = 7;

CBaseControlBar* BarOf(wxWindow* window, const wxAuiPaneInfo& pane) {
  if (auto* bar = dynamic_cast<CBaseControlBar*>(pane.window)) return bar;
  return dynamic_cast<CBaseControlBar*>(window);
}

}  // namespace

CDockArt::CDockArt() {
  SetMetric(wxAUI_DOCKART_CAPTION_SIZE, kCaptionHeight);
  SetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE, kButtonCell);
  SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
  SetMetric(wxAUI_DOCKART_GRIPPER_SIZE, kGripperWidth);
}

void CDockArt::DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect, wxAuiPaneInfo& pane) {
  CBaseControlBar* bar = BarOf(window, pane);
  const bool active = bar ? bar->IsCaptionActive() : pane.HasFlag(wxAuiPaneInfo::optionActive);
  tellmar::ui::PaintCaptionBackground(dc, active, true, rect);

  int buttons = 0;
  if (pane.HasCloseButton()) ++buttons;
  if (pane.HasPinButton()) ++buttons;
  wxRect title = rect;
  title.x += 3;
  title.width -= 3 + buttons * kButtonCell;
  if (title.width <= 0) return;
  dc.SetFont(tellmar::ui::CaptionFont(window));
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  wxDCClipper clip(dc, title);
  const int height = dc.GetCharHeight();
  dc.DrawText(text, title.x, title.y + std::max(0, (title.height - height) / 2));
}

void CDockArt::DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                              wxAuiPaneInfo& pane) {
  CBaseControlBar* bar = BarOf(window, pane);
  if (!bar) {
    wxAuiDefaultDockArt::DrawPaneButton(dc, window, button, buttonState, rect, pane);
    return;
  }
  CCaptionButton* caption = nullptr;
  if (button == wxAUI_BUTTON_CLOSE) caption = &bar->CloseButton();
  if (button == wxAUI_BUTTON_PIN) caption = &bar->TwoStateButton();
  if (!caption) return;
  caption->pushed = buttonState == wxAUI_BUTTON_STATE_PRESSED ? TRUE : FALSE;
  caption->raised = buttonState == wxAUI_BUTTON_STATE_HOVER ? TRUE : FALSE;
  caption->origin = {rect.x + (rect.width - tellmar::ui::kCaptionButtonSize) / 2,
                     rect.y + (rect.height - tellmar::ui::kCaptionButtonSize) / 2};
  tellmar::ui::PaintCaptionButton(dc, *caption);
}

void CDockArt::DrawGripper(wxDC& dc, wxWindow*, const wxRect& rect, wxAuiPaneInfo& pane) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.DrawRectangle(rect);
  // A raised line three pixels wide, four pixels in from the bar's edges.
  wxRect line;
  if (pane.HasGripperTop()) {
    line = wxRect(rect.x + 4, rect.y + 2, rect.width - 8, 3);
  } else {
    line = wxRect(rect.x + 2, rect.y + 4, 3, rect.height - 8);
  }
  tellmar::ui::DrawRaisedFrame(dc, line);
}
