// Painting the screen: soft-key labels and boxes, the scroll band, the title, and whole screens against goldens.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "SimulatorTestSupport.h"
#include "simcommon/ModelDump.h"

using simtest::AddSoftKey;
using simtest::Line;
using tellmar::canvas::Canvas;
using tellmar::canvas::Color;
using tellmar::canvas::kBlack;
using tellmar::canvas::kWhite;
using tellmar::canvas::Rect;
using tellmar::canvas::Rgb;

namespace {

// The tiny skin (96 x 64), edited, with a card shown on it.
class TinyScreen {
 public:
  // Each edit is a pair of text to find and text to put in its place in the skin's XML. The load
  // is checked with EXPECT because the fatal ASSERT macros return from the function, which a
  // constructor does not allow.
  explicit TinyScreen(const std::vector<std::pair<std::string, std::string>>& edits = {})
      : doc_(simtest::ParseSkin(simtest::TinySkin(edits))) {
    EXPECT_EQ(screen.LoadSkin(doc_.Root()), S_OK);
  }
  // The screen is handed a raw pointer, so the fixture takes ownership first and keeps the card
  // alive while tests go on using it. Tests add soft keys to the card after this call and then
  // paint again.
  void Show(std::unique_ptr<CCardCanvas> shown) {
    card = std::move(shown);
    EXPECT_EQ(screen.ShowCard(card.get()), S_OK);
  }
  const Canvas& Surface() const { return *screen.Surface(); }
  // Goldens are compared at the skin's own 96 x 64, whatever the size of the surface.
  Canvas Picture() const { return tellmar::testing::Crop(Surface(), Rect{0, 0, 96, 64}); }

  CScreen screen;
  std::unique_ptr<CCardCanvas> card;

