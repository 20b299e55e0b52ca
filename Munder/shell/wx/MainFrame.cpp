// The program's main window: menus, toolbar, status bar, docking bars, command routing and the open project.
#include "shell/wx/MainFrame.h"

#include <wx/bmpbndl.h>
#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/printdlg.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <filesystem>

#include "base/VisibleText.h"
#include "explorers/wx/PropertiesExplorerBar.h"
#include "explorers/wx/ToolsExplorerBar.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectExplorer.h"
#include "model/services/ShellServices.h"
#include "shell/CommandRules.h"
#include "shell/FrameCommands.h"
#include "shell/GettingStarted.h"
#include "shell/MakerAddresses.h"
#include "shell/OptionsSheet.h"
#include "shell/SampleProject.h"
#include "shell/TellmarApp.h"
#include "shell/wx/AboutDialog.h"
#include "shell/wx/FormatBar.h"
#include "shell/wx/FrameMenus.h"
#include "shell/wx/GettingStartedDialog.h"
#include "shell/wx/MainProjectExplorer.h"
#include "shell/wx/MainStatusBar.h"
#include "shell/wx/PageViewer.h"
#include "shell/wx/ProductNewsWindow.h"
#include "shell/wx/OptionsDialog.h"
#include "shell/wx/PlaceholderBar.h"
#include "shell/wx/ChildFrame.h"
#include "shell/wx/TabViewManager.h"
#include "publishing/ProjectPublishSource.h"
#include "ui/wx/PageArea.h"
#include "shell/wx/ProjectDialogs.h"
#include "ui/wx/WxCmdUI.h"
#include "simhost/wx/SimulatorDock.h"
#include "ui/Prompter.h"
#include "ui/wx/BaseControlBar.h"
#include "ui/wx/DockManager.h"
#include "ui/wx/EventWait.h"
#include "views/wx/FindReplaceSheet.h"
#include "views/wx/SourcePrintout.h"

using namespace shell;

namespace {

// The profile section of the bars' layout.
constexpr LPCSTR kBarLayout = "ToolBarPos";

// Keeps a window that would open where no screen is any more on the first screen.
wxRect OnScreen(const wxRect& rect) {
  if (wxDisplay::GetFromPoint(rect.GetTopLeft() + wxPoint(rect.width / 2, 16)) != wxNOT_FOUND) return rect;
  const wxRect area = wxDisplay(0u).GetClientArea();
  wxRect moved(area.GetTopLeft(), rect.GetSize());
  moved.width = std::min(moved.width, area.width);
  moved.height = std::min(moved.height, area.height);
  return moved;
}

bool IsSimulatorBar(UINT id) { return id >= ID_SIMULATOR_FIRST && id <= ID_SIMULATOR_LAST; }

// The popup titled `title` anywhere in `bar`, or null.
wxMenu* FindPopup(wxMenuBar& bar, const wxString& title) {
  std::function<wxMenu*(wxMenu&)> search = [&](wxMenu& menu) -> wxMenu* {
    for (wxMenuItem* item : menu.GetMenuItems()) {
      if (!item->IsSubMenu()) continue;
      if (item->GetItemLabel() == title) return item->GetSubMenu();
      if (wxMenu* found = search(*item->GetSubMenu())) return found;
    }
    return nullptr;
  };
  for (size_t i = 0; i < bar.GetMenuCount(); ++i) {
    if (wxMenu* found = search(*bar.GetMenu(i))) return found;
  }
  return nullptr;
}

}  // namespace

CMainFrame::CMainFrame(CTellmarApp& app)
    : wxFrame(nullptr, wxID_ANY, kTitle, wxDefaultPosition, wxSize(1024, 720)), app_(app), projects_(app, *this) {
  const std::string iconFile = app_.GetInstallPath() + "/tellmar.svg";
  std::error_code error;
  const wxBitmapBundle icon = std::filesystem::is_regular_file(iconFile, error)
                                  ? wxBitmapBundle::FromSVGFile(wxString::FromUTF8(iconFile), wxSize(64, 64))
                                  : wxBitmapBundle();
  if (icon.IsOk()) {
    wxIconBundle icons;
    for (int size : {16, 32, 48, 64}) icons.AddIcon(icon.GetIcon(wxSize(size, size)));
    SetIcons(icons);
  }
  normalRect_ = GetRect();
  frameDialogs_.options = [this](COptionsSheet& sheet) { return COptionsDialog(this, sheet).ShowModal() == wxID_OK; };
  frameDialogs_.gettingStarted = [this](CGettingStartedDlg& model, const std::vector<std::string>& recent) {
    CGettingStartedDialog dialog(this, model, recent);
    gettingStartedWindow_ = &dialog;
    const bool ok = dialog.Run() == IDOK;
    gettingStartedWindow_ = nullptr;
    return ok;
  };
  frameDialogs_.productNews = [this] { ShowProductNews(this, true, app_.GetProfileStore()); };
  frameDialogs_.about = [this, iconFile] {
    CAboutDlg about(this, app_.GetVersionInfo().GetFileVersion(), iconFile);
    about.openAddress = [this](const std::string& address) { OpenWebAddress(address); };
    about.ShowModal();
  };
  frameDialogs_.printSetup = [this] {
    wxPageSetupDialogData setup(ProgramPrintData());
    wxPageSetupDialog dialog(this, &setup);
    if (dialog.ShowModal() == wxID_OK) ProgramPrintData() = dialog.GetPageSetupDialogData().GetPrintData();
  };
  frameDialogs_.openAddress = [](const std::string& address) {
    return wxLaunchDefaultBrowser(wxString::FromUTF8(address));
  };
}

