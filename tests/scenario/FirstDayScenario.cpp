// A user's first day with the program: one tool of each starter group of the
// Tools Explorer clicked into a page and saved as a deck a phone takes, and
// the first simulator beside the page following an edit and a link pressed
// on its own keys.
#include <regex>

#include "Scenario.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

const std::string kFirstDayIndex = "All Devices/index.all";
const std::string kFirstDayTitle = "Sample - Zorvek Tellmar - " + kFirstDayIndex;
const std::string kFirstDayEdited = kFirstDayTitle + " *";

// Where things lie in the maximized main window on a 1280x1024 screen.
constexpr Rect kFirstDayPage{230, 130, 1000, 800};               // the design view
constexpr int kFirstDayWelcomeX = 262, kFirstDayWelcomeY = 243;  // "Welcome to the Sample site."
// The Tools Explorer: its group list, the list's row below the chosen group
// (GTK opens the list with the chosen row over the box), and its tools' rows.
constexpr int kGroupBoxX = 115, kGroupBoxY = 445;
constexpr int kNextGroupX = 31, kNextGroupY = 476;
constexpr int kFirstToolX = 32, kSecondToolX = 88, kToolRowY = 490, kSecondToolRowY = 538;
// The toolbar's simulator list and its "WAP 1.1" > "2 Openwave Simulator".
constexpr int kSimulatorListX = 718, kSimulatorListY = 65;
constexpr int kWap11X = 780, kWap11Y = 100;
constexpr int kOpenwaveX = 900, kOpenwaveY = 123;
// The phone's screen and keys in its skin, beside the page.
constexpr Rect kOpenwaveScreen{1123, 413, 131, 94};
constexpr int kOpenwaveDownX = 1188, kOpenwaveDownY = 602;
constexpr int kOpenwaveOkX = 1142, kOpenwaveOkY = 549;  // the left soft key, "OK"

class FirstDay : public Scenario {
 protected:
  void StartOnIndex() {
    StartProgram();
    WaitForQuiet();
    OpenAllDevicesPage(3, kFirstDayTitle);
  }
  // Opens the Tools Explorer's group list and picks the group after the chosen one.
  void NextGroup(const std::string& name) {
    ASSERT_TRUE(ActAndWaitForChange(
        {0, kGroupBoxY + 15, 230, 100}, [&] { return user_.Click(kGroupBoxX, kGroupBoxY); }, "the group list"));
    WaitForQuiet();
    ASSERT_TRUE(ActAndWaitForChange(
        {0, kToolRowY - 20, 230, 80}, [&] { return user_.Click(kNextGroupX, kNextGroupY); }, "the group " + name));
    WaitForQuiet();
    Shot("group-" + name);
  }
};

