// The main frame's project commands on a real project object: open, close, create, the recent list, New Project
// and a cancelled save question, with the window and the dialogs as fakes and scripted answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "model/catalogue/SimulatorMap.h"
#include "model/services/ShellServices.h"
#include "model/testing/FakePrompter.h"
#include "shell/FrameCommands.h"
#include "shell/MainFrameProjects.h"
#include "shell/TellmarApp.h"

namespace tellmar::test {
namespace {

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

// The window's side, as one log of what it was asked, in order.
class FakeWindow : public shell::IMainFrameWindow {
 public:
  void ShowMenu(bool projectMenu) override { log.push_back(projectMenu ? "menu 129" : "menu 128"); }
  void SetWindowText(const std::string& text) override { title = text; }
  void HideApplicationWindows() override { log.push_back("hide"); }
  void ShowProject() override { log.push_back("explorer shows"); }
  void ReleaseProject() override { log.push_back("release"); }
  void RestoreSimulatorLayout() override { log.push_back("simulators"); }
  void ShowSimulator(const CSimulatorInfo& simulator) override { log.push_back("show " + simulator.GetDisplayName()); }
  std::string CreateDeviceNode(const std::string& name) override {
    log.push_back("node " + name);
    return name != "broken" ? "/nodes/" + name : std::string();
  }
  bool NewFirstPage(const std::string& node, const std::string& name) override {
    log.push_back("page " + node + "/" + name);
    return true;
  }
  std::vector<std::string> log;
  std::string title = "Zorvek Tellmar";
};

class FakeDialogs : public shell::IProjectDialogs {
 public:
  std::optional<shell::NewProjectChoice> RunNewProject() override { return choice; }
  std::optional<shell::NewProjectChoice> RunProjectWizard() override { return choice; }
  std::optional<shell::NewProjectChoice> choice;
};

class MainFrameProjectsTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    InstallShellServices({.application = &app_, .prompter = &prompter_});
    app_.CreateRecentProjectList(CTellmarApp::kRecentListSize);
  }
  void TearDown() override {
    (void)app_.GetProject().Close();
    InstallShellServices({});
    ShellFixture::TearDown();
  }

  std::string WriteProject(const std::string& relative, const std::string& name) {
    return root_.Write(relative,
                       "<?xml version=\"1.0\"?>\n<Project AppVersion=\"1.0.0.1\"><ProjectSettings>"
                       "<ProjectName>" +
                           name +
                           "</ProjectName><NextEntryID>1</NextEntryID>"
                           "</ProjectSettings><Folder id=\"0\"/></Project>\n");
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : prompter_.messages) texts.push_back(message.text);
    return texts;
  }

  NoHost host_;
  FakePrompter prompter_;
  // Start-up steps load the catalogue where a test needs one.
  struct App : CTellmarApp {
    using CTellmarApp::CTellmarApp;
    using CTellmarApp::RunStartupStep;
  };
  App app_{host_};
  FakeWindow window_;
  shell::CMainFrameProjects projects_{app_, window_};
};

TEST_F(MainFrameProjectsTest, OpeningAndClosingSwapTheMenusTitleAndRecentList) {
  const std::string path = WriteProject("shop/Shop.zpj", "Shop");
  ASSERT_TRUE(projects_.OpenProjectFile(path));
  EXPECT_TRUE(projects_.IsProjectOpen());
  EXPECT_EQ(window_.title, "Shop - Zorvek Tellmar");
  EXPECT_EQ(app_.GetRecentProject(0), path);
  EXPECT_EQ(window_.log, (std::vector<std::string>{"explorer shows", "menu 129", "simulators"}));

  window_.log.clear();
  ASSERT_TRUE(projects_.CloseProject(TRUE));
  EXPECT_FALSE(projects_.IsProjectOpen());
  EXPECT_FALSE(app_.GetProject().IsOpen());
  EXPECT_EQ(window_.title, "Zorvek Tellmar");
  // On the way out the windows go first, then the bars let go of the project.
  EXPECT_EQ(window_.log, (std::vector<std::string>{"hide", "release", "menu 128"}));
  EXPECT_TRUE(projects_.CloseProject(FALSE));  // nothing open: nothing asked
  EXPECT_TRUE(prompter_.messages.empty());
}

