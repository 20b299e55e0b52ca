// The document tab bar: one painted tab per page window, docked at the bottom of the main frame.
#include "shell/wx/TabViewManager.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <algorithm>

#include "base/VisibleText.h"
#include "shell/TabBarLayout.h"
#include "ui/wx/DockManager.h"
#include "ui/wx/PageArea.h"

using tellmar::ui::CPageArea;
using tellmar::ui::CPageWindow;

namespace {

// Paints a strip of document tabs and keeps it in step with the page windows. The bar owns the tab
// state, and the strip reads it by reference for painting and hit testing, asking the bar through
// callbacks for anything about a page. A click goes back to the bar, which activates the window in
// the page area. Idle time brings titles, selection, visibility and modified marks up to date and
// repaints only on a difference. The bar also works out its own docked and floating sizes, and
// moves the strip when its dock side changes.
const wxColour kSelectedText(0, 0, 255);
const wxColour kNormalText(50, 50, 50);
const wxColour kModifiedText(255, 0, 0);
constexpr int kIconSpace = 16;
constexpr int kPadding = 10;

}  // namespace

// -- The strip ---------------------------------------------------------------------------

CDocumentTabCtrl::CDocumentTabCtrl(wxWindow* parent, CTabViewState& state)
    : wxControl(parent, static_cast<wxWindowID>(kControlId), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      state_(state) {
  // wxAutoBufferedPaintDC needs this style: the paint handler then draws the whole background
  // itself, without a separate erase that would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  normalFont_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  selectedFont_ = normalFont_.Bold();
  Bind(wxEVT_PAINT, &CDocumentTabCtrl::OnPaint, this);
  Bind(wxEVT_LEFT_UP, &CDocumentTabCtrl::OnLeftUp, this);
  Bind(wxEVT_MOTION, &CDocumentTabCtrl::OnMotion, this);
}

wxSize CDocumentTabCtrl::DoGetBestSize() const {
  wxClientDC dc(const_cast<CDocumentTabCtrl*>(this));
  // Measured in the bold font, so the height also suits the selected tab.
  dc.SetFont(selectedFont_);
  return wxSize(200, dc.GetCharHeight() + 10);
}

// Tabs have no stored positions; each call adds up the widths from the left. A title 70 pixels
// wide gives 70 + 16 + 20 = 106, and one of 20 gives 56, raised to 60, so a third tab after these
// two starts at 2 + 106 + 60 = 168. The selected title is measured in bold, so a change of
// selection can shift the tabs after it. An index out of range gives an empty rectangle.
wxRect CDocumentTabCtrl::TabRect(int index) const {
  wxClientDC dc(const_cast<CDocumentTabCtrl*>(this));
  int x = 2;
  const int height = GetClientSize().y;
  for (int i = 0; i < state_.GetCount(); ++i) {
    dc.SetFont(i == state_.GetSelected() ? selectedFont_ : normalFont_);
    const wxString title = wxString::FromUTF8(state_.GetTitle(i));
    const int width = std::max(60, dc.GetTextExtent(title).x + kIconSpace + 2 * kPadding);
    if (i == index) return wxRect(x, 0, width, height);
    x += width;
  }
  return wxRect();
}

// Uses the same rectangles as painting, so a hit matches what is drawn. Gives -1 beside the tabs.
int CDocumentTabCtrl::HitTest(const wxPoint& point) const {
  for (int i = 0; i < state_.GetCount(); ++i) {
    if (TabRect(i).Contains(point)) return i;
  }
  return -1;
}

void CDocumentTabCtrl::SetTabsAtBottom(bool atBottom) {
  if (atBottom == atBottom_) return;
  atBottom_ = atBottom;
  Refresh(false);
}

void CDocumentTabCtrl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW));
  dc.SetBackground(wxBrush(face));
  dc.Clear();
  const wxSize size = GetClientSize();
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  int joinLeft = 0;
  int joinRight = 0;
  for (int i = 0; i < state_.GetCount(); ++i) {
    const bool selected = i == state_.GetSelected();
    const wxRect cell = TabRect(i);
    const tellmar::ui::Rect outline =
        shell::tab_bar::TabOutline({cell.x, cell.y, cell.x + cell.width, cell.y + cell.height}, selected, atBottom_);
    const wxRect r(outline.left, outline.top, outline.Width(), outline.Height());
    // The side on the base line reaches past it, so its rounded corners are not seen.
    wxRect body = r;
    // With tabs at the bottom the base line is above them, so the extra 4 pixels go to the top: y
    // 2 and height 18 become y -2 and height 22, and the lower edge stays at 20. Otherwise the
    // lower edge moves down by 4.
    body.height += 4;
    if (atBottom_) body.y -= 4;
    dc.SetBrush(wxBrush(selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW) : face));
    dc.SetPen(shadow);
    dc.DrawRoundedRectangle(body, 3);
    if (selected) {
      joinLeft = r.x + 1;
      joinRight = r.x + r.width - 1;
    }
    // The page icon's place: a small sheet.
    const int iconX = r.x + kPadding / 2;
    const int iconY = r.y + (r.height - 12) / 2;
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(iconX, iconY, 10, 12);
    dc.DrawLine(iconX + 2, iconY + 4, iconX + 8, iconY + 4);
    dc.DrawLine(iconX + 2, iconY + 7, iconX + 8, iconY + 7);
    const bool modified = isModified && isModified(i);
    // Modified wins over selected for the colour; a selected modified tab is still told apart by
    // its bold font and window background.
    dc.SetTextForeground(modified ? kModifiedText : selected ? kSelectedText : kNormalText);
    dc.SetFont(selected ? selectedFont_ : normalFont_);
    const wxRect text(r.x + kIconSpace + kPadding / 2, r.y, r.width - kIconSpace - kPadding / 2, r.height);
    dc.DrawLabel(wxString::FromUTF8(state_.GetTitle(i)), text, wxALIGN_CENTER);
  }
  // The base line runs in front of the other tabs; the selected tab joins the page through a gap in it.
  const int line = shell::tab_bar::BaseLineY(size.y, atBottom_);
  dc.SetPen(shadow);
  // Both ends stay 0 when no tab is selected, and the line then runs unbroken. A selected tab at x
  // 10 and 100 wide leaves a gap from 11 to 109.
  if (joinRight > joinLeft) {
    dc.DrawLine(0, line, joinLeft, line);
    dc.DrawLine(joinRight, line, size.x, line);
  } else {
    dc.DrawLine(0, line, size.x, line);
  }
}

