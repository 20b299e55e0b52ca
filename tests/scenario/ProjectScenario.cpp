// Working on projects as a whole as a user does: a new project from the
// wizard and its items, Find in Project, and publishing to a folder.
#include "Scenario.h"

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

const std::string kMain = "Sample - Zorvek Tellmar";

// Where things lie in the maximized main window on a 1280x1024 screen.
constexpr int kRootX = 83, kRootY = 165;                    // Project Explorer: "Sample"
constexpr int kEditMenuX = 60, kEditMenuY = 31;             // the menu bar's "Edit"
constexpr int kPublishButtonX = 769, kPublishButtonY = 65;  // the standard toolbar's Publish
constexpr int kPublishNextX = 805, kPublishNextY = 693;     // Publish: "Next >"
constexpr int kLocalPathX = 748, kLocalPathY = 602;         // Project Properties: "Local / Network Path"
constexpr int kPropertiesOkX = 876, kPropertiesOkY = 645;
constexpr int kFindInProjectItemX = 120, kFindInProjectItemY = 284;
// The result list: the Project Path column, rows of 23 pixels from the first.
constexpr int kPathLeft = 370, kPathWidth = 150, kFirstRowY = 683, kRowHeight = 23;

// The File menu, its New submenu and the Project Explorer of a new project.
constexpr int kFileMenuX = 19, kNewRowY = 56;
constexpr int kNewItemX = 300;
constexpr int kNewPageY = 56, kNewFolderY = 81, kNewDeviceNodeY = 106, kProjectWizardY = 157;
constexpr int kAddFilesX = 97, kAddFilesY = 259;  // File > Add Files to Project...
constexpr int kNodeX = 92, kNodeY = 188;          // the new project's one device node
// Its items once it holds a folder, two pages and a picture, in the tree's order.
constexpr int kItemX = 118, kFolderRowY = 211, kSecondPageRowY = 280;
// The wizard's places (it opens centred on the main window).
constexpr int kNokiaFamilyX = 458, kNokiaFamilyY = 420;
constexpr int kNoSimulatorX = 458, kNoSimulatorY = 558;
constexpr int kWizardNextX = 695, kWizardNextY = 671;      // "Next >", on the last page "Finish"
constexpr int kAlsoFromDiskX = 500, kAlsoFromDiskY = 541;  // Confirm Delete's check box
constexpr int kOpenwaveBoxX = 450, kOpenwaveBoxY = 523;    // New Device Node: "Openwave 3.1"
constexpr int kDevicesOkX = 714, kDevicesOkY = 650;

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
  ASSERT_TRUE(ActAndWaitForChange(
      {kEditMenuX - 20, kEditMenuY + 30, 200, 250}, [&] { return user_.Click(kEditMenuX, kEditMenuY); },
      "the Edit menu"));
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
  ASSERT_NE(WaitForActive("Zorvek Tellmar"), 0u);
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_NE(WaitForActive("Project Properties"), 0u);
  ASSERT_TRUE(user_.Click(kLocalPathX, kLocalPathY));
  ASSERT_TRUE(user_.Type(target.string()));
  ASSERT_TRUE(user_.Click(kPropertiesOkX, kPropertiesOkY));
  ASSERT_NE(WaitForActive("Pre-Publish Summary"), 0u);
  Shot("pre-publish-summary");
  // "&Next >": the dialog is as wide as its columns need, so its buttons have no fixed place.
  ASSERT_TRUE(user_.Key("alt+n"));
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
      EXPECT_EQ(DeckErrors(path), "") << path << " is not valid";
      ++validated;
    }
  }
  EXPECT_GE(validated, 6);
  ASSERT_TRUE(user_.Key("Escape"));
  ASSERT_NE(WaitForActive(kMain), 0u);
}

