// The main frame's project commands without a window: open, create, close, recent projects, New Project and the wizard.
#include "shell/MainFrameProjects.h"

#include <cctype>
#include <utility>

#include "model/services/ShellServices.h"
#include "model/support/FileHelpers.h"
#include "shell/FrameCommands.h"
#include "shell/TellmarApp.h"
#include "ui/Prompter.h"

namespace shell {

// Carries out the frame's project commands against the one document held by the application, with
// projectOpen_ recording whether the window shows a project. Opening loads the new file first and
// closes the old project through a callback, while creating closes first, writes a new file and
// then goes through OpenProject like any other file. Both New Project dialogs end in
// CreateFromChoice, which builds the project and its device nodes. A path enters the recent list
// only after its project has opened.
std::string TrimLocation(std::string location) {
  while (!location.empty() && std::isspace(static_cast<unsigned char>(location.back()))) location.pop_back();
  while (location.size() > 1 && (location.back() == '/' || location.back() == '\\')) location.pop_back();
  // The second loop stops at one character, so a lone "/" survives, while "/work/demo// " becomes
  // "/work/demo".
  return location;
}

std::string NewProjectPath(const std::string& folder, const std::string& name) {
  std::string path = folder;
  // The separator is added only where neither side has one, and an empty folder gets none, so a
  // bare name stays relative.
  if (!path.empty() && path.back() != '/' && (name.empty() || name.front() != '/')) path += '/';
  path += name;
  const std::string extension = ".zpj";
  bool hasExtension = path.size() >= extension.size();
  for (std::size_t i = 0; hasExtension && i < extension.size(); ++i) {
    const char c = path[path.size() - extension.size() + i];
    // The case is ignored, so "demo.ZPJ" is kept while "demo" becomes "demo.zpj". The cast is
    // needed because tolower is undefined for negative char values.
    hasExtension = std::tolower(static_cast<unsigned char>(c)) == extension[i];
  }
  if (!hasExtension) path += extension;
  return path;
}

BOOL CMainFrameProjects::OpenProject(const std::string& path, BOOL reportErrors) {
  CProjectDocument& project = app_.GetProject();
  // The flag can say open while the document is not; the leftover window state is then cleared
  // before anything loads.
  if (projectOpen_ && !project.IsOpen() && !CloseProject(FALSE)) return FALSE;
  // The new project loads beside the open one, which closes only once it
  // has: a file that does not open leaves the user's project open.
  const HRESULT loaded = project.LoadInPlaceOf(path, [this] { return CloseProject(FALSE); });
  // A cancelled save question keeps the open project and drops this one.
  if (loaded == S_FALSE) return FALSE;
  if (loaded == S_OK) {
    // This must follow the load: closing the previous project in the callback sets the path to
    // empty.
    app_.SetProjectPath(path);
    window_.ShowProject();
    window_.ShowMenu(true);
    projectOpen_ = TRUE;
    const std::string name = project.GetProjectName();
    window_.SetWindowText(FrameTitle(&name));
    window_.RestoreSimulatorLayout();
    if (CCatalogue* catalogue = app_.GetCatalogue()) {
      catalogue->GetPublishers().SetProjectPath(app_.GetProjectPath(true) + "/");
    }
    return TRUE;
  }
  const std::string why = project.GetLoadErrorText();
  // With projectOpen_ still set, the document belongs to the user's earlier project and must not
  // be closed here.
  if (!projectOpen_) (void)project.Close();
  if (reportErrors) {
    const std::string text =
        "An error occurred opening " + path + ": " + (why.empty() ? "The file does not exist." : why);
    (void)GetPrompter().MessageBox(text, "", MB_OK | MB_ICONEXCLAMATION, 0);
  }
  return FALSE;
}

// Returns TRUE when nothing is open, so callers may call it without checking first. FALSE means
// the user's project stays open, and the caller must stop.
BOOL CMainFrameProjects::CloseProject(BOOL exiting) {
  CProjectDocument& project = app_.GetProject();
  if (projectOpen_) {
    if (!app_.SaveAllModified()) return FALSE;
    if (exiting) window_.HideApplicationWindows();
    window_.ReleaseProject();
    // A project whose save failed stays open; the failure has been shown.
    if (project.Close() != S_OK && project.IsOpen()) return FALSE;
    // This point is also reached when Close reports an error but the document is no longer open,
    // so the title, menu and flag do not go on showing a project that is gone.
    window_.ShowMenu(false);
    window_.SetWindowText(FrameTitle(nullptr));
    projectOpen_ = FALSE;
    app_.SetProjectPath("");
    if (CCatalogue* catalogue = app_.GetCatalogue()) catalogue->GetPublishers().SetProjectPath(std::nullopt);
  }
  return !projectOpen_;
}

BOOL CMainFrameProjects::CreateProject(const std::string& name, const std::string& folder) {
  if (projectOpen_ && !CloseProject(FALSE)) return FALSE;
  if (!CreateDirectoryPath(folder)) return FALSE;
  const std::string path = NewProjectPath(folder, name);
  app_.SetProjectPath(folder);
  CProjectDocument& project = app_.GetProject();
  if (project.Create(path, name) != S_OK) return FALSE;
  (void)project.SetPublishingInfo(app_.GetPublishingDefaults());
  (void)project.Close();
  // The new file was closed again above so that OpenProject alone sets up the window, title and
  // catalogue path.
  if (!OpenProject(path, TRUE)) return FALSE;
  app_.AddToRecentProjectList(path);
  return TRUE;
}

BOOL CMainFrameProjects::OpenProjectFile(const std::string& path) {
  if (path.empty() || !OpenProject(path, TRUE)) return FALSE;
  app_.AddToRecentProjectList(path);
  return TRUE;
}

BOOL CMainFrameProjects::OpenRecentProject(UINT id, BOOL reportErrors) {
  const UINT first = CTellmarApp::kFirstRecentProject;
  // The ids form one run, so the command with id first + 2 stands for list entry 2; anything
  // outside the run is refused before the list is read.
  if (id < first || id >= first + CTellmarApp::kRecentListSize) return FALSE;
  const std::string path = app_.GetRecentProject(static_cast<int>(id - first));
  if (path.empty() || !OpenProject(path, reportErrors)) return FALSE;
  app_.AddToRecentProjectList(path);
  return TRUE;
}

// Returns TRUE once the project is open, even if some templates fail. Each failure is reported and
// skipped, so nodes can be shorter than choice.templates.
BOOL CMainFrameProjects::CreateFromChoice(const NewProjectChoice& choice, std::vector<std::string>& nodes) {
  // The user who cancels the save question of the open project creates nothing.
  if (!CloseProject(FALSE)) return FALSE;
  // The open project has been closed by now, so FALSE here is a real failure and gets a message,
  // whereas a cancelled save question ends silently.
  if (!CreateProject(choice.name, TrimLocation(choice.location))) {
    (void)CloseProject(FALSE);
    (void)GetPrompter().MessageBox("Unable to create new project", "", MB_OK | MB_ICONEXCLAMATION, 0);
    return FALSE;
  }
  for (const std::string& name : choice.templates) {
    std::string node = window_.CreateDeviceNode(name);
    if (!node.empty()) {
      nodes.push_back(std::move(node));
    } else {
      (void)GetPrompter().MessageBox("Error creating new device node", "", MB_OK | MB_ICONEXCLAMATION, 0);
    }
  }
  return TRUE;
}

BOOL CMainFrameProjects::NewProject(IProjectDialogs& dialogs) {
  const std::optional<NewProjectChoice> choice = dialogs.RunNewProject();
  std::vector<std::string> nodes;
  // An empty choice means that the dialog gave nothing to create, and the open project is left
  // alone.
  return choice && CreateFromChoice(*choice, nodes);
}

BOOL CMainFrameProjects::NewProjectFromWizard(IProjectDialogs& dialogs) {
  const std::optional<NewProjectChoice> choice = dialogs.RunProjectWizard();
  std::vector<std::string> nodes;
  if (!choice || !CreateFromChoice(*choice, nodes)) return FALSE;
  // The first page goes into the first node that was really created; without a node there is no
  // page, but the command still succeeds.
  if (!nodes.empty()) (void)window_.NewFirstPage(nodes.front(), kFirstPageName);
  CCatalogue* catalogue = app_.GetCatalogue();
  if (choice->wizard && catalogue != nullptr) {
    const CSimulatorInfo* simulator =
        WizardSimulator(*choice->wizard, app_.FindPlatformSimulators("wap:1.1"), catalogue->GetPlatforms());
    if (simulator != nullptr) window_.ShowSimulator(*simulator);
  }
  return TRUE;
}

}  // namespace shell
