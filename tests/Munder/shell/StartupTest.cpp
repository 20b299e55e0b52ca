// Start-up of the application object from a staged install: its steps in order, each failure's message, the
// first action, the open command, idle work and exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "base/AppPaths.h"
#include "com/ServerSetup.h"
#include "model/page/MunderDoc.h"
#include "model/services/ShellServices.h"
#include "model/testing/FakeClock.h"
#include "model/testing/FakePrompter.h"
#include "registry/ScopedKey.h"
#include "shell/TellmarApp.h"

namespace tellmar::test {
namespace {

// The main window, recording what start-up and the open command ask of it.
class FakeFrame : public IAppMainFrame {
 public:
  // Records the path before answering, so a refused open is still counted in opened.
  BOOL OpenProjectFile(const std::string& path) override {
    opened.push_back(path);
    return openResult;
  }
  BOOL OpenRecentProject(UINT id, BOOL reportErrors) override {
    recentOpened.push_back(id);
    recentReported = reportErrors;
    return TRUE;
  }
  // The callback runs before the return, standing for what can happen while Getting Started is on
  // the screen, such as another start handing over a project.
  BOOL RunGettingStarted() override {
    ++gettingStartedRuns;
    if (whileGettingStarted) whileGettingStarted();
    return gettingStartedAction;
  }
  void ShowWindow(int showCmd) override { shown.push_back(showCmd); }
  void UpdateWindow() override { ++updated; }
  bool IsMinimized() override { return minimized; }
  void BringToForeground() override { ++raised; }
  // Gives out the field as it stands, so a test can set placement and then check what is saved
  // from it.
  bool GetPlacement(WindowPlacement& p) override {
    p = placement;
    return true;
  }
  bool SetPlacement(const WindowPlacement& p) override {
    placement = p;
    ++placed;
    return true;
  }

  BOOL openResult = TRUE;
  // TRUE stands for an action chosen in Getting Started, which keeps start-up from reopening the
  // last project.
  BOOL gettingStartedAction = FALSE;
  std::function<void()> whileGettingStarted;
  bool minimized = false;
  std::vector<std::string> opened;
  std::vector<UINT> recentOpened;
  // Holds the flag of the last call only. It starts as TRUE so that the quiet reopen of start-up
  // is seen to change it.
  BOOL recentReported = TRUE;
  int gettingStartedRuns = 0;
  std::vector<int> shown;
  int raised = 0;
  int updated = 0;
  int placed = 0;
  WindowPlacement placement;
};

// Owns the frame by value, so a test can set up the frame's answers before start-up creates the
// main window.
class FakeHost : public IAppHost {
 public:
  void ShowNews(BOOL force) override { news.push_back(force); }
  BOOL CreateMainFrame() override {
    created = true;
    return createResult;
  }
  // Null until CreateMainFrame has been called, and also when that call was told to fail, so a
  // step that asks too early gets no frame.
  IAppMainFrame* GetMainFrame() override { return created && createResult ? &frame : nullptr; }
  void EnableShellOpen() override { shellOpen = true; }
  // Reads the field at each call, so a handover in the middle of start-up is seen by the next
  // question.
  bool WasProjectHandedOver() override { return handedOver; }
  void AddToRecentDocuments(const std::string& path) override { recentDocuments.push_back(path); }
  BOOL OpenDocumentFile(const std::string& path) override {
    documentsOpened.push_back(path);
    return TRUE;
  }

  FakeFrame frame;
  BOOL createResult = TRUE;
  bool created = false;
  bool shellOpen = false;
  bool handedOver = false;
  std::vector<BOOL> news;
  std::vector<std::string> recentDocuments;
  std::vector<std::string> documentsOpened;
};

// The application object with a step that fails on request and every step recorded.
class RecordingApp : public CTellmarApp {
 public:
  using CTellmarApp::CTellmarApp;
  // Records before it decides, so a failing step is the last one in steps. A step chosen to fail
  // skips the real work; the others do theirs, which is why these tests need a staged install.
  BOOL RunStartupStep(StartupStep step) override {
    steps.push_back(step);
    if (failAt && *failAt == step) return FALSE;
    return CTellmarApp::RunStartupStep(step);
  }
  // While unset, the real steps decide whether start-up goes on.
  std::optional<StartupStep> failAt;
  std::vector<StartupStep> steps;
};

class StartupTest : public ShellFixture {
 protected:
  // The base comes first, so that the private configuration is in place before anything reaches
  // the application. The shell services are shared by the whole process; code under test finds
  // app_ and prompter_ through them.
  void SetUp() override {
    ShellFixture::SetUp();
    InstallShellServices({.application = &app_, .prompter = &prompter_});
  }
  // Clears the services while the fixture still exists, so they do not keep pointers to app_ and
  // prompter_ after those are destroyed.
  void TearDown() override {
    InstallShellServices({});
    ShellFixture::TearDown();
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : prompter_.messages) texts.push_back(message.text);
    return texts;
  }