CMainFrame::~CMainFrame() {
  // The sheet outlives this object's members as a child window.
  if (findSheet_ != nullptr) findSheet_->ForgetOwner();
  // The pages go while the bars they talk to are still here.
  (void)ClosePageWindows(false);
  // The menu bar not shown is ours to delete; the frame deletes the other.
  wxMenuBar* shown = GetMenuBar();
  if (startMenu_ != shown) delete startMenu_;
  if (projectMenu_ != shown) delete projectMenu_;
  SetSimulatorBars(nullptr);
  simulators_.reset();
  if (dock_) dock_->UnInit();
}

BOOL CMainFrame::Create() {
  statusBar_ = new CMainStatusBar(this);
  SetStatusBar(statusBar_);
  dock_ = std::make_unique<CDockManager>(this);

  toolbar_ = new wxToolBar(this, static_cast<wxWindowID>(IDW_STANDARD_TOOLBAR), wxDefaultPosition, wxDefaultSize,
                           wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
  FillStandardToolbar(*toolbar_);
  const std::vector<MenuEntry>& dropDowns = DropDownMenus();
  toolbar_->SetDropdownMenu(WxIdOf(ID_FILE_NEW), BuildMenu(dropDowns[0]));
  toolbar_->SetDropdownMenu(WxIdOf(ID_OPEN_PROJECT), BuildMenu(dropDowns[1]));
  SetToolBar(toolbar_);

  // One layout once every bar is there, by the saved layout or the update below.
  dock_->DeferBarLayout(true);
  const bool built = CreateBars();
  dock_->DeferBarLayout(false);
  if (!built) return FALSE;
  // Docked before the saved layout loads, which leaves panes it does not name alone.
  formatBar_ = std::make_unique<CFormatBar>(*this, *dock_, *toolbar_, FormatTarget());
  if (!formatBar_->AddToolBars()) return FALSE;
  // The frame and its toolbars are the windows that take command states at
  // idle time (see SendIdleEvents).
  for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(toolbar_),
                           static_cast<wxWindow*>(formatBar_->GetFormattingToolbar())}) {
    if (window != nullptr) window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
  }
  CBaseControlBar::LoadAllBarStates(*dock_, app_.GetProfileStore(), kBarLayout);
  if (!dock_->LoadBarLayout(app_.GetProfileStore(), kBarLayout)) dock_->Update();

  startMenu_ = BuildMenuBar(StartMenu());
  projectMenu_ = BuildMenuBar(ProjectMenu());
  CreateSimulators();
  SetMenuBar(startMenu_);
  SetStatusIcon(FALSE);

  projectDialogs_ = std::make_unique<CWxProjectDialogs>(this, app_);
  if (!dialogs_) dialogs_ = projectDialogs_.get();

  RegisterCommands();
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
  Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  Bind(wxEVT_SIZE, &CMainFrame::OnMoveOrSize, this);
  Bind(wxEVT_MOVE, &CMainFrame::OnMoveOrSize, this);
  return TRUE;
}

