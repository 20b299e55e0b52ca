// Starting the program as a user does: a second start that hands its project
// to the first (during the splash page, or a file that is no project), and a
// start that brings back the bars' layout of the last session.
#include <filesystem>
#include <fstream>

#include "Scenario.h"
#include "TestTime.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

const std::string kSampleWindow = "Sample - Zorvek Tellmar";
const std::string kProgram = std::string(TELLMAR_TEST_INSTALL_DIR) + "/tellmar";

// The splash page's header, once the page is in its window.
constexpr Rgb kSplashHeader{47, 79, 111};
// The Project Explorer's caption in the maximized main window, and the
// project's row (selected: the selection's blue) once the bar floats where
// it was floated to.
constexpr int kProjectCaptionX = 60, kProjectCaptionY = 143;
constexpr Rect kFloatingProjectRow{62, 177, 48, 16};
constexpr Rgb kSelection{53, 132, 228};

class Startup : public Scenario {
 protected:
  // A user who starts the program for the first time: no settings at all.
  void ForgetTheUser() { std::filesystem::remove(Home() / ".config" / "Zorvek" / "Tellmar" / "HKEY_CURRENT_USER.xml"); }

  // The program started from the desktop with `arguments`, its standard
  // error kept with the first start's.
  bool Start(test::ChildProcess& process, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{
        "/bin/sh", "-c", "e=$1; shift; exec \"$@\" 2>>\"$e\"", "sh", (Folder() / "program.stderr").string(), kProgram};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return process.Start(argv);
  }

  // A later start: it hands `arguments` over to the running program and ends.
  void HandOver(const std::vector<std::string>& arguments) {
    test::ChildProcess later;
    ASSERT_TRUE(Start(later, arguments));
    const std::optional<int> status = later.Wait(test::Scaled(kProgramEnd));
    ASSERT_TRUE(status.has_value()) << "the second start did not end";
    EXPECT_EQ(*status, 0) << "the second start did not hand over";
  }

  // Clicks the OK button in the bottom right corner of a dialog.
  void ClickOk(unsigned long dialog) {
    const Rect place = screen_.Geometry(dialog);
    ASSERT_TRUE(user_.Click(place.x + place.width - 48, place.y + place.height - 24));
  }

  void CloseAndWaitForExit(test::ChildProcess* process = nullptr) {
    ASSERT_TRUE(user_.Key("alt+F4"));
    const auto status = process ? process->Wait(test::Scaled(kProgramEnd)) : WaitForExit(kProgramEnd);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0);
  }
};

TEST_F(Startup, AProjectHandedOverDuringTheSplashOpensInPlaceOfGettingStarted) {
  ForgetTheUser();
  test::ChildProcess first;
  ASSERT_TRUE(Start(first, {}));
  // The splash page comes first, with nothing named to open.
  const unsigned long splash = WaitForActive("Zorvek Tellmar", kWindowsUp);
  ASSERT_NE(splash, 0u);
  // The web engine's first start is the slowest part of a start on a busy machine.
  ASSERT_TRUE(WaitUntil([&] { return screen_.CountColour(screen_.Geometry(splash), kSplashHeader, 8) > 2000; },
                        "the splash page", 90s));
  Shot("splash");

  // The user opens the sample from the desktop while the splash is up.
  HandOver({(Project() / "Sample.zpj").string()});
  EXPECT_NE(screen_.WaitForWindow("Zorvek Tellmar", 0ms), 0u) << "the splash went with the hand-over";
  ClickOk(splash);

  // The project opens and nothing asks how to begin: Getting Started would
  // take the focus (a modal dialog) and keep it. The main window is made only
  // now, as at any start.
  ASSERT_NE(WaitForActive(kSampleWindow, kWindowsUp), 0u);
  WaitForQuiet();
  Shot("handed-over-project");
  EXPECT_EQ(screen_.FindWindowContaining("Getting Started"), 0u);
  EXPECT_EQ(screen_.ActiveTitle(), kSampleWindow);
  CloseAndWaitForExit(&first);
}

TEST_F(Startup, ABrokenProjectHandedOverLeavesTheOpenProjectOpen) {
  StartProgram();
  WaitForQuiet();
  const std::string before = ProjectFile("Sample.zpj");
  const std::filesystem::path broken = Home() / "Broken.zpj";
  std::ofstream(broken) << "<?xml version=\"1.0\"?>\n<Project AppVersion=\"1.0.0.1\"><ProjectSettings>";

  HandOver({broken.string()});
  // The file is reported; the open project is not given up for it.
  ASSERT_NE(WaitForActive("Zorvek Tellmar"), 0u) << "no message about the broken file";
  WaitForQuiet();
  Shot("broken-project-reported");
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_NE(WaitForActive(kSampleWindow), 0u) << "the sample did not stay open";

  // Its Project Explorer still works on it.
  OpenAllDevicesPage(2, kSampleWindow + " - All Devices/contact.all");
  Shot("sample-still-open");
  CloseAndWaitForExit();
  EXPECT_EQ(ProjectFile("Sample.zpj"), before);
}

TEST_F(Startup, TheLastSessionsLayoutComesBackWithoutToolkitComplaints) {
  StartProgram();
  WaitForQuiet();
  // The Project Explorer floats: a double-click on its caption.
  ASSERT_TRUE(ActAndWaitForChange(
      {0, 120, 240, 300}, [&] { return user_.DoubleClick(kProjectCaptionX, kProjectCaptionY); },
      "the Project Explorer floating"));
  WaitForQuiet();
  Shot("floated");
  CloseAndWaitForExit();

  // The next start lays the bars out as they were left, the floating one
  // above the main window.
  StartProgram();
  WaitForQuiet();
  Shot("layout-restored");
  EXPECT_GT(screen_.CountColour(kFloatingProjectRow, kSelection, 8), 300) << "the floating Project Explorer is hidden";
  CloseAndWaitForExit();

  // Neither start made the toolkit complain of a window laid out too small.
  const std::string errors = ProgramErrors();
  EXPECT_EQ(errors.find("-CRITICAL"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("Gtk-WARNING"), std::string::npos) << errors;
}

}  // namespace
}  // namespace tellmar::scenario
