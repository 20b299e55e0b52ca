// The main frame in this process under the test display: its menus and bars in both states, enabling, the bar
// commands, closing with the layout kept, the frame's keys winning over a focused editor's own, the simulator
// bars and the dialogs the frame runs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/odcombo.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ScopedEnvironment.h"
#include "XWindowProbe.h"
#include "TempDir.h"
#include "WxTestSupport.h"
#include "com/ServerSetup.h"
#include "explorers/ProjectCommands.h"
#include "explorers/ToolRegistrySeed.h"
#include "explorers/TreeWalk.h"
#include "explorers/wx/DeviceDialogs.h"
#include "explorers/wx/FilePropertiesSheet.h"
#include "explorers/wx/ProjectTreeCtrl.h"
#include "explorers/wx/PropertiesExplorerBar.h"
#include "explorers/wx/PropertyGrid.h"
#include "explorers/PropertyRow.h"
#include "explorers/wx/ToolGridCtrl.h"
#include "explorers/ToolObjectFactory.h"
#include "explorers/wx/ToolsExplorerBar.h"
#include "htmledit/Events.h"
#include "htmledit/wx/HtmlEditCtrl.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/DeviceNodeTemplates.h"
#include "model/catalogue/SimulatorMap.h"
#include "model/page/Markers.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"
#include "model/project/PublishingInfo.h"
#include "model/services/MainFrame.h"
#include "model/services/ShellServices.h"
#include "model/testing/FakePrompter.h"
#include "registry/RegistryHives.h"
#include "shell/FrameCommands.h"
#include "shell/GettingStarted.h"
#include "shell/MakerAddresses.h"
#include "shell/NewProjectWizard.h"
#include "shell/wx/AboutDialog.h"
#include "publishing/wx/PublishDlg.h"
#include "ui/wx/CheckBoxTreeCtrl.h"
#include "shell/OptionsSheet.h"
#include "shell/TellmarApp.h"
#include "shell/wx/FrameMenus.h"
#include "shell/wx/ChildFrame.h"
#include "shell/wx/FormatBar.h"
#include "shell/wx/MainFrame.h"
#include "shell/wx/MainProjectExplorer.h"
#include "shell/wx/TabViewManager.h"
#include "sheets/wx/WxSheetRunner.h"
#include "simhost/wx/SimulatorBarWnd.h"
#include "simhost/wx/SimulatorDock.h"
#include "views/ContextMenu.h"
#include "views/MunderView.h"
#include "views/wx/FocusHandOver.h"
#include "views/wx/MunderViewCtrl.h"
#include "ui/BarLayout.h"
#include "ui/PageAreaLayout.h"
#include "ui/wx/BaseControlBar.h"
#include "ui/wx/DockManager.h"
#include "ui/wx/PageArea.h"
#include "ui/wx/WxPrompter.h"
#include "views/MunderView.h"
#include "views/wx/MunderViewCtrl.h"
#include "views/wx/SourceViewCtrl.h"

namespace {

using namespace shell;
using tellmar::test::Pump;
using tellmar::test::PumpUntil;

class NoHost : public IAppHost {
 public:
  void ShowNews(BOOL) override {}
  BOOL CreateMainFrame() override { return FALSE; }
  IAppMainFrame* GetMainFrame() override { return nullptr; }
  void EnableShellOpen() override {}
  bool WasProjectHandedOver() override { return false; }
  void AddToRecentDocuments(const std::string&) override {}
  BOOL OpenDocumentFile(const std::string&) override { return FALSE; }
};

// The active page's document as the route sees it: it takes undo, redo and bold.
class FakePageDocument : public CCmdTarget {
 public:
  FakePageDocument() {
    OnCommand(ID_EDIT_UNDO, [this] { ++undo; });
    OnCommand(ID_EDIT_REDO, [this] { ++redo; });
    OnCommand(ID_FORMAT_BOLD, [this] { ++bold; });
  }
  int undo = 0, redo = 0, bold = 0;
};

// The wizard as the user answered it.
struct ScriptedWizard : shell::IProjectDialogs {
  std::optional<shell::NewProjectChoice> RunNewProject() override { return std::nullopt; }
  std::optional<shell::NewProjectChoice> RunProjectWizard() override { return choice; }
  std::optional<shell::NewProjectChoice> choice;
};

// The application with the catalogue of the install folder loaded, as start-up does.
class CatalogueApp : public CTellmarApp {
 public:
  using CTellmarApp::CTellmarApp;
  using CTellmarApp::RunStartupStep;
};

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts with the empty configuration of a new user.
    environment_.Set("TELLMAR_CONFIG_DIR", (home_.path() / "config").string());
    environment_.Set("HOME", home_.path().string());
    environment_.Set("TELLMAR_INSTALL_DIR", std::string(TELLMAR_BINARY_DIR) + "/stage");
    tellmar::RegistryReset();
    SeedMachineHive();
    InstallShellServices({.application = app_.get(), .prompter = &prompter_});
    app_->SetRegistryNames("Zorvek", "Tellmar");
    app_->CreateRecentProjectList(CTellmarApp::kRecentListSize);
    for (StartupStep step : {StartupStep::VersionInfo, StartupStep::InstallPath, StartupStep::Platforms,
                             StartupStep::Simulators, StartupStep::DeviceNodeTemplates}) {
      ASSERT_TRUE(app_->RunStartupStep(step)) << static_cast<int>(step);
    }
    const std::string install = std::string(TELLMAR_BINARY_DIR) + "/stage";
    (void)tellmar::com::RegisterUnknownServers(install, install + "/tellmar-regsvr");
    Open();
  }
  // Changes to the install folder's machine settings before start-up reads them.
  virtual void SeedMachineHive() {}
  void TearDown() override {
    if (frame_) frame_->Destroy();
    Pump();
    InstallShellServices({});
    tellmar::RegistryReset();
  }

  void Open() {
    frame_ = new CMainFrame(*app_);
    ASSERT_TRUE(frame_->Create());
    frame_->SetSize(0, 0, 1000, 700);
    frame_->Show();
    ShellServices services = GetShellServices();
    services.mainFrame = frame_;
    InstallShellServices(services);
    Pump();
  }

  std::string CopyOfSample() {
    const auto sample = std::filesystem::path(TELLMAR_BINARY_DIR) / "stage/Sample";
    std::filesystem::copy(sample, home_.path() / "Sample", std::filesystem::copy_options::recursive);
    return (home_.path() / "Sample/Sample.zpj").string();
  }

  // Gives `window` the keyboard for real keys: with no window manager here the
  // keys go to the window under the pointer. False when the frame did not
  // become active with the focus in `window`.
  bool GiveKeysTo(wxWindow* window, wxPoint at) {
    wxUIActionSimulator pointer;
    pointer.MouseMove(window->ClientToScreen(at));
    frame_->Raise();
    window->SetFocus();
    return PumpUntil([&] {
      wxWindow* focus = wxWindow::FindFocus();
      return frame_->IsActive() && focus != nullptr && (focus == window || window->IsDescendant(focus));
    });
  }

  // The state a menu item shows after its menu's update, as when it opens.
  bool MenuItemEnabled(UINT id) {
    wxMenuBar* bar = frame_->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) bar->GetMenu(i)->UpdateUI(frame_);
    return bar->IsEnabled(WxIdOf(id));
  }

  tellmar::testing::TempDir home_{"mainframe"};
  tellmar::testing::ScopedEnvironment environment_;
  NoHost host_;
  FakePrompter prompter_;
  std::unique_ptr<CatalogueApp> app_ = std::make_unique<CatalogueApp>(host_);
  CMainFrame* frame_ = nullptr;
};

TEST_F(MainFrameTest, TheMenusBarsAndEnablingFollowTheOpenProject) {
  wxMenuBar* start = frame_->GetMenuBar();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->GetMenuCount(), 4u);
  EXPECT_EQ(frame_->GetTitle(), "Zorvek Tellmar");
  for (UINT id : {ID_VIEW_PROJECT_EXPLORER, ID_VIEW_TOOLS_EXPLORER, ID_VIEW_PROPERTIES_EXPLORER, IDW_TAB_BAR}) {
    ASSERT_NE(frame_->GetBar(id), nullptr) << id;
    EXPECT_TRUE(frame_->GetBar(id)->IsShown()) << id;
  }
  EXPECT_TRUE(MenuItemEnabled(ID_OPEN_PROJECT));
  EXPECT_FALSE(MenuItemEnabled(ID_CLOSE_PROJECT));
  EXPECT_FALSE(MenuItemEnabled(ID_FILE_MRU_PROJECT1));  // an empty recent list
  // Print Setup shows the desktop's page setup, here closed as a window manager would.
  EXPECT_TRUE(MenuItemEnabled(ID_FILE_PRINT_SETUP));
  std::atomic<bool> pageSetupShown{false};
  std::thread closer([&pageSetupShown] {
    tellmar::test::XWindowProbe probe;
    const unsigned long window = probe.Connected() ? probe.WaitForWindow("Page Setup", std::chrono::seconds(30)) : 0;
    if (window == 0) return;
    pageSetupShown = true;
    (void)probe.SavePng(window, std::string(TELLMAR_BINARY_DIR) + "/screenshots/main-frame-page-setup.png");
    (void)probe.RequestClose(window);
  });
  EXPECT_TRUE(frame_->ExecuteCommand(ID_FILE_PRINT_SETUP));
  closer.join();
  EXPECT_TRUE(pageSetupShown) << "Print Setup showed no page setup";

  ASSERT_TRUE(frame_->OpenProjectFile(CopyOfSample()));
  Pump();
  wxMenuBar* project = frame_->GetMenuBar();
  EXPECT_EQ(project->GetMenuCount(), 7u);
  EXPECT_EQ(frame_->GetTitle(), "Sample - Zorvek Tellmar");
  struct Case {
    UINT id;
    bool enabled;
  };
  // Commands nothing handles (yet, or ever) are disabled; Save has no active page; Open of a page needs the project.
  for (const Case& c : {Case{ID_CLOSE_PROJECT, true}, Case{ID_OPEN_PROJECT, true}, Case{ID_VIEW_TOOLS_EXPLORER, true},
                        Case{ID_FILE_MRU_PROJECT1, true}, Case{ID_CHECK_SPELLING, false}, Case{ID_CHECK_LINKS, false},
                        Case{ID_FORMAT_PARAGRAPH, false}, Case{ID_FILE_SAVE, false}, Case{ID_FILE_SAVE_AS, false},
                        Case{ID_FILE_OPEN, true}, Case{ID_EDIT_UNDO, false}, Case{ID_WINDOW_CASCADE, false}}) {
    EXPECT_EQ(MenuItemEnabled(c.id), c.enabled) << c.id;
  }
  // Save shows no page name while no page is active.
  EXPECT_EQ(project->GetLabel(WxIdOf(ID_FILE_SAVE)), "&Save\tCtrl+S");
  EXPECT_EQ(project->GetLabel(WxIdOf(ID_FILE_SAVE_AS)), "Save &As...");
  wxToolBar* toolbar = frame_->GetStandardToolbar();
  toolbar->UpdateWindowUI();
  EXPECT_TRUE(toolbar->GetToolEnabled(WxIdOf(ID_OPEN_PROJECT)));
  EXPECT_FALSE(toolbar->GetToolEnabled(WxIdOf(ID_EDIT_CUT)));

  // The View menu's bar commands hide and show the bars and check while shown.
  EXPECT_TRUE(frame_->ExecuteCommand(ID_VIEW_TOOLS_EXPLORER));
  Pump();
  EXPECT_FALSE(frame_->GetDockManager().IsBarVisible(ID_VIEW_TOOLS_EXPLORER));
  MenuItemEnabled(ID_VIEW_TOOLS_EXPLORER);
  EXPECT_FALSE(project->IsChecked(WxIdOf(ID_VIEW_TOOLS_EXPLORER)));
  EXPECT_TRUE(project->IsChecked(WxIdOf(ID_VIEW_PROJECT_EXPLORER)));
  EXPECT_TRUE(frame_->ExecuteCommand(ID_VIEW_TOOLS_EXPLORER));
  Pump();
  tellmar::test::SaveScreenshot("main-frame-project");

  EXPECT_TRUE(frame_->ExecuteCommand(ID_CLOSE_PROJECT));
  EXPECT_EQ(frame_->GetMenuBar()->GetMenuCount(), 4u);
  EXPECT_EQ(frame_->GetTitle(), "Zorvek Tellmar");
  EXPECT_FALSE(app_->GetProject().IsOpen());
}

// An idle round asks each button of the standard toolbar for its state once
// (the frame's own pass and the toolbar's both sent every button's update),
// and the buttons still follow what they stand for.
TEST_F(MainFrameTest, AnIdleRoundUpdatesEachStandardToolbarButtonOnce) {
  wxToolBar* bar = frame_->GetToolBar();
  ASSERT_NE(bar, nullptr);
  struct Counter : wxEvtHandler {
    Counter() {
      Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        ++seen[event.GetId()];
        event.Skip();
      });
    }
    std::map<int, int> seen;
  } counter;
  bar->PushEventHandler(&counter);
  const long interval = wxUpdateUIEvent::GetUpdateInterval();
  wxUpdateUIEvent::SetUpdateInterval(0);
  const auto round = [&] {
    counter.seen.clear();
    wxIdleEvent idle;
    frame_->SendIdleEvents(idle);
  };
  round();
  int buttons = 0;
  for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    if (tool->IsSeparator()) continue;
    ++buttons;
    EXPECT_EQ(counter.seen[tool->GetId()], 1) << "tool " << tool->GetId();
  }
  EXPECT_GT(buttons, 10);
  EXPECT_FALSE(bar->GetToolEnabled(WxIdOf(ID_PUBLISH)));
  ASSERT_TRUE(frame_->OpenProjectFile(CopyOfSample()));
  Pump();
  round();
  EXPECT_EQ(counter.seen[WxIdOf(ID_PUBLISH)], 1);
  EXPECT_TRUE(bar->GetToolEnabled(WxIdOf(ID_PUBLISH)));
  // Asked outside idle time the frame updates its toolbar too.
  counter.seen.clear();
  frame_->UpdateWindowUI();
  EXPECT_EQ(counter.seen[WxIdOf(ID_PUBLISH)], 1);
  wxUpdateUIEvent::SetUpdateInterval(interval);
  bar->PopEventHandler();
}

// Of the frame's windows only the frame and its toolbars take command states
// in an idle round: no other window sends an update-UI event of its own. A
// dialog's windows still get theirs.
TEST_F(MainFrameTest, AnIdleRoundSendsCommandStatesToTheFrameAndItsToolbarsAlone) {
  ASSERT_TRUE(frame_->OpenProjectFile(CopyOfSample()));
  Pump();
  struct Sources : wxEventFilter {
    int FilterEvent(wxEvent& event) override {
      if (event.GetEventType() == wxEVT_UPDATE_UI) seen.insert(event.GetEventObject());
      return Event_Skip;
    }
    std::set<wxObject*> seen;
  } sources;
  wxToolBar* formatting = frame_->GetFormatBar()->GetFormattingToolbar();
  ASSERT_NE(formatting, nullptr);
  const long interval = wxUpdateUIEvent::GetUpdateInterval();
  wxUpdateUIEvent::SetUpdateInterval(0);
  wxEvtHandler::AddFilter(&sources);
  wxIdleEvent idle;
  frame_->SendIdleEvents(idle);
  const std::set<wxObject*> fromFrame = sources.seen;
  // A dialog's button enabled by its dialog's update-UI handler, as the toolkit does it.
  wxDialog dialog(frame_, wxID_ANY, "Dialog");
  auto* button = new wxButton(&dialog, wxID_APPLY, "Apply");
  dialog.Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, wxID_APPLY);
  dialog.Show();
  ASSERT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen(); }));
  wxIdleEvent dialogIdle;
  dialog.SendIdleEvents(dialogIdle);
  wxEvtHandler::RemoveFilter(&sources);
  wxUpdateUIEvent::SetUpdateInterval(interval);
  EXPECT_FALSE(button->IsEnabled()) << "the dialog's button missed its update";
  EXPECT_EQ(wxUpdateUIEvent::GetMode(), wxUPDATE_UI_PROCESS_ALL);
  dialog.Hide();

  EXPECT_TRUE(fromFrame.count(frame_->GetStandardToolbar()));
  EXPECT_TRUE(fromFrame.count(formatting));
  for (wxObject* source : fromFrame) {
    if (dynamic_cast<wxMenu*>(source) != nullptr) continue;
    EXPECT_TRUE(source == frame_ || source == frame_->GetStandardToolbar() || source == formatting)
        << "an update-UI event came from "
        << (dynamic_cast<wxWindow*>(source) != nullptr ? dynamic_cast<wxWindow*>(source)->GetClassInfo()->GetClassName()
                                                       : L"?");
  }
}

