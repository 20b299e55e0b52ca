// Both simulators read a deck with only the DTD's elements it names declared, as they would with the whole DTD.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "SimulatorTestSupport.h"
#include "olduin/NokiaEngine.h"
#include "simcommon/ModelDump.h"

// The XML layer's own switches for its DTD cache (platform/xml/SubsetCache.h,
// which this test cannot include without libxml2's headers).
namespace tellmar::xml::detail {
void SetSubsetCacheEnabled(bool enabled);
std::size_t ElementsDeclared();
}  // namespace tellmar::xml::detail

namespace {

namespace detail = tellmar::xml::detail;
using simtest::Deck;

// What a simulator made of a deck: the load's result, the model, the screen
// and what it traced (parse errors with their lines).
std::string FirstSimulator(const std::string& deck) {
  simtest::TraceCapture trace;
  simtest::EngineFixture f;
  const HRESULT hr = f.Load(deck);
  return std::to_string(hr) + "\n" + f.Dump() + tellmar::sim::DumpScreenState(f.engine.Screen()) + "\n" + trace.text;
}

std::string SecondSimulator(const std::string& deck) {
  simtest::TraceCapture trace;
  const tellmar::xml::Document skin = simtest::ParseSkin(simtest::ReadFixture("tiny-olduin.xml"));
  auto host = tellmar::com::Make<tellmar::testing::FakeSimulatorHost>();
  CNokiaEngine engine;
  EXPECT_EQ(engine.Screen().LoadSkin(skin.Root()), S_OK);
  EXPECT_EQ(engine.SetupParser(skin.Root()), S_OK);
  engine.SetHost(host.Get());
  const HRESULT hr = engine.LoadStream(simtest::TextStream(deck).Get(), "/site/deck.wml");
  return std::to_string(hr) + "\n" + tellmar::sim::DumpDeck(engine.Deck()) +
         tellmar::sim::DumpScreenState(engine.Screen()) + "\n" + trace.text;
}

struct Case {
  const char* what;
  std::string deck;
};

TEST(DeckDtd, BothSimulatorsReadADeckAsWithTheWholeDtd) {
  std::string utf16 = "\xFF\xFE";
  for (const char c : Deck("<card id='a'><p>x&nbsp;y</p></card>")) utf16 += std::string{c, '\0'};
  const std::vector<Case> cases = {
      {"valid, typed attributes with blanks",
       Deck("<card id=' a ' newcontext=' true '><p align=' center '>One <a href='#b'>b</a></p></card>"
            "<card id='b'><p><select name='s'><option value='1'>x</option></select></p></card>")},
      {"entities of the DTD in text and attributes", Deck("<card title='a&shy;b'><p>x&nbsp;y&amp;z</p></card>")},
      {"an undeclared entity", Deck("<card>\n<p>&nosuch; x</p></card>")},
      {"an element the DTD does not know", Deck("<card>\n<p><q>x</q></p></card>")},
      {"an element where it may not stand", Deck("<card>\n<option>x</option></card>")},
      {"an attribute value out of its list", Deck("<card>\n<p align='middle'>x</p></card>")},
      {"an id twice", Deck("<card id='a'><p>1</p></card>\n<card id='a'><p>2</p></card>")},
      {"not well-formed", Deck("<card>\n<p>x</card>")},
      {"a name only in a comment", Deck("<!-- <select> --><card><p>&lt;option&gt;</p></card>")},
      {"UTF-16", utf16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    detail::SetSubsetCacheEnabled(false);
    const std::string first = FirstSimulator(c.deck), second = SecondSimulator(c.deck);
    detail::SetSubsetCacheEnabled(true);
    for (int pass = 0; pass < 2; ++pass) {  // filling the cache, then from it
      EXPECT_EQ(FirstSimulator(c.deck), first);
      EXPECT_EQ(SecondSimulator(c.deck), second);
    }
  }
}

// A deck copies none of the DTD's declarations: it shares the cache's.
TEST(DeckDtd, ADeckCopiesNoDeclarations) {
  const std::string deck = Deck("<card id='a'><p>x</p></card>");
  (void)FirstSimulator(deck);
  std::size_t before = detail::ElementsDeclared();
  (void)FirstSimulator(deck);
  EXPECT_EQ(detail::ElementsDeclared() - before, 0u);
  before = detail::ElementsDeclared();
  (void)SecondSimulator(deck);
  EXPECT_EQ(detail::ElementsDeclared() - before, 0u);
}

}  // namespace
