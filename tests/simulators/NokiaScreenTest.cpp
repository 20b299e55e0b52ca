// The second simulator's card model and screen: soft-key slots and labels, reused lines, its scrolling and painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenImage.h"
#include "SimulatorTestSupport.h"
#include "olduin/NokiaCardCanvas.h"
#include "olduin/NokiaDeck.h"
#include "olduin/NokiaScreen.h"
#include "olduin/NokiaSoftKey.h"
#include "simcommon/DebugOutput.h"
#include "simcommon/SkinReader.h"

using simtest::Line;
using simtest::TraceCapture;
using tellmar::canvas::Rect;
using tellmar::canvas::Rgb;

namespace {

// Checks soft keys, cards and decks on their own first, then a screen showing a card, through its
// labels, its window of visible lines and finally its pixels. ReadTinySkin supplies the skin text,
// TinyNokia parses it and loads the screen, and Show fills a card and hands the screen a plain
// pointer to it. The fixture keeps owning that card, so a test can change it after Show and see
// the effect at the next Paint. The label tests paint before they read, and focus moves drive the
// scrolling.
std::string ReadTinySkin(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
  std::string xml = simtest::ReadFixture("tiny-olduin.xml");
  // Edits are applied in order, each to the text the earlier ones left, and each changes the first
  // match only.
  for (const auto& [from, to] : edits) {
    const auto at = xml.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The expectation above only reports a missing text, so this check is still needed: replace at
    // npos would throw.
    if (at != std::string::npos) xml.replace(at, from.size(), to);
  }
  return xml;
}

// The tiny Olduin skin (96 x 64; browser area 92 x 40 under a 12-pixel
// title bar, status bar at the bottom) with a card of its own shown.
class TinyNokia {
 public:
  explicit TinyNokia(const std::vector<std::pair<std::string, std::string>>& edits = {})
      : doc_(simtest::ParseSkin(ReadTinySkin(edits))) {
    EXPECT_EQ(screen.LoadSkin(doc_.Root()), S_OK);
  }
  // The assignment destroys an earlier card before the screen learns of the new one, so no screen
  // call may come between the two. The returned reference holds until the next Show.
  CNokiaCardCanvas& Show(const std::vector<Line>& lines, const std::string& title = "") {
    card = std::make_unique<CNokiaCardCanvas>(92, 0);
    simtest::FillCard(*card, lines, title);
    EXPECT_EQ(screen.ShowCard(card.get()), S_OK);
    return *card;
  }
  // Both indexes are inclusive: {0, 3} means four lines.
  std::pair<int, int> Window() const { return {screen.FirstVisible(), screen.LastVisible()}; }

  CNokiaScreen screen;
  std::unique_ptr<CNokiaCardCanvas> card;

