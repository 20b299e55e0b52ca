// The Tools Explorer's icon grid: each tool of the chosen group as its picture over its label.
#include "explorers/wx/ToolGridCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "ui/wx/Bevel.h"

namespace {

// Paints a scrolling grid of tools and turns mouse events into hot-tool feedback and click or drag
// callbacks. SetTools replaces the parallel lists tools_ and pictures_ together. Painting, hit
// testing and scrolling each build a layout from the current client width and tool count, so they
// agree on where a tool is. OnMouse gives tracker_ the tool found under the pointer, repaints
// through UpdateHot, and only then runs the callback that the tracker's answer asks for.
wxRect ToWx(const tellmar::ui::Rect& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

// The label in at most two lines centred under the picture, cut with "..." where it does not fit.
void DrawLabel(wxDC& dc, const wxString& text, const wxRect& area) {
  std::vector<wxString> lines;
  wxString rest = text;
  while (!rest.empty() && lines.size() < 2) {
    // The search for a fitting length stops at one character, so each pass consumes something even
    // when the area is narrower than a single letter.
    size_t fit = rest.size();
    while (fit > 1 && dc.GetTextExtent(rest.Left(fit)).x > area.width) --fit;
    // Break at the last blank that fits, unless this is the last line.
    if (fit < rest.size() && lines.size() == 0) {
      // If 12 characters of "Data Grid Control" fit, the last blank among them is at 9, so fit
      // becomes 10 and "Control" starts the second line. A blank at position 0 is not used, as it
      // would leave an empty line.
      const size_t blank = rest.Left(fit).find_last_of(' ');
      if (blank != wxString::npos && blank > 0) fit = blank + 1;
    }
    wxString line = rest.Left(fit);
    rest = rest.Mid(fit);
    // Text left after the second line is never drawn, so that line is shortened until it fits
    // together with the dots.
    if (lines.size() == 1 && !rest.empty()) {
      while (line.size() > 1 && dc.GetTextExtent(line + "...").x > area.width) line.RemoveLast();
      line += "...";
    }
    // The blank at the break is stripped, so that centring measures only visible text.
    lines.push_back(line.Strip(wxString::both));
  }
  int y = area.y;
  for (const wxString& line : lines) {
    const wxSize extent = dc.GetTextExtent(line);
    dc.DrawText(line, area.x + (area.width - extent.x) / 2, y);
    y += extent.y;
  }
}

}  // namespace

// A drag metric the platform does not supply comes back as -1; 4 pixels then stand in for it.
CToolGridCtrl::CToolGridCtrl(wxWindow* parent, wxWindowID id)
    : wxScrolledCanvas(parent, id, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE),
      tracker_(
          wxSystemSettings::GetMetric(wxSYS_DRAG_X, this) > 0 ? wxSystemSettings::GetMetric(wxSYS_DRAG_X, this) : 4,
          wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this) > 0 ? wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this) : 4) {
  // wxAutoBufferedPaintDC needs this style: the background is left to OnPaint, which clears the
  // whole buffer itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(*wxWHITE);
  SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller());
  Bind(wxEVT_PAINT, &CToolGridCtrl::OnPaint, this);
  for (auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEAVE_WINDOW}) {
    Bind(type, &CToolGridCtrl::OnMouse, this);
  }
  // wxWidgets requires a window that captures the mouse to handle losing it. The press is dropped
  // here, since its button release may never arrive.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    const int before = tracker_.Hot();
    tracker_.Cancel();
    UpdateHot(before);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // A new width can change the number of columns, and with it the number of rows to scroll.
    UpdateScrolling();
    Refresh(false);
    event.Skip();
  });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    // Moving the focus waits until this focus event is finished. The callback is tested again then
    // because it may have been replaced in between.
    if (onFocus_)
      CallAfter([this] {
        if (onFocus_) onFocus_();
      });
  });
  // A right click or the context-menu key shows nothing.
  Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

void CToolGridCtrl::SetTools(std::vector<CToolInfo> tools, std::vector<wxBitmap> pictures) {
  // A press on an old tool must not outlive the list: its index would name a different tool, or
  // none, among the new ones.
  if (HasCapture()) ReleaseMouse();
  tracker_.Cancel();
  tools_ = std::move(tools);
  pictures_ = std::move(pictures);
  // Missing pictures become invalid bitmaps, which OnPaint skips, so a tool's index is also valid
  // in pictures_.
  pictures_.resize(tools_.size());
  UnsetToolTip();
  Scroll(0, 0);
  UpdateScrolling();
  Refresh(false);
}

