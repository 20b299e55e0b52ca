// The program's main window: menus, toolbar, status bar, docking bars, command routing and the open project.
#pragma once

#include <wx/frame.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/ProductTitle.h"
#include "model/services/MainFrame.h"
#include "shell/AppHost.h"
#include "shell/CommandRouting.h"
#include "shell/CommandRules.h"
#include "shell/MainFrameProjects.h"
#include "simhost/SimulatorFrame.h"

class CTellmarApp;
class CBaseControlBar;
class CMunderDoc;
class CGettingStartedDlg;
class COptionsSheet;
class CSimulatorDock;
struct ToolInsertionHooks;
class CDockManager;
class CChildFrame;
class CTabViewManager;
class CProjectPublishSource;
class CProjectItem;

namespace tellmar::ui {
class CPageArea;
}
class wxDialog;
class wxMenuBar;
class wxToolBar;
class wxHtmlHelpController;

namespace shell {
class CFormatBar;
struct FormatBarTarget;
class CMainProjectExplorer;
class CMainStatusBar;
class CWxProjectDialogs;
}  // namespace shell

/// What later parts of the program plug into the main frame. Each is empty
/// until the part that answers it exists.
struct FrameHooks {
  /// The Project Explorer shows the project that was just opened.
  std::function<void()> showProject;
  /// Before the project object closes: the simulator layout is stored, the
  /// page windows close without asking, the Project Explorer lets go.
  std::function<void()> releaseProject;
  /// After a project opened: the simulator layout stored in it comes back.
  std::function<void()> restoreSimulatorLayout;
  /// Adds a device node made from the named template; its folder's full
  /// path, or empty on failure.
  std::function<std::string(const std::string&)> createDeviceNode;
  /// Makes the named page in the device node at the path from its
  /// platform's page template and opens it; false when no page opened.
  std::function<bool(const std::string& nodePath, const std::string& name)> newFirstPage;
  /// Opens the page at a full path in a page window (or activates the one
  /// that has it) and returns its document; the Project Explorer opens
  /// pages through it. `OpenDocumentFile` unless a test replaces it.
  std::function<CMunderDoc*(const std::string&)> openPage;
  /// The active page window, its view and its document, in that order: the
  /// standard route's first targets.
  std::function<std::vector<shell::CCmdTarget*>()> activeRoute;
  /// For the Tools Explorer: the active page's design view is its active view.
  std::function<bool()> designViewActive;
  /// For the Tools Explorer: the active page's design view takes the keyboard focus.
  std::function<void()> focusDesignView;
  /// A Tools Explorer click: the active page's design view takes the focus
  /// and inserts the tool of that key (pending tool, then insertion).
  std::function<void(const std::string&)> insertTool;
};

/// The modal dialogs the frame runs itself. Each starts as the real dialog;
/// a test puts scripted answers in their place.
struct FrameDialogs {
  /// The Options sheet over `sheet`; true on OK.
  std::function<bool(COptionsSheet& sheet)> options;
  /// Getting Started over `model` with the recent projects; true on OK.
  std::function<bool(CGettingStartedDlg& model, const std::vector<std::string>& recent)> gettingStarted;
  /// Product News, forced (the Help menu's command).
  std::function<void()> productNews;
  /// The About box, modal.
  std::function<void()> about;
  /// Print Setup: the toolkit's page setup over the program's print data.
  std::function<void()> printSetup;
  /// A web address opened in the desktop's browser; false when no browser took it.
  std::function<bool(const std::string& address)> openAddress;
  /// The Windows list: the page windows' titles sorted, the one to select
  /// first; the chosen title, or nothing on Cancel.
  std::function<std::optional<std::string>(const std::vector<std::string>& titles, const std::string& initial)> windows;
};

