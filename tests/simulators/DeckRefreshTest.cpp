// A deck shown again after an edit: what the first simulator holds and shows is what a fresh load of the text gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTestSupport.h"
#include "simcommon/DeckOutline.h"
#include "simcommon/ModelDump.h"

using simtest::Deck;
using simtest::EngineFixture;

namespace {

const std::string kCaret = "<?ZORVEKTELLMAR_CARET ?>";

// Head, template and three cards; the caret in the second, which is shown.
// The second card ends in a nowrap paragraph and the third begins with a
// line before its first paragraph: the one carries its mode into the other.
std::string Base() {
  return Deck(
      "<head><meta http-equiv='Cache-Control' content='max-age=0'/></head>"
      "<template><do type='prev' name='back' label='Back'><prev/></do></template>"
      "<card id='a' title='First'><p>one <a href='#b' accesskey='1'>to b</a></p><p mode='nowrap'>a nowrap "
      "line</p></card>\n"
      "<card id='b' title='Second'><do type='accept' label='Go'><go href='#c'/></do>"
      "<p align='center'>typed " +
      kCaret +
      "text and more words than a line holds</p>"
      "<p><select name='v'><option value='1'>x</option><option value='2'>y</option></select></p>"
      "<p mode='wrap'>end of b&nbsp;here</p></card>\n"
      "<card id='c'>c first<p>third card words</p></card>\n");
}

std::string Edit(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The engine's model after a load: the deck, the marker, the card drawn, the screen's state.
std::string Model(const CBrowserEngine& e) {
  return tellmar::sim::DumpDeck(e.Deck()) + "url " + e.CurrentUrl() + "\nmarker " +
         std::to_string(e.Parser()->MarkerCard()) + " " + std::to_string(e.Parser()->MarkerElement()) + "\ndrawn " +
         std::to_string(e.Parser()->DrawnCard()) + "\nscreen " + tellmar::sim::DumpScreenState(e.Screen()) +
         "\nshown " + (e.Screen().CurrentCard() ? e.Screen().CurrentCard()->Id() : "none") + "\n";
}

// The model, each card's bitmaps and the screen's pixels are those of a fresh load.
void ExpectSame(const EngineFixture& again, const EngineFixture& fresh) {
  EXPECT_EQ(Model(again.engine), Model(fresh.engine));
  const CBrowserEngine& a = again.engine;
  const CBrowserEngine& b = fresh.engine;
  ASSERT_EQ(a.Deck().CardCount(), b.Deck().CardCount());
  for (int i = 0; i < a.Deck().CardCount(); ++i) {
    const CCardCanvas* x = a.Deck().Card(i);
    const CCardCanvas* y = b.Deck().Card(i);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->Drawn(), y->Drawn()) << "card " << i;
    EXPECT_TRUE(x->ComposedBitmap().SamePixels(y->ComposedBitmap())) << "card " << i;
    EXPECT_TRUE(x->HighlightBitmap().SamePixels(y->HighlightBitmap())) << "card " << i;
  }
  ASSERT_TRUE(a.Screen().Surface() && b.Screen().Surface());
  EXPECT_TRUE(a.Screen().Surface()->SamePixels(*b.Screen().Surface()));
  EXPECT_EQ(a.Screen().CurrentCard() == nullptr, b.Screen().CurrentCard() == nullptr);
  if (a.Screen().CurrentCard()) {
    EXPECT_EQ(a.Screen().CurrentCard(), a.Deck().Card(a.Parser()->DrawnCard()));
  }
}

TEST(DeckRefresh, AnEditedDeckHoldsAndShowsWhatAFreshLoadGives) {
  const std::string typed = Edit(Base(), "typed " + kCaret, "typedX " + kCaret);
  const struct {
    const char* what;
    std::string edited;
    bool cardAlone;  // read by its edited card alone
  } cases[] = {
      {"a key typed in the shown card", typed, true},
      {"a word that wraps the shown card's line", Edit(Base(), kCaret + "text", kCaret + "text textwordlonger"), true},
      {"a line removed from the shown card", Edit(Base(), "<p mode='wrap'>end of b&nbsp;here</p>", ""), true},
      {"a link with an access key in the shown card",
       Edit(Base(), "and more", "<a href='#a' accesskey='2'>and</a> more"), true},
      {"the shown card's title", Edit(Base(), "title='Second'", "title='Zweite'"), true},
      {"the shown card's id", Edit(Base(), "card id='b'", "card id='bb'"), true},
      {"the same text again", Base(), true},
      {"a key typed in the shown card's last paragraph, after the select",
       Edit(Base(), "end of b&nbsp;here", "end of bX&nbsp;here"), true},
      {"a table put into the shown card",
       Edit(Base(), "<p mode='wrap'>end",
            "<p><table columns='2'><tr><td>1</td><td>two</td></tr></table></p><p mode='wrap'>end"),
       true},
      {"an image put into the shown card", Edit(Base(), "and more", "<img src='none.wbmp' alt='pic'/> more"), true},
      {"an option added to the shown card's select",
       Edit(Base(), "<option value='2'>y</option>", "<option value='2'>y</option><option value='3'>z</option>"), false},
      {"the shown card's last paragraph made nowrap, which the next card takes over",
       Edit(Base(), "<p mode='wrap'>end", "<p mode='nowrap'>end"), false},
      {"text in another card", Edit(Base(), "third card", "3rd card"), false},
      {"the template", Edit(Base(), "label='Back'", "label='Return'"), false},
      {"the head", Edit(Base(), "max-age=0", "max-age=1"), false},
      {"a card added", Edit(Base(), "<card id='c'>", "<card id='n'><p>new</p></card><card id='c'>"), false},
      {"a card removed",
       Edit(Base(),
            "<card id='a' title='First'><p>one <a href='#b' accesskey='1'>to b</a></p><p mode='nowrap'>a nowrap "
            "line</p></card>",
            ""),
       false},
      {"a card split in two", Edit(Base(), "<p><select", "</card><card id='s'><p><select"), false},
      {"the caret moved to another card", Edit(Edit(Base(), kCaret, ""), "third", kCaret + "third"), false},
      {"the caret removed", Edit(Base(), kCaret, ""), false},
      {"an entity the DTD declares", Edit(Base(), "text and", "text&shy;and&#169;"), true},
      {"the shown card made invalid", Edit(Base(), "</select></p>", "</select>"), false},
      {"the encoding declared",
       Edit(Base(), "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EngineFixture again;
    ASSERT_EQ(again.Load(Base()), S_OK);
    ASSERT_EQ(again.engine.Deck().CardCount(), 3);
    const int reads = again.engine.WholeDeckReads();
    ASSERT_EQ(again.Load(c.edited), S_OK);
    EngineFixture fresh;
    ASSERT_EQ(fresh.Load(c.edited), S_OK);
    ExpectSame(again, fresh);
    EXPECT_EQ(again.engine.WholeDeckReads() == reads, c.cardAlone);
  }
}

// A run of edits as a person makes them: the deck made invalid (the error
// deck is shown) and valid again, keys typed, the encoding changed, the
// caret moved; after each the engine matches a fresh load.
TEST(DeckRefresh, ARunOfEditsKeepsMatchingAFreshLoad) {
  const std::string latin = Edit(
      Edit(Base(), "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), "typed", "typ\xE9");
  const std::string steps[] = {
      Base(),
      Edit(Base(), "typed " + kCaret, "typedA " + kCaret),
      Edit(Base(), "typed " + kCaret, "typedA <b>" + kCaret),
      Edit(Base(), "typed " + kCaret, "typedA <b>b</b> " + kCaret),
      Edit(Base(), "typed " + kCaret, "typedA <b>bc</b> " + kCaret),
      latin,
      Edit(latin, "typ\xE9", "typ\xE9\xE9"),
      Edit(Base(), "typed " + kCaret, "typedAB " + kCaret),
      Edit(Edit(Base(), kCaret, ""), "one ", "one " + kCaret),
      Edit(Edit(Base(), kCaret, ""), "one ", "one 1" + kCaret),
  };
  EngineFixture again;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    ASSERT_EQ(again.Load(steps[i]), S_OK);
    EngineFixture fresh;
    ASSERT_EQ(fresh.Load(steps[i]), S_OK);
    ExpectSame(again, fresh);
  }
  // Typing on in the first card is read card by card again.
  const int reads = again.engine.WholeDeckReads();
  ASSERT_EQ(again.Load(Edit(Edit(Base(), kCaret, ""), "one ", "one 12" + kCaret)), S_OK);
  EXPECT_EQ(again.engine.WholeDeckReads(), reads);
}

// A deck shown again as it was read last is not parsed again; but it is when
// anything else the layout reads may have changed: the variables, the URL, a
// picture the host serves.
TEST(DeckRefresh, TheSameDeckShownAgainIsParsedOnlyWhenWhatItReadsBesidesMayHaveChanged) {
  const auto wbmp = [](char row) { return std::string("\0\0\x08\x02", 4) + std::string(2, row); };
  const std::string pictured = Edit(Base(), "and more", "<img src='pic.wbmp' alt='pic'/> more");
  EngineFixture again;
  again.Serve("/site/pic.wbmp", wbmp('\xFF'));
  ASSERT_EQ(again.Load(Base()), S_OK);
  const int parses = again.engine.DeckParses();
  ASSERT_EQ(again.Load(Base()), S_OK);
  EXPECT_EQ(again.engine.DeckParses(), parses);
  {
    EngineFixture fresh;
    ASSERT_EQ(fresh.Load(Base()), S_OK);
    ExpectSame(again, fresh);
  }
  const struct {
    const char* what;
    std::string text, url, variable, picture;
  } cases[] = {
      {"a variable set", Base(), "/site/deck.wml", "2", ""},
      {"another URL", Base(), "/site/other.wml", "", ""},
      {"a picture in the deck", pictured, "/site/deck.wml", "", ""},
      {"the picture served anew", pictured, "/site/deck.wml", "", wbmp('\x81')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.variable.empty()) (void)again.engine.Variables().SetVar("v", c.variable);
    if (!c.picture.empty()) again.Serve("/site/pic.wbmp", c.picture);
    const int before = again.engine.DeckParses();
    ASSERT_EQ(again.Load(c.text, c.url), S_OK);
    EXPECT_GT(again.engine.DeckParses(), before);
    EngineFixture fresh;
    fresh.Serve("/site/pic.wbmp", c.picture.empty() ? wbmp('\xFF') : c.picture);
    for (const auto& [name, value] : again.engine.Variables().Values())
      (void)fresh.engine.Variables().SetVar(name, value);
    ASSERT_EQ(fresh.Load(c.text, c.url), S_OK);
    ExpectSame(again, fresh);
  }
}

// Every card of the corpus decks edited in turn: a word typed at the end of
// its last paragraph, the caret behind it.
TEST(DeckRefresh, EveryCardOfTheCorpusEditedAloneMatchesAFreshLoad) {
  int alone = 0;
  for (const auto& entry : std::filesystem::directory_iterator(simtest::FixturePath("decks"))) {
    if (entry.path().extension() != ".wml") continue;
    const std::string deck = simtest::ReadFile(entry.path().string());
    const auto outline = tellmar::sim::OutlineDeck(deck);
    if (!outline) continue;
    const auto cards = tellmar::sim::OutlineCards(deck, *outline);
    if (!cards) continue;
    for (std::size_t k = 0; k < cards->size(); ++k) {
      const std::size_t end = deck.rfind("</p>", (*cards)[k].end);
      if (end == std::string::npos || end < (*cards)[k].begin) continue;
      SCOPED_TRACE(entry.path().filename().string() + " card " + std::to_string(k));
      const std::string marked = deck.substr(0, end) + kCaret + deck.substr(end);
      const std::string typed = deck.substr(0, end) + " zq" + kCaret + deck.substr(end);
      EngineFixture again;
      (void)again.Load(marked);
      const int reads = again.engine.WholeDeckReads();
      (void)again.Load(typed);
      alone += again.engine.WholeDeckReads() == reads ? 1 : 0;
      EngineFixture fresh;
      (void)fresh.Load(typed);
      ExpectSame(again, fresh);
    }
  }
  EXPECT_GT(alone, 0);  // the corpus has cards read alone
}

}  // namespace