  FakeHost host_;
  FakePrompter prompter_;
  // Declared after host_, to which it refers, and so destroyed before it.
  RecordingApp app_{host_};
};

TEST_F(StartupTest, AnEmptyConfigurationStartsFromTheStagedInstallAndRegistersItsServers) {
  ASSERT_TRUE(app_.InitInstance({}));
  // The text is streamed only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(prompter_.messages.empty()) << MessageTexts().front();
  // The same 25 steps are written out in StepsRunInTheirFixedOrder; a new step changes both
  // places.
  EXPECT_EQ(app_.steps.size(), 25u);
  EXPECT_EQ(app_.steps.back(), StartupStep::FirstAction);

  const std::string install = InstallFolder();
  EXPECT_EQ(app_.GetInstallPath(), install);
  // The registered file has its links resolved, so the expected path is resolved too before they
  // are compared.
  EXPECT_EQ(com::RegisteredServerFile(CLSID_HtmlTidy), std::filesystem::canonical(install + "/HtmlTidy.so"));
  EXPECT_EQ(com::RegisteredServerFile(CLSID_Vexlo), std::filesystem::canonical(install + "/Vexlo.so"));
  ASSERT_NE(app_.GetHtmlTidy(), nullptr);
  ASSERT_NE(app_.GetImageConverter(), nullptr);
  ASSERT_NE(app_.GetCatalogue(), nullptr);
  EXPECT_GT(app_.GetCatalogue()->GetPlatforms().GetChildCount(), 0);

  // The Tidy configuration of the machine profile, relative to the install folder, is in force.
  com::Bstr cleaned;
  // Finding the file is not enough, its options must act: the non-breaking space has to come back
  // as a numeric entity, and no doctype may be added.
  ASSERT_EQ(app_.GetHtmlTidy()->CleanHtml(com::Bstr("<p>a&nbsp;b</p>").Get(), cleaned.Out()), S_OK);
  EXPECT_NE(std::string(cleaned.Get()).find("&#160;"), std::string::npos);
  EXPECT_EQ(std::string(cleaned.Get()).find("<!DOCTYPE"), std::string::npos);

  EXPECT_EQ(app_.GetVersionInfo().GetValue(CVersionInfo::ProductName), "Tellmar");
  EXPECT_EQ(app_.GetVersionInfo().GetCompanyRegistryPath(), "SOFTWARE\\Zorvek");
  EXPECT_EQ(app_.GetVersionInfo().GetProductRegistryPath(), "SOFTWARE\\Zorvek\\Tellmar");
  // Company, product and module each add a level; the last two happen to have the same name.
  EXPECT_EQ(app_.GetVersionInfo().GetModuleRegistryPath(), "SOFTWARE\\Zorvek\\Tellmar\\Tellmar");
  EXPECT_EQ(app_.GetDocTypes(), ".wml;.all;.asp;.jsp;.php;.cfm");
  EXPECT_FALSE(app_.GetViewSource());
  EXPECT_TRUE(host_.shellOpen);
  // Asked for exactly once, and not forced.
  EXPECT_EQ(host_.news, std::vector<BOOL>{FALSE});
  // No placement stored: shown with the show command of process start, and
  // drawn before the first action.
  EXPECT_EQ(host_.frame.shown, std::vector<int>{SW_SHOWNORMAL});
  EXPECT_EQ(host_.frame.updated, 1);
  // Getting Started offered no action; the last project is asked for, quietly.
  EXPECT_EQ(host_.frame.gettingStartedRuns, 1);
  // The reopen goes by the command id of the first entry, not by a path. It is asked for even
  // though this configuration has no recent project, so the frame has to cope with an empty entry.
  EXPECT_EQ(host_.frame.recentOpened, std::vector<UINT>{CTellmarApp::kFirstRecentProject});
  EXPECT_FALSE(host_.frame.recentReported);

  // A second start finds the servers registered and leaves them so.
  EXPECT_EQ(com::EnsureClassServer(CLSID_HtmlTidy, install + "/HtmlTidy.so", install + "/tellmar-regsvr"), S_FALSE);
}

// A null message means that start-up shows none itself. The forced failure skips the real step, so
// nothing that step might report can appear here either, and the prompter must stay empty.
TEST_F(StartupTest, EachFailingStepShowsItsMessageAndEndsStartUp) {
  struct Case {
    StartupStep step;
    const char* message;  // nullptr: none of start-up's own
  } cases[] = {
      {StartupStep::Ole, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
      {StartupStep::Sockets, "Windows sockets initialization failed."},
      {StartupStep::VersionInfo, "Unable to read version information - exiting..."},
      {StartupStep::TransformAccess, "Unable to initialize Transform Access object..."},
      {StartupStep::Platforms, nullptr},
      {StartupStep::DeviceNodeTemplates, nullptr},
      {StartupStep::Tidy, "Unable to load HTMLTidy interface - exiting..."},
      {StartupStep::ImageConverter, "Unable to load Vexlo interface - exiting..."},
      {StartupStep::MainFrame, nullptr},
  };
  for (const Case& c : cases) {
    // New objects for each case, since an application keeps its recorded steps and a prompter its
    // messages. The services must then name these and not the fixture's.
    FakeHost host;
    FakePrompter prompter;
    RecordingApp app(host);
    InstallShellServices({.application = &app, .prompter = &prompter});
    app.failAt = c.step;
    EXPECT_FALSE(app.InitInstance({}));
    EXPECT_EQ(app.steps.back(), c.step) << "no step after the failing one";
    if (c.message) {
      ASSERT_EQ(prompter.messages.size(), 1u) << c.message;
      EXPECT_EQ(prompter.messages[0].text, c.message);
      EXPECT_EQ(prompter.messages[0].flags, MB_OK);
    } else {
      EXPECT_TRUE(prompter.messages.empty()) << static_cast<int>(c.step);
    }
    // The steps before the failing one did their work, which is released before the next case.
    // Exit must therefore cope with any stage of start-up, even one that ended at the first step.
    app.ExitInstance();
  }
  // The last case's application and prompter are gone by now, so the services get the fixture's
  // objects back.
  InstallShellServices({.application = &app_, .prompter = &prompter_});
}

TEST_F(StartupTest, StepsRunInTheirFixedOrder) {
  ASSERT_TRUE(app_.InitInstance({}));
  // Written out in full, so that a moved, added or dropped step fails here. The order matters:
  // CommandLine comes before WindowPlacement, for example, so a project that does not open ends
  // the program before a window is shown.
  const std::vector<StartupStep> expected = {
      StartupStep::Ole,          StartupStep::Sockets,         StartupStep::Controls,
      StartupStep::VersionInfo,  StartupStep::InstallPath,     StartupStep::RegistryNames,
      StartupStep::News,         StartupStep::TransformAccess, StartupStep::Platforms,
      StartupStep::Transformers, StartupStep::Simulators,      StartupStep::DeviceNodeTemplates,
      StartupStep::Tidy,         StartupStep::ImageConverter,  StartupStep::PublishingDefaults,
      StartupStep::RecentLists,  StartupStep::ViewSource,      StartupStep::DocTypes,
      StartupStep::Options,      StartupStep::DocTemplate,     StartupStep::MainFrame,
      StartupStep::ShellOpen,    StartupStep::CommandLine,     StartupStep::WindowPlacement,
      StartupStep::FirstAction};
  EXPECT_EQ(app_.steps, expected);
}

TEST_F(StartupTest, ATidyConfigurationThatDoesNotLoadEndsStartUpWithTidysMessage) {
  CAppProfile machine("Zorvek", "Tellmar");
  // Overrides the value that comes with the install. The change goes into the private
  // configuration, so other tests still see the installed one.
  ASSERT_TRUE(machine.WriteMachineProfileString("Settings", "TidyConfigFile", "tidy/missing.cfg"));
  EXPECT_FALSE(app_.InitInstance({}));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Unable to load HTMLTidy interface - exiting..."});
  // failAt is unset, so it is the real step that fails here.
  EXPECT_EQ(app_.steps.back(), StartupStep::Tidy);

  // A bad option in the file is refused the same way.
  const std::string bad = root_.Write("bad.cfg", "no-such-option: yes\n");
  // An absolute path this time, to a file that exists but holds an unknown option.
  ASSERT_TRUE(machine.WriteMachineProfileString("Settings", "TidyConfigFile", bad.c_str()));
  FakeHost host;
  // A second application, because app_ has already been through a failed start. Its messages go to
  // the same prompter, which is cleared first.
  RecordingApp again(host);
  prompter_.messages.clear();
  EXPECT_FALSE(again.InitInstance({}));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Unable to load HTMLTidy interface - exiting..."});
}

TEST_F(StartupTest, AnInstallWithoutTheImageServerEndsStartUpWithVexlosMessage) {
  // Has to come before InitInstance, which takes the install folder as it then stands.
  StageInstall({"Vexlo.so"});
  EXPECT_FALSE(app_.InitInstance({}));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Unable to load Vexlo interface - exiting..."});
}

// Reads the process's own mappings, so it runs as a suite of its own: its
// process must not have loaded the converter for an earlier test.
class StartupFirstUseTest : public StartupTest {};

TEST_F(StartupFirstUseTest, TheImageConverterIsLoadedWhenFirstUsedAndNotAgainAfterExit) {
  // The system lists every file mapped into the process here, so a loaded library shows up by its
  // name.
  const auto loaded = [] {
    return tellmar::testing::ReadAll("/proc/self/maps").find("/Vexlo.so") != std::string::npos;
  };
  ASSERT_TRUE(app_.InitInstance({}));
  EXPECT_FALSE(loaded()) << "its image library is not loaded by start-up";
  // The first request makes the component and maps its library. The application keeps the pointer
  // and hands out the same one until exit.
  IVexlo* converter = app_.GetImageConverter();
  ASSERT_NE(converter, nullptr);
  EXPECT_TRUE(loaded());
  EXPECT_EQ(app_.GetImageConverter(), converter) << "one component for the session";
  EXPECT_EQ(app_.ExitInstance(), 0);
  // After exit the answer is null; the getter does not make a new component.
  EXPECT_EQ(app_.GetImageConverter(), nullptr);
}

TEST_F(StartupTest, AnImageServerThatDoesNotLoadFailsTheFirstConversionNotStartUp) {
  // The file is there (start-up finds it) but is no server: the component cannot be made.
  StageInstall({"Vexlo.so"});
  // InstallFolder names the staged folder by now, so the broken file is put there and the real
  // install stays as it is.
  const std::string broken = InstallFolder() + "/Vexlo.so";
  root_.Write("broken.so", "not a library");
  std::filesystem::copy_file(root_.path() / "broken.so", broken);
  ScopedKey key;
  // Registers the broken file by hand. The class then already names the file that start-up
  // expects, so start-up has no need to register it, which would mean loading it.
  const std::string classKey = "CLSID\\" + com::FormatGuid(CLSID_Vexlo) + "\\InprocServer32";
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CLASSES_ROOT, classKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
      ERROR_SUCCESS);
  // The value without a name holds the server's file. The size includes the closing NUL, as the
  // registry expects for a string.
  ASSERT_EQ(RegSetValueEx(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(broken.c_str()),
                          static_cast<DWORD>(broken.size() + 1)),
            ERROR_SUCCESS);
  ASSERT_TRUE(app_.InitInstance({}));
  // Start-up has succeeded, so null is the only sign of the failure and a caller has to check for
  // it.
  EXPECT_EQ(app_.GetImageConverter(), nullptr);
  EXPECT_EQ(app_.GetImageConverter(), nullptr) << "not tried again";
}

TEST_F(StartupTest, AServerRegisteredFromAnotherFolderIsRegisteredAgainFromThisOne) {
  ScopedKey key;
  const std::string classKey = "CLSID\\" + com::FormatGuid(CLSID_HtmlTidy) + "\\InprocServer32";
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CLASSES_ROOT, classKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
      ERROR_SUCCESS);
  // An array and not a pointer, so that sizeof counts the text together with its NUL.
  const char old[] = "/opt/old-tellmar/HtmlTidy.so";
  ASSERT_EQ(RegSetValueEx(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(old), sizeof old),
            ERROR_SUCCESS);
  ASSERT_TRUE(app_.InitInstance({}));
  // Being registered is not enough: the class must name the server of this install, or start-up
  // registers it anew.
  EXPECT_EQ(com::RegisteredServerFile(CLSID_HtmlTidy), std::filesystem::canonical(InstallFolder() + "/HtmlTidy.so"));
}

