// The main frame's simulator bars on wxWidgets: bar windows in the frame's docking manager and the Simulators menu.
#pragma once

#include <functional>
#include <map>

#include <wx/frame.h>
#include <wx/menu.h>

#include "simhost/SimulatorBars.h"

class CDockManager;
class CSimulatorBarWnd;

/// What the main frame holds for its simulators. The frame calls:
///  - BuildSimulatorsMenu(catalogue) once, then FillSimulatorsMenu for the
///    "&Simulators" popup of each of its two menus;
///  - OnCommand(id) for commands 2024 to 3024 and for 32886 (View
///    Simulators, Ctrl+T), and IsChecked(id) in their update handlers;
///  - UpdateSimulators(document) from its own UpdateSimulators;
///    ClearSimulatorDisplays() when the last page window closes;
///  - SaveSimulatorLayout(project) before a project's pages close, and
///    RestoreSimulatorLayout(project) once a project has opened.
/// Key messages reach the focused simulator through its own window.
class CSimulatorDock : public ISimulatorDock {
 public:
  /// `activeDocument` gives the active page window's document (or null);
  /// `checkMenuItem` sets a command's check mark in both menus.
  CSimulatorDock(wxFrame* frame, CDockManager& dock, std::function<CMunderDoc*()> activeDocument,
                 std::function<void(int, bool)> checkMenuItem);
  ~CSimulatorDock() override;

  CSimulatorBars& Bars() { return bars_; }
  void BuildSimulatorsMenu(const CCatalogue& catalogue) { bars_.BuildSimulatorsMenu(catalogue); }
  /// Appends one submenu per platform, titled with its display name, to `menu`.
  void FillSimulatorsMenu(wxMenu* menu) const;
  /// True when the command was a simulator command or View Simulators.
  bool OnCommand(int id);
  bool IsChecked(int id) { return bars_.IsSimulatorChecked(id); }
  void UpdateSimulators(CMunderDoc* document) { bars_.UpdateSimulators(document); }
  void ClearSimulatorDisplays() { bars_.ClearSimulatorDisplays(); }
  void ClearClosedProject() { bars_.ClearClosedProject(); }
  void SaveSimulatorLayout(IProjectSettings& project) { bars_.SaveSimulatorLayout(project); }
  void RestoreSimulatorLayout(IProjectSettings& project) { bars_.RestoreSimulatorLayout(project); }
  /// The bar window of a simulator command, or null.
  CSimulatorBarWnd* Window(int commandId) const;

  // ISimulatorDock
  bool CreateBarWindow(CSimulatorBar& bar) override;
  void ShowBarWindow(CSimulatorBar& bar, bool show) override;
  bool IsBarVisible(const CSimulatorBar& bar) override;
  void CheckMenuItemBoth(int commandId, bool check) override;
  CMunderDoc* GetActiveDocument() override;
  bool GetBarPlacement(const CSimulatorBar& bar, SimulatorBarLayout& layout) override;
  void ApplyBarPlacement(CSimulatorBar& bar, const SimulatorBarLayout& layout) override;

 private:
  wxFrame* frame_;
  CDockManager& dock_;
  std::function<CMunderDoc*()> activeDocument_;
  std::function<void(int, bool)> checkMenuItem_;
  std::map<int, CSimulatorBarWnd*> windows_;
  CSimulatorBars bars_{*this};
};