// The toolkit's own idle work runs in every window of the frame, in those
// that take no idle events too: the project tree lays out an item added to it
// in the frame's idle round, not before.
TEST_F(MainFrameTest, TheProjectTreeLaysOutAnAddedItemInTheFramesIdleRound) {
  ASSERT_TRUE(frame_->OpenProjectFile(CopyOfSample()));
  Pump();
  CProjectTreeCtrl* tree = frame_->GetProjectExplorerBar()->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  const wxTreeItemId root = CBaseTreeCtrl::Id(tree->Tree().GetRootItem());
  const wxTreeItemId last = tree->GetLastChild(root);
  wxRect lastRect, before, after;
  ASSERT_TRUE(tree->GetBoundingRect(last, lastRect));
  const wxTreeItemId added = tree->AppendItem(root, "added");
  ASSERT_TRUE(tree->GetBoundingRect(added, before));
  EXPECT_LE(before.y, lastRect.y) << "laid out before the idle round";
  wxIdleEvent idle;
  frame_->SendIdleEvents(idle);
  ASSERT_TRUE(tree->GetBoundingRect(added, after));
  EXPECT_GT(after.y, lastRect.y) << "not laid out in the frame's idle round";
  tree->Delete(added);
}

TEST_F(MainFrameTest, TheToolsExplorerShowsTheStarterToolsAndAClickWithoutAPageDoesNothing) {
  // A new user's tools, as start-up seeds them, in a new frame.
  frame_->Destroy();
  Pump();
  ASSERT_TRUE(SeedToolRegistry(std::string(TELLMAR_BINARY_DIR) + "/stage").ok());
  Open();
  auto* tools = dynamic_cast<CToolsExplorerBar*>(frame_->GetBar(ID_VIEW_TOOLS_EXPLORER));
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetLabel(), "Tools Explorer");
  EXPECT_GT(tools->GroupBox()->GetCount(), 1u);
  ASSERT_FALSE(tools->ToolList()->Tools().empty());
  std::string inserted;
  frame_->Hooks().insertTool = [&inserted](const std::string& id) { inserted = id; };
  EXPECT_FALSE(tools->OnToolClick(tools->ToolList()->Tools().front()));
  EXPECT_TRUE(inserted.empty());
  EXPECT_TRUE(prompter_.messages.empty());
  tellmar::test::SaveScreenshot("main-frame-tools-explorer");
}

TEST_F(MainFrameTest, ClosingKeepsTheBarsLayoutForTheNextFrame) {
  EXPECT_TRUE(frame_->ExecuteCommand(ID_VIEW_PROPERTIES_EXPLORER));
  Pump();
  ASSERT_FALSE(frame_->GetDockManager().IsBarVisible(ID_VIEW_PROPERTIES_EXPLORER));
  ASSERT_TRUE(frame_->Close());
  Pump();
  frame_ = nullptr;
  Open();
  EXPECT_FALSE(frame_->GetDockManager().IsBarVisible(ID_VIEW_PROPERTIES_EXPLORER));
  EXPECT_TRUE(frame_->GetDockManager().IsBarVisible(ID_VIEW_PROJECT_EXPLORER));
}

TEST_F(MainFrameTest, TheFormattingBarIsDisabledWithoutAPageAndItsMenuItemHidesIt) {
  shell::CFormatBar* bar = frame_->GetFormatBar();
  ASSERT_NE(bar, nullptr);
  wxIdleEvent idle;
  frame_->ProcessWindowEvent(idle);
  Pump();
  EXPECT_FALSE(bar->GetFontSizeBox()->IsEnabled());
  EXPECT_FALSE(bar->GetParagraphStyleBox()->IsEnabled());
  EXPECT_EQ(bar->GetParagraphStyleBox()->GetCount(), 9u);
  EXPECT_FALSE(frame_->IsCommandEnabled(ID_FORMAT_BOLD));

  for (UINT id : {ID_VIEW_FORMATBAR, ID_VIEW_TOOLBAR}) {
    ASSERT_TRUE(bar->IsToolBarVisible(id));
    EXPECT_TRUE(frame_->ExecuteCommand(id));
    Pump();
    EXPECT_FALSE(bar->IsToolBarVisible(id)) << id;
    (void)MenuItemEnabled(id);
    EXPECT_FALSE(frame_->GetMenuBar()->IsChecked(WxIdOf(id))) << id;
    EXPECT_TRUE(frame_->ExecuteCommand(id));
    (void)MenuItemEnabled(id);
    EXPECT_TRUE(frame_->GetMenuBar()->IsChecked(WxIdOf(id))) << id;
  }

  // A layout saved by a frame loads in the next one, which docks the
  // formatting bar beside it: the saved layout never names it.
  EXPECT_TRUE(frame_->ExecuteCommand(ID_VIEW_PROPERTIES_EXPLORER));
  ASSERT_TRUE(frame_->Close());
  Pump();
  frame_ = nullptr;
  Open();
  EXPECT_FALSE(frame_->GetDockManager().IsBarVisible(ID_VIEW_PROPERTIES_EXPLORER));
  EXPECT_TRUE(frame_->GetFormatBar()->IsToolBarVisible(ID_VIEW_FORMATBAR));
  EXPECT_TRUE(frame_->GetFormatBar()->GetFormattingToolbar()->IsShownOnScreen());
}

TEST_F(MainFrameTest, TheFramesKeysWinOverAFocusedEditorWhereTheRouteTakesThem) {
  auto* editor = new tellmar::htmledit::HtmlEditCtrl(frame_->GetPageArea(), wxID_ANY, wxPoint(0, 0), wxSize(500, 400));
  ASSERT_TRUE(editor->Editor().LoadXml("<html><body contenteditable=\"true\"><p>Hello</p></body></html>").ok());
  FakePageDocument document;
  frame_->Hooks().activeRoute = [&] { return std::vector<CCmdTarget*>{&document}; };
  const auto body = [&] { return editor->Editor().GetDocument().Body()->InnerHtml(); };
  ASSERT_TRUE(GiveKeysTo(editor, wxPoint(250, 200))) << "the editor did not get the keyboard";
  wxUIActionSimulator keys;
  keys.Text("ab");
  ASSERT_TRUE(PumpUntil([&] { return body().find("ab") != std::string::npos; }))
      << "the typed keys did not reach the editor: " << body();
  const std::string typed = body();

  // Undo, redo and bold go to the page's document; the editor keeps its text and format.
  keys.Char('z', wxMOD_CONTROL);
  keys.Char('y', wxMOD_CONTROL);
  keys.Char('b', wxMOD_CONTROL);
  keys.Char(WXK_BACK, wxMOD_ALT);
  Pump();
  EXPECT_EQ(document.undo, 2);
  EXPECT_EQ(document.redo, 1);
  EXPECT_EQ(document.bold, 1);
  EXPECT_EQ(body(), typed);
  tellmar::test::SaveScreenshot("main-frame-editor-keys");

  // With no page document on the route the keys stay the editor's own.
  frame_->Hooks().activeRoute = nullptr;
  keys.Char('z', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return body() != typed; }));
  EXPECT_EQ(document.undo, 2);
}

// The popup titled `title` among the items of `menu` and their popups, or null.
wxMenu* PopupIn(wxMenu& menu, const wxString& title) {
  for (wxMenuItem* item : menu.GetMenuItems()) {
    if (!item->IsSubMenu()) continue;
    if (item->GetItemLabel() == title) return item->GetSubMenu();
    if (wxMenu* found = PopupIn(*item->GetSubMenu(), title)) return found;
  }
  return nullptr;
}

wxMenu* SimulatorsPopup(wxMenuBar& bar) {
  for (size_t i = 0; i < bar.GetMenuCount(); ++i) {
    if (wxMenu* popup = PopupIn(*bar.GetMenu(i), "&Simulators")) return popup;
  }
  return nullptr;
}

// The catalogue's groups and items as menu texts, to compare popups with.
std::vector<std::string> Lines(const wxMenu& menu) {
  std::vector<std::string> lines;
  for (const wxMenuItem* group : menu.GetMenuItems()) {
    lines.push_back(group->GetItemLabel().utf8_string());
    if (!group->IsSubMenu()) continue;
    for (const wxMenuItem* item : group->GetSubMenu()->GetMenuItems()) {
      lines.push_back("  " + item->GetItemLabel().utf8_string() + " " + std::to_string(CommandOf(item->GetId())));
    }
  }
  return lines;
}

TEST_F(MainFrameTest, TheSimulatorsPopupListsTheCatalogueAndItsCommandsShowTheBars) {
  CSimulatorDock& simulators = frame_->GetSimulatorDock();
  std::vector<std::string> expected;
  for (const auto& group : simulators.Bars().Menu()) {
    expected.push_back(group.title);
    for (const auto& item : group.items) expected.push_back("  " + item.text + " " + std::to_string(item.commandId));
  }
  ASSERT_GT(expected.size(), 1u) << "the install folder lists no simulator";
  // The same popup in the start menu, the project menu and under the Simulators button's arrow.
  ASSERT_NE(SimulatorsPopup(*frame_->GetMenuBar()), nullptr);
  EXPECT_EQ(Lines(*SimulatorsPopup(*frame_->GetMenuBar())), expected);
  wxToolBarToolBase* button = frame_->GetStandardToolbar()->FindById(WxIdOf(ID_VIEW_SIMULATORS));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetDropdownMenu(), nullptr);
  EXPECT_EQ(Lines(*button->GetDropdownMenu()), expected);

  const std::string project = CopyOfSample();
  ASSERT_TRUE(frame_->OpenProjectFile(project));
  Pump();
  ASSERT_NE(SimulatorsPopup(*frame_->GetMenuBar()), nullptr);
  EXPECT_EQ(Lines(*SimulatorsPopup(*frame_->GetMenuBar())), expected);
  const UINT first = static_cast<UINT>(simulators.Bars().Menu().front().items.front().commandId);
  EXPECT_TRUE(MenuItemEnabled(first));
  // The platform groups are submenus, not commands: an update must leave them open to the user.
  for (wxMenu* popup : {SimulatorsPopup(*frame_->GetMenuBar()), button->GetDropdownMenu()}) {
    popup->UpdateUI(frame_);
    for (const wxMenuItem* group : popup->GetMenuItems()) {
      EXPECT_TRUE(group->IsEnabled()) << group->GetItemLabelText();
    }
  }
  frame_->GetStandardToolbar()->UpdateWindowUI();
  EXPECT_TRUE(frame_->GetStandardToolbar()->GetToolEnabled(WxIdOf(ID_VIEW_SIMULATORS)));

  // Its command shows the bar and checks the item; again, hides and unchecks it.
  EXPECT_TRUE(frame_->ExecuteCommand(first));
  Pump();
  ASSERT_TRUE(simulators.IsChecked(static_cast<int>(first)));
  EXPECT_TRUE(MenuItemEnabled(first));
  EXPECT_TRUE(frame_->GetMenuBar()->IsChecked(WxIdOf(first)));
  tellmar::test::SaveScreenshot("main-frame-simulator");
  EXPECT_TRUE(frame_->ExecuteCommand(first));
  Pump();
  EXPECT_FALSE(simulators.IsChecked(static_cast<int>(first)));

  // The project keeps the bars it showed: closed with the bar shown, it shows it again when reopened.
  EXPECT_TRUE(frame_->ExecuteCommand(first));
  Pump();
  ASSERT_TRUE(frame_->CloseProject(FALSE));
  EXPECT_TRUE(frame_->ExecuteCommand(first));
  Pump();
  ASSERT_FALSE(simulators.IsChecked(static_cast<int>(first)));
  ASSERT_TRUE(frame_->OpenProjectFile(project));
  Pump();
  EXPECT_TRUE(simulators.IsChecked(static_cast<int>(first)));

  // The program's saved bar layout leaves the simulator bars to the project.
  ASSERT_TRUE(frame_->Close());
  Pump();
  frame_ = nullptr;
  const auto saved = tellmar::ui::LoadBarLayout(app_->GetProfileStore(), "ToolBarPos", [](UINT) { return true; });
  ASSERT_TRUE(saved.has_value());
  const auto named = tellmar::ui::LayoutTextBars(saved->layoutText);
  ASSERT_TRUE(named.has_value());
  EXPECT_FALSE(named->empty());
  for (UINT id : *named) EXPECT_FALSE(id >= ID_SIMULATOR_FIRST && id <= ID_SIMULATOR_LAST) << id;
  for (const auto& sizes : saved->sizes)
    EXPECT_FALSE(sizes.barId >= ID_SIMULATOR_FIRST && sizes.barId <= ID_SIMULATOR_LAST);
}

TEST_F(MainFrameTest, TheAboutBoxShowsTheVersionAndTheLinkCommandsOpenTheMakersPages) {
  for (UINT id : {ID_APP_ABOUT, ID_HELP_SUPPORT, ID_SEND_FEEDBACK}) EXPECT_TRUE(MenuItemEnabled(id)) << id;

  std::vector<std::string> opened;
  bool browserTakesIt = true;
  frame_->Dialogs().openAddress = [&](const std::string& address) {
    opened.push_back(address);
    return browserTakesIt;
  };

  // The program's own About command, its dialog looked at while it is up; its link goes the commands' way.
  bool shown = false;
  tellmar::test::WhenModal([&] {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* about = dynamic_cast<CAboutDlg*>(w);
      if (about == nullptr || !about->IsModal()) continue;
      shown = true;
      EXPECT_EQ(about->GetTitle(), "About Tellmar");
      EXPECT_EQ(about->GetVersionText()->GetLabel().utf8_string(),
                "Version " + app_->GetVersionInfo().GetFileVersion());
      EXPECT_EQ(about->GetLink()->GetURL().utf8_string(), std::string(shell::MakerWebSite()));
      tellmar::test::SaveScreenshot("main-frame-about");
      wxHyperlinkEvent click(about->GetLink(), about->GetLink()->GetId(), about->GetLink()->GetURL());
      about->GetLink()->GetEventHandler()->ProcessEvent(click);
      about->EndModal(wxID_OK);
    }
  });
  EXPECT_TRUE(frame_->ExecuteCommand(ID_APP_ABOUT));
  Pump();
  EXPECT_TRUE(shown);
  EXPECT_NE(app_->GetVersionInfo().GetFileVersion(), "");
  EXPECT_EQ(opened, std::vector<std::string>{std::string(shell::MakerWebSite())});
  opened.clear();

  const std::vector<UINT> links{shell::ID_MAKER_WEB_SITE, shell::ID_MAKER_ADD_ONS, ID_HELP_SUPPORT, ID_SEND_FEEDBACK};
  for (UINT id : links) EXPECT_TRUE(frame_->ExecuteCommand(id)) << id;
  ASSERT_EQ(opened.size(), links.size());
  EXPECT_EQ(opened.front(), std::string(shell::MakerWebSite()));
  for (const std::string& address : opened) EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
  EXPECT_EQ(std::set<std::string>(opened.begin(), opened.end()).size(), links.size());
  EXPECT_TRUE(prompter_.beeps.empty());
  EXPECT_TRUE(prompter_.messages.empty());

  // No browser takes the address: a beep, and the user is told which address did not open.
  browserTakesIt = false;
  EXPECT_TRUE(frame_->ExecuteCommand(ID_HELP_SUPPORT));
  EXPECT_EQ(prompter_.beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_NE(prompter_.messages[0].text.find(opened.back()), std::string::npos) << prompter_.messages[0].text;
}

