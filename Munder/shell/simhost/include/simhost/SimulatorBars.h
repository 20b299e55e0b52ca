// The main frame's side of the simulator bars: the Simulators menu, showing and hiding bars, feeding them pages, per-project layout.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/project/SimulatorLayout.h"
#include "simhost/SimulatorBar.h"

class CCatalogue;
class CMunderDoc;
class CSimulatorInfo;
class IProjectSettings;

/// What the simulator bars need of the main frame's windows. The wx frame
/// implements it over its docking manager; tests script it.
class ISimulatorDock {
 public:
  virtual ~ISimulatorDock() = default;
  /// Makes the bar's window, docked on the right, and loads its simulator
  /// (CSimulatorBar::LoadSimulator with the window). False when either
  /// fails: the window is gone again.
  virtual bool CreateBarWindow(CSimulatorBar& bar) = 0;
  virtual void ShowBarWindow(CSimulatorBar& bar, bool show) = 0;
  virtual bool IsBarVisible(const CSimulatorBar& bar) = 0;
  /// Sets the check mark of the command in both main menus.
  virtual void CheckMenuItemBoth(int commandId, bool check) = 0;
  /// The active page window's document, or null.
  virtual CMunderDoc* GetActiveDocument() = 0;
  /// The bar's docking place into the layout record's docking fields.
  virtual bool GetBarPlacement(const CSimulatorBar& bar, SimulatorBarLayout& layout) = 0;
  /// Puts the bar where the record's docking fields say.
  virtual void ApplyBarPlacement(CSimulatorBar& bar, const SimulatorBarLayout& layout) = 0;
};

/// One item of a platform's Simulators submenu.
struct SimulatorMenuItem {
  int commandId = 0;
  std::string text;  ///< "&1 Openwave Simulator"
  const CSimulatorInfo* simulator = nullptr;
};

/// A platform's submenu of the Simulators popup.
struct SimulatorMenuGroup {
  std::string title;  ///< the platform's display name
  std::vector<SimulatorMenuItem> items;
};

/// The simulator bars of the main frame, by command id (2024 to 3024). A
/// bar is made the first time its simulator is shown and then only hidden;
/// View Simulators hides and shows the wanted ones together.
class CSimulatorBars {
 public:
  static constexpr int kFirstCommand = 2024;
  static constexpr int kLastCommand = 3024;
  static constexpr int kViewSimulators = 32886;
  /// The platform whose simulators a stored layout names.
  static constexpr const char* kLayoutPlatform = "wap:1.1";

  explicit CSimulatorBars(ISimulatorDock& dock) : dock_(dock) {}
  CSimulatorBars(const CSimulatorBars&) = delete;
  CSimulatorBars& operator=(const CSimulatorBars&) = delete;
  ~CSimulatorBars();

  /// Gives each simulator of the catalogue its command, platform by platform
  /// in the catalogue's order, each platform's sorted by display name,
  /// while ids last; a platform without simulators gets no submenu.
  const std::vector<SimulatorMenuGroup>& BuildSimulatorsMenu(const CCatalogue& catalogue);
  const std::vector<SimulatorMenuGroup>& Menu() const { return menu_; }

  /// The simulator command: shows the simulator, or hides it when its bar is shown.
  void OnSimulatorCommand(int commandId);
  /// The command's check mark: its bar exists and is shown.
  bool IsSimulatorChecked(int commandId);
  /// View Simulators (Ctrl+T): hides every wanted bar, or shows them again.
  void OnViewSimulators();
  bool SimulatorsShown() const { return simulatorsShown_; }

  /// Shows or hides a simulator, making its bar first; null when the bar
  /// could not be made (the next attempt tries again).
  CSimulatorBar* ShowSimulator(const CSimulatorInfo* simulator, bool show);
  void ShowSimulatorBar(CSimulatorBar& bar, bool show);
  /// The user closed the bar with its close button.
  void OnBarClosed(CSimulatorBar& bar);
  void ClearSimulatorWanted();

  /// Hands the page to every shown bar.
  void UpdateSimulators(CMunderDoc* document);
  /// The last page window closed: every simulator's display is cleared.
  void ClearSimulatorDisplays();
  /// The project closed: no simulator keeps showing its pages.
  void ClearClosedProject();

  /// The shown bars' layout into the project (when it closes).
  void SaveSimulatorLayout(IProjectSettings& project);
  /// The stored layout applied (when a project has opened).
  void RestoreSimulatorLayout(IProjectSettings& project);
  /// Shows or hides the simulator of "wap:1.1" with that display name (any case).
  CSimulatorBar* FindSimulatorByName(const std::string& name, bool show);

  CSimulatorBar* Bar(int commandId) const;

 private:
  const SimulatorMenuItem* FindCommand(int commandId) const;
  int CommandOf(const CSimulatorInfo* simulator) const;

  ISimulatorDock& dock_;
  const CCatalogue* catalogue_ = nullptr;
  std::vector<SimulatorMenuGroup> menu_;
  std::map<int, std::unique_ptr<CSimulatorBar>> bars_;
  bool simulatorsShown_ = true;
};
