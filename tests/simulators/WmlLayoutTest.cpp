// Text layout: line breaking in the phone's units, blanks, link prefixes in each focus look, nowrap rows, alignment, styles, pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTestSupport.h"
#include "GoldenImage.h"
#include "canvas/FontLibrary.h"
#include "simcommon/ModelDump.h"

using simtest::Deck;
using simtest::EngineFixture;
using simtest::Wbmp;
using tellmar::canvas::Canvas;
using tellmar::canvas::Rect;

namespace {

// The tiny skin (characters 6 wide, prefix cells of 6, the 6 x 10 bitmap
// face) with lines `lineWidth` wide and the given focus look.
std::string Skin(int lineWidth, int highlightMode = 1, bool accessKeys = true) {
  return simtest::TinySkin(
      {{"<xdevicebrowser>90</xdevicebrowser>", "<xdevicebrowser>" + std::to_string(lineWidth) + "</xdevicebrowser>"},
       {"<highlightmode>1</highlightmode>", "<highlightmode>" + std::to_string(highlightMode) + "</highlightmode>"},
       {"<supportaccesskeys>1</supportaccesskeys>", accessKeys ? "<supportaccesskeys>1</supportaccesskeys>" : ""},
       {"<supportunderline>1</supportunderline>",
        "<supportunderline>1</supportunderline><supportitalics>1</supportitalics>"}});
}

const CCardCanvas& Shown(const EngineFixture& f) {
  const CCardCanvas* card = f.engine.Screen().CurrentCard();
  EXPECT_NE(card, nullptr) << f.Dump();
  static const CCardCanvas kNone(0, 0);
  return card ? *card : kNone;
}

// Pixels of `rect` that are black.
int Ink(const Canvas& canvas, const Rect& rect) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) count += canvas.GetPixel(x, y) == tellmar::canvas::kBlack;
  }
  return count;
}

// The leftmost column of `rows` holding ink, or -1.
int FirstInkColumn(const Canvas& canvas, int top, int height) {
  for (int x = 0; x < canvas.Width(); ++x) {
    if (Ink(canvas, Rect::FromSize(x, top, 1, height)) > 0) return x;
  }
  return -1;
}

TEST(WmlLayout, LinesBreakByThePhonesCharacterWidths) {
  const struct {
    const char* text;
    const char* lines;
  } cases[] = {
      {"aaaaaaaaaa bbbbbbbbbbb", "aaaaaaaaaa|bbbbbbbbbb|b"},  // ten fill a line; a long word at a line's start is cut
      {"abc defghijklmno", "abc |defghijklm|no"},             // a long word behind text starts the next line
      {"a  \n b", "a b"},                                     // one blank between words
      {"   x", "x"},                                          // no blanks at a line's start
      {"<b>bold</b> <i>it</i>", "bold it"},                   // the blank between styled words stays
  };
  for (const auto& c : cases) {
    EngineFixture f(Skin(60));
    ASSERT_EQ(f.Load(Deck(std::string("<card><p>") + c.text + "</p></card>")), S_OK);
    EXPECT_EQ(f.Lines(), c.lines) << c.text;
  }
}