TEST_F(MainFrameTest, OptionsRunsTheSheetAndKeepsOnlyAnAcceptedChange) {
  EXPECT_TRUE(MenuItemEnabled(ID_OPTIONS));
  app_->LoadSettings();
  const BOOL before = app_->GetOptions().AutoProjectReopen;
  for (const bool accept : {false, true}) {
    frame_->Dialogs().options = [accept](COptionsSheet& sheet) {
      CGeneralOptionsPage page;
      page.OnInit(sheet);
      page.autoProjectReopen = !page.autoProjectReopen;
      page.OnOK(sheet);
      return accept;
    };
    EXPECT_TRUE(frame_->ExecuteCommand(ID_OPTIONS));
    app_->LoadSettings();
    EXPECT_EQ(app_->GetOptions().AutoProjectReopen != before, accept) << accept;
  }
}

// The first item below `parent` (depth first) whose project item has all of `type`'s bits.
// Walks as the program does: a folder not filled yet fills when reached.
wxTreeItemId FindByType(CProjectTreeCtrl& tree, const wxTreeItemId& parent, DWORD type) {
  const tellmar::IItemTree& items = tree.Tree();
  for (tellmar::TreeItem child = items.GetChildItem(CBaseTreeCtrl::Handle(parent)); child != 0;
       child = items.GetNextSiblingItem(child)) {
    const CProjectItem* item = items.GetItemData(child);
    if (item != nullptr && (item->GetType() & type) == type) return CBaseTreeCtrl::Id(child);
    if (wxTreeItemId below = FindByType(tree, CBaseTreeCtrl::Id(child), type); below.IsOk()) return below;
  }
  return {};
}

TEST_F(MainFrameTest, TheProjectExplorerShowsTheProjectAndOpensItsPages) {
  std::vector<std::string> opened;
  frame_->Hooks().openPage = [&](const std::string& path) -> CMunderDoc* {
    opened.push_back(path);
    return nullptr;
  };
  CMainProjectExplorer* explorer = frame_->GetProjectExplorerBar();
  ASSERT_NE(explorer, nullptr);
  EXPECT_EQ(frame_->GetBar(ID_VIEW_PROJECT_EXPLORER), explorer);
  EXPECT_EQ(frame_->GetProjectTree(), nullptr);
  EXPECT_FALSE(explorer->IsCommandEnabled(ID_PUBLISH));

  ASSERT_TRUE(frame_->OpenProjectFile(CopyOfSample()));
  Pump();
  CProjectTreeCtrl* tree = explorer->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(frame_->GetProjectTree(), explorer);
  const wxTreeItemId root = CBaseTreeCtrl::Id(tree->Tree().GetRootItem());
  EXPECT_EQ(tree->GetItemText(root), "Sample");
  EXPECT_TRUE(tree->IsExpanded(root));
  EXPECT_EQ(tree->GetChildrenCount(root, false), 4u);  // the four device nodes
  EXPECT_TRUE(MenuItemEnabled(ID_PUBLISH));
  EXPECT_TRUE(explorer->HasPublishableDeviceNodes());
  EXPECT_NE(explorer->GetAllDevicesNode(), nullptr);

  // A page of a device node: the commands of a file, the node's name for a find.
  const wxTreeItemId page = FindByType(*tree, root, kTypePageEntry);
  ASSERT_TRUE(page.IsOk());
  tree->EnsureVisible(page);
  tree->SelectItem(page);
  tree->SetFocus();
  Pump();
  EXPECT_TRUE(frame_->IsCommandEnabled(tellmar::explorer_cmd::kOpen));
  EXPECT_TRUE(frame_->IsCommandEnabled(ID_EDIT_COPY));
  EXPECT_FALSE(frame_->IsCommandEnabled(ID_EDIT_CUT));
  EXPECT_FALSE(frame_->IsCommandEnabled(tellmar::explorer_cmd::kNewFolder));
  EXPECT_FALSE(explorer->GetSelectedDeviceNodeName(false).empty());
  tellmar::test::SaveScreenshot("project-explorer-sample");

  const CProjectItem* item = tree->Tree().GetItemData(CBaseTreeCtrl::Handle(page));
  EXPECT_TRUE(frame_->ExecuteCommand(tellmar::explorer_cmd::kOpen));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], item->GetFullPath());
  EXPECT_EQ(frame_->GetProjectTree()->FindItem(item->GetFullPath()), item);

  // Find in Project searches the pages' files: their mark-up ...
  CSearchRequest request;
  request.flags = SEARCH_PROJECT | SEARCH_MARKUP;
  request.findText = "<card";
  std::vector<std::unique_ptr<CFindResult>> results;
  EXPECT_TRUE(explorer->FindInProject(results, request));
  EXPECT_FALSE(results.empty());
  // ... or the text a user sees: "Home" is the text of a link on two pages
  // of each node, and never the id of the start card.
  request.flags = SEARCH_PROJECT;
  request.findText = "Home";
  std::vector<std::unique_ptr<CFindResult>> seen;
  EXPECT_TRUE(explorer->FindInProject(seen, request));
  EXPECT_EQ(seen.size(), 8u) << [&] {
    std::string paths;
    for (const auto& hit : seen) paths += hit->fullPath + "\n";
    return paths;
  }();
  for (const auto& hit : seen) {
    EXPECT_EQ(hit->context, "Home") << hit->fullPath;
    EXPECT_EQ(hit->fullPath.find("/index."), std::string::npos) << hit->fullPath;
  }
  // Within the selection's device node only.
  const std::string nodeFolder = item->GetOwner()->GetFullPath() + "/";
  std::vector<std::unique_ptr<CFindResult>> inNode;
  request.flags = SEARCH_DEVICE_NODE | SEARCH_MARKUP;
  request.findText = "<card";
  EXPECT_TRUE(explorer->FindInProject(inNode, request));
  EXPECT_LT(inNode.size(), results.size());
  for (const auto& hit : inNode) EXPECT_EQ(hit->fullPath.rfind(nodeFolder, 0), 0u) << hit->fullPath;

  // The root's context menu; none without a project.
  const wxRect rootRect = [&] {
    wxRect rect;
    tree->GetBoundingRect(root, rect, true);
    return rect;
  }();
  const std::vector<tellmar::MenuLine> lines = explorer->ContextMenu(rootRect.GetPosition() + wxPoint(2, 2), false);
  ASSERT_FALSE(lines.empty());
  EXPECT_STREQ(lines.front().text, "New Device Node...");
  EXPECT_EQ(tree->GetSelection(), root);

  // A right click as the tree receives it: on empty space the selection
  // stays and its menu shows; on an item, that item's menu, shown once.
  std::vector<std::vector<wxString>> shown;
  explorer->GetHooks().popupMenu = [&](wxMenu& menu, const wxPoint&) {
    std::vector<wxString> labels;
    for (const wxMenuItem* line : menu.GetMenuItems()) {
      if (!line->IsSeparator()) labels.push_back(line->GetItemLabelText());
    }
    shown.push_back(labels);
    return static_cast<int>(wxID_NONE);
  };
  const auto rightClick = [&](const wxPoint& at) {
    wxMouseEvent click(wxEVT_RIGHT_DOWN);
    click.SetPosition(at);
    click.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(click);
    Pump();
  };
  wxTreeItemIdValue cookie;
  wxTreeItemId node = tree->GetFirstChild(root, cookie);
  for (; node.IsOk(); node = tree->GetNextChild(root, cookie)) {
    const DWORD type = tree->Tree().GetItemData(CBaseTreeCtrl::Handle(node))->GetType();
    if ((type & kTypeDeviceNode) != 0 && (type & kTypeAllDevices) == 0) break;
  }
  ASSERT_TRUE(node.IsOk());
  tree->CollapseAllChildren(root);
  tree->Expand(root);
  tree->SelectItem(node);
  Pump();
  const wxPoint empty(tree->GetClientSize().x / 2, tree->GetClientSize().y - 4);
  int hitFlags = 0;
  ASSERT_FALSE(tree->HitTest(empty, hitFlags).IsOk()) << "no empty space below the items";
  rightClick(empty);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(tree->GetSelection(), node);
  const std::vector<wxString> nodeMenu{"New Page", "New Folder", "Add Files...", "Publish...",
                                       "Rename",   "Delete",     "Properties..."};
  EXPECT_EQ(shown[0], nodeMenu);
  rightClick(rootRect.GetPosition() + wxPoint(2, 2));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(tree->GetSelection(), root);
  EXPECT_EQ(shown[1].front(), "New Device Node...");
  explorer->GetHooks().popupMenu = nullptr;

  EXPECT_TRUE(frame_->ExecuteCommand(ID_CLOSE_PROJECT));
  EXPECT_EQ(explorer->GetProjectTree(), nullptr);
  EXPECT_TRUE(explorer->ContextMenu(wxPoint(5, 5), false).empty());
}

TEST_F(MainFrameTest, PublishingAndDeviceNodePropertiesGoThroughTheExplorer) {
  ASSERT_TRUE(frame_->OpenProjectFile(CopyOfSample()));
  Pump();
  CMainProjectExplorer* explorer = frame_->GetProjectExplorerBar();
  struct Run {
    bool selection, shift;
  };
  std::vector<Run> runs;
  std::vector<bool> prepared;
  explorer->GetHooks().runPublish = [&](IProjectTree* tree, bool selection, bool shift) {
    EXPECT_EQ(tree, explorer);
    runs.push_back({selection, shift});
  };
  bool cancel = false;
  explorer->GetHooks().prepareToPublish = [&](bool shift) {
    prepared.push_back(shift);
    return !cancel;
  };
  prompter_.shiftDown = true;
  EXPECT_TRUE(frame_->ExecuteCommand(ID_PUBLISH));
  prompter_.shiftDown = false;
  EXPECT_TRUE(frame_->ExecuteCommand(ID_PUBLISH_SELECTION));
  cancel = true;  // the save question cancelled: nothing is published
  EXPECT_TRUE(frame_->ExecuteCommand(ID_PUBLISH));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(!runs[0].selection && runs[0].shift);
  EXPECT_TRUE(runs[1].selection && !runs[1].shift);
  EXPECT_EQ(prepared, (std::vector<bool>{true, false, false}));

  // A device node's properties edit its own record, written back on OK only.
  CProjectTreeCtrl* tree = explorer->GetProjectTree();
  const tellmar::TreeItem root = tree->Tree().GetRootItem();
  tellmar::TreeItem node = 0;
  for (tellmar::TreeItem child = tree->Tree().GetChildItem(root); child;
       child = tree->Tree().GetNextSiblingItem(child)) {
    const CProjectItem* item = tree->Tree().GetItemData(child);
    if ((item->GetType() & kTypeAllDevices) == 0) node = child;
  }
  ASSERT_NE(node, 0u);
  tree->Tree().SelectItem(node);
  bool accept = false;
  int calls = 0;
  explorer->GetHooks().properties = [&](IProjectSettings&, int startPage, CPublishingInfo* record) {
    ++calls;
    EXPECT_EQ(startPage, 1);
    EXPECT_NE(record, nullptr);
    if (record) record->pathPublishDir = "/srv/node";
    return accept;
  };
  auto* deviceNode = static_cast<CDeviceNodeItem*>(tree->Tree().GetItemData(node));
  tree->SetFocus();
  EXPECT_TRUE(explorer->RunCommand(tellmar::explorer_cmd::kProperties));
  EXPECT_NE(deviceNode->GetPublishingInfo().pathPublishDir, "/srv/node");
  accept = true;
  EXPECT_TRUE(explorer->RunCommand(tellmar::explorer_cmd::kProperties));
  EXPECT_EQ(deviceNode->GetPublishingInfo().pathPublishDir, "/srv/node");
  EXPECT_EQ(calls, 2);
}

TEST_F(MainFrameTest, PublishSelectionShowsThePublishDialogOverTheProject) {
  // The program's own publishing run, as the user starts it: the dialog
  // lists the project's tree under its root with the selection chosen.
  ASSERT_TRUE(frame_->OpenProjectFile(CopyOfSample()));
  Pump();
  CProjectTreeCtrl* tree = frame_->GetProjectExplorerBar()->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  const tellmar::TreeItem root = tree->Tree().GetRootItem();
  tellmar::TreeItem node = 0;
  for (tellmar::TreeItem child = tree->Tree().GetChildItem(root); child;
       child = tree->Tree().GetNextSiblingItem(child)) {
    if (tree->Tree().GetItemText(child) == "Generic WAP") node = child;
  }
  ASSERT_NE(node, 0u);

  struct Shown {
    bool shown = false;
    std::string root;
    std::vector<std::string> nodes;
    std::vector<std::string> checked;
  };
  const auto publishSelection = [&](tellmar::TreeItem selected, const char* screenshot) {
    tree->Tree().SelectItem(selected);
    Shown seen;
    tellmar::test::WhenModal([&] {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<CPublishDlg*>(w);
        if (dialog == nullptr || !dialog->IsModal()) continue;
        seen.shown = true;
        const tellmar::ui::CheckTree& model = dialog->Tree().Model();
        for (int checked : model.FullyChecked()) seen.checked.push_back(model.Label(checked));
        // The project's root, then the device nodes in the order the Project Explorer shows them.
        wxTreeItemIdValue cookie;
        const wxTreeItemId top = dialog->Tree().GetFirstChild(dialog->Tree().GetRootItem(), cookie);
        seen.root = dialog->Tree().GetItemText(top).utf8_string();
        for (wxTreeItemId at = dialog->Tree().GetFirstChild(top, cookie); at.IsOk();
             at = dialog->Tree().GetNextSibling(at)) {
          seen.nodes.push_back(dialog->Tree().GetItemText(at).utf8_string());
        }
        tellmar::test::SaveScreenshot(screenshot);
        dialog->EndModal(wxID_CANCEL);
      }
    });
    EXPECT_TRUE(frame_->ExecuteCommand(ID_PUBLISH_SELECTION));
    Pump();
    return seen;
  };

  const Shown fromNode = publishSelection(node, "main-frame-publish-dialog");
  EXPECT_TRUE(fromNode.shown);
  EXPECT_EQ(fromNode.root, "Sample");
  EXPECT_EQ(fromNode.nodes, (std::vector<std::string>{"Generic WAP", "Nokia", "Openwave 3.1"}));
  ASSERT_FALSE(fromNode.checked.empty());
  EXPECT_EQ(fromNode.checked.front(), "Generic WAP");

  // The root stands for the whole project: everything starts checked.
  const Shown fromRoot = publishSelection(root, "main-frame-publish-dialog-root");
  EXPECT_TRUE(fromRoot.shown);
  ASSERT_FALSE(fromRoot.checked.empty());
  EXPECT_EQ(fromRoot.checked.front(), "Sample");
  for (const std::string& deviceNode : fromRoot.nodes) {
    EXPECT_NE(std::find(fromRoot.checked.begin(), fromRoot.checked.end(), deviceNode), fromRoot.checked.end())
        << deviceNode;
  }
}