TEST_F(MainFrameProjectsTest, AProjectThatDoesNotOpenIsReportedOnlyWhenAskedAndLeavesNoneOpen) {
  const std::string missing = root_.path().string() + "/gone.zpj";
  EXPECT_FALSE(projects_.OpenProject(missing, FALSE));
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_FALSE(projects_.OpenProjectFile(missing));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text.rfind("An error occurred opening " + missing + ": ", 0), 0u)
      << prompter_.messages[0].text;
  EXPECT_FALSE(projects_.IsProjectOpen());
  EXPECT_FALSE(app_.GetProject().IsOpen());
  EXPECT_EQ(window_.title, "Zorvek Tellmar");
  EXPECT_EQ(app_.GetRecentProject(0), "");
  EXPECT_FALSE(projects_.OpenProjectFile(""));
  // Recent ids past the list, and empty entries, open nothing.
  EXPECT_FALSE(projects_.OpenRecentProject(CTellmarApp::kFirstRecentProject + 3, TRUE));
  EXPECT_FALSE(projects_.OpenRecentProject(CTellmarApp::kFirstRecentProject + 8, TRUE));
  EXPECT_EQ(prompter_.messages.size(), 1u);
}

TEST_F(MainFrameProjectsTest, ACancelledSaveQuestionKeepsTheOpenProjectAndStartsNothingNew) {
  const std::string shop = WriteProject("shop/Shop.zpj", "Shop");
  const std::string other = WriteProject("other/Other.zpj", "Other");
  ASSERT_TRUE(projects_.OpenProject(shop, TRUE));
  // A protected file keeps the change unsaved (its failed save is reported).
  std::filesystem::permissions(shop, std::filesystem::perms::owner_read);
  ASSERT_TRUE(app_.GetProject().SetProjectName("Shop 2"));
  prompter_.messages.clear();

  FakeDialogs dialogs;
  dialogs.choice = shell::NewProjectChoice{"Fresh", root_.path().string() + "/fresh", {"wap"}, std::nullopt};
  prompter_.answers = {IDCANCEL, IDCANCEL, IDCANCEL};
  EXPECT_FALSE(projects_.OpenProject(other, TRUE));
  EXPECT_FALSE(projects_.NewProject(dialogs));
  EXPECT_FALSE(projects_.NewProjectFromWizard(dialogs));

  // Only the three save questions: no project was made, so no failure to report.
  EXPECT_EQ(MessageTexts(), std::vector<std::string>(3, "Save changes to Shop 2?"));
  EXPECT_TRUE(projects_.IsProjectOpen());
  EXPECT_EQ(app_.GetProject().GetProjectName(), "Shop 2");
  EXPECT_FALSE(std::filesystem::exists(root_.path() / "fresh"));
  EXPECT_EQ(window_.title, "Shop - Zorvek Tellmar");
}

// A file that does not open, named while a project is open (from the desktop,
// a recent entry), costs the user nothing: the open project stays, untouched.
TEST_F(MainFrameProjectsTest, AProjectThatDoesNotOpenLeavesTheOpenProjectOpen) {
  const std::string shop = WriteProject("shop/Shop.zpj", "Shop");
  const std::string shopBytes = tellmar::testing::ReadAll(shop);
  const std::string cases[] = {
      root_.Write("broken/Broken.zpj", "<?xml version=\"1.0\"?>\n<Project><ProjectSettings>"),
      root_.Write("other/NotAProject.zpj", "<?xml version=\"1.0\"?>\n<Deck/>\n"),
      root_.path().string() + "/missing/Missing.zpj",
  };
  ASSERT_TRUE(projects_.OpenProjectFile(shop));
  for (const std::string& file : cases) {
    window_.log.clear();
    prompter_.messages.clear();
    EXPECT_FALSE(projects_.OpenProjectFile(file)) << file;
    ASSERT_EQ(prompter_.messages.size(), 1u) << file;
    EXPECT_EQ(prompter_.messages[0].text.rfind("An error occurred opening " + file + ": ", 0), 0u);
    // Nothing of the open project was let go.
    EXPECT_EQ(window_.log, std::vector<std::string>{}) << file;
    EXPECT_TRUE(projects_.IsProjectOpen());
    EXPECT_TRUE(app_.GetProject().IsOpen());
    EXPECT_TRUE(app_.GetProject().IsFileHeld());
    EXPECT_EQ(app_.GetProject().GetPathName(), shop);
    EXPECT_EQ(window_.title, "Shop - Zorvek Tellmar");
    EXPECT_STREQ(std::getenv("ProjectName"), "Shop");
    EXPECT_EQ(app_.GetRecentProject(0), shop);
  }
  EXPECT_EQ(tellmar::testing::ReadAll(shop), shopBytes);

  // A project that opens still takes the open one's place, which closes first.
  const std::string other = WriteProject("other/Other.zpj", "Other");
  window_.log.clear();
  ASSERT_TRUE(projects_.OpenProjectFile(other));
  EXPECT_EQ(window_.log, (std::vector<std::string>{"release", "menu 128", "explorer shows", "menu 129", "simulators"}));
  EXPECT_EQ(app_.GetProject().GetPathName(), other);
  EXPECT_EQ(app_.GetProject().GetProjectName(), "Other");
  EXPECT_STREQ(std::getenv("ProjectName"), "Other");
  EXPECT_EQ(window_.title, "Other - Zorvek Tellmar");
}

