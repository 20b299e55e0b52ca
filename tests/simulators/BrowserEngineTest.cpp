// The browser engine: decks and their built-in stand-ins, the card shown, go and prev with history and variables.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "simcommon/ModelDump.h"

using simtest::Deck;
using simtest::EngineFixture;

namespace {

const char* const kDeckUrl = "/site/deck.wml";

// Three cards a, b, c of the given number of 10-pixel lines each (the tiny
// browser area shows four); each line of a links to the next card.
std::string ThreeCards(int lines = 1) {
  std::string cards;
  for (const char* id : {"a", "b", "c"}) {
    cards += std::string("<card id='") + id + "'><p>";
    for (int i = 0; i < lines; ++i) {
      cards += std::string("<a href='#") + (id[0] == 'a' ? "b" : "c") + "'>" + id + std::to_string(i) + "</a>";
    }
    cards += "</p></card>";
  }
  return Deck(cards);
}

std::string ShownId(const EngineFixture& f) {
  const CCardCanvas* card = f.engine.Screen().CurrentCard();
  return card ? card->Id() : "no card";
}

// A deck of exactly `size` bytes: one paragraph padded with blanks.
std::string DeckOfSize(std::size_t size) {
  std::string text = Deck("<card><p>big</p></card>");
  text.insert(text.find("</p>"), size - text.size(), ' ');
  return text;
}

TEST(BrowserEngine, DecksUpTo8192BytesAreShownLongerOnesAreNot) {
  EngineFixture f;
  ASSERT_EQ(f.Load(DeckOfSize(8192)), S_OK);
  EXPECT_EQ(f.Lines(), "big ");
  EXPECT_EQ(f.engine.CurrentUrl(), kDeckUrl);
  ASSERT_EQ(f.Load(DeckOfSize(8193)), S_OK);
  EXPECT_EQ(f.Lines(), "Deck is long.");
  EXPECT_EQ(f.engine.CurrentUrl(), "TooLong.wml");
  ASSERT_EQ(f.Load("<wml><card><p>not closed"), S_OK);
  EXPECT_EQ(f.Lines(), "Unable to load |deck.");
  EXPECT_EQ(f.engine.CurrentUrl(), "Error.wml");
  EXPECT_EQ(f.engine.LoadStream(nullptr, kDeckUrl), E_UNEXPECTED);
}

TEST(BrowserEngine, WithoutAParserNothingLoadsAndNothingIsShown) {
  EngineFixture f(simtest::TinySkin({{"<parser>", "<notparser>"}, {"</parser>", "</notparser>"}}));
  EXPECT_EQ(f.Load(Deck("<card><p>x</p></card>")), E_FAIL);
  EXPECT_EQ(f.engine.Screen().CurrentCard(), nullptr);
  EXPECT_EQ(f.engine.SetupParser(tellmar::xml::Node()), E_POINTER);
}

TEST(BrowserEngine, TheUrlsFragmentChoosesTheCardAndTheCaretWinsOverIt) {
  EngineFixture f;
  ASSERT_EQ(f.Load(ThreeCards(), "/site/deck.wml#b"), S_OK);
  EXPECT_EQ(ShownId(f), "b");
  ASSERT_EQ(f.Load(ThreeCards(), "/site/deck.wml#B"), S_OK);  // ids compare with their letter case
  EXPECT_EQ(ShownId(f), "a");
  std::string marked = ThreeCards();
  marked.insert(marked.find("c0</a>"), "<?ZORVEKTELLMAR_CARET ?>");
  ASSERT_EQ(f.Load(marked, "/site/deck.wml#b"), S_OK);
  EXPECT_EQ(ShownId(f), "c");
  EXPECT_EQ(f.engine.Screen().Focus(), 0);  // a selectable line at the caret takes the focus
}

TEST(BrowserEngine, ACaretPastTheLastCardOrLineIsKeptWithinTheDeck) {
  const std::string cards = "<card id='a'><p>one</p></card><card id='z'><p>two</p><p>three";
  EngineFixture f;
  // After the last card: it counts as a card after it.
  ASSERT_EQ(f.Load(Deck(cards + "</p></card><?ZORVEKTELLMAR_CARET ?>")), S_OK);
  EXPECT_EQ(ShownId(f), "z");
  // After the last line: it names the (dropped) line after it.
  ASSERT_EQ(f.Load(Deck(cards + "<?ZORVEKTELLMAR_CARET ?></p></card>")), S_OK);
  EXPECT_EQ(ShownId(f), "z");
  EXPECT_EQ(f.engine.Parser()->MarkerElement(), 2);
  EXPECT_EQ(f.engine.Screen().LastVisible(), 1);
  EXPECT_EQ(f.engine.Screen().Focus(), -1);
}

TEST(BrowserEngine, GoingToACardOfTheDeckAndBackReturnsToThatCard) {
  EngineFixture f;
  f.Serve(kDeckUrl, ThreeCards(6));
  ASSERT_EQ(f.Load(ThreeCards(6)), S_OK);
  ASSERT_EQ(f.engine.Screen().FocusNext(), S_OK);
  ASSERT_EQ(f.Go("#b"), S_OK);
  EXPECT_EQ(ShownId(f), "b");
  EXPECT_EQ(f.engine.History().GetSize(), 1);
  EXPECT_EQ(f.engine.History().At(0).url, kDeckUrl);
  EXPECT_EQ(f.engine.History().At(0).focus, 0);
  EXPECT_EQ(f.engine.CurrentUrl(), "/site/deck.wml#b");
  EXPECT_EQ(f.host->asked.back().first, kDeckUrl);  // the deck is read again through the host

  // Two lines down in b, then on to c.
  for (int i = 0; i < 6; ++i) (void)f.engine.Screen().FocusNext();
  const int focus = f.engine.Screen().Focus();
  const int anchored = f.engine.Screen().AnchoredLine();
  ASSERT_EQ(f.Go("#c"), S_OK);
  EXPECT_EQ(ShownId(f), "c");
  // Back shows b again, scrolled and focused as it was left.
  ASSERT_EQ(f.Back(), S_OK);
  EXPECT_EQ(ShownId(f), "b");
  EXPECT_EQ(f.engine.Screen().Focus(), focus);
  EXPECT_EQ(f.engine.Screen().AnchoredLine(), anchored);
  ASSERT_EQ(f.Back(), S_OK);
  EXPECT_EQ(ShownId(f), "a");
  EXPECT_EQ(f.engine.Screen().Focus(), 0);
  EXPECT_EQ(f.Back(), E_FAIL);  // the history is empty: nothing happens
  EXPECT_EQ(ShownId(f), "a");
}

TEST(BrowserEngine, OnlyTheShownCardHasPixels) {
  EngineFixture f;
  f.Serve(kDeckUrl, ThreeCards(6));
  ASSERT_EQ(f.Load(ThreeCards(6)), S_OK);
  const auto drawn = [&f] {
    std::string out;
    for (int i = 0; i < f.engine.Deck().CardCount(); ++i) {
      const CCardCanvas& card = *f.engine.Deck().Card(i);
      EXPECT_GT(card.ElementCount(), 0);  // every card is laid out
      out += card.Drawn() && card.ComposedBitmap().Height() > 0 ? "D" : "-";
    }
    return out;
  };
  EXPECT_EQ(drawn(), "D--");
  ASSERT_EQ(f.Go("#c"), S_OK);
  EXPECT_EQ(ShownId(f), "c");
  EXPECT_EQ(drawn(), "--D");
  EXPECT_EQ(f.engine.Screen().CurrentCard(), f.engine.Deck().Card(2));
  ASSERT_EQ(f.Back(), S_OK);
  EXPECT_EQ(ShownId(f), "a");
  EXPECT_EQ(drawn(), "D--");

  // The caret's card is the one drawn, also when the same deck comes again.
  std::string marked = ThreeCards(6);
  marked.insert(marked.rfind("</p>"), "<?ZORVEKTELLMAR_CARET ?>");
  ASSERT_EQ(f.Load(marked), S_OK);
  EXPECT_EQ(ShownId(f), "c");
  EXPECT_EQ(drawn(), "--D");
  ASSERT_EQ(f.Load(marked), S_OK);
  EXPECT_EQ(drawn(), "--D");
}

TEST(BrowserEngine, AnEmptyHrefReadsTheDeckAgainAndAnUnknownCardLeavesTheCardAsLoaded) {
  EngineFixture f;
  f.Serve(kDeckUrl, Deck("<card id='a'><p>changed</p></card>"));
  ASSERT_EQ(f.Load(ThreeCards()), S_OK);
  ASSERT_EQ(f.Go(""), S_OK);
  EXPECT_EQ(f.Lines(), "changed");
  ASSERT_EQ(f.Go("#nowhere"), S_OK);
  EXPECT_EQ(f.Lines(), "changed");
  EXPECT_EQ(f.engine.CurrentUrl(), kDeckUrl);
  EXPECT_EQ(f.engine.History().GetSize(), 2);
}

TEST(BrowserEngine, GoesToOtherDecksAndBack) {
  EngineFixture f;
  f.Serve("two.wml", Deck("<card id='t'><p>Two</p></card>"));
  f.Serve("three.wml", Deck("<card id='w'><p>W</p></card><card id='x'><p>X</p></card>"));
  f.Serve(kDeckUrl, Deck("<card id='one'><p>One</p></card>"));
  ASSERT_EQ(f.Load(Deck("<card id='one'><p>One</p></card>")), S_OK);
  ASSERT_EQ(f.Go("two.wml"), S_OK);
  EXPECT_EQ(f.Lines(), "Two");
  ASSERT_EQ(f.Go("three.wml#x"), S_OK);
  EXPECT_EQ(f.Lines(), "X");
  EXPECT_EQ(f.engine.CurrentUrl(), "three.wml#x");
  EXPECT_EQ(f.host->asked.back().first, "three.wml");  // the host is asked without the fragment
  ASSERT_EQ(f.Back(), S_OK);
  EXPECT_EQ(f.Lines(), "Two");
  ASSERT_EQ(f.Back(), S_OK);
  EXPECT_EQ(f.Lines(), "One");
  EXPECT_EQ(f.engine.History().GetSize(), 0);
}

TEST(BrowserEngine, AFailedGoLeavesTheCardButKeepsItsHistoryEntryAndVariables) {
  EngineFixture f;
  ASSERT_EQ(f.Load(Deck("<card><p>Here</p></card>")), S_OK);
  CTask task(CTask::kGo, "/nowhere/missing.wml", "get", "false", "");
  task.variables["chosen"] = "yes";
  EXPECT_TRUE(FAILED(f.engine.RunTask(&task)));
  EXPECT_EQ(f.Lines(), "Here");
  EXPECT_EQ(f.engine.Variables().Get("chosen"), "yes");
  EXPECT_EQ(f.engine.History().GetSize(), 1);
  // Back to a page that is gone: the entry is used up, the card stays.
  EXPECT_TRUE(FAILED(f.Back()));
  EXPECT_EQ(f.engine.History().GetSize(), 0);
  EXPECT_EQ(f.Lines(), "Here");
  EXPECT_EQ(f.engine.RunTask(nullptr), E_POINTER);
  const CTask other(7);
  EXPECT_EQ(f.engine.RunTask(&other), S_OK);
}

TEST(BrowserEngine, BackToAPageThatGotShorterKeepsTheViewWithinIt) {
  EngineFixture f;
  std::string links;
  for (int i = 0; i < 12; ++i) links += "<a href='next.wml'>L" + std::to_string(i) + "</a>";
  f.Serve("next.wml", Deck("<card><p>Next</p></card>"));
  ASSERT_EQ(f.Load(Deck("<card><p>" + links + "</p></card>")), S_OK);
  for (int i = 0; i < 12; ++i) (void)f.engine.Screen().FocusNext();
  ASSERT_EQ(f.engine.Screen().Focus(), 11);
  ASSERT_EQ(f.Go("next.wml"), S_OK);
  // Meanwhile the page was edited down to two lines.
  f.Serve(kDeckUrl, Deck("<card><p><a href='x'>only</a><br/>two</p></card>"));
  ASSERT_EQ(f.Back(), S_OK);
  const CScreen& screen = f.engine.Screen();
  EXPECT_EQ(f.Lines(), "[only]|two");
  EXPECT_LE(screen.Focus(), 2);
  EXPECT_LE(screen.LastVisible(), 1);
  EXPECT_GE(screen.FirstVisible(), 0);
  (void)f.engine.Screen().Paint();
}

TEST(BrowserEngine, TheHostsRefreshLeavesTheHistoryAndVariablesAlone) {
  EngineFixture f;
  f.Serve("b.wml", Deck("<card><p>B</p></card>"));
  ASSERT_EQ(f.Load(Deck("<card><p><select name='v' value='first'><option>o</option></select></p></card>")), S_OK);
  ASSERT_EQ(f.Go("b.wml"), S_OK);
  ASSERT_EQ(f.Load(Deck("<card><p>refreshed $v</p></card>"), "/site/b.wml"), S_OK);
  EXPECT_EQ(f.engine.History().GetSize(), 1);
  EXPECT_EQ(f.Lines(), "refreshed first");
}

}  // namespace
