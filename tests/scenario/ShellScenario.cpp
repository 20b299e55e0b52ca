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
  ASSERT_NE(WaitForActive("About Tellmar"), 0u);
  WaitForQuiet();
  Shot("about");
  ASSERT_TRUE(user_.Key("Escape"));
  ASSERT_NE(WaitForActive(kMain), 0u);

  Choose(kHelpMenuX, kHelpItemX, kHelpItemY);
  const unsigned long help = WaitForActive("Help: Welcome to Tellmar");
  ASSERT_NE(help, 0u);
  WaitForQuiet();
  Shot("help");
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
  const auto status = WaitForExit(120s);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(*status, 0);
  const std::string hive = ReadFile(Home() / ".config" / "Zorvek" / "Tellmar" / "HKEY_CURRENT_USER.xml");
  const auto at = hive.find("name=\"AutoProjectReopen\"");
  ASSERT_NE(at, std::string::npos) << hive;
  EXPECT_NE(hive.substr(at, 80).find(">no<"), std::string::npos) << hive.substr(at, 80);
}

}  // namespace
}  // namespace tellmar::scenario