BOOL CMainFrame::CreateBars() {
  // The page windows' area, in the middle of the docked bars.
  pageArea_ = new tellmar::ui::CPageArea(this);
  pageArea_->onActivate = [this](tellmar::ui::CPageWindow* activated, tellmar::ui::CPageWindow*) {
    OnPageActivated(dynamic_cast<CChildFrame*>(activated));
  };
  dock_->AddPane(pageArea_, wxAuiPaneInfo().Name("pages").CenterPane().PaneBorder(false));

  struct Explorer {
    UINT id;
    const char* title;
  };
  // Each explorer docks left or right, the three in one column at first; the
  // placeholders give way to the real bars.
  int position = 0;
  for (const Explorer& explorer :
       {Explorer{ID_VIEW_PROJECT_EXPLORER, "Project Explorer"}, Explorer{ID_VIEW_TOOLS_EXPLORER, "Tools Explorer"},
        Explorer{ID_VIEW_PROPERTIES_EXPLORER, "Properties Explorer"}}) {
    const DWORD style = WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_LEFT | CBRS_SIZE_DYNAMIC;
    CBaseControlBar* bar = nullptr;
    if (explorer.id == ID_VIEW_PROJECT_EXPLORER) {
      hooks_.openPage = [this](const std::string& path) { return OpenDocumentFile(path); };
      explorerBar_ = new CMainProjectExplorer(
          app_,
          [this](const std::string& path) -> CMunderDoc* { return hooks_.openPage ? hooks_.openPage(path) : nullptr; },
          [this] { return GetPageWindows(); });
      explorerBar_->Sizes().Set(tellmar::ui::BarOrientation::Vertical, {230, 240});
      if (!explorerBar_->Create(this, style)) return FALSE;
      bar = explorerBar_;
      SetProjectExplorer(explorerBar_);
      hooks_.showProject = [this] { explorerBar_->ShowOpenProject(); };
      hooks_.releaseProject = [this] { explorerBar_->CloseProject(); };
      hooks_.createDeviceNode = [this](const std::string& name) { return explorerBar_->CreateDeviceNodeNamed(name); };
      hooks_.newFirstPage = [this](const std::string& node, const std::string& name) {
        return explorerBar_->NewPageIn(node, name) != nullptr;
      };
    } else if (explorer.id == ID_VIEW_PROPERTIES_EXPLORER) {
      auto* properties = new CPropertiesExplorerBar();
      properties->Sizes().Set(tellmar::ui::BarOrientation::Vertical, {230, 240});
      if (!properties->Create(this, style)) return FALSE;
      bar = properties;
    } else if (explorer.id == ID_VIEW_TOOLS_EXPLORER) {
      auto* tools = new CToolsExplorerBar();
      tools->Sizes().Set(tellmar::ui::BarOrientation::Vertical, {230, 240});
      tools->SetInsertionHooks(ToolHooks());
      ConnectToolHooks();
      if (!tools->Create(this, style, explorer.id)) return FALSE;
      bar = tools;
    } else {
      auto* placeholder = new CPlaceholderBar(true);
      placeholder->Sizes().Set(tellmar::ui::BarOrientation::Vertical, {230, 240});
      if (!placeholder->Create(explorer.title, this, explorer.id, style)) return FALSE;
      bar = placeholder;
    }
    bar->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    dock_->PaneOf(bar).Row(0).Position(position++);
    bars_[explorer.id] = bar;
  }
  // The tab bar lies at the bottom, next to the page area.
  auto* tabs = new CTabViewManager(*pageArea_);
  if (!tabs->Create("", this, IDW_TAB_BAR, WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_BOTTOM | CBRS_SIZE_DYNAMIC)) {
    return FALSE;
  }
  tabs->isModified = [](tellmar::ui::CPageWindow* window) {
    auto* page = dynamic_cast<CChildFrame*>(window);
    return page != nullptr && page->GetDocument().IsModified();
  };
  tabs->documentTitleOf = [](tellmar::ui::CPageWindow* window) {
    auto* page = dynamic_cast<CChildFrame*>(window);
    return page != nullptr ? page->GetDocument().GetTitle() : std::string();
  };
  tabs->clearSimulatorDisplays = [this] {
    if (simulators_) simulators_->ClearSimulatorDisplays();
  };
  tabBar_ = tabs;
  tabs->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  bars_[IDW_TAB_BAR] = tabs;
  return TRUE;
}

ToolInsertionHooks CMainFrame::ToolHooks() {
  // Asked at each click or drag: the page windows fill the frame's hooks after the bar exists.
  ToolInsertionHooks tools;
  tools.releasePendingTools = [this] { app_.ReleasePendingTools(); };
  tools.hasActiveDocument = [this] { return GetActiveDocument() != nullptr; };
  tools.isDesignViewActive = [this] { return hooks_.designViewActive && hooks_.designViewActive(); };
  tools.focusActiveView = [this] {
    if (hooks_.focusDesignView) hooks_.focusDesignView();
  };
  tools.insertTool = [this](const std::string& toolId) {
    if (hooks_.insertTool) hooks_.insertTool(toolId);
  };
  return tools;
}

void CMainFrame::CreateSimulators() {
  simulators_ = std::make_unique<CSimulatorDock>(
      this, *dock_, [this] { return GetActiveDocument(); },
      [this](int command, bool check) { CheckMenuItemBoth(command, check); });
  SetSimulatorBars(&simulators_->Bars());
  if (CCatalogue* catalogue = app_.GetCatalogue()) simulators_->BuildSimulatorsMenu(*catalogue);
  // The same popup in both menus and under the arrow of the Simulators button.
  for (wxMenuBar* bar : {startMenu_, projectMenu_}) {
    if (wxMenu* popup = FindPopup(*bar, "&Simulators")) simulators_->FillSimulatorsMenu(popup);
  }
  auto* dropDown = new wxMenu;
  simulators_->FillSimulatorsMenu(dropDown);
  toolbar_->SetDropdownMenu(WxIdOf(ID_VIEW_SIMULATORS), dropDown);
}

void CMainFrame::CheckMenuItemBoth(int command, bool check) {
  for (wxMenuBar* bar : {startMenu_, projectMenu_}) {
    if (!bar) continue;
    wxMenuItem* item = bar->FindItem(WxIdOf(static_cast<UINT>(command)));
    if (item && item->IsCheckable()) item->Check(check);
  }
}