TEST_F(StartupTest, AProjectOnTheCommandLineIsOpenedAndNothingElse) {
  CCommandLineInfo commandLine{CCommandLineInfo::FileOpen, "/p/Project.zpj"};
  ASSERT_TRUE(app_.InitInstance(commandLine));
  EXPECT_EQ(host_.frame.opened, std::vector<std::string>{"/p/Project.zpj"});
  // The project on the command line is what the user asked for, so neither Getting Started nor the
  // project of the last session may follow it.
  EXPECT_EQ(host_.frame.gettingStartedRuns, 0);
  EXPECT_EQ(host_.frame.updated, 0) << "nothing slow follows the window shown";
  EXPECT_TRUE(host_.frame.recentOpened.empty());
}

TEST_F(StartupTest, AProjectOnTheCommandLineThatDoesNotOpenEndsTheProgram) {
  host_.frame.openResult = FALSE;
  EXPECT_FALSE(app_.InitInstance({CCommandLineInfo::FileOpen, "/p/Missing.zpj"}));
  EXPECT_EQ(app_.steps.back(), StartupStep::CommandLine);
  // The window would be shown in a later step, so the program ends without one having appeared.
  EXPECT_TRUE(host_.frame.shown.empty());
}

// A project another start hands over while start-up runs (during the splash,
// or while Getting Started is up, which it ends) is what the user chose: no
// Getting Started after it, no project of the last session over it.
TEST_F(StartupTest, AProjectHandedOverDuringStartUpTakesThePlaceOfGettingStartedAndTheReopen) {
  struct Case {
    const char* when;
    bool beforeTheFirstAction;
    bool whileGettingStarted;
    int gettingStartedRuns;
    bool reopened;
  } cases[] = {
      {"during the splash", true, false, 0, false},
      {"while Getting Started is up", false, true, 1, false},
      {"not at all", false, false, 1, true},
  };
  for (const Case& c : cases) {
    CAppProfile profile("Zorvek", "Tellmar");
    // Both options are on, so that only the handover can make a difference between the cases.
    ASSERT_TRUE(profile.WriteProfileString("Settings", "ShowGettingStarted", "yes"));
    ASSERT_TRUE(profile.WriteProfileString("Settings", "AutoProjectReopen", "yes"));
    FakeHost host;
    host.handedOver = c.beforeTheFirstAction;
    // The callback refers to this round's host, which owns the frame that holds the callback, so
    // the reference stays valid as long as the callback exists.
    if (c.whileGettingStarted) host.frame.whileGettingStarted = [&host] { host.handedOver = true; };
    FakePrompter prompter;
    RecordingApp app(host);
    InstallShellServices({.application = &app, .prompter = &prompter});
    ASSERT_TRUE(app.InitInstance({})) << c.when;
    EXPECT_EQ(host.frame.gettingStartedRuns, c.gettingStartedRuns) << c.when;
    // In the second case Getting Started did run and returned FALSE, which alone would lead to the
    // reopen. Start-up must therefore ask about a handover again after it, not just before.
    EXPECT_EQ(!host.frame.recentOpened.empty(), c.reopened) << c.when;
    EXPECT_EQ(host.frame.shown.size(), 1u) << "the window shows in every case";
    app.ExitInstance();
  }
  InstallShellServices({.application = &app_, .prompter = &prompter_});
}