void CDocumentTabCtrl::OnLeftUp(wxMouseEvent& event) {
  const int index = HitTest(event.GetPosition());
  if (index >= 0 && onClick) onClick(index);
}

void CDocumentTabCtrl::OnMotion(wxMouseEvent& event) {
  const int index = HitTest(event.GetPosition());
  // The tooltip is set only when the pointer reaches another tab or leaves the tabs, not on every
  // move.
  if (index == toolTipTab_) return;
  toolTipTab_ = index;
  if (index < 0 || !toolTipOf) {
    UnsetToolTip();
  } else {
    SetToolTip(wxString::FromUTF8(tellmar::VisibleText(TabToolTip(toolTipOf(index)))));
  }
}

// -- The bar -----------------------------------------------------------------------------

CTabViewManager::CTabViewManager(CPageArea& area) : CBaseControlBar(FALSE, FALSE, FALSE), area_(area) {}

BOOL CTabViewManager::Create(const wxString& title, wxWindow* parent, UINT id, DWORD style) {
  if (!CBaseControlBar::Create(title, parent, id, style)) return FALSE;
  tabs_ = new CDocumentTabCtrl(this, state_);
  // The strip's callbacks look up the bar's own callbacks at each call, so those can be set or
  // changed after Create. An unset one counts as not modified, or gives an empty title.
  tabs_->isModified = [this](int index) { return isModified && isModified(WindowAt(index)); };
  tabs_->toolTipOf = [this](int index) { return documentTitleOf ? documentTitleOf(WindowAt(index)) : std::string(); };
  tabs_->onClick = [this](int index) {
    CPageWindow* window = WindowAt(index);
    state_.SetVisibleFlag(window, true);
    area_.Activate(window);
    tabs_->Refresh(false);
  };
  // The strip starts hidden; IdleUpdate shows it once the tab state asks for it.
  tabs_->Hide();
  Bind(wxEVT_IDLE, &CTabViewManager::OnIdle, this);
  Bind(wxEVT_SIZE, &CTabViewManager::OnSize, this);
  FollowDockSide();
  if (ApplyLayoutSizes() && GetDockManager()) GetDockManager()->FitBarToRememberedSize(this);
  return TRUE;
}