void CMainFrame::ShowFindReplace(IEditView* view, int startPage) {
  // One sheet: while it is open it only comes forward, on the page it shows.
  if (findSheet_ == nullptr) {
    findSheet_ = new CFindReplaceSheet(this, view, startPage, [this] { findSheet_ = nullptr; });
    findSheet_->Show();
  }
  findSheet_->Raise();
  findSheet_->SetFocus();
}

IPropertiesExplorer* CMainFrame::GetPropertiesExplorer() {
  return dynamic_cast<CPropertiesExplorerBar*>(GetBar(ID_VIEW_PROPERTIES_EXPLORER));
}

IProjectTree* CMainFrame::GetProjectTree() {
  return explorerBar_ != nullptr && explorerBar_->IsProjectShown() ? explorerBar_ : nullptr;
}

CBaseControlBar* CMainFrame::GetBar(UINT id) {
  const auto it = bars_.find(id);
  return it == bars_.end() ? nullptr : it->second;
}

// -- Commands ----------------------------------------------------------------------

void CMainFrame::RegisterCommands() {
  shell::IFrameCommandState& state = *this;
  BindRules(*this, FrameCommandRules(), state);
  BindRules(appTarget_, AppCommandRules(), state);

  OnCommand(ID_OPEN_PROJECT, [this] { OnOpenProject(); });
  OnCommand(ID_CLOSE_PROJECT, [this] { (void)CloseProject(FALSE); });
  OnCommand(ID_SAVE_PROJECT, [this] { (void)app_.GetProject().Save(); });

  // New Project and the wizard run their dialogs; New makes a page while a
  // project is open, which the Project Explorer does.
  OnCommand(ID_NEW_PROJECT, [this] { (void)projects_.NewProject(*dialogs_); });
  OnCommand(ID_PROJECT_WIZARD, [this] { (void)NewProjectFromWizard(); });
  OnCommand(ID_FILE_NEW, [this] {
    if (projects_.IsProjectOpen()) {
      if (explorerBar_) (void)explorerBar_->RunCommand(ID_FILE_NEW);
    } else if (dialogs_) {
      (void)projects_.NewProject(*dialogs_);
    }
  });

  // The Project Explorer's project commands.
  OnCommand(ID_PUBLISH, [this] { projectExplorer_->Publish(false); });
  OnCommand(ID_PUBLISH_SELECTION, [this] { projectExplorer_->Publish(true); });
  OnCommand(ID_PROJECT_PROPERTIES, [this] { projectExplorer_->ShowProjectProperties(0); });
  OnCommand(ID_SAVE_ALL, [this] {
    if (explorerBar_) (void)explorerBar_->SaveAll();
  });
  OnCommand(ID_FIND_IN_PROJECT, [this] { ShowFindReplace(nullptr, 2); });

  // The bars: shown and hidden.
  for (UINT id : {ID_VIEW_PROJECT_EXPLORER, ID_VIEW_TOOLS_EXPLORER, ID_VIEW_PROPERTIES_EXPLORER}) {
    OnCommand(id, [this, id] { (void)dock_->OnBarCheck(id); });
  }
  for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_FORMATBAR}) {
    OnCommand(id, [this, id] { formatBar_->ToggleToolBar(id); });
  }

  RegisterSimulatorCommands();
  RegisterDialogCommands();
  RegisterHelpCommands();
  RegisterPageCommands();

  // The application's commands: the recent lists and Exit.
  const UINT lastProject = CTellmarApp::kFirstRecentProject + 2 * CTellmarApp::kRecentListSize - 1;
  appTarget_.OnCommandRange(CTellmarApp::kFirstRecentProject, lastProject,
                            [this](UINT id) { (void)app_.OnOpenRecentProject(id); });
  const UINT lastFile = CTellmarApp::kFirstRecentFile + 2 * CTellmarApp::kRecentListSize - 1;
  appTarget_.OnCommandRange(CTellmarApp::kFirstRecentFile, lastFile,
                            [this](UINT id) { (void)app_.OnOpenRecentFile(id); });
  appTarget_.OnCommand(ID_APP_EXIT, [this] { Close(); });
  appTarget_.OnCommand(ID_APP_ABOUT, [this] {
    if (frameDialogs_.about) frameDialogs_.about();
  });
  appTarget_.OnCommand(ID_FILE_PRINT_SETUP, [this] {
    if (frameDialogs_.printSetup) frameDialogs_.printSetup();
  });
  // The maker's pages: the site, add-ons, on-line support and feedback.
  for (UINT id : {ID_MAKER_WEB_SITE, ID_MAKER_ADD_ONS, ID_HELP_SUPPORT, ID_SEND_FEEDBACK}) {
    appTarget_.OnCommand(id, [this, id] { OpenWebAddress(std::string(*MakerAddressOf(id))); });
  }
}

// -- What the command rules ask of the frame ------------------------------------------

bool CMainFrame::HasOpenProject() { return projects_.IsProjectOpen() != FALSE; }

bool CMainFrame::HasProjectDialogs() { return dialogs_ != nullptr; }

bool CMainFrame::HasExplorerBar() { return explorerBar_ != nullptr; }

