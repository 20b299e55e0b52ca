// The second simulator's WML parser: lines, soft-key slots, tasks, text without variables, pictures, traces, broken decks.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTestSupport.h"
#include "FakeSimulatorHost.h"
#include "GoldenImage.h"
#include "SimulatorTestSupport.h"
#include "olduin/NokiaDeck.h"
#include "olduin/NokiaScreen.h"
#include "olduin/NokiaWmlParser.h"
#include "simcommon/DebugOutput.h"
#include "simcommon/ModelDump.h"
#include "simcommon/UrlLoader.h"

using simtest::Deck;
using simtest::TraceCapture;
using tellmar::com::ComPtr;

namespace {

// A parser set up from the tiny Olduin skin, with a host serving pictures.
class NokiaParse {
 public:
  explicit NokiaParse(const std::string& skin = simtest::ReadFixture("tiny-olduin.xml"))
      : doc_(simtest::ParseSkin(skin)) {
    EXPECT_EQ(screen.LoadSkin(doc_.Root()), S_OK);
    loader.SetHost(host.Get());
    EXPECT_EQ(parser->ReadSettings(doc_.Root(), &screen, &loader), S_OK);
    EXPECT_EQ(parser->SetDeck(&deck), S_OK);
    EXPECT_EQ(CreateSaxXmlReader(reader.GetAddressOf()), S_OK);
    EXPECT_EQ(reader->putContentHandler(parser.Get()), S_OK);
  }
  ~NokiaParse() { screen.ResetSelection(); }

  HRESULT Parse(const std::string& text) {
    screen.ResetSelection();
    deck.Reset();
    deck.SetUrl("/site/deck.wml");
    return reader->parse(simtest::TextStream(text).Get());
  }
  CNokiaCardCanvas* Card(int index = 0) const { return dynamic_cast<CNokiaCardCanvas*>(deck.Card(index)); }
  // The line texts of a card, joined by '|'.
  std::string Lines(int index = 0) const {
    const CCardCanvas* card = deck.Card(index);
    if (!card) return "no card";
    std::string out;
    for (int i = 0; i < card->ElementCount(); ++i) out += (i ? "|" : "") + card->Element(i)->text;
    return out;
  }

  CNokiaScreen screen;
  CUrlLoader loader;
  ComPtr<tellmar::testing::FakeSimulatorHost> host = tellmar::com::Make<tellmar::testing::FakeSimulatorHost>();
  ComPtr<CNokiaWMLParser> parser = tellmar::com::Make<CNokiaWMLParser>();
  ComPtr<ISAXXMLReader> reader;
  CNokiaDeck deck;