TEST_F(StartupTest, GettingStartedAndTheReopenFollowTheOptionsAndTheShiftKey) {
  struct Case {
    const char* showGettingStarted;
    BOOL action;
    const char* reopen;
    bool shift;
    int gettingStartedRuns;
    bool reopened;
  } cases[] = {
      {"yes", FALSE, "yes", false, 1, true}, {"yes", TRUE, "yes", false, 1, false},
      {"no", FALSE, "yes", false, 0, true},  {"no", FALSE, "yes", true, 0, false},
      {"no", FALSE, "no", false, 0, false},  {"yes", FALSE, "no", false, 1, false},
  };
  for (const Case& c : cases) {
    CAppProfile profile("Zorvek", "Tellmar");
    ASSERT_TRUE(profile.WriteProfileString("Settings", "ShowGettingStarted", c.showGettingStarted));
    ASSERT_TRUE(profile.WriteProfileString("Settings", "AutoProjectReopen", c.reopen));
    FakeHost host;
    host.frame.gettingStartedAction = c.action;
    FakePrompter prompter;
    // The fourth case differs from the third only in this key: held down, it stops a reopen that
    // the option allows.
    prompter.shiftDown = c.shift;
    RecordingApp app(host);
    InstallShellServices({.application = &app, .prompter = &prompter});
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(host.frame.gettingStartedRuns, c.gettingStartedRuns);
    EXPECT_EQ(!host.frame.recentOpened.empty(), c.reopened) << c.showGettingStarted << c.action << c.reopen << c.shift;
    EXPECT_EQ(host.frame.shown.size(), 1u) << "the window shows in every case";
    app.ExitInstance();
  }
  InstallShellServices({.application = &app_, .prompter = &prompter_});
}

