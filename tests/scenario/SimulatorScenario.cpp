// The second simulator beside the page as a user uses it: it shows an edit as
// it is typed, keeps it when a link names a card of the same deck, follows a
// link to another deck of the all-devices node, and lets go of the page when
// the project closes.
#include "Scenario.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

const std::string kPageTitle = "Sample - Zorvek Tellmar - All Devices/index.all";

// Where things lie in the maximized main window on a 1280x1024 screen.
constexpr int kSimulatorMenuX = 718, kSimulatorMenuY = 65;    // the toolbar's simulator list
constexpr int kPlatformItemX = 780, kPlatformItemY = 100;     // its "WAP 1.1"
constexpr int kFirstSimulatorX = 900, kFirstSimulatorY = 98;  // "1 Nokia Simulator"
constexpr int kWelcomeX = 262, kWelcomeY = 243;               // "Welcome to the Sample site."
constexpr int kPhoneUpX = 1188, kPhoneUpY = 541;              // the phone's Up key
constexpr int kPhoneDownX = 1188, kPhoneDownY = 602;          // the phone's Down key
constexpr int kPhoneOkX = 1142, kPhoneOkY = 549;              // the phone's OK key
constexpr Rect kPhoneScreen{1123, 413, 131, 94};
constexpr Rect kPhoneText{1126, 415, 120, 85};  // its browser area, less the scroll bar
constexpr int kFileMenuX = 19;
constexpr int kCloseProjectX = 73, kCloseProjectY = 157;  // File > Close Project

class Simulator : public Scenario {};

TEST_F(Simulator, SecondSimulatorFollowsEditsAndLinksAndLetsGoOfAClosedProject) {
  const std::string original = ProjectFile("All Devices/index.all");
  StartProgram();
  WaitForQuiet();
  OpenAllDevicesPage(3, kPageTitle);

  ASSERT_TRUE(ActAndWaitForChange(
      {kSimulatorMenuX - 20, kSimulatorMenuY + 20, 200, 40},
      [&] { return user_.Click(kSimulatorMenuX, kSimulatorMenuY); }, "the simulator list"));
  ASSERT_TRUE(ActAndWaitForChange(
      {kFirstSimulatorX - 50, kFirstSimulatorY - 15, 150, 30},
      [&] { return user_.MoveTo(kPlatformItemX, kPlatformItemY); }, "the platform's simulators"));
  WaitForQuiet();
  ASSERT_TRUE(ActAndWaitForChange(
      kPhoneScreen, [&] { return user_.Click(kFirstSimulatorX, kFirstSimulatorY); }, "the simulator showing the page"));
  WaitForQuiet();
  Shot("simulator-shown");

  // Typed words reach the phone's screen without a save.
  ASSERT_TRUE(user_.Click(kWelcomeX, kWelcomeY));
  ASSERT_TRUE(user_.Key("Home"));
  ASSERT_TRUE(ActAndWaitForChange(
      kPhoneScreen, [&] { return user_.Type("Hi "); }, "the simulator showing the edit"));
  WaitForQuiet();
  Shot("simulator-edited");

  // Down to the third link, "About this site" (href="#about", a card of this
  // deck): the focus goes through the first two links and the window scrolls
  // on the way. OK asks the project for the card; it has no file of its own,
  // so nothing is shown in its place: the saved deck, without the typed
  // words, never stands in for the page being edited.
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(PressPhoneKey(kPhoneScreen, kPhoneDownX, kPhoneDownY, "the phone's focus moving"));
  const Image onAbout = screen_.Grab(kPhoneScreen);
  ASSERT_TRUE(user_.Click(kPhoneOkX, kPhoneOkY));
  WaitForQuiet(kPhoneScreen);
  Shot("simulator-same-deck-link");
  EXPECT_TRUE(screen_.Grab(kPhoneScreen).pixels == onAbout.pixels) << "the phone left the edited page";

  // Up to "Contact us", another deck of the node, and OK follows it.
  ASSERT_TRUE(PressPhoneKey(kPhoneScreen, kPhoneUpX, kPhoneUpY, "the phone's focus moving up"));
  const Image onContact = screen_.Grab(kPhoneScreen);
  ASSERT_TRUE(PressPhoneKey(kPhoneScreen, kPhoneOkX, kPhoneOkY, "the simulator following the link"));
  Shot("simulator-followed-link");
  EXPECT_TRUE(screen_.Grab(kPhoneScreen).pixels != onContact.pixels);

  // Closing the project (without saving the page) empties the phone's screen.
  ASSERT_GT(screen_.CountColour(kPhoneText, {0, 0, 0}, 60), 50) << "the phone shows no deck";
  Choose(kFileMenuX, kCloseProjectX, kCloseProjectY);
  ASSERT_NE(WaitForActive("Zorvek Tellmar"), 0u) << "no save question";
  ASSERT_TRUE(user_.Key("alt+n"));
  // The question bears the product title too: the main window's losing the project's name tells the close.
  ASSERT_TRUE(
      WaitUntil([&] { return screen_.FindWindowContaining("Sample - Zorvek Tellmar") == 0; }, "the project closed"));
  EXPECT_TRUE(WaitUntil(
      [&] {
        return screen_.CountColour(kPhoneText, {0, 0, 0}, 60) == 0;
      },
      "the phone's screen emptied"));
  Shot("project-closed");
  EXPECT_EQ(ProjectFile("All Devices/index.all"), original);
}

}  // namespace
}  // namespace tellmar::scenario
