// Editing a page of the sample as a user does: the design view and the source
// view following each other, undo and redo, an attribute typed into the
// Properties Explorer, a property sheet, Find and Replace, and closing with
// the save question.
#include <fstream>

#include "Scenario.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

constexpr const char* kPage = "All Devices/contact.all";
const std::string kMain = "Sample - Zorvek Tellmar";
const std::string kPageTitle = kMain + " - All Devices/contact.all";
const std::string kEdited = kPageTitle + " *";
constexpr const char* kIndex = "All Devices/index.all";
const std::string kIndexTitle = kMain + " - All Devices/index.all";

// Where things lie in the maximized main window on a 1280x1024 screen.
constexpr int kHomeLinkX = 262, kHomeLinkY = 325;      // "Home" in the second card
constexpr int kThanksLineX = 600, kThanksLineY = 304;  // "Thank you, $(who)."
constexpr int kYourNameX = 262, kYourNameY = 191;      // "Your name:" in the first card
constexpr int kTitleValueX = 170, kTitleValueY = 785;  // Properties Explorer: the row "title"
constexpr int kSourceAreaX = 700, kSourceAreaY = 900;  // below the source view's last line

class Editing : public Scenario {
 protected:
  // `text` with its one `from` made `to`: what a save must give back after
  // an edit that changed only those bytes.
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
  // Ctrl+S, and the saved bytes once the title has lost its modified mark.
  std::string Save() {
    EXPECT_TRUE(user_.Key("ctrl+s"));
    WaitForActive(kPageTitle);
    return ProjectFile(kPage);
  }
  // Waits for the page to count as edited (the title's mark) after typing.
  void WaitEdited() { WaitForActive(kEdited); }

  void OpenPageFromTheProjectExplorer() {
    // The node's second child: contact.all.
    OpenAllDevicesPage(2, kPageTitle);
    Shot("page-open");
  }
  // Starts the program on the sample and opens index.all (the node's third
  // child); the page's bytes as they were.
  std::string StartOnIndex() {
    StartProgram();
    WaitForQuiet();
    OpenAllDevicesPage(3, kIndexTitle);
    return ProjectFile(kIndex);
  }
};