TEST(WmlLayout, LinesBreakByEachCharactersWidthInAProportionalSet) {
  // i 2 wide, w 9, a blank 3; lines 60 wide; other characters are not on the phone.
  std::string skin = Skin(60);
  const std::string fixed = "<characterset width=\"6\" height=\"10\"/>";
  ASSERT_NE(skin.find(fixed), std::string::npos);
  skin.replace(skin.find(fixed), fixed.size(),
               "<characterset height=\"10\" variablewidth=\"1\"><character value=\"105\" width=\"2\"/>"
               "<character value=\"119\" width=\"9\"/><character value=\"32\" width=\"3\"/></characterset>");
  const struct {
    const char* text;
    const char* lines;
  } cases[] = {
      {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiii"},  // thirty fill the line exactly
      {"www www", "www www"},
      {"wwwwwww", "wwwwww|w"},        // a word wider than the line is cut where it no longer fits
      {"iii wwwwww", "iii |wwwwww"},  // the group does not fit behind the narrow word
      {"ixi wxw", "ii ww"},           // characters without a width are left out
  };
  for (const auto& c : cases) {
    EngineFixture f(skin);
    ASSERT_EQ(f.Load(Deck(std::string("<card><p>") + c.text + "</p></card>")), S_OK);
    EXPECT_EQ(f.Lines(), c.lines) << c.text;
  }
}

TEST(WmlLayout, LinkPrefixesShowTheAccessKeyAndTheFocusMark) {
  const struct {
    int mode;
    bool keys;
    int indent;
    int logical;
  } cases[] = {
      {1, true, 12, 12},  // digit cell, marker cell
      {1, false, 6, 6},   // marker cell only
      {2, true, 12, 12},  // the digit in two cells
      {4, true, 6, 6},    // the digit cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.keys ? " with keys" : ""));
    EngineFixture f(Skin(90, c.mode, c.keys));
    ASSERT_EQ(f.Load(Deck("<card><p><a href='x.wml' accesskey='2'>Go</a> on</p></card>")), S_OK);
    const CCardCanvas& card = Shown(f);
    ASSERT_EQ(card.ElementCount(), 1);
    const CCardElement& line = *card.Element(0);
    EXPECT_EQ(line.text, "[Go] on");
    EXPECT_EQ(line.indent, c.indent);
    EXPECT_EQ(line.logicalPrefixWidth, c.logical);
    EXPECT_TRUE(line.selectable);
    const Rect digit = Rect::FromSize(0, line.composedTop, 6, line.height);
    const Rect second = Rect::FromSize(6, line.composedTop, 6, line.height);
    EXPECT_EQ(Ink(card.ComposedBitmap(), digit) > 0, c.keys) << "the digit shows in the card";
    if (c.mode == 1) {
      // The marker cell is blank in the card and holds ">" in the focused look.
      const Rect marker = c.keys ? second : digit;
      EXPECT_EQ(Ink(card.ComposedBitmap(), marker), 0);
      EXPECT_GT(Ink(card.HighlightBitmap(), Rect::FromSize(marker.left, line.highlightTop, 6, line.height)), 0);
      EXPECT_EQ(Ink(card.HighlightBitmap(), Rect::FromSize(0, line.highlightTop, 6, line.height)) > 0, true);
    }
    if (c.mode == 2) {
      EXPECT_EQ(Ink(card.ComposedBitmap(), second), 0);
      // The focused line lies on a bar across the whole width.
      EXPECT_EQ(Ink(card.HighlightBitmap(), Rect::FromSize(80, line.highlightTop, 12, line.height)), 12 * line.height);
    }
    if (c.mode == 4) {
      // Inverted, without a bar: the right of the row stays the screen's background.
      EXPECT_EQ(Ink(card.HighlightBitmap(), Rect::FromSize(80, line.highlightTop, 12, line.height)), 0);
      EXPECT_GT(Ink(card.HighlightBitmap(), Rect::FromSize(12, line.highlightTop, 6, line.height)), 30);
    }
  }
}

TEST(WmlLayout, ALinkThatMovesToTheNextLineTakesItsTaskAlong) {
  EngineFixture f(Skin(60));
  // "aaaaaaa " is 48 wide: the link's prefix (18) does not fit behind it.
  ASSERT_EQ(f.Load(Deck("<card><p>aaaaaaa <a href='x.wml' accesskey='4' title='X'>Go</a></p></card>")), S_OK);
  EXPECT_EQ(f.Lines(), "aaaaaaa |[Go]");
  const CCardCanvas& card = Shown(f);
  EXPECT_EQ(card.Element(0)->task, nullptr);
  EXPECT_FALSE(card.Element(0)->selectable);
  EXPECT_EQ(card.Element(0)->kind, CCardElement::kText);
  EXPECT_EQ(card.Element(1)->kind, CCardElement::kLink);
  EXPECT_EQ(card.Element(1)->title, "X");
  EXPECT_EQ(tellmar::sim::DumpTask(card.Element(1)->task.get()), "go \"x.wml\"");
  EXPECT_EQ(card.AccessKeyTask(4), card.Element(1)->task.get());
}

TEST(WmlLayout, ANowrapParagraphKeepsItsRowsForTheFocus) {
  EngineFixture f(Skin(60));
  ASSERT_EQ(f.Load(Deck("<card><p align='center' mode='nowrap'>aaaa bbbb cccc dddd eeee</p><p>next</p></card>")), S_OK);
  const CCardCanvas& card = Shown(f);
  ASSERT_EQ(card.ElementCount(), 2);
  const CCardElement& line = *card.Element(0);
  EXPECT_EQ(line.text, "aaaa bbbb cccc dddd eeee");
  EXPECT_TRUE(line.selectable);
  EXPECT_TRUE(line.select);
  EXPECT_EQ(line.rowCount, 3);
  EXPECT_EQ(line.alignment, CCardElement::kLeft);  // the rest of the paragraph is left-aligned
  // The card shows the first row only, the next paragraph right below it.
  EXPECT_EQ(card.Element(1)->composedTop, line.height);
  EXPECT_EQ(Ink(card.ComposedBitmap(), Rect::FromSize(0, 0, 92, line.height)),
            Ink(card.LayoutBitmap(), Rect::FromSize(0, line.layoutContentTop, 92, line.height)));
  // The focused look holds all three rows one below the other.
  for (int row = 0; row < 3; ++row) {
    EXPECT_GT(Ink(card.HighlightBitmap(), Rect::FromSize(0, line.highlightTop + row * line.height, 92, line.height)), 0)
        << row;
  }
  EXPECT_EQ(Ink(card.HighlightBitmap(), Rect::FromSize(0, line.highlightTop + 3 * line.height, 92, line.height)), 0);
}

TEST(WmlLayout, AlignedLinesAreCentredOrRightAlignedOnThePage) {
  EngineFixture f(Skin(90));
  ASSERT_EQ(f.Load(Deck("<card><p align='center'>ab</p><p align='right'>cd</p>"
                        "<p align='center'><a href='x.wml'>L</a></p></card>")),
            S_OK);
  const CCardCanvas& card = Shown(f);
  ASSERT_EQ(card.ElementCount(), 3);
  // Page 92, "ab" 12 wide: (92 - 12) / 2 = 40.
  const int centred = FirstInkColumn(card.ComposedBitmap(), card.Element(0)->composedTop, 10);
  EXPECT_GE(centred, 40);
  EXPECT_LT(centred, 46);
  EXPECT_EQ(card.Element(1)->width, 12);
  const int right = FirstInkColumn(card.ComposedBitmap(), card.Element(1)->composedTop, 10);
  EXPECT_GE(right, 80);
  EXPECT_LT(right, 86);
  // A centred link is shifted right by its prefix: (92 - 18) / 2 + 6 = 43.
  const CCardElement& link = *card.Element(2);
  EXPECT_EQ(link.indent, 6);
  const int linkX = FirstInkColumn(card.ComposedBitmap(), link.composedTop, 10);
  EXPECT_GE(linkX, 43);
  EXPECT_LT(linkX, 49);
}

TEST(WmlLayout, StylesSelectFontsOnlyForBoldItalicAndUnderline) {
  const auto pixels = [](const std::string& paragraph) {
    EngineFixture f(Skin(90));
    EXPECT_EQ(f.Load(Deck("<card><p>" + paragraph + "</p></card>")), S_OK);
    return Shown(f).ComposedBitmap();
  };
  const Canvas plain = pixels("WWW");
  const Canvas bold = pixels("<b>WWW</b>");
  const Canvas boldItalic = pixels("<i><b>WWW</b></i>");
  EXPECT_FALSE(plain.SamePixels(bold));
  EXPECT_FALSE(bold.SamePixels(boldItalic));
  // Three pieces drawn one after the other, in the same font each.
  EXPECT_TRUE(
      pixels("<b>W<i></i>W<i></i>W</b>").SamePixels(pixels("<b>W<u>W</u>W</b>")));  // bold with underline stays bold
  EXPECT_TRUE(pixels("W<i></i>W<i></i>W").SamePixels(pixels("<strong>W<em>W</em><big>W</big></strong>")));
}

// A 2 x 2 BMP of 24 bits a pixel.
std::string ColourBmp() {
  std::string b = "BM";
  const auto u32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto u16 = [&](unsigned v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  u32(14 + 40 + 16), u32(0), u32(14 + 40);
  u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0), u32(0);
  for (int row = 0; row < 2; ++row) b += std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8);
  return b;
}