TEST_F(StartupTest, TheStoredPlacementOfTheMainWindowIsRestored) {
  CAppProfile profile("Zorvek", "Tellmar");
  // Show command, two points, then the rectangle with its last number first: 700 40 30 940 stands
  // for {40, 30, 940, 700}.
  ASSERT_TRUE(profile.WriteProfileString("WindowPositions", "MainFrame", "3 0 0 -1 -1 700 40 30 940"));
  ASSERT_TRUE(app_.InitInstance({}));
  EXPECT_EQ(host_.frame.placed, 1);
  EXPECT_EQ(host_.frame.placement.showCmd, SW_SHOWMAXIMIZED);
  EXPECT_EQ(host_.frame.placement.normal, (ui::Rect{40, 30, 940, 700}));
  // The placement brings its own show command, so a separate ShowWindow could undo the maximized
  // state.
  EXPECT_TRUE(host_.frame.shown.empty());

  // Eight numbers are no placement: the window shows as the process was started.
  FakeHost host;
  RecordingApp app(host);
  ASSERT_TRUE(profile.WriteProfileString("WindowPositions", "MainFrame", "3 0 0 -1 -1 700 40 30"));
  InstallShellServices({.application = &app, .prompter = &prompter_});
  ASSERT_TRUE(app.InitInstance({}, SW_SHOWMAXIMIZED));
  EXPECT_EQ(host.frame.placed, 0);
  EXPECT_EQ(host.frame.shown, std::vector<int>{SW_SHOWMAXIMIZED});

  host.frame.placement.normal = {1, 2, 3, 4};
  // Saves what the frame reports now, not what was read at start-up, and so replaces the text of
  // eight numbers.
  app.SaveWindowPosition(&host.frame, "MainFrame");
  // Nothing was placed in this frame, so the show command 1 and the zero points are the defaults
  // of the structure. The rectangle {1, 2, 3, 4} is stored as 4 1 2 3.
  EXPECT_EQ(profile.GetProfileString("WindowPositions", "MainFrame"), "1 0 0 0 0 4 1 2 3");
  app.ExitInstance();
  InstallShellServices({.application = &app_, .prompter = &prompter_});
}

