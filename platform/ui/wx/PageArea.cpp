// The page area: an own multiple-document client that holds page windows, maximised, cascaded or tiled, with painted captions.
#include "ui/wx/PageArea.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "ui/PageAreaLayout.h"
#include "ui/wx/CaptionPaint.h"

namespace tellmar::ui {

namespace {

Rect ToRect(const wxRect& r) { return Rect::FromSize(r.x, r.y, r.width, r.height); }
wxRect ToWx(const Rect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

// The part of the window's update region its shown children leave uncovered.
// A child's own repaint (a caret's blink) reaches its parents too, and then
// nothing of theirs is to be drawn, nor a drawing context made.
wxRegion BareUpdateRegion(const wxWindow& window) {
  wxRegion bare = window.GetUpdateRegion();
  for (const wxWindow* child : window.GetChildren()) {
    // A child's rectangle is in the parent's client coordinates, the same as the update region, so
    // it can be subtracted as it is.
    if (child->IsShown()) bare.Subtract(child->GetRect());
  }
  return bare;
}

}  // namespace

// -- A page window ---------------------------------------------------------------------

CPageWindow::CPageWindow(CPageArea& area)
    : wxPanel(&area, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN), area_(area) {
  // Nothing erases the background before the paint event, so OnPaint has to fill the whole client
  // area itself; the buffered paint context also relies on this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CPageWindow::OnPaint, this);
  Bind(wxEVT_SIZE, &CPageWindow::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CPageWindow::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CPageWindow::OnLeftUp, this);
  Bind(wxEVT_MOTION, &CPageWindow::OnMotion, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPageWindow::OnCaptureLost, this);
}

// The area still lists this window, so it must outlive it: RemoveWindow changes the area's order
// and may activate another window from here.
CPageWindow::~CPageWindow() {
  if (HasCapture()) ReleaseMouse();
  area_.RemoveWindow(this);
}

// While the area is maximised the text is only stored, since no caption is drawn; otherwise just
// the caption strip is repainted.
void CPageWindow::SetCaption(const wxString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (HasCaption()) RefreshRect(wxRect(0, 0, GetClientSize().x, kCaptionHeight));
}

// The area's mode decides this for all its page windows at once. Content rectangle, button and
// border hit tests and painting all ask here, so they switch together.
bool CPageWindow::HasCaption() const { return !area_.IsMaximized(); }

// Maximised, the content fills the client area. Otherwise the caption takes the top and the border
// the other three sides, and a window smaller than these gives a size of 0, not a negative one.
wxRect CPageWindow::GetContentRect() const {
  const wxSize size = GetClientSize();
  if (!HasCaption()) return wxRect(0, 0, size.x, size.y);
  return wxRect(kBorder, kCaptionHeight, std::max(0, size.x - 2 * kBorder),
                std::max(0, size.y - kCaptionHeight - kBorder));
}

// Index 0 is the rightmost button and higher ones go left, each a side plus a gap of 2 pixels
// further. OnLeftUp gives the indices their meaning: 0 closes, 1 maximises, 2 minimises.
wxRect CPageWindow::ButtonRect(int index) const {
  const int side = kCaptionButtonSize + 4;
  const int x = GetClientSize().x - kBorder - (index + 1) * (side + 2);
  return wxRect(x, (kCaptionHeight - side) / 2, side, side);
}

int CPageWindow::ButtonAt(const wxPoint& point) const {
  if (!HasCaption()) return -1;
  for (int i = 0; i < 3; ++i) {
    if (ButtonRect(i).Contains(point)) return i;
  }
  return -1;
}

void CPageWindow::OnPaint(wxPaintEvent&) {
  if (BareUpdateRegion(*this).IsEmpty()) return;
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  if (!HasCaption()) return;
  const bool active = area_.GetActive() == this;
  PaintCaptionBackground(dc, active, false, wxRect(0, 0, size.x, kCaptionHeight));
  dc.SetFont(CaptionFont(this));
  // White on the ramp, dark where the theme's ramp is too light for white.
  const wxColour from = GetCaptionColours(active).from;
  // The weights add up to 1000, so the result stays within 0 to 255. A ramp starting at (100, 150,
  // 200) gives 140 and white text; (200, 200, 200) gives 200 and dark text.
  const int luminance = (from.Red() * 299 + from.Green() * 587 + from.Blue() * 114) / 1000;
  dc.SetTextForeground(luminance > 170 ? wxColour(40, 40, 40) : *wxWHITE);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int textHeight = dc.GetCharHeight();
  const int left = wxSystemSettings::GetMetric(wxSYS_SMALLICON_X, this);
  // Button 2 is the leftmost, so a long caption is clipped 4 pixels before it and never runs under
  // the buttons.
  const int textRight = ButtonRect(2).x - 4;
  dc.SetClippingRegion(wxRect(0, 0, std::max(0, textRight), kCaptionHeight));
  dc.DrawText(caption_, std::max(left, 16) + 4, std::max(0, (kCaptionHeight - textHeight) / 2));
  dc.DestroyClippingRegion();
  for (int i = 0; i < 3; ++i) {
    const wxRect r = ButtonRect(i);
    CCaptionButton button;
    button.glyph = i == 0 ? 'r' : i == 1 ? 't' : 'u';
    button.pushed = pressedButton_ == i ? TRUE : FALSE;
    // ButtonRect is 4 pixels larger than the button size, which leaves a margin of 2 on each side
    // of the glyph's box.
    button.origin = {r.x + 2, r.y + 2};
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(r);
    PaintCaptionButton(dc, button);
  }
  // A thin frame around the content.
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(0, 0, size.x, size.y);
}

void CPageWindow::OnSize(wxSizeEvent& event) {
  LayoutContent();
  // The buttons hang on the right edge and the frame runs around the window, so a new size makes
  // the old picture wrong beyond the newly uncovered strip.
  Refresh(false);
  event.Skip();
}

unsigned CPageWindow::BorderAt(const wxPoint& point) const {
  if (!HasCaption()) return kBorderNone;
  const wxSize size = GetClientSize();
  return HitTestPageBorder({size.x, size.y}, {point.x, point.y}, kBorder, kCorner);
}

void CPageWindow::ShowBorderCursor(unsigned edges) {
  // Motion events arrive in quick succession; the cursor is set only when the pointer moves on to
  // a different edge, or off the border.
  if (edges == pointerBorder_) return;
  pointerBorder_ = edges;
  wxStockCursor cursor = wxCURSOR_ARROW;
  switch (CursorOfBorder(edges)) {
    case BorderCursor::WestEast: cursor = wxCURSOR_SIZEWE; break;
    case BorderCursor::NorthSouth: cursor = wxCURSOR_SIZENS; break;
    case BorderCursor::NorthWestSouthEast: cursor = wxCURSOR_SIZENWSE; break;
    case BorderCursor::NorthEastSouthWest: cursor = wxCURSOR_SIZENESW; break;
    case BorderCursor::Arrow: break;
  }
  SetCursor(cursor == wxCURSOR_ARROW ? wxNullCursor : wxCursor(cursor));
}

void CPageWindow::OnLeftDown(wxMouseEvent& event) {
  area_.Activate(this);
  // A border hit goes before the caption, so a press on an edge resizes even where the two
  // overlap. A press below the caption and off the border only activates the window.
  if (const unsigned edges = BorderAt(event.GetPosition()); edges != kBorderNone) {
    resizing_ = edges;
    resizeStart_ = GetRect();
    // Kept in screen coordinates, because dragging the left or top edge moves the window, and its
    // client coordinates with it, under the pointer.
    resizeMouse_ = ClientToScreen(event.GetPosition());
    CaptureMouse();
    return;
  }
  if (!HasCaption() || event.GetY() >= kCaptionHeight) return;
  pressedButton_ = ButtonAt(event.GetPosition());
  if (pressedButton_ < 0) {
    dragging_ = true;
    dragStart_ = event.GetPosition();
  }
  CaptureMouse();
  Refresh(false);
}

void CPageWindow::OnLeftUp(wxMouseEvent& event) {
  if (!HasCapture()) return;
  ReleaseMouse();
  dragging_ = false;
  if (resizing_ != kBorderNone) {
    resizing_ = kBorderNone;
    ShowBorderCursor(BorderAt(event.GetPosition()));
    return;
  }
  const int pressed = pressedButton_;
  pressedButton_ = -1;
  Refresh(false);
  // A button acts only if the release is over the same one that was pressed; sliding off before
  // letting go cancels it. Capture and press state are already reset here, so the action can come
  // last.
  if (pressed < 0 || ButtonAt(event.GetPosition()) != pressed) return;
  switch (pressed) {
    case 0: RequestClose(); break;
    case 1: area_.Maximize(); break;
    default: (void)area_.Minimize(this); break;
  }
}

void CPageWindow::OnMotion(wxMouseEvent& event) {
  if (resizing_ != kBorderNone && HasCapture()) {
    const wxPoint delta = ClientToScreen(event.GetPosition()) - resizeMouse_;
    // Each step is worked out from the rectangle and pointer position at the press, not from the
    // last step, so rounding or limits on the way do not add up.
    Rect place = ResizeByBorder(ToRect(resizeStart_), resizing_, {delta.x, delta.y}, {kMinimumWidth, kMinimumHeight});
    // The caption stays inside the area.
    if (place.top < 0) place.top = 0;
    SetSize(ToWx(place));
    return;
  }
  if (!HasCapture()) ShowBorderCursor(BorderAt(event.GetPosition()));
  if (!dragging_ || !HasCapture()) return;
  // The start point is never updated: the window follows the pointer, which brings the grabbed
  // point back under it. Grabbed at x 50 with the pointer now at 58, the window moves by 8 and the
  // pointer is at 50 in it again.
  const wxPoint delta = event.GetPosition() - dragStart_;
  wxPoint position = GetPosition() + delta;
  // The caption stays reachable inside the area.
  const wxSize area = area_.GetClientSize();
  // At least 40 pixels stay inside at either side: a window 300 wide in an area 800 wide can have
  // its left edge from -260 to 760.
  position.x = std::clamp(position.x, 40 - GetSize().x, std::max(0, area.x - 40));
  position.y = std::clamp(position.y, 0, std::max(0, area.y - kCaptionHeight));
  Move(position);
}

// The capture is already gone here, so it is not released again; only the drag, resize or button
// press that depended on it is dropped.
void CPageWindow::OnCaptureLost(wxMouseCaptureLostEvent&) {
  dragging_ = false;
  resizing_ = kBorderNone;
  pressedButton_ = -1;
}

// -- The area --------------------------------------------------------------------------

CPageArea::CPageArea(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_SIZE, &CPageArea::OnSize, this);
  Bind(wxEVT_PAINT, &CPageArea::OnPaint, this);
}

void CPageArea::OnPaint(wxPaintEvent& /*event*/) {
  const wxRegion bare = BareUpdateRegion(*this);
  if (bare.IsEmpty()) return;
  wxPaintDC dc(this);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  // Only the uncovered rectangles are filled, so the page windows on top are not painted over.
  for (wxRegionIterator part(bare); part; ++part) dc.DrawRectangle(part.GetRect());
}

// The order matters. Destroying the children runs RemoveWindow for each, which would otherwise
// call the owner back in the middle of the teardown. They are destroyed here, not left to the base
// class, because by then the order list they remove themselves from would be gone.
CPageArea::~CPageArea() {
  onActivate = nullptr;
  DestroyChildren();
}

void CPageArea::AddWindow(CPageWindow* window) {
  // The new window is entered first, so the count below includes it and the last cascade place is
  // its own: as the third window it takes the third place. Minimised windows count too.
  zOrder_.insert(zOrder_.begin(), window);
  if (maximized_) {
    window->SetSize(GetClientSize());
  } else {
    const std::vector<Rect> places = CascadeRects(ToRect(wxRect(GetClientSize())), static_cast<int>(zOrder_.size()),
                                                  CPageWindow::kCaptionHeight + 4);
    if (!places.empty()) window->SetSize(ToWx(places.back()));
  }
  Activate(window);
}

// A window that is not listed is ignored, and removing an inactive one leaves the active one
// alone.
void CPageArea::RemoveWindow(CPageWindow* window) {
  const auto it = std::find(zOrder_.begin(), zOrder_.end(), window);
  if (it == zOrder_.end()) return;
  zOrder_.erase(it);
  if (active_ != window) return;
  // Cleared before a successor is chosen, so that SetActive does not refresh the window being
  // removed. The callback then gets null as the previous window; only when no window is left does
  // it get the removed one.
  active_ = nullptr;
  const std::vector<CPageWindow*> shown = ShownWindows(false);
  if (!shown.empty()) {
    Activate(shown.front());
  } else if (!zOrder_.empty()) {
    // Only minimised windows are left: the top one stays active, hidden, so
    // that its tab can bring it back.
    SetActive(zOrder_.front());
  } else if (onActivate) {
    onActivate(nullptr, window);
  }
}

// The front of the order is the top window. The window is moved there and marked as not minimised
// before anything is shown, because PlaceMaximized shows the first window that is not minimised.
void CPageArea::Activate(CPageWindow* window) {
  if (window == nullptr) return;
  const auto it = std::find(zOrder_.begin(), zOrder_.end(), window);
  if (it == zOrder_.end()) return;
  zOrder_.erase(it);
  zOrder_.insert(zOrder_.begin(), window);
  window->minimized_ = false;
  if (maximized_) {
    PlaceMaximized();
  } else {
    window->Show();
    window->Raise();
  }
  SetActive(window);
}

void CPageArea::SetActive(CPageWindow* window) {
  CPageWindow* previous = active_;
  if (previous == window) return;
  // Set before the refreshes and the callback, so whoever asks for the active window from there
  // gets the new one. Without a change there is no callback.
  active_ = window;
  if (previous != nullptr) previous->Refresh(false);
  if (window != nullptr) window->Refresh(false);
  if (onActivate) onActivate(window, previous);
}

int CPageArea::Minimize(CPageWindow* window) {
  window->minimized_ = true;
  window->Hide();
  const std::vector<CPageWindow*> shown = ShownWindows(false);
  // The next shown window takes over. If none is left, the minimised window stays active though
  // hidden, and the result is 0; with two shown, minimising one returns 1.
  if (active_ == window) {
    if (!shown.empty()) {
      Activate(shown.front());
    }
  }
  return static_cast<int>(shown.size());
}

// The order runs from top to back; with backFirst it is turned round, so that raising the windows
// one after another ends with the top one.
std::vector<CPageWindow*> CPageArea::ShownWindows(bool backFirst) const {
  std::vector<CPageWindow*> shown;
  for (CPageWindow* window : zOrder_) {
    if (!window->minimized_) shown.push_back(window);
  }
  if (backFirst) std::reverse(shown.begin(), shown.end());
  return shown;
}

void CPageArea::PlaceMaximized() {
  // Only the top shown window is seen; the others wait hidden behind it.
  const std::vector<CPageWindow*> shown = ShownWindows(false);
  for (CPageWindow* window : zOrder_) {
    const bool top = !shown.empty() && window == shown.front();
    if (top) {
      window->SetSize(GetClientSize());
      window->Show();
    } else {
      window->Hide();
    }
  }
}

void CPageArea::Maximize() {
  maximized_ = true;
  PlaceMaximized();
  // Losing the caption changes the content rectangle even where the window's size stays the same
  // and no size event comes, so each window is laid out explicitly, hidden ones too.
  for (CPageWindow* window : zOrder_) window->LayoutContent();
}

void CPageArea::Cascade() {
  // Cleared before the windows are sized, since their size handlers lay out the content and must
  // already count the caption in.
  maximized_ = false;
  const std::vector<CPageWindow*> shown = ShownWindows(true);
  const std::vector<Rect> places =
      CascadeRects(ToRect(wxRect(GetClientSize())), static_cast<int>(shown.size()), CPageWindow::kCaptionHeight + 4);
  for (size_t i = 0; i < shown.size() && i < places.size(); ++i) {
    shown[i]->SetSize(ToWx(places[i]));
    shown[i]->Show();
    // Going from back to front, each window is raised over the one before, so the stacking stays
    // as it was. Minimised windows are not in the list and stay hidden.
    shown[i]->Raise();
    shown[i]->LayoutContent();
    shown[i]->Refresh(false);
  }
}

void CPageArea::Tile(bool wide) {
  maximized_ = false;
  // Front first, so the top window gets the first tile; the stacking order is not touched.
  const std::vector<CPageWindow*> shown = ShownWindows(false);
  const std::vector<Rect> places = TileRects(ToRect(wxRect(GetClientSize())), static_cast<int>(shown.size()), wide);
  for (size_t i = 0; i < shown.size() && i < places.size(); ++i) {
    shown[i]->SetSize(ToWx(places[i]));
    shown[i]->Show();
    shown[i]->LayoutContent();
    shown[i]->Refresh(false);
  }
}

void CPageArea::OnSize(wxSizeEvent& event) {
  // Only maximised windows follow the area's size; cascaded or tiled ones keep their places until
  // they are arranged again.
  if (maximized_) PlaceMaximized();
  event.Skip();
}

}  // namespace tellmar::ui
