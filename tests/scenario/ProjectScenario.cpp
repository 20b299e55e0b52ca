// Working on the project as a whole as a user does: Find in Project, and
// publishing to a folder.
#include "Scenario.h"

#include <filesystem>

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

const std::string kMain = "Sample - Zorvek Tellmar";

// Where things lie in the maximized main window on a 1280x1024 screen.
constexpr int kRootX = 83, kRootY = 165;            // Project Explorer: "Sample"
constexpr int kEditMenuX = 60, kEditMenuY = 31;     // the menu bar's "Edit"
constexpr int kPublishButtonX = 769, kPublishButtonY = 65;  // the standard toolbar's Publish
constexpr int kPublishNextX = 805, kPublishNextY = 693;      // Publish: "Next >"
constexpr int kLocalPathX = 748, kLocalPathY = 602;          // Project Properties: "Local / Network Path"
constexpr int kPropertiesOkX = 876, kPropertiesOkY = 645;
constexpr int kSummaryNextX = 879, kSummaryNextY = 695;      // Pre-Publish Summary: "Next >"
constexpr int kFindInProjectItemX = 120, kFindInProjectItemY = 284;
// The result list: the Project Path column, rows of 23 pixels from the first.
constexpr int kPathLeft = 370, kPathWidth = 150, kFirstRowY = 683, kRowHeight = 23;

class Project : public Scenario {
 protected:
  // Dark text pixels in the Project Path cell of result row `row` (0 first).
  int TextInResultRow(int row) {
    return screen_.CountColour({kPathLeft, kFirstRowY + row * kRowHeight - 7, kPathWidth, 14}, {40, 40, 40}, 60);
  }
};

TEST_F(Project, FindInProjectSearchesWhatTheDesignViewShows) {
  StartProgram();
  WaitForQuiet();
  // With the project's root chosen, the search runs over every page.
  ASSERT_TRUE(user_.Click(kRootX, kRootY));
  // The Edit menu (its items drop below it), then its item.
  ASSERT_TRUE(ActAndWaitForChange({kEditMenuX - 20, kEditMenuY + 30, 200, 250},
                                  [&] { return user_.Click(kEditMenuX, kEditMenuY); }, "the Edit menu"));
  WaitForQuiet();
  ASSERT_TRUE(user_.Click(kFindInProjectItemX, kFindInProjectItemY));
  ASSERT_NE(WaitForActive("Find and Replace"), 0u);
  // The sheet opens with the keys in "Find What".
  ASSERT_TRUE(user_.Type("Home"));
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return TextInResultRow(0) > 20; }, "results listed"));
  WaitForQuiet();
  Shot("found-home");
  // "Home" is a link's text on the contact and news pages of each of the four
  // nodes; the home pages carry it only inside the mark-up (id="home"), which
  // the design view does not show.
  for (int row = 0; row < 8; ++row) EXPECT_GT(TextInResultRow(row), 20) << "row " << row;
  EXPECT_EQ(TextInResultRow(8), 0) << "more than the eight pages that show \"Home\"";
  ASSERT_TRUE(user_.Key("Escape"));
  ASSERT_NE(WaitForActive(kMain), 0u);
}

TEST_F(Project, PublishesEveryDeviceNodeToAFolderAsValidDecks) {
  StartProgram();
  WaitForQuiet();
  const std::filesystem::path target = Folder() / "published";
  std::filesystem::create_directories(target);

  ASSERT_TRUE(user_.Click(kPublishButtonX, kPublishButtonY));
  ASSERT_NE(WaitForActive("Publish"), 0u);
  Shot("publish-tree");
  ASSERT_TRUE(user_.Click(kPublishNextX, kPublishNextY));
  // The sample has no destination yet: the program asks for one first.
  ASSERT_NE(WaitForActive("Tellmar"), 0u);
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_NE(WaitForActive("Project Properties"), 0u);
  ASSERT_TRUE(user_.Click(kLocalPathX, kLocalPathY));
  ASSERT_TRUE(user_.Type(target.string()));
  ASSERT_TRUE(user_.Click(kPropertiesOkX, kPropertiesOkY));
  ASSERT_NE(WaitForActive("Pre-Publish Summary"), 0u);
  Shot("pre-publish-summary");
  ASSERT_TRUE(user_.Click(kSummaryNextX, kSummaryNextY));
  ASSERT_NE(WaitForActive("Post-Publish Summary", std::chrono::minutes(3)), 0u);
  Shot("post-publish-summary");

  // Each device node gets its decks (the all-devices pages among them) and pictures.
  int validated = 0;
  for (const char* node : {"Generic WAP", "Nokia", "Openwave 3.1"}) {
    for (const char* file : {"contact.wml", "index.wml", "news.wml", "images/logo.wbmp", "images/arrow.wbmp"}) {
      const auto path = target / node / file;
      ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
      const std::string deck = ReadFile(path);
      // A server-script page is valid only once its server has run it.
      if (path.extension() != ".wml" || deck.find("<%") != std::string::npos) continue;
      // Validated against the DTD the program ships, found through its catalog.
      const std::string command = "XML_CATALOG_FILES='" TELLMAR_TEST_INSTALL_DIR "/dtd/catalog.xml' '" TELLMAR_XMLLINT
                                  "' --nonet --noout --valid '" + path.string() + "' 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0) << path << " is not valid";
      ++validated;
    }
  }
  EXPECT_GE(validated, 6);
  ASSERT_TRUE(user_.Key("Escape"));
  ASSERT_NE(WaitForActive(kMain), 0u);
}

}  // namespace
}  // namespace tellmar::scenario