 private:
  tellmar::xml::Document doc_;
};

TEST(NokiaWmlParser, CardLinesAsTheTraceTableShowsThem) {
  NokiaParse f;
  ASSERT_EQ(f.Parse(Deck("<card title='Home'><p>Hello <b>world</b></p>"
                         "<p><a href='next.wml' title='Go' accesskey='1'>Next</a></p></card>")),
            S_OK);
  ASSERT_EQ(f.deck.CardCount(), 1);
  const CNokiaCardCanvas& card = *f.Card();
  EXPECT_EQ(card.Title(), "Home");
  EXPECT_EQ(card.ElementsDump(),
            "Card Elements\ni\tT\tx\ty\tydc\tsel\tval\n"
            "0\t1\t71\t10\t0\t0\tHello world\n"
            "1\t2\t50\t10\t10\t1\t[Next]\t(Go) ()\n");
  // The link's line is as high as the prefix's marker cell; its prefix is the cell and the key's digit.
  EXPECT_EQ(card.Element(1)->height, CNokiaWMLParser::kMarkerHeight);
  EXPECT_EQ(tellmar::sim::DumpTask(card.Element(1)->task.get()), "go \"next.wml\"");
  EXPECT_EQ(card.AccessKeyTask(1), card.Element(1)->task.get());
}

TEST(NokiaWmlParser, SoftKeysSitInSlotsAndTasksInsideDoGoToTheCurrentLine) {
  NokiaParse f;
  ASSERT_EQ(f.Parse(Deck("<card><do type='accept' label='First'/><do type='accept' label='Second'>"
                         "<go href='x.wml'/></do><do type='help'/><p>text</p></card>")),
            S_OK);
  const CNokiaCardCanvas& card = *f.Card();
  EXPECT_EQ(card.SoftKeySlot(CSoftKey::kAccept)->label, "Second");
  EXPECT_EQ(card.SoftKeySlot(CSoftKey::kAccept)->task, nullptr);
  EXPECT_EQ(card.SoftKeySlot(CSoftKey::kHelp)->label, "Undef");
  // The go went to the line that was current, which the text then filled.
  EXPECT_EQ(tellmar::sim::DumpTask(card.Element(0)->task.get()), "go \"x.wml\"");
  EXPECT_EQ(card.Element(0)->selectable, 0);

  // Without a do of its own the card keeps the accept key that goes back.
  ASSERT_EQ(f.Parse(Deck("<card><p>plain</p></card>")), S_OK);
  EXPECT_EQ(f.Card()->SoftKeySlot(CSoftKey::kAccept)->label, "DBOK");
  EXPECT_EQ(tellmar::sim::DumpTask(f.Card()->SoftKeySlot(CSoftKey::kAccept)->task.get()), "prev");
}

TEST(NokiaWmlParser, TextHasNoVariablesAndWrapsAtTheBrowserWidth) {
  const struct {
    const char* in;
    const char* out;
  } dollars[] = {{"$$", "$"}, {"$name", "name"}, {"a$$$$b", "a$$b"}, {"cost $(x) $", "cost (x) "}, {"", ""}};
  for (const auto& c : dollars) EXPECT_EQ(tellmar::olduin::DropDollars(c.in), c.out) << c.in;

  NokiaParse f;
  // 92 pixels hold 15 characters of 6 pixels; a word wider than a line is cut.
  ASSERT_EQ(f.Parse(Deck("<card><p>one two three four five six <i>seven</i> "
                         "abcdefghijklmnopqrstuvwxyz $$5 for $you</p><p>outside</p>text outside p</card>")),
            S_OK);
  EXPECT_EQ(f.Lines(), "one two three |four five six |seven |abcdefghijklmno|pqrstuvwxyz $5 |for you|outside");
  const CCardCanvas& card = *f.deck.Card(0);
  for (int i = 0; i < card.ElementCount(); ++i) EXPECT_LE(card.Element(i)->contentWidth, 92) << i;
}

TEST(NokiaWmlParser, OptionsAndLinksGetThePrefixCellAndSelectListsTheirOwnLines) {
  NokiaParse f;
  ASSERT_EQ(f.Parse(Deck("<card><p>Pick<select name='s'><option value='a' title='A' onpick='a.wml'>Apple</option>"
                         "<option value='b'>Banana</option></select>after</p></card>")),
            S_OK);
  const CCardCanvas& card = *f.deck.Card(0);
  EXPECT_EQ(f.Lines(), "Pick|1 Apple|2 Banana|after");
  EXPECT_EQ(card.Element(1)->kind, CCardElement::kOption);
  EXPECT_EQ(card.Element(1)->selectable, 1);
  EXPECT_EQ(card.Element(1)->indent, CNokiaWMLParser::kMarkerWidth);
  EXPECT_EQ(card.Element(1)->title, "A");
  EXPECT_EQ(tellmar::sim::DumpTask(card.Element(1)->task.get()), "go \"a.wml\"");
  EXPECT_EQ(card.Element(2)->task, nullptr);  // value is read and not used
}

TEST(NokiaWmlParser, ALinkWithoutATitleIsCalledLink) {
  NokiaParse f;
  ASSERT_EQ(f.Parse(Deck("<card><p><a href='a.wml'>one</a><br/><a href='b.wml' title='Two'>two</a><br/>"
                         "<anchor>three<go href='c.wml'/></anchor></p></card>")),
            S_OK);
  const CCardCanvas& card = *f.deck.Card(0);
  ASSERT_EQ(card.ElementCount(), 3);
  EXPECT_EQ(card.Element(0)->title, "Link");
  EXPECT_EQ(card.Element(1)->title, "Two");
  EXPECT_EQ(card.Element(2)->title, "Link");
}

TEST(NokiaWmlParser, WordsBreakByTheirWidthInAProportionalFont) {
  // The text's font (the description's first) as a phone's: proportional, so
  // narrow letters fit more to a line.
  std::string skin = simtest::ReadFixture("tiny-olduin.xml");
  const std::string bitmap = "<font name=\"TestBitmap\"";
  const std::size_t at = skin.find(bitmap);
  ASSERT_NE(at, std::string::npos);
  skin.replace(at, bitmap.size(), "<font name=\"Arial\"");
  NokiaParse f(skin);
  ASSERT_EQ(f.Parse(Deck("<card><p>iiiiiiiiiiiiiiiiiiii WWWWWWWWWWWWWWWWWWWW</p></card>")), S_OK);
  const CCardCanvas& card = *f.deck.Card(0);
  ASSERT_GE(card.ElementCount(), 3);
  const std::string narrow = card.Element(0)->text;
  const std::string wide = card.Element(1)->text;
  // Twenty i fill less than a line; no line of W holds as many as the bitmap face's fifteen.
  EXPECT_EQ(narrow, "iiiiiiiiiiiiiiiiiiii ");
  EXPECT_LT(wide.size(), 15u) << wide;
  EXPECT_EQ(wide.find_first_not_of('W'), std::string::npos) << wide;
  for (int i = 0; i < card.ElementCount(); ++i) EXPECT_LE(card.Element(i)->contentWidth, 92) << i;
}

TEST(NokiaWmlParser, OptionsAreNumberedPerSelectUpToTen) {
  NokiaParse f;
  std::string options;
  for (int i = 1; i <= 12; ++i) options += "<option>o" + std::to_string(i) + "</option>";
  ASSERT_EQ(f.Parse(Deck("<card><p><select>" + options +
                         "</select><select><option> first </option>"
                         "<option><b>bold</b> rest</option></select></p></card>")),
            S_OK);
  // The tenth shows 0, the eleventh and later two blanks; a new select counts from 1,
  // and only an option's first text carries the number.
  EXPECT_EQ(f.Lines(), "1 o1|2 o2|3 o3|4 o4|5 o5|6 o6|7 o7|8 o8|9 o9|0 o10|  o11|  o12|1 first |2 bold rest");
}

// The tiny skin with another highlight mode.
std::string SkinInHighlightMode(int mode) {
  std::string skin = simtest::ReadFixture("tiny-olduin.xml");
  skin.replace(skin.find("<highlightmode>1<"), 17, "<highlightmode>" + std::to_string(mode) + "<");
  return skin;
}

// How the focused look of a line's first row differs from its normal look.
struct LookDifference {
  int differing = 0;  // pixels
  int inverted = 0;   // of those, pixels whose colour is the normal one inverted
  int widest = -1;    // the rightmost column that differs
};

LookDifference FocusedAgainstNormal(const CCardCanvas& card, const CCardElement& line) {
  LookDifference d;
  for (int y = 0; y < line.height; ++y) {
    for (int x = 0; x < card.PageWidth(); ++x) {
      const auto normal = card.ComposedBitmap().GetPixel(x, line.composedTop + y) & 0xFFFFFF;
      const auto focused = card.HighlightBitmap().GetPixel(x, line.highlightTop + y) & 0xFFFFFF;
      if (normal == focused) continue;
      ++d.differing;
      if (focused == (normal ^ 0xFFFFFF)) ++d.inverted;
      d.widest = std::max(d.widest, x);
    }
  }
  return d;
}

TEST(NokiaWmlParser, FocusedLookOfEachHighlightMode) {
  // Which pixels of a focused link's row differ from its normal look, and how.
  enum Look { kMarkerOnly, kWholeRowInverted, kTextInverted, kSame };
  const struct {
    int mode;
    Look look;
  } modes[] = {{1, kMarkerOnly}, {2, kWholeRowInverted}, {4, kTextInverted}, {3, kSame}};
  for (const auto& m : modes) {
    NokiaParse f(SkinInHighlightMode(m.mode));
    ASSERT_EQ(f.Parse(Deck("<card><p>text</p><p><a href='n.wml'>Go</a></p></card>")), S_OK) << m.mode;
    const CCardCanvas& card = *f.deck.Card(0);
    const CCardElement& link = *card.Element(1);
    ASSERT_EQ(link.selectable, 1) << m.mode;
    const auto [differing, inverted, widest] = FocusedAgainstNormal(card, link);
    switch (m.look) {
      case kMarkerOnly:
        EXPECT_GT(differing, 0);
        EXPECT_LT(widest, CNokiaWMLParser::kMarkerWidth);
        break;
      case kWholeRowInverted: EXPECT_EQ(inverted, card.PageWidth() * link.height); break;
      case kTextInverted:
        EXPECT_EQ(inverted, link.contentWidth * link.height);
        EXPECT_EQ(differing, inverted);
        break;
      case kSame: EXPECT_EQ(differing, 0); break;
    }
  }
}

TEST(NokiaWmlParser, NowrapParagraphsKeepOneLineWithContinuationRows) {
  NokiaParse f;
  ASSERT_EQ(f.Parse(Deck("<card><p mode='nowrap' align='center'>one two three four five six seven</p>"
                         "<p>eight nine ten eleven twelve</p></card>")),
            S_OK);
  const CCardCanvas& card = *f.deck.Card(0);
  // The nowrap paragraph is one line of three rows; the next paragraph wraps again.
  EXPECT_EQ(f.Lines(), "one two three four five six seven|eight nine ten |eleven twelve");
  const CCardElement& line = *card.Element(0);
  EXPECT_EQ(line.selectable, 1);
  EXPECT_EQ(line.select, 1);
  EXPECT_EQ(line.rowCount, 3);
  EXPECT_EQ(line.alignment, CCardElement::kLeft);
  EXPECT_EQ(card.Element(1)->composedTop, line.height);  // one row in the normal look
  // Its first row made room for the marker cell, which shows ">" while focused.
  EXPECT_EQ(line.indent, CNokiaWMLParser::kMarkerWidth);
  const LookDifference first = FocusedAgainstNormal(card, line);
  EXPECT_GT(first.differing, 0);
  EXPECT_LT(first.widest, CNokiaWMLParser::kMarkerWidth);
  ASSERT_GE(card.HighlightBitmap().Height(), 3 * line.height);
  // Each row of the focused look holds its own words: the rows differ and none is blank.
  const auto row = [&](int r) {
    return tellmar::testing::Crop(
        card.HighlightBitmap(),
        tellmar::canvas::Rect::FromSize(0, line.highlightTop + r * line.height, card.PageWidth(), line.height));
  };
  const tellmar::canvas::Canvas blank = [&] {
    tellmar::canvas::Canvas c(card.PageWidth(), line.height);
    c.FillRect(c.Bounds(), 0xFFFFFF);
    return c;
  }();
  for (int r = 0; r < 3; ++r) EXPECT_FALSE(row(r).SamePixels(blank)) << r;
  EXPECT_FALSE(row(1).SamePixels(row(2)));
  EXPECT_FALSE(row(0).SamePixels(row(1)));
}

TEST(NokiaWmlParser, PicturesStandCentredOnTheirOwnLineOrLeaveNothing) {
  NokiaParse f;
  f.host->Serve("small.wbmp", simtest::Wbmp(30, 8), "image/vnd.wap.wbmp");
  f.host->Serve("wide.wbmp", simtest::Wbmp(100, 8), "image/vnd.wap.wbmp");
  ASSERT_EQ(f.Parse(Deck("<card><p>before<img src='small.wbmp' alt='small'/>after"
                         "<img src='wide.wbmp' alt='wide'/><img src='missing.wbmp' alt='missing'/></p></card>")),
            S_OK);
  const CCardCanvas& card = *f.deck.Card(0);
  EXPECT_EQ(f.Lines(), "before||after");
  const CCardElement& picture = *card.Element(1);
  EXPECT_EQ(picture.kind, CCardElement::kImage);
  EXPECT_EQ(picture.alignment, CCardElement::kCenter);
  EXPECT_EQ(picture.contentWidth, 30);
  EXPECT_EQ(picture.height, 8);
  // The frame's corner lands centred in the composed bitmap.
  EXPECT_EQ(card.ComposedBitmap().GetPixel(31, picture.composedTop), tellmar::canvas::kBlack);
  EXPECT_EQ(card.ComposedBitmap().GetPixel(30, picture.composedTop), tellmar::canvas::kWhite);

  // Rows of 33 pixels take five bytes, of 32 four: both read whole.
  for (const int width : {32, 33}) {
    f.host->Serve("w.wbmp", simtest::Wbmp(width, 3), "image/vnd.wap.wbmp");
    ASSERT_EQ(f.Parse(Deck("<card><p><img src='w.wbmp' alt=''/></p></card>")), S_OK);
    const CCardCanvas& shown = *f.deck.Card(0);
    ASSERT_EQ(shown.ElementCount(), 1) << width;
    const CCardElement& line = *shown.Element(0);
    EXPECT_EQ(line.contentWidth, width);
    const int left = (92 - width) / 2;
    const int top = line.composedTop;
    EXPECT_EQ(shown.ComposedBitmap().GetPixel(left + width - 1, top + 1), tellmar::canvas::kBlack) << width;
    EXPECT_EQ(shown.ComposedBitmap().GetPixel(left + width - 2, top + 1), tellmar::canvas::kWhite) << width;
  }
}

TEST(NokiaWmlParser, TracesAndDecksThatStopHalfWay) {
  NokiaParse f;
  {
    TraceCapture trace;
    ASSERT_EQ(f.Parse(Deck("<card><p>a</p></card>")), S_OK);
    EXPECT_NE(trace.text.find("ISimulator::Parser::startDocument\r\n"), std::string::npos);
    EXPECT_NE(trace.text.find("ISimulator::Parser::endDocument\r\nState : 0 \nAlign : 0 \n"), std::string::npos);
  }
  {
    TraceCapture trace;
    EXPECT_EQ(f.Parse(Deck("<card><p><b>bold <a href='x'>in link<html/></a></b></p></card>")), E_FAIL);
    EXPECT_NE(trace.text.find("<html> tag encountered, WTF!?!?!?, WML parsing aborted.\n"), std::string::npos);
  }
  EXPECT_NE(f.Parse(Deck("<card><p>unclosed</card>")), S_OK);
  EXPECT_NE(f.Parse(Deck("<template><do type='accept'><go href='t'/></do><html/></template>")), S_OK);
  // Nothing of the stopped decks reaches the next one.
  ASSERT_EQ(f.Parse(Deck("<card><p>Good</p></card>")), S_OK);
  EXPECT_EQ(f.Lines(), "Good");
  EXPECT_EQ(f.Card()->Element(0)->selectable, 0);
}

TEST(NokiaWmlParser, ParsedCardOnTheScreenWithTheLinkFocused) {
  NokiaParse f;
  ASSERT_EQ(f.Parse(Deck("<card title='Olduin'><p align='center'>Welcome</p><p>Read the <a href='n.wml' "
                         "title='Read'>news</a> or <b>bold</b> text here</p></card>")),
            S_OK);
  ASSERT_EQ(f.screen.ShowCard(f.deck.Card(0)), S_OK);
  ASSERT_EQ(f.screen.FocusNext(), S_OK);
  f.screen.Paint();
  EXPECT_EQ(f.screen.LeftLabel(), "Read");
  EXPECT_TRUE(
      tellmar::testing::MatchesGolden(*f.screen.Surface(), simtest::FixturePath("goldens/nokia-parsed-link.png")));
}

TEST(NokiaWmlParser, FocusedNowrapLinkInEachLookOnTheScreen) {
  // Highlight mode 1 with the marker, 2 with the bar and 4 over the text, each on the
  // link's second row, as RIGHT shows it.
  for (const int mode : {1, 2, 4}) {
    NokiaParse f(SkinInHighlightMode(mode));
    ASSERT_EQ(f.Parse(Deck("<card title='Rows'><p>Top</p><p mode='nowrap'><a href='n.wml' title='Read' "
                           "accesskey='3'>a link that runs on and on</a></p><p>after</p></card>")),
              S_OK);
    ASSERT_EQ(f.screen.ShowCard(f.deck.Card(0)), S_OK);
    ASSERT_EQ(f.screen.FocusNext(), S_OK);
    ASSERT_EQ(f.screen.NextOption(), S_OK) << mode;
    f.screen.Paint();
    EXPECT_TRUE(tellmar::testing::MatchesGolden(
        *f.screen.Surface(), simtest::FixturePath("goldens/nokia-nowrap-mode" + std::to_string(mode) + ".png")));
  }
}

}  // namespace