TEST_F(MainFrameTest, TheProjectPropertiesSheetChecksItsFieldsAndStoresOnOk) {
  ASSERT_TRUE(frame_->OpenProjectFile(CopyOfSample()));
  Pump();
  // An empty name keeps the sheet open with the name restored; a folder target needs a path.
  tellmar::test::WhenModal([&] {
    CFilePropertiesSheet* sheet = nullptr;
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* d = dynamic_cast<CFilePropertiesSheet*>(w); d && d->IsModal()) sheet = d;
    }
    ASSERT_NE(sheet, nullptr);
    auto* name = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(CProjectGeneralProperties::kNameId));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetValue(), "Sample");
    EXPECT_FALSE(sheet->FindWindow(CProjectPublishingProperties::kDefaultsId)->IsShown());
    tellmar::test::SaveScreenshot("project-properties-general");
    name->SetValue("");
    tellmar::test::Click(sheet, wxID_OK);
    EXPECT_TRUE(sheet->IsModal());
    EXPECT_EQ(name->GetValue(), "Sample");
    ASSERT_FALSE(prompter_.messages.empty());
    EXPECT_EQ(prompter_.messages.back().text, "You must supply a project name!");
    name->SetValue("Shop");
    tellmar::test::Click(sheet, wxID_OK);  // the sample publishes to a folder it has not named
    EXPECT_EQ(prompter_.messages.back().text, "You must supply a local/network path!");
    tellmar::test::SaveScreenshot("project-properties-publishing");
    auto* path = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(CProjectPublishingProperties::kPathId));
    path->SetValue("/tmp/site");
    tellmar::test::Click(sheet, wxID_OK);
    if (sheet->IsModal()) {
      ADD_FAILURE() << "OK left the sheet open";
      sheet->EndModal(wxID_CANCEL);
    }
  });
  EXPECT_TRUE(frame_->ExecuteCommand(ID_PROJECT_PROPERTIES));
  Pump();
  EXPECT_EQ(app_->GetProject().GetProjectName(), "Shop");
  EXPECT_EQ(app_->GetProject().GetPublishingInfo().pathPublishDir, "/tmp/site");
  EXPECT_FALSE(app_->GetProject().GetPublishingInfo().useProjectPublishingInfo);
  CProjectTreeCtrl* tree = frame_->GetProjectExplorerBar()->GetProjectTree();
  EXPECT_EQ(tree->GetItemText(CBaseTreeCtrl::Id(tree->Tree().GetRootItem())), "Shop");
}

TEST_F(MainFrameTest, NewProjectRunsItsDialogAndMakesTheChosenDeviceNodes) {
  std::vector<std::string> nodes;
  frame_->Hooks().createDeviceNode = [&](const std::string& name) {
    nodes.push_back(name);
    return "/nodes/" + name;
  };
  for (UINT id : {ID_NEW_PROJECT, ID_PROJECT_WIZARD, ID_FILE_NEW}) EXPECT_TRUE(frame_->IsCommandEnabled(id)) << id;

  // The dialog as the user fills it: a name, the devices left as proposed, OK.
  tellmar::test::WhenModal([&] {
    wxDialog* dialog = nullptr;
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    auto* newProject = dynamic_cast<CNewProjectDlg*>(dialog);
    ASSERT_NE(newProject, nullptr);
    newProject->NameField()->SetValue("Shop");
    if (newProject->GetChosen().empty()) newProject->ToggleLine(0);
    tellmar::test::SaveScreenshot("main-frame-new-project");
    tellmar::test::Click(dialog, wxID_OK);
    if (dialog->IsModal()) {
      ADD_FAILURE() << "OK left the dialog open" << (prompter_.messages.empty() ? "" : prompter_.messages.back().text);
      dialog->EndModal(wxID_CANCEL);
    }
  });
  EXPECT_TRUE(frame_->ExecuteCommand(ID_NEW_PROJECT));
  Pump();
  const auto file = home_.path() / "Tellmar Projects/Shop/Shop.zpj";
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(frame_->GetTitle(), "Shop - Zorvek Tellmar");
  EXPECT_FALSE(nodes.empty()) << "no device node was asked for";

  // The wizard, cancelled, leaves the open project as it was.
  tellmar::test::WhenModal([] {
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
    }
  });
  EXPECT_TRUE(frame_->ExecuteCommand(ID_PROJECT_WIZARD));
  Pump();
  EXPECT_EQ(frame_->GetTitle(), "Shop - Zorvek Tellmar");
}

// The wizard's project comes with the simulator the user picked in it.
TEST_F(MainFrameTest, TheWizardShowsTheChosenSimulatorsBar) {
  ScriptedWizard wizard;
  CNewProjectSettings settings;
  settings.deviceFamily = 1;
  settings.simulatorChoice = 0;
  settings.simulatorName = "Nokia Simulator";
  wizard.choice = shell::NewProjectChoice{"Phones", (home_.path() / "made").string(), {}, settings};
  frame_->SetProjectDialogs(&wizard);
  CSimulatorDock& simulators = frame_->GetSimulatorDock();
  int nokia = 0;
  for (const auto& group : simulators.Bars().Menu()) {
    for (const auto& item : group.items) {
      if (item.simulator->GetDisplayName() == "Nokia Simulator") nokia = item.commandId;
    }
  }
  ASSERT_NE(nokia, 0) << "the install folder lists no Nokia simulator";
  EXPECT_TRUE(frame_->ExecuteCommand(ID_PROJECT_WIZARD));
  Pump();
  EXPECT_EQ(frame_->GetTitle(), "Phones - Zorvek Tellmar");
  EXPECT_TRUE(simulators.IsChecked(nokia));
  tellmar::test::SaveScreenshot("main-frame-wizard-simulator");
  frame_->SetProjectDialogs(nullptr);
}

TEST_F(MainFrameTest, GettingStartedActsOnTheChoiceAndRemembersTheBox) {
  const std::string sample = CopyOfSample();
  ASSERT_TRUE(frame_->OpenProjectFile(sample));
  ASSERT_TRUE(frame_->CloseProject(FALSE));
  struct Case {
    int choice;  // -1: cancelled
    BOOL dontBother;
    BOOL acted;
    const char* title;
  };
  for (const Case& c : {Case{-1, TRUE, FALSE, "Zorvek Tellmar"},
                        Case{CGettingStartedDlg::kRecentProject, FALSE, TRUE, "Sample - Zorvek Tellmar"}}) {
    std::vector<std::string> offered;
    frame_->Dialogs().gettingStarted = [&](CGettingStartedDlg& model, const std::vector<std::string>& recent) {
      offered = recent;
      model.dontBother = c.dontBother;
      model.choice = c.choice;
      return c.choice >= 0;
    };
    EXPECT_EQ(frame_->RunGettingStarted(), c.acted) << c.choice;
    EXPECT_EQ(offered, std::vector<std::string>{sample});
    EXPECT_EQ(frame_->GetTitle(), c.title);
    app_->LoadSettings();
    EXPECT_EQ(app_->GetOptions().ShowGettingStarted, !c.dontBother) << c.choice;
  }
}

// "Show me a sample project" never edits the installed sample: the user's own
// copy is made on first use, chosen from, edited, and kept as it is later.
TEST_F(MainFrameTest, TheSampleProjectIsTheUsersOwnCopy) {
  const auto copy = home_.path() / "Tellmar Projects/Sample";
  const auto installed = std::filesystem::path(TELLMAR_BINARY_DIR) / "stage/Sample/Sample.zpj";
  frame_->Dialogs().gettingStarted = [](CGettingStartedDlg& model, const std::vector<std::string>&) {
    model.choice = CGettingStartedDlg::kSampleProject;
    return true;
  };
  prompter_.fileChoices.push_back(std::vector<std::string>{(copy / "Sample.zpj").string()});
  EXPECT_TRUE(frame_->RunGettingStarted());
  ASSERT_EQ(prompter_.fileRequests.size(), 1u);
  EXPECT_EQ(prompter_.fileRequests[0].initialFolder, copy.string());
  EXPECT_EQ(frame_->GetTitle(), "Sample - Zorvek Tellmar");
  EXPECT_EQ(app_->GetProjectPath(false), (copy / "Sample.zpj").string());
  ASSERT_TRUE(std::filesystem::is_regular_file(copy / "All Devices/index.all"));

  // The user's edit stays in the copy; the next time the copy is not made again.
  ASSERT_TRUE(frame_->CloseProject(FALSE));
  const std::string installedBytes = tellmar::testing::ReadAll(installed.string());
  std::ofstream(copy / "All Devices/index.all", std::ios::app) << "<!-- mine -->";
  prompter_.fileChoices.push_back(std::nullopt);  // the chooser cancelled: the dialog comes back
  prompter_.fileChoices.push_back(std::vector<std::string>{(copy / "Sample.zpj").string()});
  EXPECT_TRUE(frame_->RunGettingStarted());
  EXPECT_NE(tellmar::testing::ReadAll((copy / "All Devices/index.all").string()).find("<!-- mine -->"),
            std::string::npos);
  EXPECT_EQ(tellmar::testing::ReadAll(installed.string()), installedBytes);
  EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(MainFrameTest, APropertiesExplorerTextFieldKeepsItsEditingKeys) {
  // The Properties Explorer is a real bar the page documents reach through the frame.
  ASSERT_NE(frame_->GetPropertiesExplorer(), nullptr);
  EXPECT_EQ(dynamic_cast<CBaseControlBar*>(frame_->GetPropertiesExplorer()),
            frame_->GetBar(ID_VIEW_PROPERTIES_EXPLORER));

  auto* field =
      new wxTextCtrl(frame_->GetBar(ID_VIEW_PROPERTIES_EXPLORER), wxID_ANY, "", wxPoint(4, 40), wxSize(150, -1));
  FakePageDocument document;
  frame_->Hooks().activeRoute = [&] { return std::vector<CCmdTarget*>{&document}; };
  ASSERT_TRUE(GiveKeysTo(field, wxPoint(10, 8))) << "the field did not get the keyboard";
  wxUIActionSimulator keys;
  keys.Text("ab");
  ASSERT_TRUE(PumpUntil([&] { return field->GetValue() == "ab"; }))
      << "the typed keys did not reach the field: " << field->GetValue();

  // Ctrl+Z and Delete belong to the field while it has the focus; the page's undo is untouched.
  keys.Char('z', wxMOD_CONTROL);
  keys.Char(WXK_DELETE);
  Pump();
  EXPECT_EQ(document.undo, 0);

  // In a field outside the bars the frame takes Ctrl+Z for the page again.
  auto* pageField = new wxTextCtrl(frame_->GetPageArea(), wxID_ANY, "", wxPoint(4, 4), wxSize(150, -1));
  pageField->SetFocus();
  Pump();
  keys.Char('z', wxMOD_CONTROL);
  Pump();
  EXPECT_EQ(document.undo, 1);
}

// Help opens the help book of the install folder at its welcome page, F1 too.
TEST_F(MainFrameTest, HelpOpensTheBookAtItsWelcomePage) {
  EXPECT_TRUE(std::filesystem::exists(frame_->GetHelpBookPath())) << frame_->GetHelpBookPath();
  EXPECT_TRUE(MenuItemEnabled(ID_HELP_TELLMAR));
  // The main window low on the screen: the help window comes up over it, whole on the screen.
  const wxRect area = wxDisplay(0u).GetClientArea();
  frame_->SetSize(area.GetRight() - 620, area.GetBottom() - 400, 600, 380);
  Pump();
  EXPECT_TRUE(frame_->ExecuteCommand(ID_HELP_TELLMAR));
  Pump();
  for (const auto& message : prompter_.messages) ADD_FAILURE() << message.text;
  auto* help = dynamic_cast<wxHtmlHelpFrame*>(frame_->GetHelpWindow());
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->IsShown());
  const wxRect shown = help->GetScreenRect();
  EXPECT_TRUE(area.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
  EXPECT_TRUE(shown.Intersects(frame_->GetScreenRect()));
  wxHtmlWindow* page = help->GetHelpWindow()->GetHtmlWindow();
  EXPECT_TRUE(page->GetOpenedPage().EndsWith("welcome_to_tellmar.htm")) << page->GetOpenedPage();
  EXPECT_EQ(page->GetOpenedPageTitle(), "Welcome to Tellmar");
  help->SetSize(60, 60, 760, 520);
  Pump();
  tellmar::test::SaveScreenshot("help-welcome");
  // Every page the contents name is in the book.
  for (const char* topic : {"projects.htm", "pages.htm", "simulators.htm", "publishing.htm"}) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(frame_->GetHelpBookPath()).parent_path() / topic))
        << topic;
  }
  help->Close();  // the window goes; F1 brings a new one
  Pump();
  EXPECT_TRUE(frame_->ExecuteCommand(ID_HELP));
  Pump();
  ASSERT_NE(frame_->GetHelpWindow(), nullptr);
  EXPECT_TRUE(frame_->GetHelpWindow()->IsShown());
}

}  // namespace

// Pages of the sample project in page windows: tabs, switching, the source row, typing and undo from the frame.
class PageWindowsTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // The design view needs the style sheets and the cleaning component.
    for (StartupStep step :
         {StartupStep::TransformAccess, StartupStep::Transformers, StartupStep::Tidy, StartupStep::DocTypes}) {
      ASSERT_TRUE(app_->RunStartupStep(step)) << static_cast<int>(step);
    }
    ASSERT_TRUE(frame_->OpenProject(CopyOfSample(), TRUE));
    Pump();
  }
  std::string PagePath(const std::string& name) { return (home_.path() / "Sample/All Devices" / name).string(); }
  CMunderDoc* OpenPage(const std::string& name) {
    CMunderDoc* document = frame_->OpenDocumentFile(PagePath(name));
    Pump();
    for (const auto& message : prompter_.messages) ADD_FAILURE() << message.text;
    prompter_.messages.clear();
    return document;
  }
  CTabViewManager& Tabs() { return *frame_->GetTabBar(); }
  // Picks an item of a list as the user does, with the list's event.
  static void Choose(wxComboBox* list, int index) {
    list->SetSelection(index);
    wxCommandEvent chosen(wxEVT_COMBOBOX, list->GetId());
    chosen.SetEventObject(list);
    chosen.SetInt(index);
    chosen.SetString(list->GetString(static_cast<unsigned>(index)));
    list->ProcessWindowEvent(chosen);
  }
  static wxString SourceText(CSourceViewCtrl* source) { return static_cast<wxStyledTextCtrl*>(source)->GetText(); }
  // Every simulator of the catalogue, each opened in its bar (null where one did not open).
  std::vector<CSimulatorBarWnd*> OpenEveryPhone() {
    CSimulatorDock& simulators = frame_->GetSimulatorDock();
    std::vector<CSimulatorBarWnd*> phones;
    for (const auto& group : simulators.Bars().Menu()) {
      for (const auto& item : group.items) {
        EXPECT_TRUE(frame_->ExecuteCommand(static_cast<UINT>(item.commandId)));
        Pump();
        phones.push_back(simulators.Window(item.commandId));
      }
    }
    return phones;
  }
  // What a phone's control draws over its whole area.
  static std::vector<std::uint32_t> Picture(CSimulatorBarWnd* window) {
    const int cx = window->Core().DrawAreaWidth(), cy = window->Core().DrawAreaHeight();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    window->Core().Draw(ControlSurface{pixels.data(), cx, cy, cx}, ControlRect{0, 0, cx, cy});
    return pixels;
  }
  // Runs the pages' idle work until `done` holds.
  bool IdleUntil(const std::function<bool()>& done) {
    return PumpUntil([&] {
      for (CMunderDoc* document : app_->GetPageTemplate().GetDocuments()) (void)document->OnIdleSync();
      return done();
    });
  }
};

// The frame's idle round goes to the windows that handle idle events: the
// frame, each bar (explorers, tab bar, simulators), the source view (its
// colouring, the editor's own idle work) and the path box of the Properties
// Explorer (its base's focus hand-over). Each of the others gets none, and
// other top-level windows keep the toolkit's way.
TEST_F(PageWindowsTest, AnIdleRoundGoesToTheWindowsThatHandleIdleAlone) {
  ASSERT_NE(OpenPage("index.all"), nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  page->ShowSource(true);
  Pump();
  struct Counter : wxEvtHandler {
    Counter() {
      Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        ++seen;
        event.Skip();
      });
    }
    int seen = 0;
  };
  std::vector<std::pair<wxWindow*, std::unique_ptr<Counter>>> counters;
  std::function<void(wxWindow*)> watch = [&](wxWindow* window) {
    counters.emplace_back(window, std::make_unique<Counter>());
    window->PushEventHandler(counters.back().second.get());
    for (wxWindow* child : window->GetChildren()) watch(child);
  };
  watch(frame_);
  if (wxMenuBar* menus = frame_->GetMenuBar(); menus != nullptr && !frame_->GetChildren().Find(menus)) watch(menus);
  wxIdleEvent idle;
  frame_->SendIdleEvents(idle);
  for (auto& [window, counter] : counters) window->PopEventHandler();
  EXPECT_EQ(wxIdleEvent::GetMode(), wxIDLE_PROCESS_ALL);

  const auto handlesIdle = [](wxWindow* window) {
    return dynamic_cast<CMainFrame*>(window) != nullptr || dynamic_cast<CBaseControlBar*>(window) != nullptr ||
           dynamic_cast<wxStyledTextCtrl*>(window) != nullptr || dynamic_cast<wxComboCtrlBase*>(window) != nullptr;
  };
  int bars = 0, others = 0;
  bool source = false, pathBox = false;
  for (const auto& [window, counter] : counters) {
    const wxString name = window->GetClassInfo()->GetClassName();
    if (handlesIdle(window)) {
      EXPECT_EQ(counter->seen, 1) << name;
    } else {
      EXPECT_EQ(counter->seen, 0) << name;
      ++others;
    }
    if (dynamic_cast<CBaseControlBar*>(window) != nullptr) ++bars;
    if (window == page->GetSourceCtrl()) source = true;
    if (dynamic_cast<wxComboCtrlBase*>(window) != nullptr) pathBox = true;
  }
  EXPECT_TRUE(source);
  EXPECT_TRUE(pathBox);
  EXPECT_GE(bars, 4);
  EXPECT_GT(others, 10);
}