bool CMainFrame::ExplorerBarEnables(UINT id) { return explorerBar_ != nullptr && explorerBar_->IsCommandEnabled(id); }

bool CMainFrame::HasProjectExplorer() { return projectExplorer_ != nullptr; }

bool CMainFrame::IsProjectExplorerTheBar() { return explorerBar_ != nullptr && projectExplorer_ == explorerBar_; }

bool CMainFrame::IsBarShown(UINT id) { return dock_->IsBarVisible(id) != FALSE; }

bool CMainFrame::IsToolBarShown(UINT id) { return formatBar_->IsToolBarVisible(id) != FALSE; }

bool CMainFrame::IsSimulatorMarked(UINT id) { return simulators_->IsChecked(static_cast<int>(id)); }

bool CMainFrame::CanShowWebPages() { return IsPageViewerAvailable(); }

bool CMainFrame::HasActivePage() { return GetActivePageWindow() != nullptr; }

std::size_t CMainFrame::CountPageWindows() { return GetPageWindows().size(); }

std::string CMainFrame::RecentProjectAt(int index) { return app_.GetRecentProject(index); }

std::string CMainFrame::RecentFileAt(int index) { return app_.GetRecentFile(index); }

void CMainFrame::OpenWebAddress(const std::string& address) {
  if (!frameDialogs_.openAddress || frameDialogs_.openAddress(address)) return;
  // No browser took it: the user hears and reads why nothing opened.
  GetPrompter().MessageBeep(MB_ICONEXCLAMATION);
  (void)GetPrompter().MessageBox("Unable to open " + address + " - no web browser could be started.", "",
                                 MB_OK | MB_ICONEXCLAMATION, 0);
}

void CMainFrame::RegisterSimulatorCommands() {
  // One command per simulator bar; View Simulators shows the bars of the
  // active page's device.
  OnCommandRange(ID_SIMULATOR_FIRST, ID_SIMULATOR_LAST,
                 [this](UINT id) { (void)simulators_->OnCommand(static_cast<int>(id)); });
  OnCommand(ID_VIEW_SIMULATORS, [this] { (void)simulators_->OnCommand(static_cast<int>(ID_VIEW_SIMULATORS)); });
}

void CMainFrame::RegisterDialogCommands() {
  OnCommand(ID_OPTIONS, [this] { OnOptions(); });
  OnCommand(ID_PRODUCT_NEWS, [this] {
    if (frameDialogs_.productNews) frameDialogs_.productNews();
  });
}

void CMainFrame::OnOptions() {
  COptionsSheet sheet;
  app_.LoadSettings();
  sheet.SetOptions(app_.GetOptions());
  if (!frameDialogs_.options || !frameDialogs_.options(sheet)) return;
  app_.LoadSettings();
  sheet.GetOptions(app_.GetOptions());
  app_.SaveSettings();
  // Code colours and fonts: every open page shows itself again.
  if (sheet.codeDisplayChanged) {
    for (CChildFrame* page : GetPageWindows()) page->UpdateAllViews(nullptr, 0, nullptr);
  }
  // Friendly names change what the Properties Explorer shows.
  if (sheet.friendlyNamesChanged) {
    if (auto* bar = dynamic_cast<CPropertiesExplorerBar*>(GetBar(ID_VIEW_PROPERTIES_EXPLORER))) bar->Redraw();
  }
}

BOOL CMainFrame::RunGettingStarted() {
  if (!frameDialogs_.gettingStarted) return FALSE;
  CGettingStartedDlg model;
  BOOL acted = FALSE;
  bool again = true;
  // A project another start handed over is the user's choice: no more asking.
  while (again && !app_.GetHost().WasProjectHandedOver()) {
    std::vector<std::string> recent;
    for (int i = 0; i < CTellmarApp::kRecentListSize; ++i) {
      const std::string path = app_.GetRecentProject(i);
      if (!path.empty()) recent.push_back(path);
    }
    if (!frameDialogs_.gettingStarted(model, recent)) break;
    acted = TRUE;
    again = false;
    switch (model.choice) {
      case CGettingStartedDlg::kNewProject: (void)NewProjectFromWizard(); break;
      case CGettingStartedDlg::kSampleProject:
        // Nothing opened: the user chooses again.
        again = !OnOpenSampleProject();
        break;
      case CGettingStartedDlg::kRecentProject:
        (void)OpenRecentProject(CTellmarApp::kFirstRecentProject + static_cast<UINT>(model.GetRecentIndex()), TRUE);
        break;
      default:
        // The documentation opens as Help does, and the dialog comes back.
        (void)ExecuteCommand(ID_HELP_TELLMAR);
        again = true;
        break;
    }
  }
  app_.LoadSettings();
  app_.GetOptions().ShowGettingStarted = model.dontBother ? FALSE : TRUE;
  app_.SaveSettings();
  return acted;
}

void CMainFrame::EndGettingStarted() {
  if (gettingStartedWindow_ != nullptr && gettingStartedWindow_->IsModal())
    gettingStartedWindow_->EndModal(wxID_CANCEL);
}