 private:
  tellmar::xml::Document doc_;
};

// Lines of one height make the expected window easy to work out: in an area 40 pixels high, a
// height of 10 fits four lines, and a height of 15 takes three to fill it.
std::vector<Line> PlainLines(int count, int height) {
  std::vector<Line> lines;
  for (int i = 0; i < count; ++i) lines.emplace_back("line " + std::to_string(i), height);
  return lines;
}

// A missing name becomes "Undef" for any type tried here. A missing label depends on the type:
// "DBOK" for accept, "Undef" for help and for an unknown type.
TEST(NokiaSoftKeys, LabelsAndNamesForWhatADoLeavesOut) {
  const struct {
    const char* type;
    const char* label;
    const char* name;
    const char* wantLabel;
    const char* wantName;
  } cases[] = {
      {"accept", "", "", "DBOK", "Undef"},      {"accept", "Go", "a", "Go", "a"},      {"help", "", "h", "Undef", "h"},
      {"options", "Menu", "", "Menu", "Undef"}, {"vnd.foo", "", "", "Undef", "Undef"},
  };
  for (const auto& c : cases) {
    const auto key = tellmar::olduin::MakeSoftKey(c.type, c.label, c.name, "");
    EXPECT_EQ(key->label, c.wantLabel) << c.type;
    EXPECT_EQ(key->name, c.wantName) << c.type;
  }
}

TEST(NokiaCard, OneSoftKeyPerTypeWithADefaultAcceptGoingBack) {
  CNokiaCardCanvas card(92, 0, 16);
  // No do has been added yet: the card brings its own accept key with a prev task, while the
  // options slot starts empty.
  const CSoftKey* accept = card.SoftKeySlot(CSoftKey::kAccept);
  ASSERT_NE(accept, nullptr);
  EXPECT_EQ(accept->label, "DBOK");
  ASSERT_NE(accept->task, nullptr);
  EXPECT_EQ(accept->task->kind, CTask::kPrev);
  EXPECT_EQ(card.SoftKeyOfKind(CSoftKey::kOptions), nullptr);

  // A later do of the same type replaces the earlier one.
  card.SetSoftKeySlot(tellmar::olduin::MakeSoftKey("accept", "First", "", ""));
  card.SetSoftKeySlot(tellmar::olduin::MakeSoftKey("accept", "Second", "", ""));
  // Filling the options slot must leave the accept slot as it is, which the two label checks below
  // show.
  card.SetSoftKeySlot(tellmar::olduin::MakeSoftKey("options", "More", "", ""));
  EXPECT_EQ(card.SoftKeyOfKind(CSoftKey::kAccept)->label, "Second");
  EXPECT_EQ(card.SoftKeyOfKind(CSoftKey::kOptions)->label, "More");
  EXPECT_EQ(card.SoftKeyCount(), 0);  // nothing in the first simulator's list
}

TEST(NokiaCard, LinesAreReusedCleanThroughTheCursorAndTraced) {
  CNokiaCardCanvas card(92, 0, 16);
  TraceCapture trace;
  CCardElement* first = card.GetNextElement();
  CCardElement* second = card.GetNextElement();
  EXPECT_EQ(trace.text, "GetNextElement()  (1)\nGetNextElement()  (2)\n");
  first->text = "old";
  card.ReplaceTask(*first, std::make_unique<CTask>(CTask::kGo, "a.wml", "", "", ""));
  // The access key holds a plain pointer to the task the line owns, so clearing the line has to
  // clear the key as well.
  card.SetAccessKeyTask(1, first->task.get());

  // Rewinding sets the count to 0 but keeps the line objects. The next calls hand out the same two
  // addresses in the same order, and the count grows again from 1.
  card.RewindElements();
  EXPECT_EQ(card.ElementCount(), 0);
  EXPECT_EQ(card.GetNextElement(), first);
  EXPECT_EQ(first->text, "");
  EXPECT_EQ(first->task, nullptr);
  EXPECT_EQ(card.AccessKeyTask(1), nullptr);  // no key left naming the deleted task
  EXPECT_EQ(card.ElementCount(), 1);
  EXPECT_EQ(card.GetNextElement(), second);
  EXPECT_NE(card.GetNextElement(), nullptr);  // past the list: a new line
  EXPECT_EQ(card.ElementCount(), 3);
}

// The columns y and ydc hold firstRunHeight and layoutTop. The text row tells them apart with 10
// and 0, since both are 10 in the link's row. A link's row also gets its title in brackets after
// the text.
TEST(NokiaCard, DumpElementsWritesTheTraceTable) {
  CNokiaCardCanvas card(92, 0, 16);
  CCardElement& text = *card.GetNextElement();
  text.kind = CCardElement::kText;
  text.text = "Hello";
  text.contentWidth = 30;
  text.firstRunHeight = 10;
  CCardElement& link = *card.GetNextElement();
  link.kind = CCardElement::kLink;
  link.text = "[Next]";
  link.selectable = 1;
  link.contentWidth = 36;
  link.firstRunHeight = 10;
  link.layoutTop = 10;
  link.title = "Go";
  TraceCapture trace;
  card.DumpElements();
  EXPECT_EQ(trace.text,
            "Card Elements\ni\tT\tx\ty\tydc\tsel\tval\n"
            "0\t1\t30\t10\t0\t0\tHello\n"
            "1\t2\t36\t10\t10\t1\t[Next]\t(Go) ()\n");
}

TEST(NokiaDeck, DebugNameTellsAFreshDeckFromAResetOne) {
  CNokiaDeck deck;
  EXPECT_EQ(deck.DebugName(), "NotDefYet");
  // The card is added so that the count of 0 after Reset shows that cards are dropped, besides the
  // change of name.
  deck.AddCard(std::make_unique<CNokiaCardCanvas>(92, 0, 16));
  deck.Reset();
  EXPECT_EQ(deck.DebugName(), "Reset");
  EXPECT_EQ(deck.CardCount(), 0);
}

TEST(NokiaSkin, DisplayReadByAttributeNamesWithoutDeviceSize) {
  TinyNokia tiny;
  const DisplaySection& d = tiny.screen.Display();
  EXPECT_EQ(d.width, 96);
  EXPECT_TRUE(d.statusBar.shown);
  // Colours and fonts with more attributes than three are still read by name.
  EXPECT_EQ(d.statusForeground, Rgb(255, 255, 255));
  EXPECT_EQ(d.statusBackground, Rgb(0, 96, 0));
  EXPECT_EQ(d.softKeyFont.face, "TestBitmap");
  EXPECT_EQ(d.softKeyFont.height, 10);
  EXPECT_NE(tiny.screen.StatusFont(), nullptr);
  // A font with only name and size is read too.
  EXPECT_EQ(d.titleFont.height, 10);
  EXPECT_FALSE(d.softKeysShown);
  // The rectangle gives left, top, right and bottom: 52 - 12 leaves 40 pixels for lines, and the
  // 12 below it up to 64 are outside the browser area.
  EXPECT_EQ(d.browserArea.Bounds(), (Rect{0, 12, 92, 52}));
  ASSERT_NE(tiny.screen.Surface(), nullptr);

  // The first simulator's reader refuses the same font element.
  std::string face;
  int height = 0;
  const auto doc = simtest::ParseSkin(ReadTinySkin());
  ASSERT_EQ(ReadSkinFont(doc.Root(), "//statusbararea//font", face, height), S_OK);
  // The refusal shows in the height staying 0, not in the return value, which is S_OK all the
  // same.
  EXPECT_EQ(height, 0);
}

TEST(NokiaLabels, StatusBarShowsSlotLabelsOrTheFocusedLink) {
  TinyNokia tiny;
  CNokiaCardCanvas& card = tiny.Show({{"text"}, {"[link]", 10, true, {}, "Go there"}});
  tiny.screen.Paint();
  EXPECT_EQ(tiny.screen.LeftLabel(), "DBOK");
  EXPECT_EQ(tiny.screen.RightLabel(), "");

  card.SetSoftKeySlot(tellmar::olduin::MakeSoftKey("options", "More", "", ""));
  tiny.screen.Paint();
  EXPECT_EQ(tiny.screen.RightLabel(), "More");

  ASSERT_EQ(tiny.screen.FocusNext(), S_OK);
  tiny.screen.Paint();
  EXPECT_EQ(tiny.screen.LeftLabel(), "Go there");
  EXPECT_EQ(tiny.screen.RightLabel(), "");

  // Past the last line the slots name the keys again.
  ASSERT_EQ(tiny.screen.FocusNext(), S_OK);
  // With two lines the last index is 1, so 2 is a valid focus that stands for no line.
  EXPECT_EQ(tiny.screen.Focus(), 2);
  tiny.screen.Paint();
  EXPECT_EQ(tiny.screen.LeftLabel(), "DBOK");
}

TEST(NokiaScrolling, ScrollStateIsStrictlyLessThanTheAreaHeight) {
  const struct {
    int lines;
    // The area is 40 pixels high. Three lines take 30 and need no scrolling; four take exactly 40,
    // which is not less than the area, so they already count as scrollable.
    int want;
  } cases[] = {{3, CScreen::kNoScrolling}, {4, CScreen::kScrollAtTop}, {6, CScreen::kScrollAtTop}};
  for (const auto& c : cases) {
    TinyNokia tiny;
    tiny.Show(PlainLines(c.lines, 10));
    EXPECT_EQ(tiny.screen.ScrollState(), c.want) << c.lines << " lines";
  }
}

TEST(NokiaScrolling, DownMovesBothEndsOfTheWindowByOneLine) {
  TinyNokia tiny;
  tiny.Show(PlainLines(8, 10));
  EXPECT_EQ(tiny.Window(), (std::pair{0, 3}));
  std::vector<std::pair<int, int>> seen;
  while (tiny.screen.FocusNext() == S_OK) {
    tiny.screen.Paint();
    seen.push_back(tiny.Window());
  }
  // The first key flips the anchor and, the lines filling the area exactly, scrolls at once.
  const std::vector<std::pair<int, int>> want = {{1, 4}, {2, 5}, {3, 6}, {4, 7}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(tiny.screen.ScrollState(), CScreen::kScrollAtBottom);

  // UP flips back and climbs one line per key.
  seen.clear();
  while (tiny.screen.FocusPrevious() == S_OK) {
    tiny.screen.Paint();
    seen.push_back(tiny.Window());
  }
  // The way back starts from {4, 7}, and the first UP already scrolls, so four keys return to {0,
  // 3}.
  const std::vector<std::pair<int, int>> back = {{3, 6}, {2, 5}, {1, 4}, {0, 3}};
  EXPECT_EQ(seen, back);
}

TEST(NokiaScrolling, PlacingCountsAPartlyShownLineAndNeverReplacesFromTheTop) {
  TinyNokia tiny;
  tiny.Show(PlainLines(6, 15));
  EXPECT_EQ(tiny.Window(), (std::pair{0, 2}));  // 45 >= 40: the third line counts
  ASSERT_EQ(tiny.screen.ScrollTo(5, CScreen::kAnchorBottom, -1), S_OK);
  EXPECT_EQ(tiny.Window(), (std::pair{3, 5}));
  // Lines down to the first that do not fill the area leave no first line.
  ASSERT_EQ(tiny.screen.ScrollTo(1, CScreen::kAnchorBottom, -1), S_OK);
  EXPECT_EQ(tiny.screen.FirstVisible(), -1);
  // An index from an older state of the deck is kept within the card.
  ASSERT_EQ(tiny.screen.ScrollTo(40, CScreen::kAnchorTop, 99), S_OK);
  EXPECT_EQ(tiny.screen.FirstVisible(), 5);
  EXPECT_EQ(tiny.screen.Focus(), 6);
}

std::string Golden(const std::string& name) { return simtest::FixturePath("goldens/" + name + ".png"); }

TEST(NokiaScreenGolden, TitleLinesFocusedLinkAndStatusLabels) {
  TinyNokia tiny;
  CNokiaCardCanvas& card =
      tiny.Show({{"Welcome"}, {"[Next]", 10, true, {}, "Next"}, {"line 2"}, {"line 3"}, {"line 4"}}, "Home");
  card.SetSoftKeySlot(tellmar::olduin::MakeSoftKey("options", "Menu", "", ""));
  ASSERT_EQ(tiny.screen.FocusNext(), S_OK);
  tiny.screen.Paint();
  EXPECT_TRUE(tellmar::testing::MatchesGolden(*tiny.screen.Surface(), Golden("nokia-link-focused")));

  // The same screen is painted again with the focus moved off the link, so the second golden
  // picture also shows that the earlier highlight is gone.
  ASSERT_EQ(tiny.screen.FocusPrevious(), S_OK);
  tiny.screen.Paint();
  EXPECT_TRUE(tellmar::testing::MatchesGolden(*tiny.screen.Surface(), Golden("nokia-no-focus")));
}

}  // namespace