TEST_F(StartupTest, SettingsOfTheProfileAreTakenAtStartUp) {
  CAppProfile profile("Zorvek", "Tellmar");
  // Capitals count as well, although the application itself writes the value in lower case.
  ASSERT_TRUE(profile.WriteProfileString("Settings", "ViewSource", "ON"));
  // Replaces the default list instead of adding to it, so .all is no longer a page extension; case
  // does not matter, so .ASP covers a.asp.
  ASSERT_TRUE(profile.WriteProfileString("Settings", "DocTypes", ".wml;.ASP"));
  ASSERT_TRUE(profile.WriteProfileString("CodeSettings", "TabSize", "8"));
  ASSERT_TRUE(profile.WriteProfileString("PublishInfo", "FTPHost", "ftp.example.invalid"));
  ASSERT_TRUE(profile.WriteProfileString("Recent Project List", "Project1", "/p/last.zpj"));
  ASSERT_TRUE(app_.InitInstance({}));
  EXPECT_TRUE(app_.GetViewSource());
  EXPECT_TRUE(app_.IsDocumentExtension("/x/a.asp"));
  EXPECT_FALSE(app_.IsDocumentExtension("/x/a.all"));
  EXPECT_EQ(app_.GetOptions().TabSize, "8");
  EXPECT_EQ(app_.GetRecentProject(0), "/p/last.zpj");
  // An index without an entry gives an empty string.
  EXPECT_EQ(app_.GetRecentProject(8), "");

  // The change is stored at once and does not wait for exit.
  app_.SetViewSource(false);
  EXPECT_EQ(profile.GetProfileString("Settings", "ViewSource"), "off");
  // A marker written past the application: if the next call wrote anything, it would turn back
  // into off.
  ASSERT_TRUE(profile.WriteProfileString("Settings", "ViewSource", "changed elsewhere"));
  app_.SetViewSource(false);  // unchanged: nothing written
  EXPECT_EQ(profile.GetProfileString("Settings", "ViewSource"), "changed elsewhere");
}

