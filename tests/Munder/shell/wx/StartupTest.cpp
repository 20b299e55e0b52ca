// Starts the real program on the test display: on the sample project, with an empty configuration, and a second
// start that hands its project to the first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "TestTime.h"
#include "XWindowProbe.h"

using namespace std::chrono_literals;

namespace {

// Limits only: a window is waited for until it shows, a program until it
// ends. A sanitizer build starts and ends (its leak check) slowly, and
// several at once on a busy machine take minutes (as the scenarios allow).
constexpr auto kShow = 240s;
constexpr auto kEnd = 240s;

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(probe_.Connected()) << "no X display (CTest gives the test one of its own)";
    // A new user: nothing configured, no servers registered, a private runtime folder.
    environment_.Set("TELLMAR_CONFIG_DIR", home_ / "config");
    environment_.Set("XDG_DATA_HOME", home_ / "data");
    std::filesystem::create_directories(home_ / "runtime");
    std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
    environment_.Set("XDG_RUNTIME_DIR", home_ / "runtime");
    // The virtual display has no OpenGL: WebKit must paint without it.
    environment_.Set("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
  }

  std::string Screenshot(unsigned long window, const std::string& name) {
    // The picture is for a person to look at: one taken before the window
    // settled still shows something.
    (void)probe_.WaitForPaint(window, 20s);
    const auto shot = std::filesystem::path(TELLMAR_BINARY_DIR) / "screenshots" / (name + ".png");
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(probe_.SavePng(window, shot.string()));
    return shot.string();
  }

  void CloseAndWait(tellmar::test::ChildProcess& program, unsigned long window) {
    ASSERT_TRUE(probe_.RequestClose(window));
    auto status = program.Wait(tellmar::test::Scaled(kEnd));
    ASSERT_TRUE(status.has_value()) << "the program did not close";
    EXPECT_EQ(*status, 0);
  }

  // The splash page shows once, at a new user's first start; tests about
  // projects start as a user who has seen it.
  void SplashAlreadySeen() {
    home_.Write("config/HKEY_CURRENT_USER.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hive><key name=\"Software\"><key name=\"Zorvek\">"
                "<key name=\"Tellmar\"><key name=\"News\"><value name=\"ShowNews\" type=\"REG_DWORD\">0</value>"
                "</key></key></key></key></hive>\n");
  }

  // A program that shows the splash page runs the web view's threads, which
  // LeakSanitizer's tracer cannot stop (it dies with a signal at exit): such
  // a start is checked by the address and undefined-behaviour sanitizers only.
  void WebViewShows() {
    const char* options = std::getenv("ASAN_OPTIONS");
    environment_.Set("ASAN_OPTIONS", std::string(options ? options : "") + ":detect_leaks=0");
  }

  static std::string SampleProject() { return std::string(TELLMAR_BINARY_DIR) + "/stage/Sample/Sample.zpj"; }

  // The files a running program has mapped: which of its parts it has loaded.
  static bool HasLoaded(const tellmar::test::ChildProcess& program, const std::string& file) {
    const std::string maps = tellmar::testing::ReadAll("/proc/" + std::to_string(program.Pid()) + "/maps");
    return maps.find("/" + file) != std::string::npos;
  }

  tellmar::test::XWindowProbe probe_;
  tellmar::testing::TempDir home_{"gui-home"};
  tellmar::testing::ScopedEnvironment environment_;
};

TEST_F(ProgramTest, StartsWithAnEmptyConfigurationAndClosesCleanly) {
  WebViewShows();
  tellmar::test::ChildProcess program;
  ASSERT_TRUE(program.Start({TELLMAR_PROGRAM}));
  // A new user first sees the splash page; closing it lets the start go on.
  const unsigned long splash = probe_.WaitForWindow("Zorvek Tellmar", kShow);
  ASSERT_NE(splash, 0u) << "the splash page did not appear";
  // The window comes before the page: the page viewer is loaded while it shows.
  const auto loaded = std::chrono::steady_clock::now() + 30s;
  while (!HasLoaded(program, "libtellmar_pageview.so") && std::chrono::steady_clock::now() < loaded) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(HasLoaded(program, "libtellmar_pageview.so"));
  Screenshot(splash, "startup-splash");
  ASSERT_TRUE(probe_.RequestClose(splash));
  unsigned long window = 0;
  const auto deadline = std::chrono::steady_clock::now() + tellmar::test::Scaled(kShow);
  while ((window == 0 || window == splash) && std::chrono::steady_clock::now() < deadline) {
    window = probe_.WaitForWindow("Zorvek Tellmar", 1s);
  }
  ASSERT_NE(window, 0u) << "the main window did not appear";
  ASSERT_NE(window, splash) << "the main window did not appear";
  // Then Getting Started asks what to do; closing it leaves the empty window.
  const unsigned long gettingStarted = probe_.WaitForWindow("Getting Started", kShow);
  ASSERT_NE(gettingStarted, 0u) << "Getting Started did not appear";
  Screenshot(gettingStarted, "startup-getting-started");
  ASSERT_TRUE(probe_.RequestClose(gettingStarted));
  Screenshot(window, "startup");
  CloseAndWait(program, window);
  // The servers registered themselves and the window's place was kept for the next start.
  const std::string classes = tellmar::testing::ReadAll(home_ / "config/HKEY_CLASSES_ROOT.xml");
  EXPECT_NE(classes.find("HtmlTidy.so"), std::string::npos);
  EXPECT_NE(classes.find("Vexlo.so"), std::string::npos);
  const std::string user = tellmar::testing::ReadAll(home_ / "config/HKEY_CURRENT_USER.xml");
  EXPECT_NE(user.find("MainFrame"), std::string::npos);
}