TEST_F(Editing, BothViewsFollowEachOtherUndoRedoPropertiesAndTheSaveQuestion) {
  const std::string projectFile = ProjectFile("Sample.zpj");
  StartProgram();
  WaitForQuiet();
  OpenPageFromTheProjectExplorer();
  const std::string original = ProjectFile(kPage);
  ASSERT_NE(original.find("<p>Thank you, $(who).</p>"), std::string::npos);

  // Typing in the design view; the source view, shown afterwards, holds it.
  ASSERT_TRUE(user_.Click(kThanksLineX, kThanksLineY));
  ASSERT_TRUE(user_.Key("End"));
  ASSERT_TRUE(user_.Type(" Bye"));
  WaitEdited();
  ASSERT_TRUE(user_.Key("ctrl+w"));
  WaitForQuiet();
  Shot("source-shown");

  // Typing in the source view: an attribute on the first card's start tag
  // (line 4). Had the source view missed the design view's words, its text
  // would now drop them.
  ASSERT_TRUE(user_.Click(kSourceAreaX, kSourceAreaY));
  ASSERT_TRUE(user_.Keys({"ctrl+Home", "Down", "Down", "Down", "End", "Left"}));
  ASSERT_TRUE(user_.Type(" newcontext=\"true\""));
  WaitForQuiet();

  // Back in the design view: its words join the source view's.
  ASSERT_TRUE(user_.Click(kYourNameX, kYourNameY));
  ASSERT_TRUE(user_.Key("Home"));
  ASSERT_TRUE(user_.Type("Dear "));
  WaitForQuiet();
  Shot("typed-in-both-views");
  const std::string both = Save();
  // The whole file: the original with only the typed bytes added.
  std::string expected = Replaced(original, "<card id=\"contact\" title=\"Contact\">",
                                  "<card id=\"contact\" title=\"Contact\" newcontext=\"true\">");
  expected = Replaced(expected, "<p>Thank you, $(who).</p>", "<p>Thank you, $(who). Bye</p>");
  const std::string beforeDear = expected;
  expected = Replaced(expected, "<p>Your name: ", "<p>Dear Your name: ");
  EXPECT_EQ(both, expected);

  // Undo takes back the last typing, redo brings back exactly the saved page.
  ASSERT_TRUE(user_.Key("ctrl+z"));
  WaitEdited();
  const std::string undone = Save();
  EXPECT_EQ(undone, beforeDear);
  ASSERT_TRUE(user_.Key("ctrl+y"));
  WaitEdited();
  EXPECT_EQ(Save(), both);

  // One click on a value in the Properties Explorer and typing sets the
  // attribute: the keys go to the field, not to the page's chosen link.
  ASSERT_TRUE(user_.Click(kHomeLinkX, kHomeLinkY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Click(kTitleValueX, kTitleValueY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Type("Go home"));
  ASSERT_TRUE(user_.Key("Return"));
  WaitEdited();
  Shot("attribute-typed");
  const std::string linked = Save();
  EXPECT_EQ(linked,
            Replaced(both, "<a href=\"index.wml\">Home</a>", "<a href=\"index.wml\" title=\"Go home\">Home</a>"));

  // Closing with an unsaved edit asks; Yes saves and the program ends.
  ASSERT_TRUE(user_.Click(kThanksLineX, kThanksLineY));
  ASSERT_TRUE(user_.Key("End"));
  ASSERT_TRUE(user_.Type(" Later"));
  WaitEdited();
  ASSERT_TRUE(user_.Key("alt+F4"));
  ASSERT_NE(WaitForActive("Zorvek Tellmar"), 0u) << "no save question";
  Shot("save-question");
  ASSERT_TRUE(user_.Key("alt+y"));
  const auto status = WaitForExit(kProgramEnd);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(ProjectFile(kPage), Replaced(linked, "$(who). Bye</p>", "$(who). Bye Later</p>"));
  // Only the page was edited: the project file keeps its bytes.
  EXPECT_EQ(ProjectFile("Sample.zpj"), projectFile);
}

// Alt+letter in the design view opens the menu and types nothing into the
// page; the find sheet reached from that menu takes typing on Find in Project.
TEST_F(Editing, MenuKeysFromTheDesignViewAndTypingIntoFindInProject) {
  constexpr int kMenuBarY = 31;
  constexpr int kFindItemX = 89, kFindItemY = 259;                   // Edit > Find...
  constexpr int kFindInProjectTabX = 541, kFindInProjectTabY = 451;  // the find sheet's third tab
  const Rect belowEditMenu{10, kMenuBarY + 20, 240, 150};
  StartProgram();
  WaitForQuiet();
  OpenPageFromTheProjectExplorer();
  const std::string original = ProjectFile(kPage);

  ASSERT_TRUE(user_.Click(kThanksLineX, kThanksLineY));
  WaitForQuiet();
  ASSERT_TRUE(ActAndWaitForChange(
      belowEditMenu, [&] { return user_.Key("alt+e"); }, "the Edit menu opening"));
  WaitForQuiet(belowEditMenu);
  Shot("edit-menu");
  ASSERT_TRUE(user_.Key("Escape"));
  WaitForQuiet();
  EXPECT_EQ(screen_.ActiveTitle(), kPageTitle) << "the page counts as edited";

  // Edit > Find..., then the Find in Project tab: what is typed goes into its
  // "Find What", and Enter finds it (the sheet grows for the result list).
  ASSERT_TRUE(ActAndWaitForChange(
      belowEditMenu, [&] { return user_.Key("alt+e"); }, "the Edit menu opening"));
  WaitForQuiet(belowEditMenu);
  ASSERT_TRUE(user_.Click(kFindItemX, kFindItemY));
  const unsigned long sheet = WaitForActive("Find and Replace");
  ASSERT_NE(sheet, 0u);
  WaitForQuiet();
  ASSERT_TRUE(user_.Click(kFindInProjectTabX, kFindInProjectTabY));
  WaitForQuiet();
  const int compactHeight = screen_.Geometry(sheet).height;
  ASSERT_TRUE(user_.Type("Thank"));
  ASSERT_TRUE(user_.Key("Return"));
  EXPECT_TRUE(WaitUntil([&] { return screen_.Geometry(sheet).height > compactHeight; }, "the results of the find"));
  Shot("found-in-project");
  ASSERT_TRUE(user_.Key("Escape"));
  ASSERT_NE(WaitForActive(kPageTitle), 0u);

  // The design view still has the keys: a plain letter types, and the saved
  // page holds only that letter.
  ASSERT_TRUE(user_.Click(kThanksLineX, kThanksLineY));
  ASSERT_TRUE(user_.Key("End"));
  ASSERT_TRUE(user_.Type("x"));
  WaitEdited();
  const std::string saved = Save();
  std::string expected = original;
  expected.replace(expected.find("<p>Thank you, $(who).</p>"), 25, "<p>Thank you, $(who).x</p>");
  EXPECT_EQ(saved, expected);
}

// The Tools Explorer's first group: one tool by a click at the caret, another
// dragged onto the page.
TEST_F(Editing, ToolsInsertByClickAndByDrag) {
  constexpr int kAboutLinkLineX = 600, kAboutLinkLineY = 298;  // "About this site" in index.all
  constexpr int kAboutCardX = 600, kAboutCardY = 353;          // the second card's text
  constexpr int kLinkToolX = 32, kLinkToolY = 490;             // Navigation: "Link"
  constexpr int kGoKeyToolX = 88, kGoKeyToolY = 484;           // Navigation: "Go Key"
  const std::string index = kMain + " - All Devices/index.all";
  const std::string original = ProjectFile("All Devices/index.all");

  StartProgram();
  WaitForQuiet();
  OpenAllDevicesPage(3, index);

  ASSERT_TRUE(user_.Click(kAboutLinkLineX, kAboutLinkLineY));
  ASSERT_TRUE(user_.Key("End"));
  ASSERT_TRUE(user_.Click(kLinkToolX, kLinkToolY));
  WaitForActive(index + " *");
  WaitForQuiet();
  ASSERT_TRUE(user_.Drag(kGoKeyToolX, kGoKeyToolY, kAboutCardX, kAboutCardY));
  WaitForQuiet();
  Shot("tools-inserted");
  ASSERT_TRUE(user_.Key("ctrl+s"));
  WaitForActive(index);
  const std::string page = ProjectFile("All Devices/index.all");
  // The link goes in at the caret, the key into the second card, and every
  // other byte of the page stays as the author wrote it.
  std::string expected = original;
  const std::string aboutLink = "<a href=\"#about\">About this site</a>";
  ASSERT_NE(expected.find(aboutLink), std::string::npos) << expected;
  expected.insert(expected.find(aboutLink) + aboutLink.size(), "<a href=\"#\">Link</a>");
  const auto about = page.find("<card id=\"about\"");
  ASSERT_NE(about, std::string::npos) << page;
  const auto key = page.find("<do type=\"accept\" label=\"Go\">", about);
  ASSERT_NE(key, std::string::npos) << page;
  const auto keyLine = page.rfind('\n', key) + 1, keyEnd = page.find("</do>\n", key);
  ASSERT_NE(keyEnd, std::string::npos) << page;
  EXPECT_EQ(page.substr(0, keyLine) + page.substr(keyEnd + 6), expected);
}

// Typing after the link that ends a paragraph, as nearly every WAP page's
// navigation ends: a click right of the link, or End on its line, puts the
// caret behind it; the link stays and the text goes after it.
TEST_F(Editing, TypingAfterALinkThatEndsAParagraphKeepsTheLink) {
  constexpr int kPhonesLineX = 900, kPhonesLineY = 193;  // right of "…WAP 1.1 phones."
  constexpr int kHomeLineX = 900, kHomeLineY = 214;      // right of the link "Home"
  const std::string page = "All Devices/news.all";
  const std::string title = kMain + " - " + page;
  const std::string home = "<a href=\"index.wml\">Home</a>";
  StartProgram();
  WaitForQuiet();
  OpenAllDevicesPage(4, title);
  Shot("news-open");
  const std::string original = ProjectFile(page);
  ASSERT_NE(original.find("<p>" + home + "</p>"), std::string::npos) << original;
  // Once the page counts as edited: a look, Ctrl+S, and the saved bytes.
  const auto saveEdited = [&](const std::string& shot) {
    EXPECT_NE(WaitForActive(title + " *"), 0u);
    WaitForQuiet();
    Shot(shot);
    EXPECT_TRUE(user_.Key("ctrl+s"));
    EXPECT_NE(WaitForActive(title), 0u);
    return ProjectFile(page);
  };

  // A click right of the link, then typing.
  ASSERT_TRUE(user_.Click(kHomeLineX, kHomeLineY));
  ASSERT_TRUE(user_.Type("Zq"));
  EXPECT_EQ(saveEdited("typed-after-a-click"), Replaced(original, home + "</p>", home + "Zq</p>"));

  // Undone: the page as it was.
  ASSERT_TRUE(user_.Key("ctrl+z"));
  EXPECT_EQ(saveEdited("undone"), original);

  // The keys of a user who comes from the line above: Down, End, typing.
  ASSERT_TRUE(user_.Click(kPhonesLineX, kPhonesLineY));
  ASSERT_TRUE(user_.Keys({"Down", "End"}));
  ASSERT_TRUE(user_.Type(" page"));
  // The blank typed at the paragraph's end may stay a no-break space.
  const std::string saved = saveEdited("typed-after-end");
  EXPECT_TRUE(saved == Replaced(original, home + "</p>", home + " page</p>") ||
              saved == Replaced(original, home + "</p>", home + "&nbsp;page</p>"))
      << saved;
}

// An id the page's DTD refuses, typed into the Properties Explorer: the
// message says so, and the page, saved, is the page as it was.
TEST_F(Editing, AnIdTheDtdRefusesIsNeitherKeptNorSaved) {
  constexpr int kNewsLinkX = 290, kNewsLinkY = 262;  // "Today's news" in index.all
  constexpr int kIdValueX = 170, kIdValueY = 825;    // Properties Explorer: the link's row "id"
  const std::string original = StartOnIndex();

  ASSERT_TRUE(user_.Click(kNewsLinkX, kNewsLinkY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Click(kIdValueX, kIdValueY));
  WaitForQuiet();
  Shot("id-chosen");
  ASSERT_TRUE(user_.Type("home"));  // the card's id
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_NE(WaitForActive("Zorvek Tellmar"), 0u) << "no message";
  WaitForQuiet();
  Shot("refused");
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_NE(WaitForActive(kIndexTitle), 0u) << "the page took an edit";
  WaitForQuiet();
  Shot("after-the-message");
  ASSERT_TRUE(user_.Key("ctrl+s"));
  WaitForQuiet();
  EXPECT_EQ(screen_.ActiveTitle(), kIndexTitle);
  EXPECT_EQ(ProjectFile(kIndex), original);

  // An id no other element has goes in, and the saved deck is valid.
  ASSERT_TRUE(user_.Click(kIdValueX, kIdValueY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Type("today"));
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_NE(WaitForActive(kIndexTitle + " *"), 0u);
  ASSERT_TRUE(user_.Key("ctrl+s"));
  ASSERT_NE(WaitForActive(kIndexTitle), 0u);
  EXPECT_EQ(ProjectFile(kIndex), Replaced(original, "<a href=\"news.wml\">Today's news</a>",
                                          "<a href=\"news.wml\" id=\"today\">Today's news</a>"));
  EXPECT_EQ(DeckErrors(Project() / kIndex), "");
}

// A property sheet from the design view's context menu: the select list's
// name typed over at once, and only that changed.
TEST_F(Editing, SelectListPropertiesFromTheContextMenu) {
  constexpr int kSelectListX = 345, kSelectListY = 232;  // the "Topic" list in the first card
  constexpr int kSheetItemDx = 105, kSheetItemDy = 194;  // "Select List Properties...", from the click
  constexpr int kSheetOkX = 862, kSheetOkY = 744;
  StartProgram();
  WaitForQuiet();
  OpenPageFromTheProjectExplorer();
  const std::string original = ProjectFile(kPage);

  ASSERT_TRUE(ActAndWaitForChange(
      {kSelectListX, kSelectListY, 300, 250}, [&] { return user_.Click(kSelectListX, kSelectListY, 3); },
      "the context menu"));
  WaitForQuiet();
  Shot("context-menu");
  ASSERT_TRUE(user_.Click(kSelectListX + kSheetItemDx, kSelectListY + kSheetItemDy));
  ASSERT_NE(WaitForActive("Selection List"), 0u);
  WaitForQuiet();
  // The sheet opens with the keys in its first field, "Name:", its text selected.
  ASSERT_TRUE(user_.Type("subject"));
  Shot("sheet-edited");
  ASSERT_TRUE(user_.Click(kSheetOkX, kSheetOkY));
  WaitEdited();
  EXPECT_EQ(Save(), Replaced(original, "<select name=\"topic\"", "<select name=\"subject\""));
}

// Edit > Replace (Ctrl+H) over a page: Replace All changes every match the
// design view shows, and the saved page only there.
TEST_F(Editing, ReplaceAllInAPage) {
  constexpr int kAboutLinkLineX = 600, kAboutLinkLineY = 298;  // "About this site" in index.all
  constexpr int kReplaceWithX = 610, kReplaceWithY = 537;      // the sheet's "Replace With"
  constexpr int kReplaceAllX = 887, kReplaceAllY = 573;
  const std::string original = StartOnIndex();

  ASSERT_TRUE(user_.Click(kAboutLinkLineX, kAboutLinkLineY));
  ASSERT_TRUE(user_.Key("ctrl+h"));
  ASSERT_NE(WaitForActive("Find and Replace"), 0u);
  WaitForQuiet();
  // The sheet opens on its Replace page with the keys in "Find What".
  ASSERT_TRUE(user_.Type("site"));
  ASSERT_TRUE(user_.Click(kReplaceWithX, kReplaceWithY));
  ASSERT_TRUE(user_.Type("place"));
  ASSERT_TRUE(user_.Click(kReplaceAllX, kReplaceAllY));
  WaitForQuiet();
  Shot("replaced-all");
  ASSERT_TRUE(user_.Key("Escape"));
  ASSERT_NE(WaitForActive(kIndexTitle + " *"), 0u);
  ASSERT_TRUE(user_.Key("ctrl+s"));
  ASSERT_NE(WaitForActive(kIndexTitle), 0u);
  std::string expected = Replaced(original, "<b>Sample</b> site.", "<b>Sample</b> place.");
  expected = Replaced(expected, "About this site</a>", "About this place</a>");
  EXPECT_EQ(ProjectFile(kIndex), expected);
}

// Keys typed one at a time, as a person types, each waited for until the
// other view shows it: every key goes through a commit of its own, in the
// design view and then in the source view (the row under it), and the
// caret blinks where the typing is, in a caret's width and nothing more.
TEST_F(Editing, KeysTypedOneAtATimeEachReachTheOtherViewAndTheFile) {
  constexpr int kSourceThanksX = 1100, kSourceThanksY = 800;  // right of "<p>Thank you, $(who).</p>"
  const Rect designThanks{236, 292, 700, 24};                 // the line in the design view
  const Rect sourceThanks{240, 792, 760, 17};                 // the line in the source view
  StartProgram();
  WaitForQuiet();
  OpenPageFromTheProjectExplorer();
  const std::string original = ProjectFile(kPage);
  ASSERT_TRUE(user_.Key("ctrl+w"));  // the source view's row under the design view
  WaitForQuiet();

  // The caret shows, then hides, within the line, and only the caret
  // changes; where it blinks (the left of the changed pixels).
  const auto blinkAt = [&](const Rect& line, const std::string& where) {
    // The grab that differs is the one compared: a blink between two grabs
    // must not be taken for none.
    const Image shown = screen_.Grab(line);
    Image hidden;
    if (!WaitUntil(
            [&] {
              hidden = screen_.Grab(line);
              return hidden.pixels != shown.pixels;
            },
            "the caret blinking in the " + where))
      return -1;
    EXPECT_TRUE(SameApartFromCaret(shown, hidden)) << "more than the caret changed in the " << where;
    int left = line.width;
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < left; ++x)
        if (shown.At(x, y) != hidden.At(x, y)) left = x;
    return line.x + left;
  };
  // Each key, then the other view's line changing: the key's own commit.
  const auto typeKeyByKey = [&](const std::string& keys, const Rect& other, const std::string& what) {
    for (const char key : keys) {
      const std::string one(1, key);
      ASSERT_TRUE(ActAndWaitForChange(
          other, [&] { return user_.Type(one); }, what + " showing '" + one + "'"));
    }
  };

  ASSERT_TRUE(user_.Click(kThanksLineX, kThanksLineY));
  ASSERT_TRUE(user_.Key("End"));
  WaitForQuiet(designThanks);
  const int designCaret = blinkAt(designThanks, "design view");
  typeKeyByKey(" Bye", sourceThanks, "the source view");
  // Drawn where the typing left it, not where it blinked before.
  EXPECT_GT(blinkAt(designThanks, "design view after typing"), designCaret + 15);
  Shot("typed-in-the-design-view");

  ASSERT_TRUE(user_.Click(kSourceThanksX, kSourceThanksY));
  ASSERT_TRUE(user_.Keys({"End", "Left", "Left", "Left", "Left"}));  // before "</p>"
  WaitForQuiet(sourceThanks);
  const int sourceCaret = blinkAt(sourceThanks, "source view");
  typeKeyByKey("!&", designThanks, "the design view");  // "&" greys it
  EXPECT_GT(blinkAt(sourceThanks, "source view after typing"), sourceCaret + 10);
  Shot("typed-in-the-source-view");

  // "&" alone does not read: the design view greys with the last text that
  // read and takes no key until the text reads again.
  ASSERT_TRUE(user_.Type("amp"));
  typeKeyByKey(";", designThanks, "the design view");
  WaitEdited();
  EXPECT_EQ(Save(), Replaced(original, "<p>Thank you, $(who).</p>", "<p>Thank you, $(who). Bye!&amp;</p>"));
  EXPECT_EQ(DeckErrors(Project() / kPage), "");
}

TEST_F(Editing, ALongPageScrollsByTheWheelToItsTrueEnd) {
  // Cards of one to four lines, far more than the design view shows.
  std::string deck =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
      "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml>\n";
  for (int card = 0; card < 300; ++card) {
    deck += "  <card id=\"c" + std::to_string(card) + "\" title=\"Card " + std::to_string(card) + "\">\n    <p>";
    for (int word = 0; word < 4 + (card * 7) % 40; ++word) deck += "word" + std::to_string(word) + " ";
    deck += "end</p>\n  </card>\n";
  }
  deck += "</wml>\n";
  std::ofstream(Project() / kIndex, std::ios::binary) << deck;
  StartProgram();
  WaitForQuiet();
  OpenAllDevicesPage(3, kIndexTitle);
  Shot("long-page-open");

  // The design view fills the window's middle; the wheel turns over it,
  // a handful of steps at a time, until the view no longer moves.
  const Rect design{245, 140, 1020, 820};
  const Image top = screen_.Grab(design);
  Image shown = top;
  bool moved = true;
  for (int round = 0; moved && round < 100; ++round) {
    ASSERT_TRUE(user_.Wheel(700, 500, 40));
    WaitForQuiet(design);
    const Image now = screen_.Grab(design);
    moved = !SameApartFromCaret(now, shown);
    shown = now;
  }
  Shot("long-page-wheel-end");
  ASSERT_FALSE(SameApartFromCaret(shown, top)) << "the wheel did not scroll the page";
  ASSERT_FALSE(moved) << "the wheel found no end";
  // The cards drawn there, each under its blue title banner, not an empty page.
  constexpr Rgb kBanner{0x3a, 0x5a, 0x9a};
  EXPECT_GT(screen_.CountColour(design, kBanner), 5000) << "no card is drawn where the wheel stopped";

  // Ctrl+End takes the caret to the page's end and shows it: where the
  // wheel stopped was the true end only when nothing but the caret changes.
  ASSERT_TRUE(user_.Key("ctrl+End"));
  WaitForQuiet(design);
  Shot("long-page-ctrl-end");
  EXPECT_TRUE(SameApartFromCaret(screen_.Grab(design), shown)) << "the wheel stopped short of the page's end";
}

}  // namespace
}  // namespace tellmar::scenario