TEST(WmlLayout, OnlyBlackAndWhitePicturesNoWiderThanTheScreenAreDrawn) {
  EngineFixture f(Skin(90));
  f.Serve("small.wbmp", Wbmp(30, 8));
  f.Serve("wide.wbmp", Wbmp(100, 8));
  f.Serve("colour.bmp", ColourBmp());
  ASSERT_EQ(f.Load(Deck("<card><p>aaaaaaaaaaa<img src='small.wbmp' alt='small'/></p>"
                        "<p><img src='wide.wbmp' alt='w'/><img src='colour.bmp' alt='c'/>"
                        "<img src='missing.wbmp' alt='m'/></p></card>")),
            S_OK);
  const CCardCanvas& card = Shown(f);
  // Narrower than the line but wider than what is left: a line of its own.
  EXPECT_EQ(f.Lines(), "aaaaaaaaaaa||wcm");
  const CCardElement& picture = *card.Element(1);
  EXPECT_EQ(picture.kind, CCardElement::kImage);
  EXPECT_EQ(picture.height, 8);
  EXPECT_EQ(picture.contentWidth, 30);
  EXPECT_EQ(Ink(card.ComposedBitmap(), Rect::FromSize(0, picture.composedTop, 30, 8)), 2 * 30 + 2 * 6);

  EngineFixture off(simtest::TinySkin({{"<supportimages>1</supportimages>", ""}}));
  off.Serve("small.wbmp", Wbmp(30, 8));
  ASSERT_EQ(off.Load(Deck("<card><p><img src='small.wbmp' alt='no pictures'/></p></card>")), S_OK);
  EXPECT_EQ(off.Lines(), "no pictures");
  EXPECT_TRUE(off.host->asked.empty());
}