// The source view colours what is not shown at idle time: in the frame's
// idle round.
TEST_F(PageWindowsTest, TheSourceViewColoursTheRestOfALongPageInTheFramesIdleRound) {
  // The sample's first page made long.
  std::string text;
  {
    std::ifstream in(PagePath("index.all"), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t end = text.find("</p>");
  ASSERT_NE(end, std::string::npos);
  std::string more;
  while (more.size() < 60000) more += "\n<p>Some &amp; text <b>bold</b></p>";
  text.insert(end + 4, more);
  std::ofstream(PagePath("index.all"), std::ios::binary) << text;
  ASSERT_NE(OpenPage("index.all"), nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  // The source row shown loads the text and colours what it shows.
  page->ShowSource(true);
  CSourceViewCtrl* source = page->GetSourceCtrl();
  ASSERT_NE(source, nullptr);
  const auto length = static_cast<long>(static_cast<wxStyledTextCtrl*>(source)->GetLength());
  ASSERT_GT(length, 60000);
  ASSERT_LT(source->GetStyledEnd(), length);
  wxIdleEvent idle;
  frame_->SendIdleEvents(idle);
  EXPECT_EQ(source->GetStyledEnd(), length);
}

TEST_F(PageWindowsTest, TwoPagesOpenInTabsAndTheTabsSwitchThem) {
  CMunderDoc* index = OpenPage("index.all");
  ASSERT_NE(index, nullptr);
  CMunderDoc* news = OpenPage("news.all");
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(frame_->GetActiveDocument(), news);
  ASSERT_EQ(Tabs().GetState().GetCount(), 2);
  EXPECT_EQ(Tabs().GetState().GetTitle(0), "All Devices/index.all");
  EXPECT_EQ(Tabs().GetState().GetSelected(), 1);
  EXPECT_TRUE(MenuItemEnabled(ID_WINDOW_CASCADE));
  // The main window names the active page after the project.
  const auto titleIs = [&](const char* title) { return PumpUntil([&] { return frame_->GetTitle() == title; }); };
  EXPECT_TRUE(titleIs("Sample - Zorvek Tellmar - All Devices/news.all")) << frame_->GetTitle();
  // Once the page settles, the Properties Explorer shows where its caret is.
  auto* properties = dynamic_cast<CPropertiesExplorerBar*>(frame_->GetPropertiesExplorer());
  ASSERT_NE(properties, nullptr);
  EXPECT_TRUE(IdleUntil([&] { return properties->PathBox()->GetCount() > 0; }));

  // Opening a page that is open activates its window; no second one.
  EXPECT_EQ(frame_->OpenDocumentFile(PagePath("index.all")), index);
  EXPECT_EQ(frame_->GetPageWindows().size(), 2u);
  EXPECT_EQ(frame_->GetActiveDocument(), index);

  // A click on a tab activates its window, and the Window menu lists both, the active first.
  CDocumentTabCtrl* strip = Tabs().GetTabCtrl();
  ASSERT_TRUE(strip->IsShown());
  const wxRect newsTab = strip->TabRect(1);
  wxUIActionSimulator mouse;
  mouse.MouseMove(strip->ClientToScreen(newsTab.GetPosition() + wxPoint(newsTab.width / 2, newsTab.height / 2)));
  mouse.MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return frame_->GetActiveDocument() == news; }));
  EXPECT_EQ(Tabs().GetState().GetSelected(), 1);
  EXPECT_TRUE(frame_->ExecuteCommand(ID_WINDOW_FIRST + 1));
  EXPECT_EQ(frame_->GetActiveDocument(), index);
  EXPECT_TRUE(titleIs("Sample - Zorvek Tellmar - All Devices/index.all")) << frame_->GetTitle();
  tellmar::test::SaveScreenshot("page-windows-two-pages");

  // A page dropped on the page area opens; a picture of the project goes into the active page.
  auto* drop = dynamic_cast<wxFileDropTarget*>(frame_->GetPageArea()->GetDropTarget());
  ASSERT_NE(drop, nullptr);
  wxArrayString files;
  files.Add(PagePath("contact.all"));
  EXPECT_TRUE(drop->OnDropFiles(10, 10, files));
  Pump();
  EXPECT_EQ(frame_->GetActiveDocument()->GetPathName(), PagePath("contact.all"));
  ASSERT_TRUE(IdleUntil([&] { return !frame_->GetActiveDocument()->IsModified(); }));
  files.Clear();
  files.Add(PagePath("images/logo.gif"));
  EXPECT_TRUE(drop->OnDropFiles(10, 10, files));
  std::string contact;
  EXPECT_TRUE(IdleUntil([&] {
    return frame_->GetActiveDocument()->GetMarkup(contact) &&
           contact.find("src=\"images/logo.gif\"") != std::string::npos;
  })) << contact;
  EXPECT_TRUE(prompter_.beeps.empty());
  EXPECT_EQ(frame_->GetPageWindows().size(), 3u);
  prompter_.answers = {IDNO};  // the picture is not kept
  ASSERT_TRUE(frame_->GetActivePageWindow()->CloseFrame(true));
  Pump();
  EXPECT_EQ(Tabs().GetState().GetCount(), 2);

  // Tiled side by side, both pages show; minimising one leaves its tab.
  EXPECT_TRUE(frame_->ExecuteCommand(ID_WINDOW_TILE_VERT));
  Pump();
  std::vector<CChildFrame*> pages = frame_->GetPageWindows();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0]->IsShown() && pages[1]->IsShown());
  EXPECT_EQ(pages[0]->GetSize().y, pages[1]->GetSize().y);
  tellmar::test::SaveScreenshot("page-windows-tiled");
  EXPECT_EQ(frame_->GetPageClient()->Minimize(pages[0]), 1);
  EXPECT_EQ(frame_->GetActivePageWindow(), pages[1]);
  EXPECT_EQ(Tabs().GetState().GetCount(), 2);
  // Closing the shown one leaves the minimised page active but hidden, its tab there to bring it back.
  ASSERT_TRUE(pages[1]->CloseFrame(true));
  Pump();
  EXPECT_EQ(frame_->GetActivePageWindow(), pages[0]);
  EXPECT_FALSE(pages[0]->IsShown());
  EXPECT_TRUE(Tabs().GetTabCtrl()->IsShown());
  EXPECT_EQ(Tabs().GetState().GetCount(), 1);

  // Closing the project closes its pages and their tabs.
  EXPECT_TRUE(frame_->CloseProject(FALSE));
  Pump();
  EXPECT_TRUE(frame_->GetPageWindows().empty());
  EXPECT_EQ(Tabs().GetState().GetCount(), 0);
  EXPECT_EQ(frame_->GetActiveDocument(), nullptr);
  EXPECT_TRUE(titleIs("Zorvek Tellmar")) << frame_->GetTitle();
}

// Each page of the sample's all-devices node opens in the design view with its constructs.
TEST_F(PageWindowsTest, TheSamplePagesShowInTheDesignView) {
  for (const char* name : {"index.all", "news.all", "contact.all"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(OpenPage(name), nullptr);
    CChildFrame* page = frame_->GetActivePageWindow();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetDesignCtrl(), nullptr);
    const CMunderView& design = page->GetDesignCtrl()->GetDesignView();
    EXPECT_TRUE(design.GetState().IsShowingDesign()) << design.GetState().GetUnshownReason();
  }
  tellmar::test::SaveScreenshot("page-windows-contact-design");
}

TEST_F(PageWindowsTest, TheSourceCommandTogglesTheRowAndIsRememberedForNewWindows) {
  CMunderDoc* index = OpenPage("index.all");
  ASSERT_NE(index, nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->IsSourceShown());
  // An edit leaves the caret some forty columns into a line, which the row
  // holds at its width (not at the width of a hidden row).
  std::string text;
  ASSERT_TRUE(index->GetMarkup(text));
  text.replace(text.find("published"), 9, "<?ZORVEKTELLMAR_CARET ?>Hello");
  ASSERT_TRUE(index->SetMarkup(text, nullptr, kMarkupEdit, FALSE));
  // The Save item names the page in quotes, without the mark of its change.
  ASSERT_TRUE(index->IsModified());
  EXPECT_TRUE(MenuItemEnabled(ID_FILE_SAVE));
  EXPECT_EQ(frame_->GetMenuBar()->GetLabel(WxIdOf(ID_FILE_SAVE)), "&Save \"All Devices/index.all\"\tCtrl+S");
  EXPECT_TRUE(frame_->ExecuteCommand(ID_VIEW_SOURCE));
  Pump();
  EXPECT_TRUE(page->IsSourceShown());
  // The row opens at its line starts, the caret's line in view.
  CSourceViewCtrl* source = page->GetSourceCtrl();
  const int caretLine = source->LineFromPosition(SourceText(source).Find("Hello"));
  EXPECT_TRUE(PumpUntil([&] { return source->GetCurrentLine() == caretLine; }));
  EXPECT_EQ(source->GetXOffset(), 0);
  EXPECT_TRUE(app_->GetViewSource());
  EXPECT_TRUE(page->GetSourceCtrl()->IsShown());
  // The menu item and the toolbar button show the row's state.
  EXPECT_TRUE(MenuItemEnabled(ID_VIEW_SOURCE));
  EXPECT_TRUE(frame_->GetMenuBar()->IsChecked(WxIdOf(ID_VIEW_SOURCE)));
  frame_->GetStandardToolbar()->UpdateWindowUI();
  EXPECT_TRUE(frame_->GetStandardToolbar()->GetToolState(WxIdOf(ID_VIEW_SOURCE)));
  // The rows are equal.
  const int designHeight = page->GetDesignCtrl()->GetSize().y;
  EXPECT_NEAR(designHeight, page->GetSourceCtrl()->GetSize().y, 12);
  EXPECT_GT(SourceText(page->GetSourceCtrl()).Length(), 0u);

  ASSERT_NE(OpenPage("news.all"), nullptr);
  CChildFrame* second = frame_->GetActivePageWindow();
  ASSERT_NE(second, page);
  EXPECT_TRUE(second->IsSourceShown());
  tellmar::test::SaveScreenshot("page-windows-source");

  EXPECT_TRUE(frame_->ExecuteCommand(ID_VIEW_SOURCE));
  EXPECT_FALSE(second->IsSourceShown());
  EXPECT_FALSE(app_->GetViewSource());
}

static bool FocusWithin(wxWindow* window) {
  for (wxWindow* at = wxWindow::FindFocus(); at != nullptr; at = at->GetParent()) {
    if (at == window) return true;
  }
  return false;
}

// A reload gives the keyboard back to the active page view, from the explorers
// but never out of a dialog; a page that does not parse opens in its source view.
TEST_F(PageWindowsTest, TheActivePageViewTakesTheFocusAfterALoad) {
  ASSERT_NE(OpenPage("index.all"), nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  ASSERT_NE(page, nullptr);
  CProjectTreeCtrl* tree = frame_->GetProjectExplorerBar()->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  tree->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return FocusWithin(tree); }));
  page->GetDesignCtrl()->GetDesignView().OnUpdate();
  EXPECT_TRUE(PumpUntil([&] { return FocusWithin(page->GetDesignCtrl()); }));

  // The rule itself, whatever focus the window manager grants: a text field
  // of the main window (a Properties Explorer value, whose commits reload
  // the page) and a dialog keep the focus; the project tree gives it up.
  wxWindow* design = page->GetDesignCtrl();
  EXPECT_TRUE(MayTakeFocusFrom(tree, *design));
  EXPECT_TRUE(MayTakeFocusFrom(nullptr, *design));
  auto* barField = new wxTextCtrl(frame_, wxID_ANY);
  EXPECT_FALSE(MayTakeFocusFrom(barField, *design));
  barField->Destroy();

  // Focus in a dialog of the main window stays there.
  wxDialog dialog(frame_, wxID_ANY, "Other");
  auto* field = new wxTextCtrl(&dialog, wxID_ANY);
  auto* button = new wxButton(&dialog, wxID_ANY, "OK");
  EXPECT_FALSE(MayTakeFocusFrom(button, *design));
  dialog.Show();
  field->SetFocus();
  // Without a window manager the focus may never come: then there is nothing to keep.
  if (PumpUntil([&] { return FocusWithin(field); }, std::chrono::seconds(2))) {
    page->GetDesignCtrl()->GetDesignView().OnUpdate();
    Pump();
    EXPECT_TRUE(FocusWithin(field));
  }
  dialog.Hide();

  // A page of the project whose text does not parse.
  {
    std::ofstream out(PagePath("news.all"), std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\"?>\n<wml><card>\n<p>x</card>\n</wml>\n";
  }
  CMunderDoc* document = frame_->OpenDocumentFile(PagePath("news.all"));
  for (const auto& message : prompter_.messages) ADD_FAILURE() << message.text;
  ASSERT_NE(document, nullptr);
  Pump();
  prompter_.messages.clear();
  CChildFrame* second = frame_->GetActivePageWindow();
  ASSERT_NE(second, page);
  EXPECT_TRUE(second->IsSourceShown());
  EXPECT_EQ(second->GetActiveView(), &second->GetSourceCtrl()->GetView());
  EXPECT_TRUE(PumpUntil([&] { return FocusWithin(second->GetSourceCtrl()); }));
  tellmar::test::SaveScreenshot("page-windows-broken-page-source");
}