std::vector<CCmdTarget*> CMainFrame::FocusTargets() {
  std::vector<RouteWindow> ancestry;
  std::size_t depth = 0;
  for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent(), ++depth) {
    // A cast's answer depends only on the window's place in memory and its type.
    const std::type_info& type = typeid(*window);
    if (depth >= routeSteps_.size()) routeSteps_.resize(depth + 1);
    RouteStep& step = routeSteps_[depth];
    if (step.window != window || step.type == nullptr || *step.type != type) {
      step = {
          window, &type, {dynamic_cast<CCmdTarget*>(window), false, dynamic_cast<CBaseControlBar*>(window) != nullptr}};
    }
    RouteWindow route = step.route;
    route.isMainFrame = window == this;
    ancestry.push_back(route);
    if (window == this) break;
  }
  return FocusRoute(ancestry);
}

std::vector<CCmdTarget*> CMainFrame::StandardTargets() {
  std::vector<CCmdTarget*> route = hooks_.activeRoute ? hooks_.activeRoute() : std::vector<CCmdTarget*>{};
  route.push_back(this);
  route.push_back(&appTarget_);
  return route;
}

BOOL CMainFrame::ExecuteCommand(UINT id) { return router_.Execute(id, FocusTargets(), StandardTargets()); }

bool CMainFrame::IsCommandEnabled(UINT id) { return router_.IsEnabled(id, FocusTargets(), StandardTargets()); }

void CMainFrame::UpdateWindowUI(long flags) {
  // The frame's own pass would send every button of the standard toolbar its
  // update a second time in each idle round (the menus are updated as they
  // open, not at idle time). Asked outside idle time it updates them all.
  if ((flags & wxUPDATE_UI_FROMIDLE) != 0) {
    wxWindowBase::UpdateWindowUI(flags);
    return;
  }
  wxFrame::UpdateWindowUI(flags);
}

bool CMainFrame::SendIdleEvents(wxIdleEvent& event) {
  // Each window of the frame would send an update-UI event of its own in the
  // round, and each went up to the frame to change nothing: only the frame
  // and its toolbars (their buttons) take command states. Other top-level
  // windows (dialogs) keep the toolkit's way.
  struct SpecifiedUpdates {
    wxUpdateUIMode mode = wxUpdateUIEvent::GetMode();
    SpecifiedUpdates() { wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED); }
    ~SpecifiedUpdates() { wxUpdateUIEvent::SetMode(mode); }
  } specified;
  // Likewise the idle event itself, several rounds a key: it goes to the
  // windows that handle it (marked wxWS_EX_PROCESS_IDLE where they bind it:
  // the frame, the bars, the source view, the path box), not to each of the
  // frame's windows. The toolkit's own idle work (OnInternalIdle: a tree's
  // layout, a splitter's sizing) still runs in every window.
  struct SpecifiedIdle {
    wxIdleMode mode = wxIdleEvent::GetMode();
    SpecifiedIdle() { wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED); }
    ~SpecifiedIdle() { wxIdleEvent::SetMode(mode); }
  } specifiedIdle;
  bool more = wxWindowBase::SendIdleEvents(event);
  // The bars the frame holds apart from its children get their round here.
  for (wxWindow* bar : {static_cast<wxWindow*>(GetMenuBar()), static_cast<wxWindow*>(GetToolBar()),
                        static_cast<wxWindow*>(GetStatusBar())}) {
    if (bar != nullptr && !GetChildren().Find(bar) && bar->SendIdleEvents(event)) more = true;
  }
  return more;
}

bool CMainFrame::TryBefore(wxEvent& event) {
  // A command a handler sends while one is routed takes the toolkit's way only.
  if (commandGuard_) return wxFrame::TryBefore(event);
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_MENU) {
    commandGuard_ = true;
    const BOOL handled = ExecuteCommand(CommandOf(event.GetId()));
    commandGuard_ = false;
    if (handled) return true;
  } else if (type == wxEVT_UPDATE_UI) {
    // Only menu items and the toolbar's buttons are commands; other windows
    // update themselves.
    wxObject* source = event.GetEventObject();
    auto* menu = dynamic_cast<wxMenu*>(source);
    const bool toolbar = source && (source == toolbar_ || (formatBar_ && source == formatBar_->GetFormattingToolbar()));
    // The toolbars themselves and the formatting bar's lists are no commands:
    // the bar enables its lists at idle time.
    const UINT target = CommandOf(event.GetId());
    if (toolbar && (target == IDW_STANDARD_TOOLBAR || target == IDW_FORMAT_TOOLBAR || target == IDC_FONT_SIZE_BOX ||
                    target == IDC_PARAGRAPH_STYLE_BOX)) {
      return true;
    }
    // A submenu's own item is no command either: disabling it would lock away
    // every command inside (the Simulators menu's platform groups).
    if (menu) {
      const wxMenuItem* item = menu->FindItem(event.GetId());
      if (item && item->IsSubMenu()) return true;
    }
    if (menu || toolbar) {
      commandGuard_ = true;
      tellmar::ui::CWxCmdUI update(static_cast<wxUpdateUIEvent&>(event),
                                   menu ? tellmar::ui::FindPopupOf(*menu, target) : nullptr);
      router_.Update(update, FocusTargets(), StandardTargets());
      commandGuard_ = false;
      return true;
    }
  }
  return wxFrame::TryBefore(event);
}

