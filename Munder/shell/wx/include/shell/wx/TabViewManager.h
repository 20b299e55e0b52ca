// The document tab bar: one painted tab per page window, docked at the bottom of the main frame.
#pragma once

#include <wx/control.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/TabViewState.h"
#include "ui/wx/BaseControlBar.h"

namespace tellmar::ui {
class CPageArea;
class CPageWindow;
}  // namespace tellmar::ui

/// The painted tab strip: the page icon's place, the title centred, the
/// selected tab raised in blue and bold, a modified page's tab in red, the
/// others dark grey. The tabs hang from the strip's top edge or stand on
/// its bottom edge, as the bar's dock side asks. A click shows and
/// activates the tab's window.
class CDocumentTabCtrl : public wxControl {
 public:
  static constexpr UINT kControlId = 1085;

  CDocumentTabCtrl(wxWindow* parent, CTabViewState& state);

  /// Whether the tab's window's page is modified (drawn red).
  std::function<bool(int index)> isModified;
  /// A click on a tab.
  std::function<void(int index)> onClick;
  /// The tooltip of a tab.
  std::function<std::string(int index)> toolTipOf;

  /// The tab under a point of the control, or -1.
  int HitTest(const wxPoint& point) const;
  /// The tab's rectangle in the control.
  wxRect TabRect(int index) const;
  /// Tabs hanging from the top edge (the bar docked at the bottom), or standing on the bottom edge.
  void SetTabsAtBottom(bool atBottom);
  bool TabsAtBottom() const { return atBottom_; }

 private:
  wxSize DoGetBestSize() const override;
  void OnPaint(wxPaintEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);

  CTabViewState& state_;
  wxFont selectedFont_;
  wxFont normalFont_;
  int toolTipTab_ = -1;
  bool atBottom_ = true;
};

/// The bar: keeps the tabs in step with the page area's windows. Page
/// windows add and remove their tabs; at idle time the tabs take their
/// windows' titles, the active window's tab is selected, the strip hides
/// while no page window is active, and the simulator displays are cleared
/// once when no page is left on screen.
class CTabViewManager : public CBaseControlBar {
 public:
  explicit CTabViewManager(tellmar::ui::CPageArea& area);

  BOOL Create(const wxString& title, wxWindow* parent, UINT id, DWORD style) override;

  void AddTab(tellmar::ui::CPageWindow* window);
  void RemoveTab(tellmar::ui::CPageWindow* window);
  void SelectTab(tellmar::ui::CPageWindow* window);
  void SetVisibleFlag(tellmar::ui::CPageWindow* window, bool visible);
  int CountVisible() const { return state_.CountVisible(); }
  /// The idle update (also run by the bar at idle time).
  void IdleUpdate();

  const CTabViewState& GetState() const { return state_; }
  /// The strip's last size, set at every resize of the bar.
  wxSize GetLastStripSize() const { return lastStripSize_; }
  CDocumentTabCtrl* GetTabCtrl() { return tabs_; }

  /// Whether a window's page is modified.
  std::function<bool(tellmar::ui::CPageWindow*)> isModified;
  /// The title of a window's document (the tooltip).
  std::function<std::string(tellmar::ui::CPageWindow*)> documentTitleOf;
  /// No page is left on screen.
  std::function<void()> clearSimulatorDisplays;

 private:
  tellmar::ui::CPageWindow* WindowAt(int index) const;
  void OnIdle(wxIdleEvent& event);
  void OnSize(wxSizeEvent& event);
  /// The strip follows the side the bar is docked at.
  void FollowDockSide();
  /// The remembered sizes from the layout rules and the bar's font; true when the docked height changed.
  bool ApplyLayoutSizes();

  tellmar::ui::CPageArea& area_;
  CTabViewState state_;
  CDocumentTabCtrl* tabs_ = nullptr;
  std::vector<bool> lastModified_;
  wxSize lastStripSize_;
  int refitHeight_ = 0;  ///< the height last asked of the dock, 0 once the bar has it
};
