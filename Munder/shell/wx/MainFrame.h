// The program's main window for now: the project it has open, its title and its place on the screen.
#pragma once

#include <wx/frame.h>

#include <string>

#include "model/services/MainFrame.h"
#include "shell/AppHost.h"

class CTellmarApp;

namespace tellmar {

/// The main window until the full main frame with its menus, bars and page
/// windows takes its place: it opens and closes the project, shows it in
/// its title, keeps its placement and answers the model's main-frame calls
/// (no explorers, no page windows yet).
class MainFrame : public wxFrame, public IMainFrame, public IAppMainFrame {
 public:
  static constexpr const char* kTitle = "Zorvek Tellmar";

  explicit MainFrame(CTellmarApp& app);

  // -- IAppMainFrame -------------------------------------------------------------
  BOOL OpenProjectFile(const std::string& path) override;
  BOOL OpenRecentProject(UINT id, BOOL reportErrors) override;
  /// The Getting Started dialog is not part of the program yet: no action.
  BOOL RunGettingStarted() override { return FALSE; }
  void ShowWindow(int showCmd) override;
  bool IsMinimized() override { return IsIconized(); }
  void BringToForeground() override;
  bool GetPlacement(WindowPlacement& placement) override;
  bool SetPlacement(const WindowPlacement& placement) override;

  /// Closes the open project first (the user may cancel its save question),
  /// then loads `path`; reports a failure only with `reportErrors`.
  BOOL OpenProject(const std::string& path, BOOL reportErrors);
  /// TRUE when no project is open afterwards.
  BOOL CloseProject(BOOL exiting);

  // -- IMainFrame ------------------------------------------------------------------
  IProjectExplorer* GetProjectExplorer() override { return nullptr; }
  IProjectTree* GetProjectTree() override { return nullptr; }
  IPropertiesExplorer* GetPropertiesExplorer() override { return nullptr; }
  CZorvekEditView* GetActiveView() override { return nullptr; }
  CMunderDoc* GetActiveDocument() override { return nullptr; }
  void UpdateSimulators(CMunderDoc*) override {}
  void UpdateFontSizeCombo(CMunderDoc*) override {}
  void ShowFindReplace(CZorvekEditView*, int) override {}
  void ShowStatusMessage(const std::string& text) override { SetStatusText(wxString::FromUTF8(text)); }

 private:
  void OnClose(wxCloseEvent& event);
  void OnMoveOrSize(wxEvent& event);
  void ShowTitle();

  CTellmarApp& app_;
  wxRect normalRect_;
};

}  // namespace tellmar