 private:
  tellmar::xml::Document doc_;
};

// Serves as both halves of an edit: the pair Presentation(1), Presentation(4) finds the skin's
// style 1 and makes it style 4.
std::string Presentation(int style) { return "<presentationstyle>" + std::to_string(style) + "</presentationstyle>"; }

// In styles 1 and 2 the left key shows the accept key's label, "OK" when that is empty, or the
// title of a focused link. With two further keys style 1 puts "Menu" on the right, while style 2
// still names the first of them. Style 4 has fixed words: "Options" stays even over a focused
// link, and a prev key gives "Back" although its own label is "Back up". Style 3 shows no labels.
TEST(SoftKeyLabels, ByPresentationStyleKeysAndFocus) {
  const struct {
    int style;
    std::vector<std::pair<const char*, const char*>> keys;  // type, label
    bool focusLink;
    const char* left;
    const char* right;
  } cases[] = {
      {1, {{"accept", ""}}, false, "OK", ""},
      {1, {{"accept", ""}, {"options", "Opt"}}, false, "OK", "Opt"},
      {1, {{"accept", ""}, {"options", "Opt"}, {"help", "Help"}}, false, "OK", "Menu"},
      {1, {{"accept", ""}, {"options", "Opt"}}, true, "Go there", "Opt"},  // a focused link names itself
      {2, {{"accept", ""}}, false, "OK", ""},
      {2, {{"accept", ""}, {"options", "Opt"}, {"help", "Help"}}, true, "Go there", "Opt"},
      {4, {{"accept", ""}, {"prev", "Back up"}}, false, "Options", "Back"},
      {4, {{"accept", ""}, {"help", "Help"}}, true, "Options", ""},
      {3, {{"accept", ""}, {"options", "Opt"}}, true, "", ""},
      {1, {}, true, "", ""},  // no soft keys: no labels
  };
  for (const auto& c : cases) {
    TinyScreen tiny({{Presentation(1), Presentation(c.style)}});
    tiny.Show(simtest::MakeCard(92, {{"text"}, {"[link]", 10, true, {}, "Go there"}}));
    for (const auto& [type, label] : c.keys) AddSoftKey(*tiny.card, type, label);
    if (c.focusLink) {
      ASSERT_EQ(tiny.screen.FocusNext(), S_OK);
    }
    tiny.screen.Paint();
    EXPECT_EQ(tiny.screen.LeftLabel(), c.left) << "style " << c.style << " keys " << c.keys.size();
    EXPECT_EQ(tiny.screen.RightLabel(), c.right) << "style " << c.style << " keys " << c.keys.size();
  }
}

// The columns of row `y` in `[left, right)` that have `colour`, as a span.
std::pair<int, int> Span(const Canvas& c, int y, Color colour, int left = 0, int right = 96) {
  // Stays -1 when no column matches, so a missing colour gives {-1, -1}.
  int first = -1;
  int last = -1;
  for (int x = left; x < right; ++x) {
    if (c.GetPixel(x, y) != colour) continue;
    if (first < 0) first = x;
    // The end is exclusive: matches in columns 10 to 29 give {10, 30}. Columns of another colour
    // in between do not split the span, so it tells the outer extent.
    last = x + 1;
  }
  return {first, last};
}

// These three must equal the colours written into the skin by kColourfulKeys, or the spans below
// find nothing.
constexpr Color kNavy = Rgb(0, 0, 128);
constexpr Color kYellow = Rgb(255, 255, 0);
constexpr Color kGreen = Rgb(0, 255, 0);

// Soft keys in yellow on navy, over a green browser background.
const std::vector<std::pair<std::string, std::string>> kColourfulKeys = {
    {"<fgcolor red=\"255\" green=\"255\" blue=\"255\"/>\n      <bgcolor red=\"0\" green=\"0\" blue=\"128\"/>",
     "<fgcolor red=\"255\" green=\"255\" blue=\"0\"/>\n      <bgcolor red=\"0\" green=\"0\" blue=\"128\"/>"},
    {"<bgcolor red=\"255\" green=\"255\" blue=\"255\"/>\n    </browserarea>",
     "<bgcolor red=\"0\" green=\"255\" blue=\"0\"/>\n    </browserarea>"},
};

// Style 1 fills with the keys' background, 4 and 8 with their foreground, and 2 shows the browser
// area's green. With 3 the row is white.
TEST(SoftKeyBoxes, DrawStylesFillTheBox) {
  const struct {
    int style;
    Color fill;
  } cases[] = {{1, kNavy}, {2, kGreen}, {4, kYellow}, {8, kYellow}, {3, kWhite}};
  for (const auto& c : cases) {
    auto edits = kColourfulKeys;
    edits.push_back({"<drawstyle>1</drawstyle>", "<drawstyle>" + std::to_string(c.style) + "</drawstyle>"});
    // No card is shown and Paint is not called, so loading the skin must itself draw the boxes.
    TinyScreen tiny(edits);
    // The bottom row of both keys lies below the label's cell.
    EXPECT_EQ(Span(tiny.Surface(), 63, c.fill), std::make_pair(0, 96)) << c.style;
  }
}

TEST(SoftKeyBoxes, LabelsAreAlignedAndClippedToTheirKey) {
  // Draw style 4 fills the boxes yellow, so the label's navy cell shows where the text went.
  const struct {
    int leftAlign;
    int leftWidth;
    const char* label;
    // The navy columns expected in the left key. "OK" is 12 pixels wide, so in a 48-pixel key it
    // starts at 0 for align 0, at (48 - 12) / 2 = 18 for align 6, and at 48 - 12 = 36 for align 2.
    // A label wider than its key fills it from column 0 whatever the alignment.
    std::pair<int, int> cell;
  } cases[] = {
      {0, 48, "OK", {0, 12}},           {6, 48, "OK", {18, 30}},
      {2, 48, "OK", {36, 48}},          {0, 20, "Longer label", {0, 20}},  // 72 pixels of text in a 20-pixel key
      {6, 20, "Longer label", {0, 20}}, {2, 20, "Longer label", {0, 20}},
      {3, 48, "OK", {-1, -1}},  // other alignments draw no label
  };
  for (const auto& c : cases) {
    auto edits = kColourfulKeys;
    edits.push_back({"<drawstyle>1</drawstyle>", "<drawstyle>4</drawstyle>"});
    edits.push_back({"<softbutton1><x>48</x>", "<softbutton1><x>" + std::to_string(c.leftWidth) + "</x>"});
    edits.push_back({"<align>0</align>", "<align>" + std::to_string(c.leftAlign) + "</align>"});
    TinyScreen tiny(edits);
    tiny.Show(simtest::MakeCard(92, {{"text"}}));
    AddSoftKey(*tiny.card, "accept", c.label);
    tiny.screen.Paint();
    EXPECT_EQ(Span(tiny.Surface(), 52, kNavy, 0, c.leftWidth), c.cell) << c.leftAlign << " " << c.label;
    // Nothing of the label reaches past its key.
    EXPECT_EQ(Span(tiny.Surface(), 52, kNavy, c.leftWidth, 48).first, -1) << c.leftAlign << " " << c.label;
  }
}

TEST(ScreenPaint, AStatusBarIsFilledWithItsBackground) {
  // The edit replaces the title bar's opening tag with a whole status bar followed by that same
  // tag, so the title bar stays in the skin.
  TinyScreen tiny(std::vector<std::pair<std::string, std::string>>{
      {"<titlebararea>",
       "<statusbararea><x>20</x><y>4</y><xoffset>10</xoffset><yoffset>20</yoffset>"
       "<fgcolor red=\"1\" green=\"2\" blue=\"3\"/><bgcolor red=\"0\" green=\"255\" blue=\"0\"/>"
       "</statusbararea><titlebararea>"}});
  // An offset of 10 and a width of 20 cover columns 10 to 29; an offset of 20 and a height of 4
  // cover rows 20 to 23, so row 24 is the first one below the bar.
  EXPECT_EQ(Span(tiny.Surface(), 20, kGreen), std::make_pair(10, 30));
  EXPECT_EQ(Span(tiny.Surface(), 24, kGreen).first, -1);
}

// Whole screens of the tiny skin. The goldens are reviewed PNG files in
// fixtures/goldens; TELLMAR_UPDATE_GOLDENS=1 writes them anew.
std::string Golden(const std::string& name) { return simtest::FixturePath("goldens/" + name + ".png"); }

TEST(ScreenGolden, EmptyScreen) {
  TinyScreen tiny;
  EXPECT_TRUE(tellmar::testing::MatchesGolden(tiny.Picture(), Golden("screen-empty")));
}

TEST(ScreenGolden, PlainCard) {
  TinyScreen tiny;
  tiny.Show(simtest::MakeCard(92, {{"One word"}, {"Two words"}, {"Centred", 10, false, {}, "", CCardElement::kCenter}},
                              "Hello"));
  AddSoftKey(*tiny.card, "accept", "");
  tiny.screen.Paint();
  EXPECT_TRUE(tellmar::testing::MatchesGolden(tiny.Picture(), Golden("screen-plain")));
}

TEST(ScreenGolden, FocusedLinkNamesTheLeftKey) {
  TinyScreen tiny;
  tiny.Show(simtest::MakeCard(92, {{"Links:"}, {"[First]", 10, true, {}, "Link"}, {"[Second]", 10, true, {}, "Go"}},
                              "Links"));
  AddSoftKey(*tiny.card, "accept", "");
  AddSoftKey(*tiny.card, "prev", "Back");
  // The first step focuses "[First]", the second "[Second]", whose title "Go" then stands in place
  // of the accept key's "OK".
  ASSERT_EQ(tiny.screen.FocusNext(), S_OK);
  ASSERT_EQ(tiny.screen.FocusNext(), S_OK);
  tiny.screen.Paint();
  EXPECT_EQ(tiny.screen.LeftLabel(), "Go");
  EXPECT_TRUE(tellmar::testing::MatchesGolden(tiny.Picture(), Golden("screen-link-focused")));
}

TEST(ScreenGolden, LongCardScrolledToItsEnd) {
  TinyScreen tiny;
  std::vector<Line> lines;
  for (int i = 0; i < 9; ++i) lines.push_back({"Line " + std::to_string(i), i == 4 ? 14 : 10});
  tiny.Show(simtest::MakeCard(92, lines, "Long"));
  AddSoftKey(*tiny.card, "accept", "");
  AddSoftKey(*tiny.card, "options", "Opt");
  // As a second key beside accept, this turns the right label from "Opt" into "Menu".
  AddSoftKey(*tiny.card, "help", "");
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(tiny.screen.FocusNext(), S_OK) << i;
    tiny.screen.Paint();
  }
  // The window ends at line 6; the top of the area shows the end of line 3.
  EXPECT_EQ(tellmar::sim::DumpScreenState(tiny.screen),
            "first 4 last 6 focus -1 row 0 anchor bottom scroll 1 labels \"OK\" \"Menu\"");
  EXPECT_TRUE(tellmar::testing::MatchesGolden(tiny.Picture(), Golden("screen-scrolled-middle")));
  while (SUCCEEDED(tiny.screen.FocusNext())) tiny.screen.Paint();
  // The step that ends the loop fails and is not painted there, yet a failing step can still
  // change the anchor, so the screen is painted once more before the comparison.
  tiny.screen.Paint();
  EXPECT_EQ(tiny.screen.LastVisible(), 8);
  EXPECT_TRUE(tellmar::testing::MatchesGolden(tiny.Picture(), Golden("screen-scrolled-end")));
}