TEST_F(PageWindowsTest, TypingMarksThePageAndUndoFromTheFrameTakesItBack) {
  CMunderDoc* document = OpenPage("contact.all");
  ASSERT_NE(document, nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  page->ShowSource(true);
  Pump();
  std::string before;
  ASSERT_TRUE(document->GetMarkup(before));

  CSourceViewCtrl* source = page->GetSourceCtrl();
  ASSERT_TRUE(GiveKeysTo(source, wxPoint(40, 40))) << "the source view did not get the keyboard";
  const int at = SourceText(source).Find("</card>");
  ASSERT_GT(at, 0);
  source->GotoPos(at);
  wxUIActionSimulator keys;
  keys.Text("Hi");
  ASSERT_TRUE(PumpUntil([&] { return SourceText(source).Find("Hi</card>") != wxNOT_FOUND; }))
      << "the typed keys did not reach the source view";
  ASSERT_TRUE(IdleUntil([&] { return document->IsModified(); }));
  std::string typed;
  ASSERT_TRUE(document->GetMarkup(typed));
  EXPECT_NE(typed.find("Hi"), std::string::npos);
  ASSERT_TRUE(PumpUntil([&] { return Tabs().GetState().GetCount() == 1 && !Tabs().GetState().GetTitle(0).empty(); }));
  tellmar::test::SaveScreenshot("page-windows-typed");

  // Ctrl+Z reaches the page document through the frame, whichever view has the focus.
  EXPECT_TRUE(frame_->IsCommandEnabled(ID_EDIT_UNDO));
  keys.Char('z', wxMOD_CONTROL);
  ASSERT_TRUE(IdleUntil([&] {
    std::string now;
    document->GetMarkup(now);
    return now.find("Hi") == std::string::npos;
  }));
  EXPECT_EQ(SourceText(source).Find("Hi</card>"), wxNOT_FOUND);

  // Redo, then Save from the frame writes the page.
  EXPECT_TRUE(frame_->ExecuteCommand(ID_EDIT_REDO));
  ASSERT_TRUE(IdleUntil([&] { return document->IsModified(); }));
  EXPECT_TRUE(frame_->ExecuteCommand(ID_FILE_SAVE));
  EXPECT_FALSE(document->IsModified());
  std::ifstream file(PagePath("contact.all"), std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("Hi</card>"), std::string::npos);
}

// The whole way from a page window to a phone: the active page shows in a simulator
// bar, and an edit of the page reaches the phone's screen.
TEST_F(PageWindowsTest, TheActivePageShowsInASimulatorAndItsEditsReachThePhone) {
  CMunderDoc* document = OpenPage("index.all");
  ASSERT_NE(document, nullptr);
  CSimulatorDock& simulators = frame_->GetSimulatorDock();
  const int command = simulators.Bars().Menu().front().items.front().commandId;
  EXPECT_TRUE(frame_->ExecuteCommand(static_cast<UINT>(command)));
  Pump();
  CSimulatorBarWnd* window = simulators.Window(command);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Core().HasControl());
  const auto picture = [&] {
    const int cx = window->Core().DrawAreaWidth(), cy = window->Core().DrawAreaHeight();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    window->Core().Draw(ControlSurface{pixels.data(), cx, cy, cx}, ControlRect{0, 0, cx, cy});
    return pixels;
  };
  const std::vector<std::uint32_t> shown = picture();
  ASSERT_FALSE(shown.empty());

  std::string text;
  ASSERT_TRUE(document->GetMarkup(text));
  const size_t title = text.find("title=\"Sample\"");
  ASSERT_NE(title, std::string::npos);
  text.replace(title, 14, "title=\"Edited\"");
  ASSERT_TRUE(document->SetMarkup(text, nullptr, kMarkupEdit, TRUE));
  // The page's idle work hands the settled text to the phones.
  EXPECT_TRUE(IdleUntil([&] { return picture() != shown; })) << "the phone did not follow the page's edit";
  tellmar::test::SaveScreenshot("page-windows-simulator");

  // The phone outlives the page windows it showed.
  ASSERT_TRUE(frame_->ClosePageWindows(false));
  Pump();
  EXPECT_EQ(frame_->GetActiveDocument(), nullptr);
  EXPECT_FALSE(picture().empty());
}

// A key typed in either view, its commit into the other view and the phones'
// refresh each draw again only what changed: the window then shows what a
// whole repaint of every window shows.
TEST_F(PageWindowsTest, AfterAKeyInEitherViewTheWindowShowsWhatAWholeRepaintShows) {
  const std::vector<CSimulatorBarWnd*> phones = OpenEveryPhone();
  for (CSimulatorBarWnd* phone : phones) ASSERT_NE(phone, nullptr);
  const auto pictures = [&] {
    std::vector<std::vector<std::uint32_t>> all;
    for (CSimulatorBarWnd* phone : phones) all.push_back(Picture(phone));
    return all;
  };
  const auto empty = pictures();
  CMunderDoc* document = OpenPage("index.all");
  ASSERT_NE(document, nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  page->ShowSource(true);
  ASSERT_TRUE(IdleUntil([&] {
    const auto now = pictures();
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i] == empty[i]) return false;
    }
    return true;
  })) << "the phones do not show the page";

  // The pixels that differ between two screenshots, those of the blinking
  // caret and of the views' scroll bars left out: the toolkit shows a bar's
  // indicator over a view under the pointer, and fades it out a while later.
  const wxRect area = frame_->GetScreenRect();
  const auto differing = [&](const wxImage& a, const wxImage& b, const wxRect& caret) {
    std::vector<wxRect> skipped{caret};
    for (wxWindow* view :
         {static_cast<wxWindow*>(page->GetDesignCtrl()), static_cast<wxWindow*>(page->GetSourceCtrl())}) {
      const wxRect box = view->GetScreenRect();
      skipped.emplace_back(box.GetRight() - 12, box.y, 13, box.height);
      skipped.emplace_back(box.x, box.GetBottom() - 12, box.width, 13);
    }
    int count = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
      for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
        if (std::any_of(skipped.begin(), skipped.end(), [&](const wxRect& r) { return r.Contains(x, y); })) continue;
        count += tellmar::test::PixelAt(a, {x, y}) != tellmar::test::PixelAt(b, {x, y}) ? 1 : 0;
      }
    }
    return count;
  };
  const std::function<void(wxWindow*)> refreshAll = [&](wxWindow* window) {
    window->Refresh();
    for (wxWindow* child : window->GetChildren()) refreshAll(child);
  };

  tellmar::htmledit::HtmlEditCtrl* design = page->GetDesignCtrl();
  CSourceViewCtrl* source = page->GetSourceCtrl();
  for (const bool inDesign : {true, false}) {
    const std::string name = inDesign ? "design" : "source";
    wxWindow* view = inDesign ? static_cast<wxWindow*>(design) : source;
    ASSERT_TRUE(GiveKeysTo(view, wxPoint(60, 30))) << "the " << name << " view did not get the keyboard";
    wxUIActionSimulator keys;
    if (inDesign) {
      keys.Char(WXK_HOME, wxMOD_CONTROL);
    } else {
      const int at = SourceText(source).Find("Welcome");
      ASSERT_GT(at, 0);
      source->GotoPos(at);
    }
    Pump();
    const auto before = pictures();
    std::string markup;
    ASSERT_TRUE(document->GetMarkup(markup));
    keys.Char('q');
    ASSERT_TRUE(IdleUntil([&] {
      std::string now;
      return document->GetMarkup(now) && now != markup && pictures() != before;
    })) << "the key typed in the "
        << name << " view did not reach the phones";
    Pump();
    wxRect caret;
    if (inDesign) {
      const auto rect = design->View().CaretRect();
      ASSERT_TRUE(rect);
      caret = wxRect(design->ClientToScreen(wxPoint(rect->left, rect->top)), wxSize(rect->width, rect->height));
    } else {
      const wxPoint at = source->PointFromPosition(source->GetCurrentPos());
      caret = wxRect(source->ClientToScreen(at), wxSize(1, source->TextHeight(source->GetCurrentLine())));
    }
    caret.Inflate(3, 2);
    const wxImage typed = tellmar::test::SaveScreenshot("page-windows-key-" + name);
    refreshAll(frame_);
    const wxImage whole = tellmar::test::SaveScreenshot("page-windows-key-" + name + "-whole");
    EXPECT_EQ(differing(typed, whole, caret), 0) << name;
  }
}

// Closing the project empties every phone, the second one too, whose own
// clearing (as when the last page window closes) keeps its deck.
TEST_F(PageWindowsTest, ClosingTheProjectEmptiesEveryPhone) {
  const std::vector<CSimulatorBarWnd*> phones = OpenEveryPhone();
  for (CSimulatorBarWnd* window : phones) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Core().HasControl());
  }
  ASSERT_EQ(phones.size(), 2u);
  std::vector<std::vector<std::uint32_t>> empty;
  for (CSimulatorBarWnd* phone : phones) empty.push_back(Picture(phone));

  ASSERT_NE(OpenPage("index.all"), nullptr);
  for (size_t i = 0; i < phones.size(); ++i) {
    EXPECT_TRUE(IdleUntil([&] { return Picture(phones[i]) != empty[i]; })) << "phone " << i << " shows no page";
  }
  std::vector<std::vector<std::uint32_t>> showing;
  for (CSimulatorBarWnd* phone : phones) showing.push_back(Picture(phone));
  tellmar::test::SaveScreenshot("page-windows-two-phones");
  ASSERT_TRUE(frame_->CloseProject(FALSE));
  Pump();
  // Emptied, a phone shows its bare screen (the second one an empty deck, with its "OK").
  for (size_t i = 0; i < phones.size(); ++i) {
    EXPECT_TRUE(PumpUntil([&] { return Picture(phones[i]) != showing[i]; })) << "phone " << i << " keeps the page";
  }
  tellmar::test::SaveScreenshot("page-windows-project-closed-phones");
}

// A message box without a caption of its own carries the product's title,
// the same as the main window's without a project.
TEST_F(PageWindowsTest, AMessageBoxIsTitledWithTheProductsName) {
  ASSERT_EQ(frame_->GetTitle(), "Sample - Zorvek Tellmar");
  std::atomic<bool> titled{false};
  std::thread closer([&titled] {
    tellmar::test::XWindowProbe probe;
    const unsigned long window =
        probe.Connected() ? probe.WaitForWindow("Zorvek Tellmar", std::chrono::seconds(30)) : 0;
    if (window == 0) return;
    titled = true;
    (void)probe.SavePng(window, std::string(TELLMAR_BINARY_DIR) + "/screenshots/main-frame-message-box.png");
    (void)probe.RequestClose(window);
  });
  tellmar::ui::CWxPrompter prompter;
  EXPECT_EQ(prompter.MessageBox("Save changes to index.all?", "", MB_YESNOCANCEL | MB_ICONEXCLAMATION, 0), IDCANCEL);
  closer.join();
  EXPECT_TRUE(titled) << "no message box titled \"Zorvek Tellmar\"";
}

// New code colours reach the source rows of the pages already open.
TEST_F(PageWindowsTest, AcceptedCodeColoursRepaintTheOpenPagesSource) {
  ASSERT_NE(OpenPage("index.all"), nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  page->ShowSource(true);
  Pump();
  auto* source = static_cast<wxStyledTextCtrl*>(page->GetSourceCtrl());
  const wxColour wanted(0xab, 0xcd, 0xef);
  const auto shown = [&] {
    for (int style = 0; style < wxSTC_STYLE_DEFAULT; ++style) {
      if (source->StyleGetForeground(style) == wanted) return true;
    }
    return false;
  };
  ASSERT_FALSE(shown());
  frame_->Dialogs().options = [](COptionsSheet& sheet) {
    CCodeOptionsPage code;
    code.OnInit(sheet);
    for (int item = 0; item < static_cast<int>(code.Items().size()); ++item) {
      code.SelectItem(item);
      code.SetForegroundText("#abcdef");
    }
    code.OnOK(sheet);
    return true;
  };
  EXPECT_TRUE(frame_->ExecuteCommand(ID_OPTIONS));
  Pump();
  EXPECT_TRUE(shown()) << "the open page kept its old colours";
}

// A click in the Tools Explorer inserts the tool into the active page's design view,
// and the system clipboard is left as it was.
TEST_F(PageWindowsTest, AClickOnAToolInsertsItIntoTheActivePage) {
  ASSERT_TRUE(SeedToolRegistry(std::string(TELLMAR_BINARY_DIR) + "/stage").ok());
  CToolObjectFactory factory;
  InstallShellServices({.application = app_.get(), .prompter = &prompter_, .tools = &factory});
  auto* tools = dynamic_cast<CToolsExplorerBar*>(frame_->GetBar(ID_VIEW_TOOLS_EXPLORER));
  ASSERT_NE(tools, nullptr);
  tools->FillGroups();
  const std::vector<CToolInfo>& list = tools->ToolList()->Tools();
  const auto link =
      std::find_if(list.begin(), list.end(), [](const CToolInfo& tool) { return tool.m_strDisplayName == "Link"; });
  ASSERT_NE(link, list.end());

  CMunderDoc* document = OpenPage("index.all");
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(IdleUntil([&] { return !document->IsModified(); }));
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxTextDataObject("kept"));
    wxTheClipboard->Close();
  }
  std::string before;
  ASSERT_TRUE(document->GetMarkup(before));
  ASSERT_EQ(before.find("<a href=\"#\">"), std::string::npos);
  EXPECT_TRUE(tools->OnToolClick(*link));
  for (const auto& message : prompter_.messages) ADD_FAILURE() << message.text;
  ASSERT_TRUE(IdleUntil([&] { return document->IsModified(); }));
  std::string after;
  ASSERT_TRUE(document->GetMarkup(after));
  // With no caret on the page yet, the link goes at the end of the first paragraph, inside it.
  EXPECT_NE(after.find("alt=\"Sample\"/><a href=\"#\">Link</a>"), std::string::npos) << after;
  tellmar::test::SaveScreenshot("tools-explorer-inserted-link");
  wxTextDataObject text;
  if (wxTheClipboard->Open()) {
    (void)wxTheClipboard->GetData(text);
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), "kept");
  }
  InstallShellServices({.application = app_.get(), .prompter = &prompter_});
}

// The design view's property sheets, as the page window runs them: "..."
// offers the project's links, and the sheet's way to the source shows its row.
TEST_F(PageWindowsTest, TheContextMenusEntriesAreEnabledAndPropertiesOpensThePageSheet) {
  ASSERT_NE(OpenPage("index.all"), nullptr);
  CChildFrame* window = frame_->GetActivePageWindow();
  ASSERT_NE(window, nullptr);
  CMunderView& design = window->GetDesignCtrl()->GetDesignView();

  // The popup is updated through the design view's window, as the toolkit
  // does when it shows it: the entries the view lists stay enabled.
  wxMenu popup;
  const std::vector<unsigned> entries{context_cmd::kFollowLink, context_cmd::kLinkProperties,
                                      context_cmd::kPageProperties, context_cmd::kViewSource};
  for (unsigned id : entries) popup.Append(WxIdOf(id), "entry");
  popup.UpdateUI(window->GetDesignCtrl());
  for (unsigned id : entries) EXPECT_TRUE(popup.IsEnabled(WxIdOf(id))) << id;

  // Properties (Ctrl+J) with the design view active runs the page's sheet; Cancel leaves the page.
  struct PageSheetOnly : ISheetRunner {
    explicit PageSheetOnly(int& runs) : runs(runs) {}
    bool RunAnchorSheet(CAnchorData&) override { return false; }
    bool RunAssignKeySheet(CAssignKeyData&) override { return false; }
    bool RunAssignEventSheet(CAssignEventData&) override { return false; }
    bool RunTimerSheet(CTimerData&) override { return false; }
    bool RunSelectSheet(CSelectData&) override { return false; }
    bool RunSelectWMLSheet(CSelectWMLData&) override { return false; }
    bool RunPagePropertiesSheet(CPagePropertiesData&, DWORD) override {
      ++runs;
      return false;
    }
    void ShowSourceView(CMunderDoc&) override {}
    int& runs;
  };
  int runs = 0;
  design.GetContextCommands().SetSheetRunnerFactory([&runs] { return std::make_unique<PageSheetOnly>(runs); });
  EXPECT_TRUE(frame_->IsCommandEnabled(ID_FILE_PROPERTIES));
  EXPECT_TRUE(frame_->ExecuteCommand(ID_FILE_PROPERTIES));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(window->GetDocument().IsModified());
}

TEST_F(PageWindowsTest, ThePageWindowsSheetRunnerChoosesProjectLinksAndShowsTheSource) {
  CMunderDoc* document = OpenPage("index.all");
  ASSERT_NE(document, nullptr);
  CChildFrame* window = frame_->GetActivePageWindow();
  ASSERT_NE(window, nullptr);
  std::unique_ptr<ISheetRunner> runner =
      window->GetDesignCtrl()->GetDesignView().GetContextCommands().MakeSheetRunner();
  auto* wxRunner = dynamic_cast<CWxSheetRunner*>(runner.get());
  ASSERT_NE(wxRunner, nullptr);
  EXPECT_TRUE(wxRunner->HasLinkChooser());

  window->ShowSource(false);
  wxRunner->ShowSourceView(*document);
  Pump();
  EXPECT_TRUE(window->IsSourceShown());
  tellmar::test::SaveScreenshot("page-window-sheet-shows-source");
}