CToolGridLayout CToolGridCtrl::GridLayout() const {
  return CToolGridLayout(GetClientSize().x, static_cast<int>(tools_.size()));
}

int CToolGridCtrl::ToolAt(wxPoint point) const {
  const wxPoint content = CalcUnscrolledPosition(point);
  return GridLayout().HitTest({content.x, content.y});
}

wxRect CToolGridCtrl::CellRect(int index) const {
  wxRect cell = ToWx(GridLayout().Cell(index));
  cell.SetPosition(CalcScrolledPosition(cell.GetPosition()));
  return cell;
}

void CToolGridCtrl::UpdateScrolling() {
  const int step = CToolGridLayout::kToolCellSize;
  const int rows = GridLayout().ContentHeight() / step;
  // One scroll unit is one row of 55 pixels, so a content height of 165 gives 3 units. The current
  // row is kept as the start position, and a horizontal unit of 0 turns sideways scrolling off.
  SetScrollbars(0, step, 0, rows, 0, GetViewStart().y, true);
}

void CToolGridCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  // Shifts the origin by the scroll position, so the layout's content coordinates can be used for
  // drawing unchanged.
  DoPrepareDC(dc);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const CToolGridLayout layout = GridLayout();
  for (int i = 0; i < layout.Count(); ++i) {
    const wxBitmap& picture = pictures_[static_cast<size_t>(i)];
    const tellmar::ui::Point origin = layout.IconOrigin(i);
    if (picture.IsOk()) dc.DrawBitmap(picture, origin.x, origin.y, true);
    wxFont font = GetFont();
    if (i == tracker_.Hot()) {
      font.SetUnderlined(true);
      const wxRect frame = ToWx(layout.HotFrame(i));
      if (tracker_.IsPressed()) {
        tellmar::ui::DrawSunkenFrame(dc, frame);
      } else {
        tellmar::ui::DrawFrame3d(dc, frame, *wxWHITE, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
      }
    }
    // Set for each tool, so the hot tool's underline does not carry over to the next label.
    dc.SetFont(font);
    wxRect label = ToWx(layout.LabelArea(i));
    label.Deflate(1, 0);
    DrawLabel(dc, wxString::FromUTF8(tools_[static_cast<size_t>(i)].m_strDisplayName), label);
  }
}

void CToolGridCtrl::OnMouse(wxMouseEvent& event) {
  const int before = tracker_.Hot();
  const int index = ToolAt(event.GetPosition());
  const tellmar::ui::Point point{event.GetX(), event.GetY()};
  ToolGridAction action;
  if (event.Leaving()) {
    // While a press holds the capture, leaving the window keeps the tracker's state, so the press
    // can still become a drag outside the grid.
    if (!HasCapture()) tracker_.OnLeave();
  } else if (event.LeftDown()) {
    if (index >= 0 && !HasCapture()) CaptureMouse();
    tracker_.OnDown(index, point);
  } else if (event.LeftUp()) {
    if (HasCapture()) ReleaseMouse();
    action = tracker_.OnUp(index);
  } else if (event.Dragging() || event.Moving()) {
    action = tracker_.OnMove(index, point);
  }
  // The capture has to be given up before the callback starts a drag, which takes over the mouse
  // itself.
  if (action.kind == ToolGridAction::BeginDrag && HasCapture()) ReleaseMouse();
  // Runs before the callbacks, while the tracker's indices still belong to the current tools_.
  UpdateHot(before);
  event.Skip(event.Leaving());
  if (action.index < 0 || action.index >= static_cast<int>(tools_.size())) return;
  // A copy: the callback may refill the grid.
  const CToolInfo tool = tools_[static_cast<size_t>(action.index)];
  if (action.kind == ToolGridAction::Click && onClick_) onClick_(tool);
  if (action.kind == ToolGridAction::BeginDrag && onBeginDrag_) onBeginDrag_(tool);
}

void CToolGridCtrl::UpdateHot(int before) {
  const int hot = tracker_.Hot();
  // Repainted even when the hot tool stays the same, because a press or release switches its frame
  // between raised and sunken.
  if (hot >= 0) RefreshRect(CellRect(hot), false);
  if (before >= 0 && before != hot) RefreshRect(CellRect(before), false);
  if (before == hot) return;
  if (hot >= 0 && !tools_[static_cast<size_t>(hot)].m_strInfoTip.empty()) {
    SetToolTip(wxString::FromUTF8(ToolTipText(tools_[static_cast<size_t>(hot)].m_strInfoTip)));
  } else {
    UnsetToolTip();
  }
}