// Works out the docked and floating sizes from the current font, border and frame width. Returns
// whether the docked height differs from the one set before, which tells Create to refit the bar.
bool CTabViewManager::ApplyLayoutSizes() {
  namespace tab_bar = shell::tab_bar;
  using tellmar::ui::BarOrientation;
  wxClientDC dc(this);
  dc.SetFont(GetFont().IsOk() ? GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const wxFontMetrics font = dc.GetFontMetrics();
  tab_bar::Metrics metrics;
  metrics.frameWidth = GetParent() ? GetParent()->GetSize().x : 0;
  // GetMetric can give -1 for a value the platform does not know, hence the lower bound of 1.
  metrics.borderCy = std::max(1, wxSystemSettings::GetMetric(wxSYS_BORDER_Y, this));
  metrics.insideBorders = tab_bar::InsideBorderHeight(tab_bar::kBorderBottom, metrics.borderCy);
  metrics.textHeight = font.height;
  metrics.internalLeading = font.internalLeading;
  const tellmar::ui::Size docked = tab_bar::FixedLayout(false, true, metrics);
  const tellmar::ui::Size floating =
      tab_bar::DynamicLayout(false, false, true, {lastStripSize_.x, lastStripSize_.y}, metrics);
  // Has to be compared before SetMinimum below overwrites the old height, or it would never show a
  // change.
  const bool changed = Sizes().Minimum(BarOrientation::Horizontal).cy != docked.cy;
  // The bar's own rules set its sizes, so its lower bounds are theirs too.
  Sizes().SetMinimum(BarOrientation::Horizontal, {33, docked.cy});
  Sizes().Set(BarOrientation::Horizontal, docked);
  Sizes().SetMinimum(BarOrientation::Floating, {37, tab_bar::kStripHeight});
  Sizes().Set(BarOrientation::Floating, floating);
  return changed;
}

void CTabViewManager::FollowDockSide() {
  // Size events can arrive before Create has made the strip.
  if (!tabs_) return;
  const bool atBottom = shell::tab_bar::TabsAtBottom(GetDockSide());
  tabs_->SetTabsAtBottom(atBottom);
  const wxSize client = GetClientSize();
  tabs_->SetSize(0, shell::tab_bar::StripTop(atBottom), client.x, shell::tab_bar::kStripHeight);
  if (tabs_->IsShown()) tabs_->Raise();
}

void CTabViewManager::OnSize(wxSizeEvent& event) {
  // Stored before the sizes are worked out, as the floating layout starts from this width.
  lastStripSize_ = wxSize(GetClientSize().x, shell::tab_bar::kStripHeight);
  FollowDockSide();
  (void)ApplyLayoutSizes();
  // A height from elsewhere (a layout saved with other fonts) gives way to
  // the bar's own, once for each height it asks for.
  const int wanted = Sizes().Get(tellmar::ui::BarOrientation::Horizontal).cy;
  // If the bar is 40 high and wants 30, refitHeight_ becomes 30 and one refit is queued. Should
  // the bar still be 40 at the next size event, the equal value stops a second try, so bar and
  // dock cannot resize each other endlessly. Reaching 30 sets it back to 0, which allows a later
  // refit.
  if (IsHorzDocked() && GetSize().y != wanted && refitHeight_ != wanted) {
    refitHeight_ = wanted;
    // Put off until the current size event has been handled, so the dock is not asked to lay out
    // again from within it.
    CallAfter([this] {
      // The dock took the bar's size as its remembered one meanwhile.
      (void)ApplyLayoutSizes();
      if (GetDockManager()) GetDockManager()->FitBarToRememberedSize(this);
    });
  } else if (GetSize().y == wanted) {
    refitHeight_ = 0;
  }
  event.Skip();
}

CPageWindow* CTabViewManager::WindowAt(int index) const {
  // The tab state hands windows back as its own const type. The cast holds because the bar puts
  // only CPageWindow pointers in.
  return const_cast<CPageWindow*>(static_cast<const CPageWindow*>(state_.GetWindow(index)));
}

void CTabViewManager::AddTab(CPageWindow* window) {
  (void)state_.AddTab(window);
  if (tabs_) tabs_->Refresh(false);
}

void CTabViewManager::RemoveTab(CPageWindow* window) {
  if (state_.RemoveTab(window) && tabs_) tabs_->Refresh(false);
}

void CTabViewManager::SelectTab(CPageWindow* window) {
  state_.SelectTab(window);
  if (tabs_) tabs_->Refresh(false);
}

void CTabViewManager::SetVisibleFlag(CPageWindow* window, bool visible) { state_.SetVisibleFlag(window, visible); }

void CTabViewManager::IdleUpdate() {
  const int selected = state_.GetSelected();
  // The old selection and titles are copied first, since the state's update changes them in place.
  std::vector<std::string> before;
  for (int i = 0; i < state_.GetCount(); ++i) before.push_back(state_.GetTitle(i));
  const bool clear = state_.IdleUpdate(area_.GetActive(), [](CTabViewState::Window window) {
    return static_cast<const CPageWindow*>(window)->GetCaption().utf8_string();
  });
  if (tabs_) {
    if (tabs_->IsShown() != state_.IsControlShown()) {
      tabs_->Show(state_.IsControlShown());
      // The side and width may have changed while the strip was hidden, so it is placed again
      // whenever it is shown or hidden.
      FollowDockSide();
    }
    bool changed = selected != state_.GetSelected();
    for (int i = 0; i < state_.GetCount() && !changed; ++i)
      changed = before[static_cast<size_t>(i)] != state_.GetTitle(i);
    // The modified colour follows the pages without a title change.
    std::vector<bool> modified;
    for (int i = 0; i < state_.GetCount(); ++i) modified.push_back(isModified && isModified(WindowAt(i)));
    // Comparing the whole lists also catches a changed number of tabs.
    if (modified != lastModified_) changed = true;
    lastModified_ = std::move(modified);
    if (changed) tabs_->Refresh(false);
  }
  // Runs last and does not depend on the strip, after the tab state has reported that the displays
  // are to be cleared.
  if (clear && clearSimulatorDisplays) clearSimulatorDisplays();
}

void CTabViewManager::OnIdle(wxIdleEvent& event) {
  // A bar docked at another side is not always resized; the strip checks its side here too.
  if (tabs_ && tabs_->TabsAtBottom() != shell::tab_bar::TabsAtBottom(GetDockSide())) FollowDockSide();
  IdleUpdate();
  event.Skip();
}