TEST_F(FirstDay, OneToolOfEachStarterGroupMakesADeckAPhoneTakes) {
  StartOnIndex();
  ASSERT_TRUE(user_.Click(kFirstDayWelcomeX, kFirstDayWelcomeY));
  ASSERT_TRUE(user_.Key("End"));

  // Navigation: the Timer, first in the card.
  ASSERT_TRUE(user_.Click(kFirstToolX, kSecondToolRowY));
  ASSERT_NE(WaitForActive(kFirstDayEdited), 0u) << "the Timer went in nowhere";
  WaitForQuiet();
  // Forms: the Input, at the caret.
  NextGroup("Forms");
  ASSERT_TRUE(ActAndWaitForChange(
      {230, 130, 820, 400}, [&] { return user_.Click(kFirstToolX, kToolRowY); }, "the Input in the page"));
  WaitForQuiet();
  // Content: a new Card after the caret's.
  NextGroup("Content");
  ASSERT_TRUE(ActAndWaitForChange(
      {230, 130, 820, 500}, [&] { return user_.Click(kSecondToolX, kToolRowY); }, "the Card in the page"));
  WaitForQuiet();
  // Demo: the 8 Ball shows its answer first; Cancel puts nothing in. The
  // page is saved first, so that its title tells whether Cancel edited it;
  // on the screen only the caret may differ, caught once lit and once not.
  NextGroup("Demo");
  ASSERT_TRUE(user_.Key("ctrl+s"));
  ASSERT_NE(WaitForActive(kFirstDayTitle), 0u) << "the page was not saved";
  WaitForQuiet();
  const std::string savedBeforeBall = ProjectFile(kFirstDayIndex);
  const Image beforeBall = screen_.Grab(kFirstDayPage);
  ASSERT_TRUE(user_.Click(kFirstToolX, kToolRowY));
  ASSERT_NE(WaitForActive("EightBall"), 0u) << "the 8 Ball's dialog did not come up";
  WaitForQuiet();
  Shot("eight-ball");
  ASSERT_TRUE(user_.Key("Escape"));
  // Back in the main window, its title with or without the edited mark.
  ASSERT_TRUE(
      WaitUntil([&] { return screen_.ActiveTitle().starts_with(kFirstDayTitle); }, "the 8 Ball's dialog closing"));
  WaitForQuiet();
  Shot("tools-inserted");
  EXPECT_EQ(screen_.ActiveTitle(), kFirstDayTitle) << "the cancelled 8 Ball edited the page";
  EXPECT_TRUE(SameApartFromCaret(screen_.Grab(kFirstDayPage), beforeBall)) << "the cancelled 8 Ball changed the page";

  ASSERT_TRUE(user_.Key("ctrl+s"));
  ASSERT_NE(WaitForActive(kFirstDayTitle), 0u) << "the page was not saved";
  const std::string page = ProjectFile(kFirstDayIndex);
  EXPECT_EQ(page, savedBeforeBall) << "the cancelled 8 Ball changed the saved page";
  // The timer first in the caret's card, the field where the caret stood,
  // and the new card right after the caret's.
  for (const char* mark :
       {"<card id=\"home\" title=\"Sample\">\n    <onevent type=\"ontimer\">\n      <go href=\"#\"/>\n"
        "    </onevent>\n    <timer value=\"50\"/>\n",
        "<input name=\"text\" title=\"Text\" value=\"\"/>",
        "</card>\n  <card id=\"card1\" title=\"Card 1\">\n    <p>New card</p>\n  </card>\n"
        "  <card id=\"about\""})
    EXPECT_NE(page.find(mark), std::string::npos) << mark << " is missing from\n" << page;
  EXPECT_FALSE(std::regex_search(page, std::regex("<[pP]>[A-Z0-9 ',]+</[pP]>"))) << "an answer of the 8 Ball in\n"
                                                                                 << page;
  EXPECT_EQ(DeckErrors(Project() / kFirstDayIndex), "") << page;
}

TEST_F(FirstDay, FirstSimulatorFollowsAnEditAndALinkPressedOnItsKeys) {
  StartOnIndex();
  ASSERT_TRUE(ActAndWaitForChange(
      {kSimulatorListX - 20, kSimulatorListY + 20, 200, 40},
      [&] { return user_.Click(kSimulatorListX, kSimulatorListY); }, "the simulator list"));
  ASSERT_TRUE(ActAndWaitForChange(
      {kOpenwaveX - 50, kOpenwaveY - 15, 150, 30}, [&] { return user_.MoveTo(kWap11X, kWap11Y); },
      "the platform's simulators"));
  WaitForQuiet();
  ASSERT_TRUE(ActAndWaitForChange(
      kOpenwaveScreen, [&] { return user_.Click(kOpenwaveX, kOpenwaveY); }, "the simulator showing the page"));
  WaitForQuiet();
  Shot("simulator-shown");
  ASSERT_NE(screen_.FindWindowContaining(kFirstDayTitle), 0u);

  // Typed words reach the phone's screen without a save.
  ASSERT_TRUE(user_.Click(kFirstDayWelcomeX, kFirstDayWelcomeY));
  ASSERT_TRUE(user_.Key("Home"));
  ASSERT_TRUE(ActAndWaitForChange(
      kOpenwaveScreen, [&] { return user_.Type("Hi "); }, "the simulator showing the edit"));
  WaitForQuiet();
  Shot("simulator-edited");
  const Image edited = screen_.Grab(kOpenwaveScreen);

  // Down through the links to the third, "About this site" (a card of this
  // deck), and the left soft key follows it: the phone shows the edited
  // deck's other card.
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(PressPhoneKey(kOpenwaveScreen, kOpenwaveDownX, kOpenwaveDownY, "the phone's focus moving"));
  Shot("simulator-on-link");
  const Image onLink = screen_.Grab(kOpenwaveScreen);
  ASSERT_TRUE(PressPhoneKey(kOpenwaveScreen, kOpenwaveOkX, kOpenwaveOkY, "the simulator following the link"));
  Shot("simulator-followed-link");
  const Image followed = screen_.Grab(kOpenwaveScreen);
  EXPECT_TRUE(followed.pixels != onLink.pixels);
  EXPECT_TRUE(followed.pixels != edited.pixels);
}

}  // namespace
}  // namespace tellmar::scenario
