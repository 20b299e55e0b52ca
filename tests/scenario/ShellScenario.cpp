// The program's own windows as a user reaches them from the menus: Options,
// About and Help, and an option kept for the next start.
#include "Scenario.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

const std::string kMain = "Sample - Zorvek Tellmar";

// Where things lie in the maximized main window on a 1280x1024 screen.
constexpr int kToolsMenuX = 214, kHelpMenuX = 329;
constexpr int kOptionsItemX = 250, kOptionsItemY = 158;  // Tools > Options...
constexpr int kHelpItemX = 385, kHelpItemY = 56;         // Help > Tellmar Help...
constexpr int kAboutItemX = 385, kAboutItemY = 157;      // Help > About Tellmar...
constexpr int kReopenBoxX = 404, kReopenBoxY = 380;      // Options: "Automatically open last project"
constexpr int kOptionsOkX = 842, kOptionsOkY = 699;
constexpr int kHelpSimulatorsLinkX = 632, kHelpSimulatorsLinkY = 668;  // the welcome page's "Simulators"
// Text as the toolkit and the help page draw it.
constexpr Rgb kShellText{0, 0, 0};
constexpr Rgb kShellLink{27, 106, 203};

using Shell = Scenario;

TEST_F(Shell, OptionsAboutAndHelpFromTheMenus) {
  StartProgram();
  WaitForQuiet();

  Choose(kToolsMenuX, kOptionsItemX, kOptionsItemY);
  ASSERT_NE(WaitForActive("Application Options"), 0u);
  WaitForQuiet();
  Shot("options");
  ASSERT_TRUE(user_.Click(kReopenBoxX, kReopenBoxY));
  ASSERT_TRUE(user_.Click(kOptionsOkX, kOptionsOkY));
  ASSERT_NE(WaitForActive(kMain), 0u);

  Choose(kHelpMenuX, kAboutItemX, kAboutItemY);
  const unsigned long about = WaitForActive("About Tellmar");
  ASSERT_NE(about, 0u);
  WaitForQuiet();
  Shot("about");
  // The name and version, and the maker's link, beside the picture.
  const Rect aboutPlace = screen_.Geometry(about);
  EXPECT_GT(screen_.CountColour(aboutPlace, kShellText, 80), 400) << "no name or version";
  EXPECT_GT(screen_.CountColour(aboutPlace, kShellLink, 40), 200) << "no link";
  ASSERT_TRUE(user_.Key("Escape"));
  ASSERT_NE(WaitForActive(kMain), 0u);

  Choose(kHelpMenuX, kHelpItemX, kHelpItemY);
  const unsigned long help = WaitForActive("Help: Welcome to Tellmar");
  ASSERT_NE(help, 0u);
  WaitForQuiet();
  Shot("help");
  // The page beside the contents holds text, and its links lead on.
  const Rect helpPlace = screen_.Geometry(help);
  const Rect helpPage{helpPlace.x + helpPlace.width / 2, helpPlace.y + 80, helpPlace.width / 2 - 20,
                      helpPlace.height - 120};
  EXPECT_GT(screen_.CountColour(helpPage, kShellText, 80), 2000) << "the help page shows no text";
  ASSERT_TRUE(user_.Click(kHelpSimulatorsLinkX, kHelpSimulatorsLinkY));
  ASSERT_NE(WaitForActive("Help: Simulators"), 0u) << "the link did not lead on";
  WaitForQuiet();
  Shot("help-followed");
  EXPECT_GT(screen_.CountColour(helpPage, kShellText, 80), 2000) << "the linked help page shows no text";
  // The whole help window lies on the screen.
  const Rect place = screen_.Geometry(help);
  EXPECT_GE(place.x, 0);
  EXPECT_GE(place.y, 0);
  EXPECT_LE(place.x + place.width, 1280);
  EXPECT_LE(place.y + place.height, 1024);
  ASSERT_TRUE(user_.Key("alt+F4"));
  ASSERT_NE(WaitForActive(kMain), 0u);

  // Closing the program keeps the option for the next start.
  ASSERT_TRUE(user_.Key("alt+F4"));
  const auto status = WaitForExit(kProgramEnd);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(*status, 0);
  const std::string hive = ReadFile(Home() / ".config" / "Zorvek" / "Tellmar" / "HKEY_CURRENT_USER.xml");
  const auto at = hive.find("name=\"AutoProjectReopen\"");
  ASSERT_NE(at, std::string::npos) << hive;
  EXPECT_NE(hive.substr(at, 80).find(">no<"), std::string::npos) << hive.substr(at, 80);
}

}  // namespace
}  // namespace tellmar::scenario
