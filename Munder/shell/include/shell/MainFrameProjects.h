// The main frame's project commands without a window: open, create, close, recent projects, New Project and the wizard.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/WinTypes.h"
#include "shell/NewProjectWizard.h"

class CTellmarApp;

namespace shell {

/// The page the wizard's device node starts with.
inline constexpr const char* kFirstPageName = "default.wml";

/// What the project commands ask of the main window and the bars it holds.
/// The explorers, page windows and simulator bars answer through it as they
/// arrive; until then the window does nothing for them.
class IMainFrameWindow {
 public:
  virtual ~IMainFrameWindow() = default;
  /// Shows the project menu (a project is open) or the start menu.
  virtual void ShowMenu(bool projectMenu) = 0;
  virtual void SetWindowText(const std::string& text) = 0;
  /// Hides the program's windows (the exit path, before the project closes).
  virtual void HideApplicationWindows() = 0;
  /// The Project Explorer shows the open project.
  virtual void ShowProject() = 0;
  /// Before the project object closes: the simulator layout goes into the
  /// project, the page windows close without asking, the Project Explorer
  /// lets go of the project.
  virtual void ReleaseProject() = 0;
  /// The simulator layout stored in the project is restored.
  virtual void RestoreSimulatorLayout() = 0;
  /// Adds a device node made from the named template; its folder's full
  /// path, or empty on failure.
  virtual std::string CreateDeviceNode(const std::string& templateName) = 0;
  /// Makes the page `name` in the device node at `nodePath` from its
  /// platform's page template (a free name when a file of that name is
  /// there already) and opens it in a page window; false when no page opened.
  virtual bool NewFirstPage(const std::string& nodePath, const std::string& name) = 0;
  /// Shows the simulator's bar (made first when it has none).
  virtual void ShowSimulator(const CSimulatorInfo& simulator) = 0;
};

/// The New Project dialog's answer.
struct NewProjectChoice {
  std::string name;
  std::string location;
  std::vector<std::string> templates;  ///< device-node templates, in the list's order
  /// The wizard's answers; the simulator it names is shown once the project is made.
  std::optional<CNewProjectSettings> wizard;
};

/// The dialogs the project commands run; each answers nothing when cancelled.
class IProjectDialogs {
 public:
  virtual ~IProjectDialogs() = default;
  virtual std::optional<NewProjectChoice> RunNewProject() = 0;
  /// The wizard; a device node of the first template is made, with the
  /// first page "default.wml" in it, opened.
  virtual std::optional<NewProjectChoice> RunProjectWizard() = 0;
};

/// The project commands of the main frame, on the application's project
/// object. A save question the user cancels stops whatever asked for the
/// close: nothing is opened or created then.
class CMainFrameProjects {
 public:
  CMainFrameProjects(CTellmarApp& app, IMainFrameWindow& window) : app_(app), window_(window) {}

  BOOL IsProjectOpen() const { return projectOpen_; }
  BOOL OpenProject(const std::string& path, BOOL reportErrors);
  /// TRUE when no project is open afterwards.
  BOOL CloseProject(BOOL exiting);
  BOOL CreateProject(const std::string& name, const std::string& folder);
  BOOL OpenProjectFile(const std::string& path);
  BOOL OpenRecentProject(UINT id, BOOL reportErrors);
  /// The New Project command and the wizard: close, create, add the device nodes.
  BOOL NewProject(IProjectDialogs& dialogs);
  BOOL NewProjectFromWizard(IProjectDialogs& dialogs);

 private:
  /// The folders of the device nodes made, in the choice's order.
  BOOL CreateFromChoice(const NewProjectChoice& choice, std::vector<std::string>& nodes);

  CTellmarApp& app_;
  IMainFrameWindow& window_;
  BOOL projectOpen_ = FALSE;
};

/// A location as typed: trailing white space, then trailing slashes, removed.
std::string TrimLocation(std::string location);
/// The project file of a new project: the name inside the folder, with
/// ".zpj" appended unless it already ends so (in any case).
std::string NewProjectPath(const std::string& folder, const std::string& name);

}  // namespace shell
