// The main frame's docking: places its bars at the sides or in floating frames and keeps their layout.
#pragma once

#include <wx/aui/framemanager.h>

#include <functional>
#include <vector>

#include "base/WinTypes.h"
#include "ui/BarSizes.h"

class CBaseControlBar;

namespace tellmar::ui {
class IProfileStore;
}

/// The docking of one frame. Bars register themselves when created; the
/// manager docks, floats, shows and hides them, answers their caption
/// buttons and double-clicks, gives each bar its remembered size for the
/// way it is placed, shares a dock row's length among its bars when the
/// frame changes size, and saves and restores the whole layout.
///
/// The close button of a floating bar posts the bar's id as a menu command
/// to the frame; the frame maps the ids of its bars to OnBarCheck (or to its
/// own handling, as for the simulator bars).
class CDockManager : public wxAuiManager {
 public:
  explicit CDockManager(wxWindow* frame);
  ~CDockManager() override;

  /// The bars, in the order they were created.
  const std::vector<CBaseControlBar*>& Bars() const { return bars_; }
  CBaseControlBar* FindBar(UINT id) const;
  wxAuiPaneInfo& PaneOf(const CBaseControlBar* bar);

  /// Where the bar is now.
  tellmar::ui::DockSide SideOf(const CBaseControlBar* bar);
  /// Docks the bar at `side` (in a row of its own after the row it had
  /// there, or the outermost row when it was elsewhere).
  void DockControlBar(CBaseControlBar* bar, tellmar::ui::DockSide side);
  /// Floats the bar with its floating frame's top-left corner at `where`
  /// (screen coordinates).
  void FloatControlBar(CBaseControlBar* bar, const wxPoint& where);
  /// Floats a docked bar where it last floated, or docks a floating one
  /// where it was last docked.
  void ToggleDocking(CBaseControlBar* bar);
  /// Shows or hides the bar; `delay` leaves the layout to the next idle time.
  void ShowControlBar(CBaseControlBar* bar, BOOL show, BOOL delay);
  BOOL IsBarVisible(UINT id);
  /// The frame's bar command: shows the bar of that id when hidden, hides it
  /// when shown. FALSE when no bar has the id.
  BOOL OnBarCheck(UINT id);

  /// Writes the layout of the bars `keep` accepts (all when empty) into the
  /// profile section `profileName`.
  BOOL SaveBarLayout(tellmar::ui::IProfileStore& store, LPCSTR profileName, const std::function<bool(UINT)>& keep = {});
  /// Restores a saved layout whole; FALSE, changing nothing, when there is
  /// none or it names a bar that does not exist.
  BOOL LoadBarLayout(tellmar::ui::IProfileStore& store, LPCSTR profileName);

  /// Repaints a bar's caption (its title, buttons or active state changed).
  void RefreshCaption(CBaseControlBar* bar);
  /// Takes a changed title or button state into the bar's caption.
  void UpdateCaption(CBaseControlBar* bar);
  /// A caption button of a bar was released on (from its docked caption or
  /// its floating frame).
  void OnCaptionButton(CBaseControlBar* bar, int hitCode);

  /// Gives the bar the size it remembers for where it is now: docked, its
  /// dock row is made as deep as the bar wants (smaller too); floating, its
  /// frame fits it. While the bar layout waits, the fit waits for it too.
  void FitBarToRememberedSize(CBaseControlBar* bar);

  /// While a frame builds its bars: added bars wait for the one layout the
  /// frame asks for once all are there, instead of one layout per bar.
  void DeferBarLayout(bool defer) { deferLayout_ = defer; }

  // Called by the bars.
  bool AddBar(CBaseControlBar* bar, DWORD style);
  void RemoveBar(CBaseControlBar* bar);
  void OnBarSized(CBaseControlBar* bar);

  wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;

 protected:
  bool ProcessDockResult(wxAuiPaneInfo& target, const wxAuiPaneInfo& newPos) override;

 private:
  void OnPaneButton(wxAuiManagerEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void ToggleAfterClick();
  void OnFrameSize(wxSizeEvent& event);
  void OnFramePaint(wxPaintEvent& event);
  /// The bar's remembered size for the way the pane is placed, its minimum
  /// and its floating size, into the pane.
  void GiveRememberedSize(CBaseControlBar* bar, wxAuiPaneInfo& pane);
  /// Shares each dock row's new length among its bars after the frame's
  /// client area changed by `delta`; true when any pane changed.
  bool ShareRowLengths(const wxSize& delta);
  /// What a pane adds to its window's length along its row.
  int PaneOverhead(const wxAuiPaneInfo& pane, bool horizontal);
  /// Floating places from another screen arrangement move onto this one.
  void KeepFloatingFramesOnScreen();
  int GetMaxRowOf(int direction);
  bool FrameHasCapture() const;

  std::vector<CBaseControlBar*> bars_;
  wxSize lastClientSize_;
  CBaseControlBar* pendingToggle_ = nullptr;
  bool deferLayout_ = false;
};