TEST_F(StartupTest, ExitWritesTheRecentListsAndClosesTheProject) {
  ASSERT_TRUE(app_.InitInstance({}));
  app_.AddToRecentProjectList("/p/one.zpj");
  app_.AddToRecentFileList("/p/page.wml");
  // Only the project reaches the host's recent documents; the page goes into the application's own
  // list alone.
  EXPECT_EQ(host_.recentDocuments, std::vector<std::string>{"/p/one.zpj"});
  CAppProfile profile("Zorvek", "Tellmar");
  // Written at once, and again at exit over whatever else was written meanwhile.
  EXPECT_EQ(profile.GetProfileString("Recent File List", "File1"), "/p/page.wml");
  ASSERT_TRUE(profile.WriteProfileString("Recent Project List", "Project1", "/elsewhere.zpj"));
  const std::string project = root_.Write("p/P.zpj",
                                          "<?xml version=\"1.0\"?>\n<Project AppVersion=\"1.0.0.1\">"
                                          "<ProjectSettings><ProjectName>P</ProjectName>"
                                          "<NextEntryID>1</NextEntryID></ProjectSettings>"
                                          "<Folder id=\"0\"/></Project>\n");
  ASSERT_EQ(app_.GetProject().Load(project), S_OK);
  EXPECT_EQ(app_.GetProjectName(), "P");

  EXPECT_EQ(app_.ExitInstance(), 0);
  EXPECT_EQ(profile.GetProfileString("Recent Project List", "Project1"), "/p/one.zpj");
  EXPECT_FALSE(app_.GetProject().IsOpen());
  // Exit has dropped the components, so a pointer taken from these getters earlier must not be
  // used after it.
  EXPECT_EQ(app_.GetCatalogue(), nullptr);
  EXPECT_EQ(app_.GetHtmlTidy(), nullptr);
  EXPECT_EQ(app_.GetImageConverter(), nullptr);
}

TEST_F(StartupTest, RecentCommandsOpenTheirEntryAndIdsPastTheListOpenNothing) {
  CAppProfile profile("Zorvek", "Tellmar");
  // Has to be stored before InitInstance, which reads the lists in one of its steps.
  ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/p/a.wml"));
  ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File2", "/p/b.wml"));
  ASSERT_TRUE(app_.InitInstance({}));
  // Ids count from 0 and keys from 1, so offset 1 is the entry stored as File2.
  EXPECT_TRUE(app_.OnOpenRecentFile(CTellmarApp::kFirstRecentFile + 1));
  // Offset 2 is the first one after the two stored entries. None of these may reach the host,
  // which the single path in documentsOpened confirms.
  for (UINT past : {2u, 7u, 8u, 15u}) EXPECT_FALSE(app_.OnOpenRecentFile(CTellmarApp::kFirstRecentFile + past));
  EXPECT_EQ(host_.documentsOpened, std::vector<std::string>{"/p/b.wml"});

  // Start-up has already asked for the last project; that record is removed so that only the
  // command below counts.
  host_.frame.recentOpened.clear();
  // The list has no fourth entry, yet the id goes to the frame unchanged: the frame decides what
  // to open, and its answer is returned. Unlike the reopen at start-up, a chosen command does
  // report errors.
  EXPECT_TRUE(app_.OnOpenRecentProject(CTellmarApp::kFirstRecentProject + 3));
  EXPECT_EQ(host_.frame.recentOpened, std::vector<UINT>{CTellmarApp::kFirstRecentProject + 3});
  EXPECT_TRUE(host_.frame.recentReported);
}

TEST_F(StartupTest, TheMachineProfileReadsTheSeedAndKeepsTheUsersChanges) {
  ASSERT_TRUE(app_.InitInstance({}));
  // Nothing was written by this test yet, so the value comes from the seed of the install folder.
  EXPECT_EQ(app_.GetMachineProfileString("Settings", "TidyConfigFile"), "tidy/design.cfg");
  // The last argument is the default, returned because no such value exists.
  EXPECT_EQ(app_.GetMachineProfileInt("Settings", "Missing", 7), 7u);
  ASSERT_TRUE(app_.WriteMachineProfileInt("Settings", "Count", 3));
  EXPECT_EQ(app_.GetMachineProfileInt("Settings", "Count", 7), 3u);
  const BYTE bytes[] = {1, 2, 3};
  ASSERT_TRUE(app_.WriteMachineProfileBinary("Settings", "Bytes", bytes, sizeof bytes));
  std::vector<BYTE> read;
  ASSERT_TRUE(app_.GetMachineProfileBinary("Settings", "Bytes", &read));
  EXPECT_EQ(read, (std::vector<BYTE>{1, 2, 3}));
  // A null text deletes the value, so the next read falls back to its default of 7.
  ASSERT_TRUE(app_.WriteMachineProfileString("Settings", "Count", nullptr));
  EXPECT_EQ(app_.GetMachineProfileInt("Settings", "Count", 7), 7u);
  ScopedKey templates(app_.GetMachineSectionKey("Device Node Templates"));
  EXPECT_TRUE(templates);
  // The seed in the install folder is never written.
  EXPECT_TRUE(std::filesystem::exists(configDir_ + "/HKEY_LOCAL_MACHINE.xml"));
}

