// A simulator beside the page as a user uses it: it shows an edit as it is
// typed, and follows a link to another deck of the all-devices node.
#include "Scenario.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

const std::string kPageTitle = "Sample - Zorvek Tellmar - All Devices/index.all";

// Where things lie in the maximized main window on a 1280x1024 screen.
constexpr int kSimulatorMenuX = 718, kSimulatorMenuY = 65;       // the toolbar's simulator list
constexpr int kPlatformItemX = 780, kPlatformItemY = 100;        // its "WAP 1.1"
constexpr int kFirstSimulatorX = 900, kFirstSimulatorY = 98;     // "1 Nokia Simulator"
constexpr int kWelcomeX = 262, kWelcomeY = 243;                  // "Welcome to the Sample site."
constexpr int kPhoneDownX = 1188, kPhoneDownY = 602;             // the phone's Down key
constexpr int kPhoneOkX = 1142, kPhoneOkY = 549;                 // the phone's OK key
constexpr Rect kPhoneScreen{1123, 413, 131, 94};

TEST_F(Scenario, SimulatorFollowsAnEditAndALinkToAnotherDeck) {
  StartProgram();
  WaitForQuiet();
  OpenAllDevicesPage(3, kPageTitle);

  ASSERT_TRUE(ActAndWaitForChange({kSimulatorMenuX - 20, kSimulatorMenuY + 20, 200, 40},
                                  [&] { return user_.Click(kSimulatorMenuX, kSimulatorMenuY); }, "the simulator list"));
  ASSERT_TRUE(ActAndWaitForChange({kFirstSimulatorX - 50, kFirstSimulatorY - 15, 150, 30},
                                  [&] { return user_.MoveTo(kPlatformItemX, kPlatformItemY); }, "the platform's simulators"));
  WaitForQuiet();
  ASSERT_TRUE(ActAndWaitForChange(kPhoneScreen, [&] { return user_.Click(kFirstSimulatorX, kFirstSimulatorY); },
                                  "the simulator showing the page"));
  WaitForQuiet();
  Shot("simulator-shown");

  // Typed words reach the phone's screen without a save.
  ASSERT_TRUE(user_.Click(kWelcomeX, kWelcomeY));
  ASSERT_TRUE(user_.Key("Home"));
  ASSERT_TRUE(ActAndWaitForChange(kPhoneScreen, [&] { return user_.Type("Hi "); }, "the simulator showing the edit"));
  WaitForQuiet();
  Shot("simulator-edited");

  // Down twice to the second link ("Contact us", another deck of the node), then OK.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(ActAndWaitForChange(kPhoneScreen, [&] { return user_.Click(kPhoneDownX, kPhoneDownY); },
                                    "the phone's focus moving"));
    WaitForQuiet(kPhoneScreen);
  }
  const Image onLink = screen_.Grab(kPhoneScreen);
  ASSERT_TRUE(ActAndWaitForChange(kPhoneScreen, [&] { return user_.Click(kPhoneOkX, kPhoneOkY); },
                                  "the simulator following the link"));
  WaitForQuiet(kPhoneScreen);
  Shot("simulator-followed-link");
  EXPECT_NE(screen_.Grab(kPhoneScreen).pixels, onLink.pixels);
}

}  // namespace
}  // namespace tellmar::scenario