TEST_F(PageWindowsTest, TheFormattingBarFollowsThePagesPlatformAndSetsTheFontSize) {
  CMunderDoc* document = OpenPage("index.all");
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(IdleUntil([&] { return !document->IsModified(); }));
  shell::CFormatBar* bar = frame_->GetFormatBar();
  wxComboBox* sizes = bar->GetFontSizeBox();
  const std::vector<std::string> entries = FontSizeEntries(document->GetPlatformUI());
  ASSERT_TRUE(PumpUntil([&] {
    wxIdleEvent idle;
    frame_->ProcessWindowEvent(idle);
    return bar->GetParagraphStyleBox()->IsEnabled();
  }));
  std::vector<std::string> shown;
  for (unsigned i = 0; i < sizes->GetCount(); ++i) shown.push_back(std::string(sizes->GetString(i).utf8_str()));
  EXPECT_EQ(shown, entries);
  const bool fontSizes = (document->GetPlatformUI() & shell::format_ui::kFontSizes) != 0;
  EXPECT_EQ(sizes->IsEnabled(), fontSizes);
  EXPECT_TRUE(frame_->IsCommandEnabled(ID_FORMAT_BOLD));
  tellmar::test::SaveScreenshot("format-bar-page");

  // Choosing "3" reaches the design view only on a platform with font sizes.
  std::string before;
  ASSERT_TRUE(document->GetMarkup(before));
  if (fontSizes) {
    Choose(sizes, 3);
    ASSERT_TRUE(IdleUntil([&] { return document->IsModified(); }));
    std::string after;
    ASSERT_TRUE(document->GetMarkup(after));
    EXPECT_NE(after, before);
  }
}

TEST_F(PageWindowsTest, TheTabBarTurnsItsTabsToTheSideItIsDockedAt) {
  ASSERT_NE(OpenPage("index.all"), nullptr);
  ASSERT_NE(OpenPage("news.all"), nullptr);
  CDocumentTabCtrl* strip = Tabs().GetTabCtrl();
  ASSERT_TRUE(PumpUntil([&] { return strip->IsShown() && !Tabs().GetState().GetTitle(1).empty(); }));
  // Its height comes from its font, not the bars' default.
  const int height = Tabs().Sizes().Get(tellmar::ui::BarOrientation::Horizontal).cy;
  EXPECT_EQ(Tabs().GetSize().y, height);
  EXPECT_NE(height, tellmar::ui::BarSizes().Get(tellmar::ui::BarOrientation::Horizontal).cy);

  // At the bottom the tabs hang from the strip's top edge, raised to meet the pages.
  ASSERT_EQ(Tabs().GetDockSide(), tellmar::ui::DockSide::Bottom);
  EXPECT_TRUE(strip->TabsAtBottom());
  EXPECT_EQ(strip->GetPosition().y, -3);
  tellmar::test::SaveScreenshot("tab-bar-bottom");

  // Docked at the top they stand on its bottom edge; back at the bottom they hang again.
  frame_->GetDockManager().DockControlBar(&Tabs(), tellmar::ui::DockSide::Top);
  ASSERT_TRUE(PumpUntil([&] { return !strip->TabsAtBottom(); }));
  EXPECT_EQ(strip->GetPosition().y, 1);
  EXPECT_EQ(Tabs().GetSize().y, height);
  EXPECT_LT(Tabs().GetScreenPosition().y, frame_->GetPageClient()->GetScreenPosition().y);
  tellmar::test::SaveScreenshot("tab-bar-top");
  frame_->GetDockManager().DockControlBar(&Tabs(), tellmar::ui::DockSide::Bottom);
  ASSERT_TRUE(PumpUntil([&] { return strip->TabsAtBottom(); }));
  EXPECT_EQ(strip->GetPosition().y, -3);

  // A height from elsewhere, as a layout saved with another font brings: the bar goes back to its own.
  Tabs().Sizes().Set(tellmar::ui::BarOrientation::Horizontal, {600, height + 20});
  frame_->GetDockManager().FitBarToRememberedSize(&Tabs());
  EXPECT_TRUE(PumpUntil([&] { return Tabs().GetSize().y == height; })) << Tabs().GetSize().y;
}

TEST_F(PageWindowsTest, APageWindowIsResizedByDraggingItsBorder) {
  ASSERT_NE(OpenPage("index.all"), nullptr);
  ASSERT_NE(OpenPage("news.all"), nullptr);
  EXPECT_TRUE(frame_->ExecuteCommand(ID_WINDOW_CASCADE));
  Pump();
  CChildFrame* page = frame_->GetActivePageWindow();
  ASSERT_NE(page, nullptr);
  const wxRect start = page->GetRect();
  frame_->Raise();

  // Over the right border the pointer offers to resize sideways; a drag widens the window, its place kept.
  wxUIActionSimulator mouse;
  const wxPoint right = page->ClientToScreen(wxPoint(start.width - 2, start.height / 2));
  mouse.MouseMove(right);
  ASSERT_TRUE(PumpUntil([&] { return page->GetPointerBorder() == tellmar::ui::kBorderRight; }));
  mouse.MouseDown();
  Pump();
  mouse.MouseMove(right + wxPoint(-50, 0));
  Pump();
  mouse.MouseUp();
  Pump();
  EXPECT_EQ(page->GetRect(), wxRect(start.x, start.y, start.width - 50, start.height));

  // The bottom-left corner dragged far in stops at the smallest size; the top-right corner stays.
  const wxRect before = page->GetRect();
  const wxPoint corner = page->ClientToScreen(wxPoint(1, before.height - 2));
  mouse.MouseMove(corner);
  ASSERT_TRUE(
      PumpUntil([&] { return page->GetPointerBorder() == (tellmar::ui::kBorderLeft | tellmar::ui::kBorderBottom); }));
  mouse.MouseDown();
  Pump();
  mouse.MouseMove(corner + wxPoint(before.width, -before.height));
  Pump();
  mouse.MouseUp();
  Pump();
  const wxRect after = page->GetRect();
  EXPECT_EQ(after.GetSize(), wxSize(CChildFrame::kMinimumWidth, CChildFrame::kMinimumHeight));
  EXPECT_EQ(after.GetRight(), before.GetRight());
  EXPECT_EQ(after.y, before.y);
  tellmar::test::SaveScreenshot("page-window-resized");

  // Maximised windows have no border to drag.
  frame_->GetPageClient()->Maximize();
  Pump();
  mouse.MouseMove(page->ClientToScreen(wxPoint(page->GetSize().x - 2, 100)));
  Pump();
  EXPECT_EQ(page->GetPointerBorder(), static_cast<unsigned>(tellmar::ui::kBorderNone));
}

// The all-devices platform given font sizes, as a platform with the 0x80 flag has them.
class FontSizePlatformTest : public PageWindowsTest {
 protected:
  void SeedMachineHive() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Platforms\\~alldevices:1.0", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    DWORD flags = 0;
    DWORD type = 0;
    DWORD size = sizeof(flags);
    ASSERT_EQ(RegQueryValueEx(key, "PlatformUI", nullptr, &type, reinterpret_cast<LPBYTE>(&flags), &size),
              ERROR_SUCCESS);
    // Numbered sizes in place of big and small.
    flags = (flags & ~(shell::format_ui::kBig | shell::format_ui::kSmall)) | shell::format_ui::kFontSizes;
    ASSERT_EQ(RegSetValueEx(key, "PlatformUI", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags), sizeof(flags)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

TEST_F(FontSizePlatformTest, ChoosingAFontSizeReachesThePage) {
  CMunderDoc* document = OpenPage("index.all");
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(IdleUntil([&] { return !document->IsModified(); }));
  ASSERT_NE(document->GetPlatformUI() & shell::format_ui::kFontSizes, 0u);
  shell::CFormatBar* bar = frame_->GetFormatBar();
  wxComboBox* sizes = bar->GetFontSizeBox();
  ASSERT_TRUE(PumpUntil([&] {
    wxIdleEvent idle;
    frame_->ProcessWindowEvent(idle);
    return sizes->IsEnabled();
  }));
  ASSERT_EQ(sizes->GetCount(), 8u);
  EXPECT_EQ(sizes->GetString(3), "3");

  // The whole page selected, "5" chosen in the list: the design view sets its text in that size.
  // (The page's own mark-up has no font sizes to look at.)
  CMunderView& design = frame_->GetActivePageWindow()->GetDesignCtrl()->GetDesignView();
  const auto sizedFonts = [&] {
    int count = 0;
    for (const auto& font : design.GetHtmlDocument()->GetDocument().ElementsByTagName("font")) {
      count += font->GetAttribute("size") == std::optional<std::string>("5") ? 1 : 0;
    }
    return count;
  };
  ASSERT_EQ(sizedFonts(), 0);
  EXPECT_TRUE(frame_->ExecuteCommand(ID_EDIT_SELECT_ALL));
  Pump();
  Choose(sizes, 5);
  EXPECT_GT(sizedFonts(), 0);
  tellmar::test::SaveScreenshot("format-bar-font-size");
}

// Open from the explorer reaches a real page window, also for a device node's
// page that is made from the all-devices node.
TEST_F(PageWindowsTest, OpenInTheProjectExplorerShowsThePageInAPageWindow) {
  CProjectTreeCtrl* tree = frame_->GetProjectExplorerBar()->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  const wxTreeItemId root = CBaseTreeCtrl::Id(tree->Tree().GetRootItem());
  const wxTreeItemId page = FindByType(*tree, root, kTypePageEntry);
  ASSERT_TRUE(page.IsOk());
  const CProjectItem* item = tree->Tree().GetItemData(CBaseTreeCtrl::Handle(page));
  tree->EnsureVisible(page);
  tree->SelectItem(page);
  tree->SetFocus();
  Pump();
  EXPECT_TRUE(frame_->ExecuteCommand(tellmar::explorer_cmd::kOpen));
  Pump();
  CChildFrame* window = frame_->GetActivePageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetDocument().GetPathName(), item->GetFullPath());
  EXPECT_EQ(frame_->GetActiveDocument(), &window->GetDocument());
  // A second Open activates the same window.
  tree->SetFocus();
  EXPECT_TRUE(frame_->ExecuteCommand(tellmar::explorer_cmd::kOpen));
  Pump();
  EXPECT_EQ(frame_->GetPageWindows().size(), 1u);
  tellmar::test::SaveScreenshot("project-explorer-opened-page");
}

// The Properties Explorer with the real mouse and keyboard: a link chosen in
// the design view, one click on its href value and typing change the
// attribute; the link and its text stay as they were.
TEST_F(PageWindowsTest, OneClickOnAPropertyValueAndTypingSetsTheAttribute) {
  CMunderDoc* document = OpenPage("index.all");
  ASSERT_NE(document, nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  ASSERT_NE(page, nullptr);
  auto* properties = dynamic_cast<CPropertiesExplorerBar*>(frame_->GetPropertiesExplorer());
  ASSERT_NE(properties, nullptr);
  frame_->Raise();
  Pump();

  // A click on the link "Today's news" chooses it whole.
  CMunderViewCtrl* design = page->GetDesignCtrl();
  tellmar::htmledit::ElementPtr link;
  for (const auto& element : design->Editor().GetDocument().ElementsByTagName("span")) {
    if (element->ClassName() == "w-a" && element->InnerText().find("news") != std::string::npos) link = element;
  }
  ASSERT_NE(link, nullptr);
  // Where the link stands on the screen: the first point whose element lies in it.
  const auto inLink = [&](tellmar::htmledit::Element* element) {
    for (; element != nullptr; element = element->Parent()) {
      if (element == link.get()) return true;
    }
    return false;
  };
  wxPoint onLink(-1, -1);
  const wxSize area = design->GetClientSize();
  for (int y = 2; y < area.y && onLink.x < 0; y += 3) {
    for (int x = 2; x < area.x && onLink.x < 0; x += 3) {
      if (inLink(design->View().ElementAtPoint(x, y).get())) onLink = wxPoint(x + 6, y + 4);
    }
  }
  ASSERT_GE(onLink.x, 0) << "the link is not on the screen";
  ASSERT_TRUE(tellmar::test::XClick(design->ClientToScreen(onLink)));
  CPropertyGrid* grid = properties->Grid();
  const auto hrefRow = [&] {
    for (int row = 0; row < static_cast<int>(grid->GetItemCount()); ++row) {
      if (grid->GetRow(row) != nullptr && grid->GetRow(row)->GetName() == "href") return row;
    }
    return -1;
  };
  ASSERT_TRUE(IdleUntil([&] { return hrefRow() >= 0; })) << "the link's rows did not show";
  std::string before;
  ASSERT_TRUE(document->GetMarkup(before));

  // One click on the value, then the keys.
  const wxRect row = grid->GetItemRect(static_cast<size_t>(hrefRow()));
  ASSERT_TRUE(tellmar::test::XClick(grid->ClientToScreen(wxPoint(row.x + row.width * 3 / 4, row.y + row.height / 2))));
  ASSERT_TRUE(tellmar::test::XType("later.wml"));
  tellmar::test::SaveScreenshot("properties-explorer-typed-value");
  ASSERT_TRUE(tellmar::test::XKeys("Return"));
  ASSERT_TRUE(IdleUntil([&] {
    std::string now;
    document->GetMarkup(now);
    return now.find("href=\"later.wml\"") != std::string::npos;
  })) << "the attribute did not change";
  // Whatever else the keys did has reached the page once its deadline passed.
  for (int i = 0; i < 3; ++i) {
    wxMilliSleep(150);
    (void)document->OnIdleSync();
    Pump();
  }
  std::string after;
  ASSERT_TRUE(document->GetMarkup(after));
  // The link and its text are all there; only the value changed (the layout
  // white space is the commit's own business).
  StripMarkers(before);
  StripMarkers(after);
  EXPECT_NE(after.find("<a href=\"later.wml\">Today's news</a>"), std::string::npos) << after;
  const auto withoutBlanks = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    return text;
  };
  std::string expected = before;
  const size_t at = expected.find("href=\"news.wml\"");
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, 15, "href=\"later.wml\"");
  EXPECT_EQ(withoutBlanks(after), withoutBlanks(expected));
  for (const auto& message : prompter_.messages) ADD_FAILURE() << message.text;
  tellmar::test::SaveScreenshot("properties-explorer-value-set");
}

// Opening a page whose file is gone, by a double click in the Project
// Explorer: the question, then a page of the same name made from the
// platform's template takes its place and opens; No opens nothing. A file of
// another kind is only reported.
TEST_F(PageWindowsTest, APageWhoseFileIsGoneIsMadeAgainFromTheTemplate) {
  CProjectTreeCtrl* tree = frame_->GetProjectExplorerBar()->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  const auto doubleClick = [&](const std::string& path) {
    const wxTreeItemId id = CBaseTreeCtrl::Id(tellmar::FindItem(tree->Tree(), path, 0, true));
    ASSERT_TRUE(id.IsOk()) << path;
    tree->EnsureVisible(id);
    Pump();
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(id, rect, true));
    ASSERT_TRUE(
        tellmar::test::XClick(tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)), 2));
    ASSERT_TRUE(PumpUntil([&] { return !prompter_.messages.empty(); })) << "no question for " << path;
    Pump();
  };
  const std::string page = PagePath("news.all");
  std::filesystem::remove(page);

  prompter_.answers = {IDNO};
  doubleClick(page);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "This file no longer exists. Would you like to re-create it?");
  EXPECT_TRUE(frame_->GetPageWindows().empty());
  EXPECT_FALSE(std::filesystem::exists(page));

  prompter_.messages.clear();
  prompter_.answers = {IDYES};
  doubleClick(page);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  ASSERT_TRUE(PumpUntil([&] { return frame_->GetActivePageWindow() != nullptr; }));
  EXPECT_EQ(frame_->GetActivePageWindow()->GetDocument().GetPathName(), page);
  EXPECT_EQ(tellmar::testing::ReadAll(page),
            tellmar::testing::ReadAll(std::string(TELLMAR_BINARY_DIR) + "/stage/templates/wml11.wml"));
  // One entry of that name, in the project file too; its mirrors still follow it.
  const CProjectItem* item = tree->Tree().GetItemData(tellmar::FindItem(tree->Tree(), page, 0, true));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetType() & kTypePageEntry, kTypePageEntry);
  const std::string projectFile = tellmar::testing::ReadAll((home_.path() / "Sample/Sample.zpj").string());
  size_t names = 0;
  for (size_t at = projectFile.find(">news.all<"); at != std::string::npos;
       at = projectFile.find(">news.all<", at + 1)) {
    ++names;
  }
  EXPECT_EQ(names, 1u);
  EXPECT_NE(tellmar::FindItem(tree->Tree(), (home_.path() / "Sample/Nokia/news.wml").string(), 0, true), 0u);
  for (const auto& message : prompter_.messages)
    EXPECT_EQ(message.text.find("Error"), std::string::npos) << message.text;
  // Its name is offered for editing, as a new page's is, with the page open behind.
  EXPECT_TRUE(PumpUntil([&] {
    return tree->GetEditControl() != nullptr && tree->GetEditControl()->IsShown() &&
           tree->GetEditControl()->GetValue() == "news.all" && wxWindow::FindFocus() == tree->GetEditControl();
  })) << "the re-created page's name is not being edited";
  tellmar::test::SaveScreenshot("project-explorer-recreated-page");
  if (tree->GetEditControl() != nullptr) tree->EndEditLabel(tree->GetFocusedItem(), true);

  // A picture cannot be made again: only the notice.
  const std::string picture = PagePath("images/logo.gif");
  std::filesystem::remove(picture);
  prompter_.messages.clear();
  prompter_.answers = {IDOK};
  doubleClick(picture);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "This file no longer exists.  Please re-import, re-create, or delete it.");
  EXPECT_FALSE(std::filesystem::exists(picture));
}