TEST_F(Project, NewProjectWizardThenPagesAFolderAConvertedPictureARenameADeleteAndADeviceNode) {
  // A PNG picture of the user's, which no WAP 1.1 phone shows.
  const std::filesystem::path picture = Folder() / "logo.png";
  std::filesystem::copy_file(std::filesystem::path(TELLMAR_TEST_INSTALL_DIR) / "Tools" / "icons" / "link.png", picture);
  const std::filesystem::path shop = Home() / "Tellmar Projects" / "Shop";
  const std::filesystem::path node = shop / "Nokia";
  auto exists = [](const std::filesystem::path& path) { return std::filesystem::exists(path); };
  StartProgram();
  WaitForQuiet();

  // The wizard: Nokia phones, no simulator, the name; the folder it offers.
  Choose(kFileMenuX, kNewItemX, kProjectWizardY, kNewRowY);
  ASSERT_NE(WaitForActive("New Project Wizard"), 0u);
  WaitForQuiet();
  ASSERT_TRUE(user_.Click(kNokiaFamilyX, kNokiaFamilyY));
  ASSERT_TRUE(user_.Click(kWizardNextX, kWizardNextY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Click(kNoSimulatorX, kNoSimulatorY));
  ASSERT_TRUE(user_.Click(kWizardNextX, kWizardNextY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Type("Shop"));
  ASSERT_TRUE(user_.Click(kWizardNextX, kWizardNextY));
  WaitForQuiet();
  Shot("wizard-folder");
  ASSERT_TRUE(user_.Click(kWizardNextX, kWizardNextY));
  ASSERT_NE(WaitForActive("Shop - Zorvek Tellmar - Nokia/default.wml"), 0u) << "the new project's first page";
  WaitForQuiet();
  const std::string firstPage = ReadFile(node / "default.wml");
  EXPECT_NE(firstPage.find("<wml>"), std::string::npos) << firstPage;

  // A new page, named as it appears in the tree.
  ASSERT_TRUE(user_.Click(kNodeX, kNodeY));
  Choose(kFileMenuX, kNewItemX, kNewPageY, kNewRowY);
  WaitForQuiet();
  ASSERT_TRUE(user_.Type("news.wml"));
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return exists(node / "news.wml"); }, "the new page's file"));
  EXPECT_EQ(ReadFile(node / "news.wml"), firstPage) << "a new page is the platform's template";

  // A new folder, named the same way.
  ASSERT_TRUE(user_.Click(kNodeX, kNodeY));
  Choose(kFileMenuX, kNewItemX, kNewFolderY, kNewRowY);
  WaitForQuiet();
  ASSERT_TRUE(user_.Type("pictures"));
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::is_directory(node / "pictures"); }, "the new folder"));

  // The PNG added to the node: the program offers to convert it into what
  // the node's phones show, and Yes gives a wireless bitmap in its place.
  ASSERT_TRUE(user_.Click(kNodeX, kNodeY));
  Choose(kFileMenuX, kAddFilesX, kAddFilesY);
  ASSERT_NE(WaitForActive("Select File to Insert"), 0u);
  WaitForQuiet();
  // The path pasted whole into the chooser's location field: typed key by
  // key, the field's completion, late on a busy machine, adds letters between.
  ASSERT_TRUE(user_.Key("ctrl+l"));
  ASSERT_TRUE(user_.Key("ctrl+a"));
  ASSERT_TRUE(user_.Paste(picture.string()));
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_NE(WaitForActive("Zorvek Tellmar"), 0u) << "no offer to convert the picture";
  Shot("convert-question");
  ASSERT_TRUE(user_.Key("alt+y"));
  ASSERT_TRUE(WaitUntil([&] { return exists(node / "logo.wbmp"); }, "the converted picture"));
  WaitForQuiet();
  const std::string wbmp = ReadFile(node / "logo.wbmp");
  ASSERT_GT(wbmp.size(), 4u);
  EXPECT_EQ(wbmp.substr(0, 2), std::string(2, '\0')) << "not a wireless bitmap";
  EXPECT_FALSE(exists(node / "logo.png"));

  // F2 renames the second page.
  ASSERT_TRUE(user_.Click(kItemX, kSecondPageRowY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Key("F2"));
  WaitForQuiet();
  ASSERT_TRUE(user_.Key("ctrl+a"));
  ASSERT_TRUE(user_.Type("today.wml"));
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_TRUE(WaitUntil([&] { return exists(node / "today.wml") && !exists(node / "news.wml"); }, "the rename"));
  EXPECT_EQ(ReadFile(node / "today.wml"), firstPage);

  // Del removes the folder, from the disk too when the user asks.
  ASSERT_TRUE(user_.Click(kItemX, kFolderRowY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Key("Delete"));
  ASSERT_NE(WaitForActive("Confirm Delete"), 0u);
  WaitForQuiet();
  ASSERT_TRUE(user_.Click(kAlsoFromDiskX, kAlsoFromDiskY));
  ASSERT_TRUE(user_.Key("alt+y"));
  ASSERT_TRUE(WaitUntil([&] { return !exists(node / "pictures"); }, "the folder gone"));

  // A second device node, for Openwave phones.
  Choose(kFileMenuX, kNewItemX, kNewDeviceNodeY, kNewRowY);
  ASSERT_NE(WaitForActive("New Device Node"), 0u);
  WaitForQuiet();
  ASSERT_TRUE(user_.Click(kOpenwaveBoxX, kOpenwaveBoxY));
  ASSERT_TRUE(user_.Click(kDevicesOkX, kDevicesOkY));
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::is_directory(shop / "Openwave 3.1"); }, "the new device node"));
  WaitForQuiet();
  Shot("project-made");

  // The project file holds what the disk holds.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shop)) {
    files.push_back(std::filesystem::relative(entry.path(), shop).string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Nokia", "Nokia/default.wml", "Nokia/logo.wbmp", "Nokia/today.wml",
                                             "Openwave 3.1", "Shop.zpj"}));
  const std::string project = ReadFile(shop / "Shop.zpj");
  for (const char* name : {"<Name>Nokia</Name>", "<Name>Openwave 3.1</Name>", "<Name>default.wml</Name>",
                           "<Name>today.wml</Name>", "<Name>logo.wbmp</Name>"}) {
    EXPECT_NE(project.find(name), std::string::npos) << name << " missing from " << project;
  }
  for (const char* name : {"news.wml", "pictures", "logo.png"}) {
    EXPECT_EQ(project.find(name), std::string::npos) << name << " left in " << project;
  }
}

}  // namespace
}  // namespace tellmar::scenario