TEST_F(StartupTest, TheOpenCommandShowsTheWindowAndOpensAReadableProject) {
  ASSERT_TRUE(app_.InitInstance({}));
  const std::string project = root_.Write("p/P.zpj", "<Project/>");
  host_.frame.opened.clear();
  host_.frame.minimized = true;

  EXPECT_TRUE(app_.OnDDECommand("[open(\"" + project + "\")]"));
  EXPECT_EQ(host_.frame.opened, std::vector<std::string>{project});
  // Restored because it was minimized, and raised as well, so that the user sees the window in
  // which the project opens.
  EXPECT_EQ(host_.frame.shown.back(), SW_RESTORE);
  EXPECT_EQ(host_.frame.raised, 1);

  host_.frame.openResult = FALSE;
  EXPECT_FALSE(app_.OnDDECommand("[open(\"" + project + "\")]")) << "the open's result is the command's";
  // In turn a missing closing quote, a relative path, a file that does not exist and a command
  // other than open.
  for (const std::string& command : {"[open(\"" + project, std::string("[open(\"relative/P.zpj\")]"),
                                     "[open(\"" + root_.Str() + "/p/none.zpj\")]", std::string("[new()]")}) {
    EXPECT_FALSE(app_.OnDDECommand(command)) << command;
  }
  // One open that succeeded and one that the frame refused. openResult is still FALSE, so it is
  // this count, not the return values, that shows the four commands above never reached the frame.
  EXPECT_EQ(host_.frame.opened.size(), 2u);
}

TEST_F(StartupTest, IdleWorkReachesEveryPageFromTheThirdCallAndNamesWhenAWaitingOneIsDue) {
  // Time moves only when the test sets it, so each deadline can be met exactly.
  FakeClock clock;
  clock.now = 0;
  CMunderDoc pages[3];
  for (CMunderDoc& page : pages) {
    page.SetClock(clock);
    app_.GetPageTemplate().AddDocument(&page);
  }
  // A new page has its refresh pending until its deadline has passed.
  EXPECT_TRUE(app_.OnIdle(0));
  // The first two calls return TRUE to be called again and leave the pages alone; their turn comes
  // with the count 2.
  EXPECT_TRUE(app_.OnIdle(1));
  EXPECT_TRUE(pages[2].IsRefreshPending());
  EXPECT_FALSE(app_.OnIdle(2)) << "a refresh waiting for its deadline asks for no polling";
  // A refresh is due once the clock is past its deadline, not when it reaches it, so at time 0
  // there is still 1 to wait.
  EXPECT_EQ(app_.NextIdleWait(), std::optional<std::uint64_t>(1));
  clock.now = 1;
  EXPECT_FALSE(app_.OnIdle(2));
  for (const CMunderDoc& page : pages) EXPECT_FALSE(page.IsRefreshPending());

  // Only the middle page waits from here on. Its delay runs from the clock's present 1, so the
  // wait below is the delay plus the one step needed to pass the deadline.
  pages[1].ScheduleRefresh();
  EXPECT_FALSE(app_.OnIdle(3));
  EXPECT_EQ(app_.NextIdleWait(), std::optional<std::uint64_t>(CIdleSync::kDelayMilliseconds + 1))
      << "a page waiting for its deadline names when idle work is due";
  EXPECT_TRUE(pages[1].IsRefreshPending());
  // Moves on by exactly the wait that was named, so the next idle call finds the refresh due.
  clock.now += CIdleSync::kDelayMilliseconds + 1;
  EXPECT_FALSE(app_.OnIdle(4));
  // The template was given pointers to pages that live in this test, so they are taken out before
  // the array goes out of scope.
  for (CMunderDoc& page : pages) app_.GetPageTemplate().RemoveDocument(&page);
  EXPECT_TRUE(app_.GetPageTemplate().GetDocuments().empty());
}

}  // namespace
}  // namespace tellmar::test
