// Decks carried to the design view and back through the component, HTML Tidy and the importer come back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignWorld.h"

namespace tellmar::test {
namespace {

std::string Fixture(const std::string& name) {
  return testing::ReadAll(std::string(TELLMAR_FIXTURES_DIR) + "/" + name);
}

struct Deck {
  const char* file;
  Node node;
};

void PrintTo(const Deck& deck, std::ostream* out) {
  *out << deck.file << (deck.node == Node::Wap ? " (WAP 1.1 node)" : " (all-devices node)");
}

std::string Name(const ::testing::TestParamInfo<Deck>& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  return name + (info.param.node == Node::Wap ? "_Wap" : "_AllDevices");
}

class RoundTrip : public ::testing::TestWithParam<Deck> {};

// The corpus is written as the importer writes decks (its indentation, one
// blank where Tidy leaves one), so that a round trip gives back every byte.
// What a commit of the design view gives, saved, is the file as it was; a
// second round trip from there changes nothing either.
TEST_P(RoundTrip, SavedPageIsTheFileAsItWas) {
  SKIP_UNLESS_PAGES_KEEP_BLANK_TEXT();
  const std::string bytes = Fixture(GetParam().file);
  auto page = DesignWorld::Get().Open(bytes, GetParam().node, GetParam().file);
  ASSERT_TRUE(page);
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE("round trip " + std::to_string(pass));
    DesignSession view(*page);
    ASSERT_TRUE(view.Load()) << view.Failure();
    const std::string markup = view.ReadBack();
    ASSERT_FALSE(markup.empty()) << view.Failure();
    ASSERT_TRUE(page->doc->SetMarkup(markup, nullptr, kMarkupEdit, FALSE)) << markup;
    ASSERT_TRUE(page->doc->Save());
    EXPECT_EQ(testing::ReadAll(page->entry->GetFullPath()), bytes) << "design HTML:\n" << view.DesignText();
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, RoundTrip,
                         ::testing::Values(Deck{"wml11.wml", Node::AllDevices}, Deck{"wml11.wml", Node::Wap},
                                           Deck{"sample.wml", Node::Wap}, Deck{"wml13.wml", Node::AllDevices},
                                           Deck{"extensions.wml", Node::AllDevices},
                                           Deck{"comments.wml", Node::AllDevices},
                                           Deck{"characters.wml", Node::AllDevices}, Deck{"latin1.wml", Node::Wap},
                                           Deck{"asp.wml", Node::AllDevices}, Deck{"php.wml", Node::AllDevices},
                                           Deck{"cfml.wml", Node::AllDevices}),
                         Name);

// The deck element of a page text: from "<wml" to the end, without the line end.
std::string DeckOf(const std::string& markup) {
  std::string deck = markup.substr(std::min(markup.find("<wml"), markup.size()));
  while (!deck.empty() && deck.back() == '\n') deck.pop_back();
  return deck;
}

// One load into the design view and one read-back, as a commit without an edit.
std::string ThroughDesign(const std::string& deck, Node node = Node::AllDevices) {
  auto page = DesignWorld::Get().Open("<?xml version=\"1.0\"?>\n" + deck + "\n", node);
  if (!page) return "(does not open)";
  DesignSession view(*page);
  if (!view.Load()) return "(" + view.Failure() + ")";
  const std::string markup = view.ReadBack();
  return markup.empty() ? "(" + view.Failure() + ")" : DeckOf(markup);
}

std::string Card(const std::string& content) {
  return "<wml>\n  <card id=\"c\">\n    " + content + "\n  </card>\n</wml>";
}

// Blank text between words and elements keeps them apart; runs of blanks
// become one (Tidy's doing, and the same to a phone); what stands between
// elements whose content is elements alone is written the importer's way.
TEST(WhiteSpace, WordsNeverRunTogether) {
  SKIP_UNLESS_PAGES_KEEP_BLANK_TEXT();
  struct Case {
    std::string deck, expected;
  } cases[] = {
      {Card("<p><b>Hot</b> <i>dog</i></p>"), Card("<p><b>Hot</b> <i>dog</i></p>")},
      {Card("<p>a   b</p>"), Card("<p>a b</p>")},
      {Card("<p>\n      Hello\n    </p>"), Card("<p>Hello</p>")},
      {Card("<p><b> f </b>g <a href=\"x\">l</a><img src=\"i\" alt=\"\"/> <i>x</i></p>"),
       Card("<p><b>f</b> g <a href=\"x\">l</a><img src=\"i\" alt=\"\"/> <i>x</i></p>")},
      {"<wml><card id=\"c\"><do type=\"a\">   <go href=\"#c\">  <setvar name=\"a\" value=\"1\"/></go></do>"
       "<p>x</p></card>   <card id=\"d\">\n\n<p>y</p>  </card></wml>",
       "<wml>\n  <card id=\"c\">\n    <do type=\"a\">\n      <go href=\"#c\">\n        <setvar name=\"a\" "
       "value=\"1\"/>\n"
       "      </go>\n    </do>\n    <p>x</p>\n  </card>\n  <card id=\"d\">\n    <p>y</p>\n  </card>\n</wml>"},
      {Card("<p>one <select name=\"s\">\n  <option value=\"1\">One</option>\n</select> two</p>"),
       Card("<p>one <select name=\"s\"><option value=\"1\">One</option></select> two</p>")},
  };
  for (const auto& c : cases) EXPECT_EQ(ThroughDesign(c.deck), c.expected) << c.deck;
}

// A caret or selection marker comes back where it stood; inside a unit that
// is selected whole, the caret and the selection start come back before the
// unit and the selection end after it. No line break stands next to a marker.
TEST(Markers, ComeBackWhereTheViewCanHaveThem) {
  const std::string caret = "<?ZORVEKTELLMAR_CARET ?>", start = "<?ZORVEKTELLMAR_START ?>",
                    end = "<?ZORVEKTELLMAR_END ?>";
  const std::string task = "<do type=\"a\"><go href=\"#c\"/></do>";
  struct Case {
    std::string content, expected;
  } cases[] = {
      {"<p>a<b>b" + caret + "c</b>d</p>", "<p>a<b>b" + caret + "c</b>d</p>"},
      {"<p>a" + start + "bc" + end + "d</p>", "<p>a" + start + "bc" + end + "d</p>"},
      {"<p>x " + start + "<a href=\"#c\">link</a>" + end + " y</p>",
       "<p>x " + start + "<a href=\"#c\">link</a>" + end + " y</p>"},
      {"<p>x <a href=\"#c\">li" + caret + "nk</a> y</p>", "<p>x " + caret + "<a href=\"#c\">link</a> y</p>"},
      {"<p>x <select name=\"s\"><option value=\"1\">" + start + "One</option><option value=\"2\">Two" + end +
           "</option></select> y</p>",
       "<p>x " + start +
           "<select name=\"s\"><option value=\"1\">One</option><option value=\"2\">Two</option>"
           "</select>" +
           end + " y</p>"},
      {"<do type=\"a\"><go href=\"#c\">" + caret + "</go></do>\n    <p>x</p>",
       caret + "<do type=\"a\">\n      <go href=\"#c\"/>\n    </do>\n    <p>x</p>"},
      {start + task + end + "\n    <p>x</p>",
       start + "<do type=\"a\">\n      <go href=\"#c\"/>\n    </do>" + end + "\n    <p>x</p>"},
      {caret + "<p>x</p>", caret + "<p>x</p>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ThroughDesign(Card(c.content)), Card(c.expected)) << c.content;

  // A card without a paragraph gets an empty one to hold the caret; it goes
  // again when nothing was typed into it.
  EXPECT_EQ(ThroughDesign("<wml>\n  <card id=\"e\">" + caret + "</card>\n</wml>"),
            "<wml>\n  <card id=\"e\">\n    " + caret + "</card>\n</wml>");
}

// A name HTML cannot carry (HTML folds attribute names to lower case) stops
// the publisher: the page is not shown in the design view, and its text stays.
TEST(Refusals, NamesHtmlCannotCarryKeepThePageOutOfTheDesignView) {
  for (const std::string deck : {"<wml><card id=\"c\"><p><a Href=\"x\">l</a></p></card></wml>",
                                 "<wml><card id=\"c\"><p a--b=\"1\">x</p></card></wml>",
                                 "<wml xmlns:v=\"urn:v\"><card id=\"c\"><v:p>x</v:p></card></wml>"}) {
    auto page = DesignWorld::Get().Open("<?xml version=\"1.0\"?>\n" + deck + "\n");
    ASSERT_TRUE(page);
    const std::string before = page->Markup();
    DesignSession view(*page);
    EXPECT_FALSE(view.Load()) << deck;
    EXPECT_EQ(page->Markup(), before);
  }
}

// A design page that lost every card (its only card selected and typed
// over) is refused: the page keeps its text. A deck that had no card to
// begin with can still be edited.
TEST(Refusals, EveryDeckKeepsACard) {
  auto page = DesignWorld::Get().Open("<?xml version=\"1.0\"?>\n" + Card("<p>x</p>") + "\n");
  ASSERT_TRUE(page);
  DesignSession view(*page);
  ASSERT_TRUE(view.Load());
  const auto cards = view.doc().AllNamed("i-wml-card");
  ASSERT_EQ(cards.size(), 1u);
  ASSERT_TRUE(view.editor().Markup().RemoveElement(*cards[0]).ok());
  EXPECT_EQ(view.ReadBack(), "");

  EXPECT_EQ(ThroughDesign("<wml>\n  <head>\n    <meta name=\"a\" content=\"b\"/>\n  </head>\n</wml>"),
            "<wml>\n  <head>\n    <meta name=\"a\" content=\"b\"/>\n  </head>\n</wml>");
}

}  // namespace
}  // namespace tellmar::test
