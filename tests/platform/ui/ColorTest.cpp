// Colour texts, the palette, the popup's cells and keys, and where its parts lie.
#include <gtest/gtest.h>

#include "ui/ColorPalette.h"
#include "ui/ColorPopupLayout.h"
#include "ui/ColorRef.h"

namespace {

using namespace tellmar::ui;

// Checks the pure functions behind the colour popup: converting between text and COLORREF,
// indexing the palette, moving between cells by key, and working out rectangles for drawing, hit
// testing and placing the window. Nothing is shown on screen; most tests are tables of inputs and
// expected results. Cell numbers tie the parts together, since the palette, the keys and the
// layout all use 0 to 215 for the boxes and named constants for the two entries.
TEST(ColorString, ReadsOnlySevenCharactersWithAHashAndEachPairAsFarAsItIsHex) {
  struct Case {
    const char* text;
    COLORREF color;
  };
  // COLORREF keeps red in the lowest byte, so FF 80 00 becomes 0x000080FF. A pair is read up to
  // its first non-hex character: 1G, 2H, 3Z give 1, 2, 3, and G1 gives 0. A wrong length or a
  // missing hash yields 0, which a caller cannot tell from black.
  const Case cases[] = {
      {"#FF8000", 0x000080FF}, {"#ff8000", 0x000080FF}, {"#000000", 0}, {"FF8000", 0},
      {"#FF800", 0},           {"#FF80001", 0},         {"", 0},        {"#1G2H3Z", 0x00030201},
      {"#G1FFFF", 0x00FFFF00}, {"#zzzzzz", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColorString(c.text), c.color) << c.text;
}

TEST(ColorString, WritesRedGreenBlueAndTreatsAutomaticAsBlack) {
  EXPECT_EQ(FormatColorString(0x000080FF), "#FF8000");
  EXPECT_EQ(FormatColorString(kAutomaticColor), "#000000");
  EXPECT_EQ(ParseColorString(FormatColorString(0x00123456)), 0x00123456u);
}

// The index is 36 * red + 6 * green + blue with levels 0 to 5 in steps of 0x33; 215 = 180 + 30 + 5
// is white. The 216 colours in 12 rows make 18 columns.
TEST(ColorPalette, IsTheWebSafeCubeWithBlueFastest) {
  EXPECT_EQ(PaletteColor(0), MakeColor(0, 0, 0));
  EXPECT_EQ(PaletteColor(1), MakeColor(0, 0, 0x33));
  EXPECT_EQ(PaletteColor(6), MakeColor(0, 0x33, 0));
  EXPECT_EQ(PaletteColor(36), MakeColor(0x33, 0, 0));
  EXPECT_EQ(PaletteColor(215), MakeColor(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(kPaletteRows, 12);
}

TEST(ColorPalette, OpensOnTheEntryOrBoxOfItsColour) {
  const PopupEntries both{true, true}, none{false, false}, customOnly{false, true};
  EXPECT_EQ(InitialCell(kAutomaticColor, both), kDefaultCell);
  // With no default entry, the automatic colour falls back to the custom entry like a colour
  // outside the palette, and to no cell if that is missing as well.
  EXPECT_EQ(InitialCell(kAutomaticColor, customOnly), kCustomCell);
  EXPECT_EQ(InitialCell(MakeColor(0xFF, 0xFF, 0xFF), both), 215);
  EXPECT_EQ(InitialCell(MakeColor(1, 2, 3), both), kCustomCell);  // not in the palette
  EXPECT_EQ(InitialCell(MakeColor(1, 2, 3), none), kNoCell);
  EXPECT_EQ(InitialCell(kAutomaticColor, none), kNoCell);
}

// Going down, the cells form a ring: grid, custom entry, default entry, grid. Entries that are not
// offered are passed over, so with neither of them the grid wraps straight between its ends.
TEST(ColorPalette, KeysMoveAcrossBoxesAndEntriesAsTheTableSays) {
  const PopupEntries both{true, true}, none{false, false}, defaultOnly{true, false}, customOnly{false, true};
  struct Case {
    int from;
    PopupKey key;
    PopupEntries entries;
    int to;
  };
  // Rows are 18 wide, so 200 lies in the last row (200 / 18 = 11) and Down would reach 218, past
  // 215. Without entries it lands on 0, not on the top box of its own column; likewise Up from 3
  // lands on 215.
  const Case cases[] = {
      // Inside the grid.
      {0, PopupKey::Down, both, 18},
      {20, PopupKey::Up, both, 2},
      {0, PopupKey::Right, both, 1},
      {17, PopupKey::Right, both, 18},  // the last column wraps to the next row
      {18, PopupKey::Left, both, 17},
      {5, PopupKey::Left, both, 4},
      // Leaving the grid downwards or past its end.
      {200, PopupKey::Down, both, kCustomCell},  // row 11
      {200, PopupKey::Down, defaultOnly, kDefaultCell},
      {200, PopupKey::Down, none, 0},
      {215, PopupKey::Right, both, kCustomCell},
      {215, PopupKey::Right, none, 0},
      // Leaving it upwards or before its start.
      {3, PopupKey::Up, both, kDefaultCell},
      {3, PopupKey::Up, customOnly, kCustomCell},
      {3, PopupKey::Up, none, 215},
      {0, PopupKey::Left, both, kDefaultCell},
      {0, PopupKey::Left, customOnly, kCustomCell},
      {0, PopupKey::Left, none, 215},
      // From the entries.
      {kDefaultCell, PopupKey::Down, both, 0},
      {kDefaultCell, PopupKey::Right, both, 0},
      {kDefaultCell, PopupKey::Up, both, kCustomCell},
      {kDefaultCell, PopupKey::Left, defaultOnly, 215},
      {kCustomCell, PopupKey::Down, both, kDefaultCell},
      {kCustomCell, PopupKey::Right, customOnly, 0},
      {kCustomCell, PopupKey::Up, both, 215},
      {kCustomCell, PopupKey::Left, both, 215},
      // From nowhere.
      {kNoCell, PopupKey::Down, both, 0},
      {kNoCell, PopupKey::Up, both, 215},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveCell(c.from, c.key, c.entries), c.to) << "from " << c.from << " key " << static_cast<int>(c.key)
                                                        << " entries " << c.entries.hasDefault << c.entries.hasCustom;
  }
}

TEST(ColorPopupLayout, StacksDefaultEntryGridAndCustomEntryWithMargins) {
  const int m = 2;
  ColorPopupLayout layout(m, {60, 13}, {90, 15}, {true, true});
  ASSERT_EQ(layout.BoxSize(), 16);
  // The taller of the two texts, 15, sets the height of the entries: 15 + 10 + 2 = 27.
  const int entryHeight = 15 + 5 * m + 2;
  EXPECT_EQ(layout.DefaultArea(), Rect::FromSize(m, m, 18 * 16, entryHeight));
  EXPECT_EQ(layout.CellRect(0), Rect::FromSize(m, 2 * m + entryHeight, 16, 16));
  // The grid starts at 4 + 27 = 31 and ends at 31 + 192 = 223. The custom entry starts at 196 + 31
  // = 227, which leaves a gap of 4.
  EXPECT_EQ(layout.CellRect(215).bottom, 2 * m + entryHeight + 12 * 16);
  // The custom entry starts where the window ended before it was added.
  EXPECT_EQ(layout.CustomArea().top, (12 * 16 + 2 * m) + (entryHeight + 2 * m));
  EXPECT_EQ(layout.WindowSize(), (Size{18 * 16 + 2 * m, layout.CustomArea().bottom + 2 * m}));

  // A wide text widens the window and both entries with it.
  ColorPopupLayout wide(m, {400, 13}, {0, 0}, {true, false});
  // The 18 boxes need only 288 pixels, so the 400-pixel text decides the width.
  EXPECT_EQ(wide.WindowSize().cx, 400 + 2 * m);
  EXPECT_EQ(wide.DefaultArea().Width(), 400);
  EXPECT_TRUE(wide.CustomArea().IsEmpty());

  // A thick edge makes boxes that still show a swatch.
  EXPECT_EQ(ColorPopupLayout(6, {}, {}, {false, false}).BoxSize(), 19);
}

TEST(ColorPopupLayout, HitsTheCellDrawnUnderThePoint) {
  ColorPopupLayout layout(2, {60, 13}, {90, 15}, {true, true});
  const Rect box0 = layout.CellRect(0), box215 = layout.CellRect(215);
  EXPECT_EQ(layout.HitTest({box0.left, box0.top}), 0);
  // Right and bottom edges are exclusive: the last pixel inside a box is one less than its edge,
  // and the edge itself belongs to what comes next.
  EXPECT_EQ(layout.HitTest({box0.right - 1, box0.bottom - 1}), 0);
  EXPECT_EQ(layout.HitTest({box0.left, box0.top - 1}), kNoCell);  // the margin above the grid
  EXPECT_EQ(layout.HitTest({box215.left + 3, box215.top + 3}), 215);
  EXPECT_EQ(layout.HitTest({box215.right, box215.top}), kNoCell);  // the right margin
  EXPECT_EQ(layout.HitTest({10, layout.DefaultArea().top + 1}), kDefaultCell);
  EXPECT_EQ(layout.HitTest({10, layout.CustomArea().bottom - 1}), kCustomCell);
  EXPECT_EQ(layout.HitTest({-5, -5}), kNoCell);
}

TEST(ColorPopupLayout, OpensBelowTheButtonAndStaysOnTheScreen) {
  const Rect screen{0, 0, 1000, 800};
  const Size size{300, 250};
  EXPECT_EQ(PlacePopup({100, 100, 160, 122}, size, screen), Rect::FromSize(100, 122, 300, 250));
  EXPECT_EQ(PlacePopup({900, 100, 960, 122}, size, screen), Rect::FromSize(700, 122, 300, 250));
  EXPECT_EQ(PlacePopup({-20, 100, 40, 122}, size, screen), Rect::FromSize(0, 122, 300, 250));
  // Below the button the popup would end at 722 + 250 = 972, past 800. It goes above instead, with
  // its bottom on the button's top: 700 - 250 = 450. Merely pushing it up to the screen edge would
  // give 550 and cover the button.
  EXPECT_EQ(PlacePopup({100, 700, 160, 722}, size, screen), Rect::FromSize(100, 450, 300, 250));
}

}  // namespace