TEST(ScreenGolden, NowrapLineFocusedOnItsSecondRow) {
  TinyScreen tiny;
  // The middle line is not a link; its two continuation rows are what let it take the focus.
  // NextOption then moves from row 0 to "ong for the ".
  tiny.Show(simtest::MakeCard(92, {{"Above"}, {"A line too l", 10, false, {"ong for the ", "screen"}}, {"Below"}}));
  AddSoftKey(*tiny.card, "accept", "");
  ASSERT_EQ(tiny.screen.FocusNext(), S_OK);
  ASSERT_EQ(tiny.screen.NextOption(), S_OK);
  tiny.screen.Paint();
  EXPECT_TRUE(tellmar::testing::MatchesGolden(tiny.Picture(), Golden("screen-nowrap-row1")));
}

TEST(ScreenGolden, OptionsAndBackCentredOnYellowKeys) {
  auto edits = kColourfulKeys;
  edits.push_back({Presentation(1), Presentation(4)});
  edits.push_back({"<drawstyle>1</drawstyle>", "<drawstyle>4</drawstyle>"});
  edits.push_back({"<align>0</align>", "<align>6</align>"});
  TinyScreen tiny(edits);
  tiny.Show(simtest::MakeCard(92, {{"Right", 10, false, {}, "", CCardElement::kRight}}, "A title far too long"));
  AddSoftKey(*tiny.card, "accept", "");
  // Style 4 needs a prev key to show "Back" on the right; the empty label does not matter, as the
  // word is fixed.
  AddSoftKey(*tiny.card, "prev", "");
  tiny.screen.Paint();
  EXPECT_TRUE(tellmar::testing::MatchesGolden(tiny.Picture(), Golden("screen-options-back")));
}

}  // namespace
