// The main frame's simulator bars on wxWidgets: bar windows in the frame's docking manager and the Simulators menu.
#include "simhost/wx/SimulatorDock.h"

#include <algorithm>

#include "simhost/wx/SimulatorBarWnd.h"
#include "ui/wx/DockManager.h"

// Ties the simulator bars held in bars_ to real wx windows. Menu commands go in through OnCommand
// to bars_, which holds this object as its ISimulatorDock and so has the methods here for
// creating, showing, querying and placing windows. The command id links the two sides: windows_
// maps it to a window, and an entry appears only once that window is created, docked and loaded.
// GetBarPlacement and ApplyBarPlacement are a pair and must agree on what each layout field holds.
CSimulatorDock::CSimulatorDock(wxFrame* frame, CDockManager& dock, std::function<CMunderDoc*()> activeDocument,
                               std::function<void(int, bool)> checkMenuItem)
    : frame_(frame),
      dock_(dock),
      activeDocument_(std::move(activeDocument)),
      checkMenuItem_(std::move(checkMenuItem)) {}

CSimulatorDock::~CSimulatorDock() = default;

void CSimulatorDock::FillSimulatorsMenu(wxMenu* menu) const {
  for (const SimulatorMenuGroup& group : bars_.Menu()) {
    auto* submenu = new wxMenu;
    for (const SimulatorMenuItem& item : group.items) {
      submenu->AppendCheckItem(item.commandId, wxString::FromUTF8(item.text));
    }
    // The parent menu owns the submenu from here on, so nothing in this class deletes it.
    menu->AppendSubMenu(submenu, wxString::FromUTF8(group.title));
  }
}

bool CSimulatorDock::OnCommand(int id) {
  if (id == CSimulatorBars::kViewSimulators) {
    bars_.OnViewSimulators();
    return true;
  }
  // Both ends belong to the range. An id inside it counts as handled even if no simulator uses it.
  if (id < CSimulatorBars::kFirstCommand || id > CSimulatorBars::kLastCommand) return false;
  bars_.OnSimulatorCommand(id);
  return true;
}

CSimulatorBarWnd* CSimulatorDock::Window(int commandId) const {
  const auto it = windows_.find(commandId);
  return it == windows_.end() ? nullptr : it->second;
}

bool CSimulatorDock::CreateBarWindow(CSimulatorBar& bar) {
  // The close callback keeps `bar` by reference, so the bar must outlive its window.
  auto* window = new CSimulatorBarWnd(bar, [this, &bar] { bars_.OnBarClosed(bar); });
  if (!window->Create(frame_)) {
    window->Destroy();
    return false;
  }
  dock_.DockControlBar(window, tellmar::ui::DockSide::Right);
  if (!bar.LoadSimulator(window)) {
    // Docking came before loading, so a failed load has to take the window out of the manager
    // before destroying it.
    dock_.RemoveBar(window);
    window->Destroy();
    return false;
  }
  // Until this line Window() gives null for the command, also during LoadSimulator.
  windows_[bar.CommandId()] = window;
  return true;
}

void CSimulatorDock::ShowBarWindow(CSimulatorBar& bar, bool show) {
  if (CSimulatorBarWnd* window = Window(bar.CommandId())) dock_.ShowControlBar(window, show ? TRUE : FALSE, FALSE);
}

bool CSimulatorDock::IsBarVisible(const CSimulatorBar& bar) {
  return dock_.IsBarVisible(static_cast<UINT>(bar.CommandId())) != FALSE;
}

void CSimulatorDock::CheckMenuItemBoth(int commandId, bool check) {
  if (checkMenuItem_) checkMenuItem_(commandId, check);
}

CMunderDoc* CSimulatorDock::GetActiveDocument() { return activeDocument_ ? activeDocument_() : nullptr; }

bool CSimulatorDock::GetBarPlacement(const CSimulatorBar& bar, SimulatorBarLayout& layout) {
  CSimulatorBarWnd* window = Window(bar.CommandId());
  if (!window) return false;
  wxAuiPaneInfo& pane = dock_.PaneOf(window);
  if (!pane.IsOk()) return false;
  const wxRect rect = window->GetScreenRect();
  layout.floating = pane.IsFloating();
  layout.horz = pane.dock_direction == wxAUI_DOCK_TOP || pane.dock_direction == wxAUI_DOCK_BOTTOM;
  layout.docking = true;
  layout.dockBar = false;
  layout.mruDockID = pane.dock_direction;
  layout.mruWidth = rect.width;
  // These two hold the dock row and the position in it, not pixels; ApplyBarPlacement reads them
  // back that way.
  layout.xPointPos = pane.dock_row;
  layout.yPointPos = pane.dock_pos;
  layout.xMruFloatPos = pane.floating_pos.x;
  layout.yMruFloatPos = pane.floating_pos.y;
  layout.leftMruDockPos = rect.x;
  layout.topMruDockPos = rect.y;
  // wxRect's right edge is inclusive: x 100 and width 200 give GetRight() 299, stored as 300.
  layout.rightMruDockPos = rect.GetRight() + 1;
  layout.bottomMruDockPos = rect.GetBottom() + 1;
  return true;
}

void CSimulatorDock::ApplyBarPlacement(CSimulatorBar& bar, const SimulatorBarLayout& layout) {
  CSimulatorBarWnd* window = Window(bar.CommandId());
  if (!window) return;
  if (layout.floating) {
    dock_.FloatControlBar(window, wxPoint(layout.xMruFloatPos, layout.yMruFloatPos));
    return;
  }
  // Any saved side other than left, top and bottom included, docks on the right.
  const auto side = layout.mruDockID == wxAUI_DOCK_LEFT ? tellmar::ui::DockSide::Left : tellmar::ui::DockSide::Right;
  dock_.DockControlBar(window, side);
  wxAuiPaneInfo& pane = dock_.PaneOf(window);
  if (pane.IsOk()) {
    pane.Row(layout.xPointPos).Position(layout.yPointPos);
    dock_.Update();
  }
  // The width the user left the bar at, never narrower than its draw area.
  const auto orientation = tellmar::ui::BarOrientation::Vertical;
  const tellmar::ui::Size size = window->Sizes().Get(orientation);
  const int width = std::max(layout.mruWidth, window->Sizes().Minimum(orientation).cx);
  // A saved width of 0 keeps the current size. With a minimum of 200, a saved 150 becomes 200; the
  // height stays as it was.
  if (layout.mruWidth > 0 && width != size.cx) {
    window->Sizes().Set(orientation, {width, size.cy});
    dock_.FitBarToRememberedSize(window);
  }
}