TEST(WmlLayout, AFocusLookThePhoneDoesNotHaveLeavesLinksUnlaidButTheDeckShown) {
  EngineFixture f(Skin(90, 3));
  ASSERT_EQ(f.Load(Deck("<card><p>before <a href='x.wml'>link</a></p><p>after</p></card>")), S_OK);
  EXPECT_EQ(f.engine.CurrentUrl(), "/site/deck.wml");
  // The link's text waits for a prefix that cannot be drawn, and what follows waits behind it.
  EXPECT_EQ(f.Lines(), "before ");
  ASSERT_EQ(f.Load(Deck("<card><p>next deck</p></card>")), S_OK);
  EXPECT_EQ(f.Lines(), "next deck");  // nothing left over from the last one
}

TEST(WmlLayout, MeasuresBeyondAnyPhoneStayInRange) {
  // Sums of widths this large would leave the int range; they are cut back
  // (a character fills a line) and the deck is laid out as ever.
  EngineFixture f(
      simtest::TinySkin({{"<xdevicebrowser>90</xdevicebrowser>", "<xdevicebrowser>99999999999</xdevicebrowser>"},
                         {"<cxprefix>6</cxprefix>", "<cxprefix>-2147483648</cxprefix>"},
                         {"<characterset width=\"6\"", "<characterset width=\"2147483647\""}}));
  ASSERT_EQ(f.Load(Deck("<card><p>ab <a href='x.wml' accesskey='1'>cd</a> ef</p></card>")), S_OK);
  EXPECT_EQ(f.Lines(), "a|b|[cd]|e|f");
}

}  // namespace

namespace {

// The three bitmaps of a laid-out card side by side (layout, composed,
// focused), against reviewed PNG files in fixtures/goldens;
// TELLMAR_UPDATE_GOLDENS=1 writes them anew.
TEST(WmlLayoutGolden, CardBitmapsInEachFocusLook) {
  const std::string deck = Deck(
      "<card><p align='center'>Menu</p><p><a href='a.wml' accesskey='1'>News</a><a href='b.wml'>Weather "
      "today</a><b>Bold</b> and <u>under</u></p><p mode='nowrap'>A nowrap line too long</p>"
      "<p><select><option value='x'>One</option><option value='y'>Two</option></select></p></card>");
  for (int mode : {1, 2, 4}) {
    EngineFixture f(Skin(90, mode));
    ASSERT_EQ(f.Load(deck), S_OK);
    const CCardCanvas& card = Shown(f);
    constexpr int kRows = 180;
    Canvas sheet(3 * 92 + 8, kRows);
    sheet.FillRect(sheet.Bounds(), tellmar::canvas::Rgb(128, 128, 128));
    sheet.BitBlt(0, 0, 92, kRows, card.LayoutBitmap(), 0, 0, tellmar::canvas::SRCCOPY);
    sheet.BitBlt(96, 0, 92, kRows, card.ComposedBitmap(), 0, 0, tellmar::canvas::SRCCOPY);
    sheet.BitBlt(192, 0, 92, kRows, card.HighlightBitmap(), 0, 0, tellmar::canvas::SRCCOPY);
    EXPECT_TRUE(tellmar::testing::MatchesGolden(
        sheet, simtest::FixturePath("goldens/card-focus-look-" + std::to_string(mode) + ".png")));
  }
}

}  // namespace