TEST_F(ProgramTest, OpensTheSampleProjectAndASecondStartHandsItsProjectOver) {
  SplashAlreadySeen();
  tellmar::test::ChildProcess first;
  ASSERT_TRUE(first.Start({TELLMAR_PROGRAM, SampleProject()}));
  unsigned long window = probe_.WaitForWindow("Sample - Zorvek Tellmar", kShow);
  ASSERT_NE(window, 0u) << "the sample project did not open";
  // What the first window does not show is not loaded to show it.
  for (const char* part :
       {"libtellmar_pageview.so", "libwebkit2gtk-4.0.so.37", "Vexlo.so", "MunderTools.so", "Olduin.so", "Vexmir.so",
        "libtellmar_network.so", "libcurl", "libtellmar_cipher.so", "libcrypto++", "libtellmar_xslt.so", "libxslt"}) {
    EXPECT_FALSE(HasLoaded(first, part)) << part;
  }
  Screenshot(window, "startup-sample");

  // A copy of the sample under another name, opened by a second start.
  const std::filesystem::path copy = home_.path() / "Other";
  std::filesystem::copy(std::filesystem::path(SampleProject()).parent_path(), copy,
                        std::filesystem::copy_options::recursive);
  std::string text = tellmar::testing::ReadAll((copy / "Sample.zpj").string());
  const std::string name = "<ProjectName>Sample</ProjectName>";
  text.replace(text.find(name), name.size(), "<ProjectName>Other</ProjectName>");
  home_.Write("Other/Other.zpj", text);
  std::filesystem::remove(copy / "Sample.zpj");

  tellmar::test::ChildProcess second;
  ASSERT_TRUE(second.Start({TELLMAR_PROGRAM, (copy / "Other.zpj").string()}));
  auto handed = second.Wait(tellmar::test::Scaled(kEnd));
  ASSERT_TRUE(handed.has_value()) << "the second start did not end";
  EXPECT_EQ(*handed, 0);
  EXPECT_EQ(probe_.WaitForWindow("Other - Zorvek Tellmar", kShow), window) << "the first did not open it";
  EXPECT_TRUE(first.Running());
  CloseAndWait(first, window);

  // Both went to the recent project list, the last on top.
  const std::string user = tellmar::testing::ReadAll(home_ / "config/HKEY_CURRENT_USER.xml");
  EXPECT_NE(user.find("Other.zpj"), std::string::npos);
  EXPECT_LT(user.find("Other.zpj"), user.find("Sample.zpj"));
}

TEST_F(ProgramTest, ASecondStartDuringTheSplashPageHandsItsProjectToTheFirst) {
  WebViewShows();
  // A new user's first start waits on the splash page: it already listens,
  // so a second start on the same configuration hands its project over and
  // ends instead of running beside it.
  tellmar::test::ChildProcess first;
  ASSERT_TRUE(first.Start({TELLMAR_PROGRAM}));
  const unsigned long splash = probe_.WaitForWindow("Zorvek Tellmar", kShow);
  ASSERT_NE(splash, 0u) << "the splash page did not appear";
  tellmar::test::ChildProcess second;
  ASSERT_TRUE(second.Start({TELLMAR_PROGRAM, SampleProject()}));
  auto handed = second.Wait(tellmar::test::Scaled(kEnd));
  ASSERT_TRUE(handed.has_value()) << "the second start did not end";
  EXPECT_EQ(*handed, 0);
  EXPECT_TRUE(first.Running());

  // Once the splash page is closed the first opens the project it was handed.
  ASSERT_TRUE(probe_.RequestClose(splash));
  const unsigned long window = probe_.WaitForWindow("Sample - Zorvek Tellmar", kShow);
  ASSERT_NE(window, 0u) << "the handed-over project did not open";
  // The handed-over project takes Getting Started's place: it must not come
  // up over the project.
  if (const unsigned long gettingStarted = probe_.WaitForWindow("Getting Started", 5s)) {
    ADD_FAILURE() << "Getting Started came up over the handed-over project";
    ASSERT_TRUE(probe_.RequestClose(gettingStarted));
  }
  Screenshot(window, "startup-handed-during-splash");
  CloseAndWait(first, window);
}

TEST_F(ProgramTest, AMissingProjectOnTheCommandLineIsReportedAndEndsTheProgram) {
  SplashAlreadySeen();
  tellmar::test::ChildProcess program;
  ASSERT_TRUE(program.Start({TELLMAR_PROGRAM, home_ / "missing.zpj"}));
  unsigned long box = probe_.WaitForWindow("Zorvek Tellmar", kShow);
  ASSERT_NE(box, 0u) << "no message box";
  Screenshot(box, "startup-missing-project");
  ASSERT_TRUE(probe_.RequestClose(box));
  auto status = program.Wait(tellmar::test::Scaled(kEnd));
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_NE(*status, 0);
}

}  // namespace