// Renaming in the Project Explorer: the renamed page's window follows it; a
// page the rename replaces has its window closed, after its save question
// (Cancel keeps it); the extension warning asks while the options say so.
TEST_F(PageWindowsTest, RenamingInTheProjectExplorerMovesOrClosesPageWindows) {
  CProjectTreeCtrl* tree = frame_->GetProjectExplorerBar()->GetProjectTree();
  ASSERT_NE(tree, nullptr);
  const auto rename = [&](const std::string& name, const std::string& text) {
    const wxTreeItemId id = CBaseTreeCtrl::Id(tellmar::FindItem(tree->Tree(), PagePath(name), 0, true));
    ASSERT_TRUE(id.IsOk()) << name;
    tree->EnsureVisible(id);
    tree->EditLabel(id);
    ASSERT_TRUE(PumpUntil([&] { return tree->GetEditControl() != nullptr; }));
    tree->GetEditControl()->SetValue(wxString::FromUTF8(text));
    tree->EndEditLabel(id, false);
    Pump();
  };
  const auto stopEditing = [&] {
    // The edit comes back, if at all, from a call queued to the loop.
    if (PumpUntil([&] { return tree->GetEditControl() != nullptr; }, std::chrono::seconds(2))) {
      tree->EndEditLabel(tree->GetSelection(), true);
    }
    Pump();
  };
  CMunderDoc* index = OpenPage("index.all");
  ASSERT_NE(index, nullptr);
  CMunderDoc* news = OpenPage("news.all");
  ASSERT_NE(news, nullptr);

  rename("news.all", "latest.all");
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_EQ(news->GetPathName(), PagePath("latest.all"));
  EXPECT_EQ(news->GetTitle(), "All Devices/latest.all");
  EXPECT_EQ(Tabs().GetState().GetTitle(1), "All Devices/latest.all");
  EXPECT_TRUE(PumpUntil([&] { return frame_->GetTitle() == "Sample - Zorvek Tellmar - All Devices/latest.all"; }))
      << frame_->GetTitle();
  // Opening it by its new path finds its window.
  EXPECT_EQ(frame_->OpenDocumentFile(PagePath("latest.all")), news);
  EXPECT_EQ(frame_->GetPageWindows().size(), 2u);
  // A modified page keeps its mark through a rename, in its title and its tab.
  news->SetModified(TRUE);
  rename("latest.all", "later.all");
  EXPECT_EQ(news->GetTitle(), "All Devices/later.all *");
  EXPECT_EQ(Tabs().GetState().GetTitle(1), "All Devices/later.all *");
  news->SetModified(FALSE);
  rename("later.all", "latest.all");
  EXPECT_EQ(news->GetTitle(), "All Devices/latest.all");
  EXPECT_TRUE(prompter_.messages.empty());

  // contact.all over the modified index.all: Cancel in its save question keeps all.
  const std::string contactText = tellmar::testing::ReadAll(PagePath("contact.all"));
  const std::string indexText = tellmar::testing::ReadAll(PagePath("index.all"));
  index->SetModified(TRUE);
  prompter_.answers = {IDYES, IDCANCEL};
  rename("contact.all", "index.all");
  stopEditing();
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_EQ(prompter_.messages[0].caption, "File exists!");
  EXPECT_EQ(prompter_.messages[1].text, "Save changes to All Devices/index.all?");
  EXPECT_EQ(frame_->GetPageWindows().size(), 2u);
  EXPECT_EQ(tellmar::testing::ReadAll(PagePath("index.all")), indexText);
  EXPECT_EQ(tellmar::testing::ReadAll(PagePath("contact.all")), contactText);

  // No: the window closes unsaved and the renamed file takes the name.
  prompter_.messages.clear();
  prompter_.answers = {IDYES, IDNO};
  rename("contact.all", "index.all");
  EXPECT_EQ(prompter_.messages.size(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return frame_->GetPageWindows().size() == 1u; }));
  EXPECT_EQ(frame_->GetActiveDocument(), news);
  EXPECT_EQ(Tabs().GetState().GetCount(), 1);
  EXPECT_EQ(tellmar::testing::ReadAll(PagePath("index.all")), contactText);
  EXPECT_FALSE(std::filesystem::exists(PagePath("contact.all")));
  tellmar::test::SaveScreenshot("rename-closes-replaced-page");

  // Another extension than .all: the warning while it is on (closed here as No).
  std::vector<wxString> warnings;
  const auto answerWarnings = [&] {
    wxTheApp->CallAfter([&] {
      for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog == nullptr || !dialog->IsModal()) continue;
        warnings.push_back(dialog->GetTitle());
        tellmar::test::SaveScreenshot("rename-extension-warning");
        dialog->EndModal(wxID_CANCEL);
      }
    });
  };
  prompter_.messages.clear();
  answerWarnings();
  rename("latest.all", "latest.wml");
  stopEditing();
  EXPECT_EQ(warnings, std::vector<wxString>{"Zorvek Tellmar"});
  EXPECT_TRUE(std::filesystem::exists(PagePath("latest.all")));
  ASSERT_TRUE(app_->GetAppProfile().WriteProfileString("AdvancedSettings", "WarnFileExtension", "no"));
  answerWarnings();
  rename("latest.all", "latest.wml");
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(news->GetPathName(), PagePath("latest.wml"));
  EXPECT_TRUE(prompter_.messages.empty());
  tellmar::test::SaveScreenshot("rename-page-follows");

  // Delete (from the project only) closes the page's window too, after its save question.
  struct KeepFiles : tellmar::IProjectCommandDialogs {
    tellmar::ConfirmDeleteAnswer ConfirmDelete(DWORD, const std::string&) override { return {true, false}; }
    bool ConvertImage(const tellmar::ConvertImageRequest&) override { return false; }
    bool SelectDevices(const tellmar::SelectDevicesRequest&, std::vector<const CSpecificDeviceInfo*>&) override {
      return false;
    }
  } keepFiles;
  frame_->GetProjectExplorerBar()->SetCommandDialogs(&keepFiles);
  news->SetModified(TRUE);
  tree->SelectItem(CBaseTreeCtrl::Id(tellmar::FindItem(tree->Tree(), PagePath("latest.wml"), 0, true)));
  tree->SetFocus();
  prompter_.answers = {IDNO};
  EXPECT_TRUE(frame_->ExecuteCommand(tellmar::explorer_cmd::kDelete));
  EXPECT_TRUE(PumpUntil([&] { return frame_->GetPageWindows().empty(); }));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "Save changes to All Devices/latest.wml?");
  EXPECT_TRUE(std::filesystem::exists(PagePath("latest.wml")));
  EXPECT_EQ(Tabs().GetState().GetCount(), 0);
  frame_->GetProjectExplorerBar()->SetCommandDialogs(nullptr);
}

TEST_F(PageWindowsTest, TheWindowsListActivatesTheChosenTitle) {
  CMunderDoc* index = OpenPage("index.all");
  ASSERT_NE(index, nullptr);
  ASSERT_NE(OpenPage("news.all"), nullptr);

  // The Windows list offers the titles sorted, the active one first chosen;
  // the chosen one is activated, and Cancel activates nothing.
  std::vector<std::string> offered;
  std::string first;
  std::optional<std::string> answer = "All Devices/index.all";
  frame_->Dialogs().windows = [&](const std::vector<std::string>& titles, const std::string& initial) {
    offered = titles;
    first = initial;
    return answer;
  };
  EXPECT_TRUE(frame_->ExecuteCommand(ID_WINDOWS));
  EXPECT_EQ(first, "All Devices/news.all");
  EXPECT_EQ(offered, (std::vector<std::string>{"All Devices/index.all", "All Devices/news.all"}));
  EXPECT_EQ(frame_->GetActiveDocument(), index);
  answer.reset();
  EXPECT_TRUE(frame_->ExecuteCommand(ID_WINDOWS));
  EXPECT_EQ(frame_->GetActiveDocument(), index);
}

// The wizard's device node starts with its first page, made from the
// platform's page template and open in a page window.
TEST_F(PageWindowsTest, TheWizardsProjectOpensItsFirstPage) {
  ScriptedWizard wizard;
  CNewProjectSettings settings;
  settings.deviceFamily = 1;
  settings.simulatorChoice = 2;
  std::string node;
  for (const auto& record : app_->GetCatalogue()->GetDeviceNodeTemplates()) {
    if (record->GetPlatformId() == WizardTargetPlatform(settings.deviceFamily)) {
      node = record->GetDisplayName();
      break;
    }
  }
  ASSERT_FALSE(node.empty()) << "no device-node template for the Nokia phones";
  const std::filesystem::path folder = home_.path() / "made";
  wizard.choice = shell::NewProjectChoice{"Phones", folder.string(), {node}, settings};
  frame_->SetProjectDialogs(&wizard);
  EXPECT_TRUE(frame_->ExecuteCommand(ID_PROJECT_WIZARD));
  Pump();
  frame_->SetProjectDialogs(nullptr);
  for (const auto& message : prompter_.messages) ADD_FAILURE() << message.text;

  const std::string page = (folder / node / "default.wml").string();
  ASSERT_TRUE(std::filesystem::exists(page));
  ASSERT_NE(frame_->GetActiveDocument(), nullptr);
  EXPECT_EQ(frame_->GetActiveDocument()->GetPathName(), page);
  EXPECT_EQ(frame_->GetPageWindows().size(), 1u);
  EXPECT_NE(frame_->GetProjectExplorerBar()->FindItem(page), nullptr);
  // The project file lists it: it is there when the project opens again.
  EXPECT_NE(tellmar::testing::ReadAll((folder / "Phones.zpj").string()).find("default.wml"), std::string::npos);
  tellmar::test::SaveScreenshot("main-frame-wizard-first-page");
}

namespace {

// The project commands' questions, answered without a window.
class NoConversion : public tellmar::IProjectCommandDialogs {
 public:
  tellmar::ConfirmDeleteAnswer ConfirmDelete(DWORD, const std::string&) override { return {}; }
  bool ConvertImage(const tellmar::ConvertImageRequest&) override {
    ++asked;
    return false;
  }
  bool SelectDevices(const tellmar::SelectDevicesRequest&, std::vector<const CSpecificDeviceInfo*>&) override {
    return false;
  }
  int asked = 0;
};

// The point of the design view's window at the end of the sample's welcome line.
std::optional<tellmar::htmledit::MouseInput> PointOnText(CMunderViewCtrl& design) {
  tellmar::htmledit::Document& d = design.Editor().GetDocument();
  long end = -1;
  for (const tellmar::htmledit::ElementPtr& p : d.ElementsByTagName("p")) {
    if (p->InnerText().starts_with("Welcome")) end = d.EndTagCp(*p);
  }
  const wxSize size = design.GetClientSize();
  for (int y = 0; y < size.y && end >= 0; ++y) {
    for (int x = size.x - 1; x >= 0; --x) {
      if (design.Editor().PositionAtPoint(x, y) == end) {
        tellmar::htmledit::MouseInput at;
        at.clientX = x;
        at.clientY = y;
        return at;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Files dropped from the desktop onto a page's design view join the project
// in the page's folder, and the pictures among them show in the page.
TEST_F(PageWindowsTest, FilesDroppedOnTheDesignViewJoinTheProjectAndPicturesShow) {
  NoConversion dialogs;
  frame_->GetProjectExplorerBar()->SetCommandDialogs(&dialogs);
  ASSERT_NE(OpenPage("index.all"), nullptr);
  CChildFrame* page = frame_->GetActivePageWindow();
  CMunderViewCtrl* design = page->GetDesignCtrl();
  ASSERT_NE(design, nullptr);
  ASSERT_TRUE(IdleUntil(
      [&] { return design->GetDesignView().GetState().IsShowingDesign() && !page->GetDocument().IsModified(); }));

  const std::filesystem::path desktop = home_.path() / "Desktop";
  std::filesystem::create_directories(desktop);
  wxImage picture(24, 24);
  picture.SetRGB(wxRect(0, 0, 24, 24), 200, 30, 30);
  const std::string png = (desktop / "pic.png").string();
  ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));
  const std::string notes = (desktop / "notes.txt").string();
  { std::ofstream(notes) << "notes"; }

  const auto drop = [&](const std::vector<std::string>& files) {
    const auto at = PointOnText(*design);
    ASSERT_TRUE(at.has_value());
    tellmar::htmledit::DataTransfer data;
    data.files = files;
    data.dropEffect = "copy";
    design->Editor().DragEnter(data, *at);
    design->Editor().Drop(data, *at);
    Pump();
  };
  const auto source = [&] {
    std::string markup;
    EXPECT_TRUE(page->GetDocument().GetMarkup(markup));
    return markup;
  };
  drop({png, notes});
  EXPECT_TRUE(IdleUntil([&] { return source().find("src=\"pic.png\"") != std::string::npos; })) << source();
  const std::filesystem::path folder = home_.path() / "Sample/All Devices";
  EXPECT_EQ(tellmar::testing::ReadAll((folder / "pic.png").string()), tellmar::testing::ReadAll(png));
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  for (const char* name : {"pic.png", "notes.txt"}) {
    EXPECT_NE(frame_->GetProjectExplorerBar()->FindItem((folder / name).string()), nullptr) << name;
  }
  EXPECT_EQ(source().find("notes.txt"), std::string::npos);
  EXPECT_TRUE(prompter_.messages.empty());
  ASSERT_TRUE(PumpUntil([&] { return !design->Editor().GetDocument().ElementsByTagName("img").empty(); }));
  tellmar::test::SaveScreenshot("page-windows-picture-dropped");

  // The same name again: the user is asked, and No keeps the file there and adds a second one.
  std::filesystem::remove(notes);
  { std::ofstream(png, std::ios::binary | std::ios::app) << "changed"; }
  prompter_.answers = {IDNO};
  drop({png});
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text,
            "There is already a file name \"" + (folder / "pic.png").string() + "\". Would you like to replace it?");
  EXPECT_NE(tellmar::testing::ReadAll((folder / "pic.png").string()), tellmar::testing::ReadAll(png));
  EXPECT_EQ(tellmar::testing::ReadAll((folder / "pic (2).png").string()), tellmar::testing::ReadAll(png));
  EXPECT_TRUE(IdleUntil([&] { return source().find("src=\"pic (2).png\"") != std::string::npos; })) << source();
  EXPECT_TRUE(prompter_.beeps.empty());
  frame_->GetProjectExplorerBar()->SetCommandDialogs(nullptr);
}
