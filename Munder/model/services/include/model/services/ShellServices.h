// Where the model finds the shell's services: installed once by the shell, or by a test.
#pragma once

#include "model/services/Application.h"
#include "model/services/HtmlDialog.h"
#include "model/services/MainFrame.h"
#include "model/services/Prompter.h"
#include "model/services/ShellFileOperation.h"
#include "model/services/ShellLauncher.h"
#include "model/services/ToolObjects.h"

// The explorers' services belong to the project (model/project/); the main
// frame only hands them out.
class IProjectExplorer;
class IProjectTree;
class IPropertiesExplorer;

/// The shell's services. Any of them may be missing: headless code then
/// behaves as with no main window, no project and a prompter that answers
/// with the safe button.
struct ShellServices {
  IApplication* application = nullptr;
  IMainFrame* mainFrame = nullptr;
  IPrompter* prompter = nullptr;
  IShellFileOperations* fileOperations = nullptr;
  IHtmlDialogRunner* htmlDialogs = nullptr;
  IToolObjectFactory* tools = nullptr;
  IShellLauncher* launcher = nullptr;
};

/// Installs the services (the shell at start-up, before any other thread
/// runs; tests around each case). The objects stay the caller's.
void InstallShellServices(const ShellServices& services);
const ShellServices& GetShellServices();

/// The application object, or nullptr before the shell installed it.
IApplication* GetTellmarApp();
/// The prompter; never null.
IPrompter& GetPrompter();
/// The desktop launcher, or nullptr before the shell installed one.
IShellLauncher* GetShellLauncher();

/// The Project Explorer's tree of the main window, or nullptr when there is
/// no main window or no tree.
IProjectTree* AppGetProjectTree();
/// The main window's Project Explorer, or nullptr when there is no main window.
IProjectExplorer* AppGetProjectExplorer();
/// The main window's Properties Explorer, or nullptr when there is no main window.
IPropertiesExplorer* AppGetPropertiesExplorer();
/// The active view of the main window's active page window, or nullptr.
IEditView* AppGetActiveView();
/// The page document of the active page window, or nullptr.
CMunderDoc* AppGetActiveDocument();