namespace {

// A text field in a docking bar (the Properties Explorer's value editors) keeps
// the editing keys: Delete, Escape and Ctrl+letter act on its text, never on
// the page behind it.
bool IsBarTextFieldKey(const wxKeyEvent& event) {
  wxWindow* focus = wxWindow::FindFocus();
  if (focus == nullptr || dynamic_cast<wxTextEntry*>(focus) == nullptr) return false;
  const int key = event.GetKeyCode();
  const bool editingKey = key == WXK_DELETE || key == WXK_ESCAPE || event.GetModifiers() == wxMOD_CONTROL;
  if (!editingKey) return false;
  for (wxWindow* window = focus; window != nullptr && !window->IsTopLevel(); window = window->GetParent()) {
    if (dynamic_cast<CBaseControlBar*>(window) != nullptr) return true;
  }
  return false;
}

}  // namespace

void CMainFrame::OnCharHook(wxKeyEvent& event) {
  // The focused window (an editor takes Ctrl+Z, Ctrl+B and the like for
  // itself) sees a key only when the frame's route does not take its command.
  if (IsBarTextFieldKey(event)) {
    event.Skip();
    return;
  }
  const UINT id = AcceleratorOf(event);
  if (id != 0 && !commandGuard_ && IsCommandEnabled(id)) {
    commandGuard_ = true;
    const BOOL handled = router_.Execute(id, FocusTargets(), StandardTargets());
    commandGuard_ = false;
    if (handled) return;
  }
  event.Skip();
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event) {
  UpdateRecentPopups();
  UpdateWindowMenu();
  event.Skip();
}

void CMainFrame::UpdateRecentPopups() {
  wxMenuBar* bar = GetMenuBar();
  if (!bar) return;
  const auto rebuild = [bar](UINT first, const std::function<void(CCmdUI&)>& update) {
    wxMenu* popup = nullptr;
    if (!bar->FindItem(WxIdOf(first), &popup) || !popup) return;
    wxUpdateUIEvent event(WxIdOf(first));
    tellmar::ui::CWxCmdUI command(event, popup);
    update(command);
    if (wxMenuItem* item = popup->FindChildItem(WxIdOf(first))) {
      if (event.GetSetText()) item->SetItemLabel(event.GetText());
      if (event.GetSetEnabled()) item->Enable(event.GetEnabled());
    }
  };
  rebuild(CTellmarApp::kFirstRecentProject, [this](CCmdUI& u) { app_.OnUpdateRecentProjectMenu(u); });
  rebuild(CTellmarApp::kFirstRecentFile, [this](CCmdUI& u) { app_.OnUpdateRecentFileMenu(u); });
}

// -- Projects ------------------------------------------------------------------------

BOOL CMainFrame::OpenProject(const std::string& path, BOOL reportErrors) {
  return projects_.OpenProject(path, reportErrors);
}

BOOL CMainFrame::CloseProject(BOOL exiting) { return projects_.CloseProject(exiting); }

BOOL CMainFrame::CreateProject(const std::string& name, const std::string& folder) {
  return projects_.CreateProject(name, folder);
}

BOOL CMainFrame::NewProjectFromWizard() {
  if (!dialogs_) return FALSE;
  wxBusyCursor wait;
  return projects_.NewProjectFromWizard(*dialogs_);
}

BOOL CMainFrame::ChooseAndOpenProject(const std::string& initialFolder) {
  FileDialogRequest request;
  request.open = true;
  request.defaultExtension = ".zpj";
  request.filter = "Tellmar Project Files (*.zpj)|*.zpj|All Files (*.*)|*.*||";
  request.title = "Select Project File to Open";
  request.initialFolder = initialFolder;
  request.fileMustExist = true;
  request.pathMustExist = true;
  request.hideReadOnly = true;
  const auto chosen = GetPrompter().ChooseFiles(request);
  if (!chosen || chosen->empty()) return FALSE;
  return projects_.OpenProjectFile(chosen->front());
}

void CMainFrame::OnOpenProject() { (void)ChooseAndOpenProject(""); }

BOOL CMainFrame::OnOpenSampleProject() {
  // The installed sample is not the user's to edit (nor writable in a real
  // install): the chooser starts in the user's own copy, made on first use.
  const tellmar::Result<std::string> sample = EnsureUserSample(app_.GetInstallPath(), wxGetHomeDir().utf8_string());
  if (!sample) {
    (void)GetPrompter().MessageBox("Unable to copy the sample project: " + sample.status().message(), "",
                                   MB_OK | MB_ICONEXCLAMATION, 0);
    return FALSE;
  }
  return ChooseAndOpenProject(*sample);
}

void CMainFrame::ShowMenu(bool projectMenu) { SetMenuBar(projectMenu ? projectMenu_ : startMenu_); }