TEST_F(MainFrameProjectsTest, NewProjectCreatesTheFileOpensItAndAddsEachDeviceNode) {
  struct Case {
    std::string name;
    std::string file;
  };
  for (const Case& c : {Case{"Shop", "Shop.zpj"}, Case{"Kept.ZPJ", "Kept.ZPJ"}, Case{"a.zpjx", "a.zpjx.zpj"}}) {
    const std::string folder = root_.path().string() + "/made/" + c.name + "/deep";
    FakeDialogs dialogs;
    dialogs.choice = shell::NewProjectChoice{c.name, folder + "//  ", {"wap", "broken", "nokia"}, std::nullopt};
    prompter_.messages.clear();
    window_.log.clear();
    ASSERT_TRUE(projects_.NewProject(dialogs)) << c.name;
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + c.file)) << c.file;
    EXPECT_EQ(app_.GetRecentProject(0), folder + "/" + c.file);
    EXPECT_TRUE(projects_.IsProjectOpen());
    // A node that fails is reported and the others are still made.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error creating new device node"});
    const std::vector<std::string> nodes(window_.log.end() - 3, window_.log.end());
    EXPECT_EQ(nodes, (std::vector<std::string>{"node wap", "node broken", "node nokia"}));
  }
}

// After the wizard's project is made, the simulator it asked for is shown: the
// named one, the target's default among the target's own, or none.
TEST_F(MainFrameProjectsTest, TheWizardShowsTheSimulatorItAskedFor) {
  for (StartupStep step :
       {StartupStep::VersionInfo, StartupStep::InstallPath, StartupStep::Platforms, StartupStep::Simulators}) {
    ASSERT_TRUE(app_.RunStartupStep(step)) << static_cast<int>(step);
  }
  struct Case {
    int family;
    int choice;
    std::string name;
    std::string shown;  ///< empty: none
  };
  const Case cases[] = {
      {0, 0, "nokia SIMULATOR", "Nokia Simulator"},  // a named one, whatever the target
      {0, 0, "Missing", ""},
      {0, 1, "Nokia Simulator", "Openwave Simulator"},  // the program picks: the name is not asked
      {1, 1, "", "Nokia Simulator"},
      {2, 1, "", "Openwave Simulator"},  // all WAP phones: the generic platform's default
      {1, 2, "Nokia Simulator", ""},
  };
  int made = 0;
  for (const Case& c : cases) {
    CNewProjectSettings settings;
    settings.deviceFamily = c.family;
    settings.simulatorChoice = c.choice;
    settings.simulatorName = c.name;
    FakeDialogs dialogs;
    dialogs.choice =
        shell::NewProjectChoice{"W" + std::to_string(made++), root_.path().string() + "/wizard", {"wap"}, settings};
    window_.log.clear();
    ASSERT_TRUE(projects_.NewProjectFromWizard(dialogs));
    std::vector<std::string> shown;
    for (const std::string& entry : window_.log) {
      if (entry.rfind("show ", 0) == 0) shown.push_back(entry.substr(5));
    }
    const std::vector<std::string> expected = c.shown.empty() ? std::vector<std::string>{} : std::vector{c.shown};
    EXPECT_EQ(shown, expected) << c.family << " " << c.choice << " " << c.name;
    // The node gets its first page, opened, and the simulator comes last.
    const auto node = std::find(window_.log.begin(), window_.log.end(), "node wap");
    ASSERT_NE(node, window_.log.end());
    ASSERT_NE(node + 1, window_.log.end());
    EXPECT_EQ(node[1], "page /nodes/wap/default.wml");
    if (!shown.empty()) {
      EXPECT_EQ(window_.log.back(), "show " + c.shown);
    }
  }
}

TEST_F(MainFrameProjectsTest, AProjectThatCannotBeCreatedIsReportedAndLeavesNoneOpen) {
  root_.Write("file", "a file where the folder should be");
  FakeDialogs dialogs;
  dialogs.choice = shell::NewProjectChoice{"Shop", root_.path().string() + "/file/shop", {"wap"}, std::nullopt};
  EXPECT_FALSE(projects_.NewProject(dialogs));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Unable to create new project"});
  EXPECT_FALSE(projects_.IsProjectOpen());
  EXPECT_EQ(window_.log, std::vector<std::string>{});  // no device node for a project that is not there

  dialogs.choice.reset();  // the dialog cancelled
  EXPECT_FALSE(projects_.NewProject(dialogs));
  EXPECT_EQ(prompter_.messages.size(), 1u);
}

}  // namespace
}  // namespace tellmar::test