/// The main window. It holds the menus (one while no project is open, one
/// while one is), the standard toolbar, the status bar with its icon pane,
/// the three explorer bars and the tab bar, and the page area. A command
/// goes first to the window with the keyboard focus and its parents up to
/// the first docking bar, then to the active page, the frame and the
/// application; a menu item or button whose command nobody handles is
/// disabled. The frame's keys win over the focused window's own wherever a
/// handler of the route takes their command.
class CFindReplaceSheet;

class CMainFrame : public wxFrame,
                   public CSimulatorFrame,
                   public IAppMainFrame,
                   public shell::CCmdTarget,
                   private shell::IMainFrameWindow,
                   private shell::IFrameCommandState {
 public:
  static constexpr const char* kTitle = tellmar::kProductTitle;

  explicit CMainFrame(CTellmarApp& app);
  ~CMainFrame() override;

  /// Builds the window's parts in their order; FALSE when one fails.
  BOOL Create();

  // -- Projects ------------------------------------------------------------------
  BOOL OpenProject(const std::string& path, BOOL reportErrors);
  /// TRUE when no project is open afterwards.
  BOOL CloseProject(BOOL exiting);
  BOOL CreateProject(const std::string& name, const std::string& folder);
  BOOL NewProjectFromWizard();
  BOOL OnOpenSampleProject();
  BOOL IsProjectOpen() const { return projects_.IsProjectOpen(); }

  // -- IAppMainFrame -------------------------------------------------------------
  BOOL OpenProjectFile(const std::string& path) override { return projects_.OpenProjectFile(path); }
  BOOL OpenRecentProject(UINT id, BOOL reportErrors) override { return projects_.OpenRecentProject(id, reportErrors); }
  /// Getting Started until the user acts or cancels; TRUE when an action was
  /// taken. It is not shown again once another start has handed a project over.
  BOOL RunGettingStarted() override;
  /// Ends Getting Started as Cancel does, when it is up.
  void EndGettingStarted();
  void ShowWindow(int showCmd) override;
  void UpdateWindow() override;
  bool IsMinimized() override { return IsIconized(); }
  void BringToForeground() override;
  bool GetPlacement(WindowPlacement& placement) override;
  bool SetPlacement(const WindowPlacement& placement) override;

  // -- IMainFrame ----------------------------------------------------------------
  IProjectExplorer* GetProjectExplorer() override { return projectExplorer_; }
  IProjectTree* GetProjectTree() override;
  IPropertiesExplorer* GetPropertiesExplorer() override;
  /// The view of the active page window that had the focus last; null without a page.
  IEditView* GetActiveView() override;
  CMunderDoc* GetActiveDocument() override;
  /// The formatting bar's font-size list follows the document's platform (FontSizeEntries).
  void UpdateFontSizeCombo(CMunderDoc* document) override;
  /// Brings the one find sheet forward, or opens it on `startPage`.
  void ShowFindReplace(IEditView* view, int startPage) override;
  /// The open find sheet, or nullptr.
  CFindReplaceSheet* GetFindSheet() const { return findSheet_; }
  void ShowStatusMessage(const std::string& text) override;

  /// Shows the good or (`bad`) the bad parse-status icon.
  void SetStatusIcon(BOOL bad);

  // -- Commands --------------------------------------------------------------------
  /// Routes a command as a menu would; FALSE when nobody ran it.
  BOOL ExecuteCommand(UINT id);
  /// Whether a menu item or button of the command would be enabled now.
  bool IsCommandEnabled(UINT id);

  // -- What later parts plug in ----------------------------------------------------
  FrameHooks& Hooks() { return hooks_; }
  /// The Project Explorer's services, once the explorer exists.
  void SetProjectExplorer(IProjectExplorer* explorer) { projectExplorer_ = explorer; }
  /// The New Project dialog and wizard; the real ones unless replaced (null
  /// leaves their commands disabled).
  void SetProjectDialogs(shell::IProjectDialogs* dialogs) { dialogs_ = dialogs; }
  FrameDialogs& Dialogs() { return frameDialogs_; }
  /// The simulator bars and the Simulators menu.
  CSimulatorDock& GetSimulatorDock() { return *simulators_; }
  CDockManager& GetDockManager() { return *dock_; }
  /// The bar of that id (explorers 32786, 32791, 32827; tab bar 201), or nullptr.
  CBaseControlBar* GetBar(UINT id);
  /// The Project Explorer bar.
  shell::CMainProjectExplorer* GetProjectExplorerBar() { return explorerBar_; }
  wxWindow* GetPageArea();
  /// The page area as the page windows' client.
  tellmar::ui::CPageArea* GetPageClient() { return pageArea_; }
  CTabViewManager* GetTabBar() { return tabBar_; }

  // -- Page windows -------------------------------------------------------------------
  /// Opens the page at `path` in a page window, or activates the window that
  /// shows it already. The page's project entry is the one the project tree
  /// is opening (its item being opened) when it has one, else the entry of
  /// the open project whose file is `path`. The document, or null when the
  /// page did not open (the document has said why, or: not a page of the project).
  CMunderDoc* OpenDocumentFile(const std::string& path);
  /// The active page window, or null.
  CChildFrame* GetActivePageWindow();
  /// The page windows, the active one first (z-order).
  std::vector<CChildFrame*> GetPageWindows();
  /// Files dropped on the page area: pages of the open project open; the
  /// others are added to the project beside the active page and its
  /// pictures inserted at its caret (a beep without an active page). True
  /// when anything was opened or added.
  bool DropFiles(const std::vector<std::string>& files);
  /// Closes every page window, asking to save modified pages when `ask`;
  /// false when the user kept one open.
  bool ClosePageWindows(bool ask);
  wxToolBar* GetStandardToolbar() { return toolbar_; }
  /// The formatting toolbar and its lists.
  shell::CFormatBar* GetFormatBar() { return formatBar_.get(); }
  shell::CMainStatusBar* GetMainStatusBar() { return statusBar_; }

  // -- Help ----------------------------------------------------------------------------
  /// The help book of the install folder.
  std::string GetHelpBookPath();
  /// Opens the help book at its welcome topic (the Help commands), or at its
  /// index for Help Index; false, after a message, when the book cannot be read.
  bool ShowHelp(bool index = false);
  /// The help book's window once Help has opened it, else null.
  wxFrame* GetHelpWindow();

  /// At idle time the frame's own state only: the standard toolbar is one of
  /// the frame's windows and updates its buttons in the same idle round.
  void UpdateWindowUI(long flags = wxUPDATE_UI_NONE) override;
  /// An idle round over the frame and its windows, each once: the toolkit's
  /// frame sends its toolbar and status bar a second round beside the one
  /// they get as the frame's children.
  bool SendIdleEvents(wxIdleEvent& event) override;

 protected:
  bool TryBefore(wxEvent& event) override;

 private:
  // IMainFrameWindow
  void ShowMenu(bool projectMenu) override;
  void SetWindowText(const std::string& text) override;
  void HideApplicationWindows() override { Hide(); }
  void ShowProject() override;
  void ReleaseProject() override;
  void RestoreSimulatorLayout() override;
  std::string CreateDeviceNode(const std::string& templateName) override;
  bool NewFirstPage(const std::string& nodePath, const std::string& name) override;
  void ShowSimulator(const CSimulatorInfo& simulator) override;

  // IFrameCommandState
  bool HasOpenProject() override;
  bool HasProjectDialogs() override;
  bool HasExplorerBar() override;
  bool ExplorerBarEnables(UINT id) override;
  bool HasProjectExplorer() override;
  bool IsProjectExplorerTheBar() override;
  bool IsBarShown(UINT id) override;
  bool IsToolBarShown(UINT id) override;
  bool IsSimulatorMarked(UINT id) override;
  bool CanShowWebPages() override;
  bool HasActivePage() override;
  std::size_t CountPageWindows() override;
  std::string RecentProjectAt(int index) override;
  std::string RecentFileAt(int index) override;

  BOOL CreateBars();
  // What the Tools Explorer asks of the open pages, through the frame's hooks.
  ToolInsertionHooks ToolHooks();
  // The page windows' side of those hooks: the active page's design view.
  void ConnectToolHooks();
  // The active page's design view as the formatting bar acts on it.
  shell::FormatBarTarget FormatTarget();
  void CreateSimulators();
  void RegisterCommands();
  void RegisterSimulatorCommands();
  /// Opens a web address in the desktop's browser; when none takes it, beeps and says so.
  void OpenWebAddress(const std::string& address);
  void RegisterDialogCommands();
  void RegisterHelpCommands();
  void OnOptions();
  void CheckMenuItemBoth(int command, bool check);
  std::vector<shell::CCmdTarget*> FocusTargets();
  std::vector<shell::CCmdTarget*> StandardTargets();
  void OnOpenProject();
  BOOL ChooseAndOpenProject(const std::string& initialFolder);
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnMoveOrSize(wxEvent& event);
  void UpdateRecentPopups();
  void RegisterPageCommands();
  void OnPageActivated(CChildFrame* page);
  void UpdateWindowMenu();
  void ActivatePage(CChildFrame* page);
  void OnWindows();
  void UpdateParseStatus();
  /// The window's text follows the active page (at idle time).
  void UpdateFrameTitle();
  CProjectItem* FindProjectItem(const std::string& path);
  /// The project item of the page at `path`: the Project Explorer's, else one read from the project.
  CProjectItem* FindPageItem(const std::string& path);
  void OnOpenPage();
  /// Files dropped on `page`: each from outside the project added to the
  /// page's folder in the project (a beep and none when the folder has no
  /// item in the project tree). The paths the page refers to them by.
  std::vector<std::string> AddDroppedFiles(CChildFrame& page, const std::vector<std::string>& files);

  CTellmarApp& app_;
  shell::CMainFrameProjects projects_;
  shell::CCommandRouter router_;
  shell::CCmdTarget appTarget_;  ///< the application's commands (recent lists, exit)
  std::unique_ptr<CDockManager> dock_;
  shell::CMainStatusBar* statusBar_ = nullptr;
  wxToolBar* toolbar_ = nullptr;
  std::unique_ptr<shell::CFormatBar> formatBar_;
  tellmar::ui::CPageArea* pageArea_ = nullptr;
  CTabViewManager* tabBar_ = nullptr;
  /// The open project's entries for pages opened without the project tree.
  std::unique_ptr<CProjectPublishSource> projectItems_;
  std::map<UINT, CBaseControlBar*> bars_;
  wxMenuBar* startMenu_ = nullptr;    ///< shown while no project is open
  wxMenuBar* projectMenu_ = nullptr;  ///< shown while one is
  FrameHooks hooks_;
  FrameDialogs frameDialogs_;
  wxDialog* gettingStartedWindow_ = nullptr;  ///< while Getting Started is up
  std::unique_ptr<CSimulatorDock> simulators_;
  std::unique_ptr<shell::CWxProjectDialogs> projectDialogs_;
  std::unique_ptr<wxHtmlHelpController> help_;  ///< made at the first Help command
  IProjectExplorer* projectExplorer_ = nullptr;
  shell::CMainProjectExplorer* explorerBar_ = nullptr;
  shell::IProjectDialogs* dialogs_ = nullptr;
  bool commandGuard_ = false;
  // What the focus route found for each window of the focus's ancestry last
  // time, with the window's type: every idle pass asks for the route once per
  // menu item and toolbar button, and a window of the same type at the same
  // place answers the same.
  struct RouteStep {
    wxWindow* window = nullptr;
    const std::type_info* type = nullptr;
    shell::RouteWindow route;
  };
  std::vector<RouteStep> routeSteps_;
  CFindReplaceSheet* findSheet_ = nullptr;  ///< owned by its window; clears this when destroyed
  wxRect normalRect_;
  /// The title the project commands set; the active page's title follows it.
  std::string frameTitle_ = kTitle;
};