void CMainFrame::SetWindowText(const std::string& text) {
  frameTitle_ = text;
  UpdateFrameTitle();
}

void CMainFrame::UpdateFrameTitle() {
  const CMunderDoc* page = GetActiveDocument();
  const wxString text = wxString::FromUTF8(
      tellmar::VisibleText(FrameTitleWithPage(frameTitle_, page ? page->GetTitle() : std::string())));
  if (GetTitle() != text) SetTitle(text);
}

void CMainFrame::ShowProject() {
  if (hooks_.showProject) hooks_.showProject();
}

void CMainFrame::ReleaseProject() {
  // The simulator bars' places go into the project before its pages close.
  simulators_->SaveSimulatorLayout(app_.GetProject());
  // The project's pages close without a question (it was asked before).
  (void)ClosePageWindows(false);
  projectItems_.reset();
  if (hooks_.releaseProject) hooks_.releaseProject();
  simulators_->ClearClosedProject();
}

void CMainFrame::RestoreSimulatorLayout() {
  simulators_->RestoreSimulatorLayout(app_.GetProject());
  if (hooks_.restoreSimulatorLayout) hooks_.restoreSimulatorLayout();
}

std::string CMainFrame::CreateDeviceNode(const std::string& templateName) {
  return hooks_.createDeviceNode ? hooks_.createDeviceNode(templateName) : std::string();
}

bool CMainFrame::NewFirstPage(const std::string& nodePath, const std::string& name) {
  return hooks_.newFirstPage && hooks_.newFirstPage(nodePath, name);
}

void CMainFrame::ShowSimulator(const CSimulatorInfo& simulator) {
  (void)simulators_->Bars().ShowSimulator(&simulator, true);
}

void CMainFrame::SetStatusIcon(BOOL bad) {
  if (statusBar_) statusBar_->SetStatusIcon(bad);
}

void CMainFrame::ShowStatusMessage(const std::string& text) {
  if (statusBar_) statusBar_->SetStatusText(wxString::FromUTF8(tellmar::VisibleText(text)), 0);
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // At the rate the command states are updated, not at every idle event.
  if (!wxUpdateUIEvent::CanUpdate(this)) return;
  // Without an active page the good icon shows.
  UpdateParseStatus();
  UpdateFrameTitle();
  if (formatBar_) formatBar_->UpdateBoxes();
}

// -- Shut-down and placement ------------------------------------------------------------

void CMainFrame::OnClose(wxCloseEvent& event) {
  if (!CloseProject(TRUE) && event.CanVeto()) {
    Show();
    event.Veto();
    return;
  }
  // The simulator bars' places belong to each project, not to the program.
  (void)dock_->SaveBarLayout(app_.GetProfileStore(), kBarLayout, [](UINT id) { return !IsSimulatorBar(id); });
  CBaseControlBar::SaveAllBarStates(*dock_, app_.GetProfileStore(), kBarLayout);
  app_.SaveWindowPosition(this, "MainFrame");
  Destroy();
}

void CMainFrame::OnMoveOrSize(wxEvent& event) {
  if (!IsMaximized() && !IsIconized() && !IsFullScreen()) normalRect_ = GetRect();
  event.Skip();
}

void CMainFrame::ShowWindow(int showCmd) {
  switch (showCmd) {
    case SW_HIDE: Hide(); return;
    case SW_SHOWMAXIMIZED: Maximize(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: Iconize(); break;
    case SW_RESTORE:
      if (IsIconized()) Iconize(false);
      if (IsMaximized()) Maximize(false);
      break;
    default:
      if (IsIconized()) Iconize(false);
      break;
  }
  Show();
}

void CMainFrame::UpdateWindow() {
  // The status bar is drawn with the rest of the window, in one go.
  if (IsShown() && !IsIconized() && statusBar_ != nullptr)
    (void)tellmar::ui::WaitUntilDrawn(*statusBar_, std::chrono::seconds(2));
}

void CMainFrame::BringToForeground() {
  if (IsIconized()) Iconize(false);
  Raise();
  RequestUserAttention(wxUSER_ATTENTION_INFO);
}

bool CMainFrame::GetPlacement(WindowPlacement& placement) {
  placement.showCmd = IsIconized() ? SW_SHOWMINIMIZED : IsMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  placement.maxPosition = {0, 0};
  placement.minPosition = {-1, -1};
  placement.normal =
      tellmar::ui::Rect{normalRect_.x, normalRect_.y, normalRect_.GetRight() + 1, normalRect_.GetBottom() + 1};
  return true;
}

bool CMainFrame::SetPlacement(const WindowPlacement& placement) {
  const tellmar::ui::Rect& r = placement.normal;
  if (r.IsEmpty()) return false;
  normalRect_ = OnScreen(wxRect(r.left, r.top, r.Width(), r.Height()));
  SetSize(normalRect_);
  // A stored placement never starts the program with its window hidden.
  ShowWindow(placement.showCmd == SW_HIDE ? SW_SHOWNORMAL : placement.showCmd);
  return true;
}
