// Plans from one page text's cards to the next: the cards of the shown text handed in from the last plan give the same plan as reading them again.
#include "DeckUpdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/page/Markers.h"
#include "MarkerText.h"

namespace tellmar::test {
namespace {

using marker_text::C;
using marker_text::E;
using marker_text::S;

// Wraps the cards in a fixed head and end, with a newline on either side of them. Two texts built
// here from the same cards are equal byte for byte, so a difference between two decks comes only
// from the cards passed in.
std::string Deck(const std::string& cards) {
  return "<?xml version=\"1.0\"?>\n<wml><head><meta name='a' content='b'/></head>\n" + cards + "\n</wml>\n";
}

// Flattens the spans into plain numbers that gtest can compare and print: spans 5 to 9 and 12 to
// 20 become 5, 9, 12, 20. A missing or extra span changes the length, so it fails the comparison
// as well.
std::vector<std::size_t> Begins(const std::vector<TextSpan>& spans) {
  std::vector<std::size_t> out;
  for (const TextSpan& span : spans) {
    out.push_back(span.begin);
    out.push_back(span.end);
  }
  return out;
}

// The steps form a chain: the text each one ends with is the shown text of the next, so an error
// in the carried cards would spread into later plans. Reordering or removing a step changes what
// the following ones are planned from.
TEST(DeckUpdate, CardsCarriedFromTheLastPlanPlanAsCardsReadAgain) {
  const std::string a = "<card id='a'><p>one</p></card>", b = "<card id='b'><p>two</p></card>",
                    c = "<card id='c'><p>three &amp; <b>3</b></p></card>";
  struct Step {
    const char* what;
    std::string now;
  };
  const Step steps[] = {
      {"a word typed, the caret after it", Deck(a + "\n" + "<card id='b'><p>two more" + C + "</p></card>\n" + c)},
      {"no marker", Deck(a + "\n" + "<card id='b'><p>two more</p></card>\n" + c)},
      {"a selection over two cards",
       Deck("<card id='a'><p>" + S + "one</p></card>\n<card id='b'><p>two" + E + " more</p></card>\n" + c)},
      {"the caret between cards", Deck(a + "\n" + C + "<card id='b'><p>two more</p></card>\n" + c)},
      {"the caret right after a card", Deck(a + C + "\n<card id='b'><p>two more</p></card>" + C + "\n" + c)},
      {"a card added with the caret in it", Deck(a + "\n<card id='d'><p>" + C + "</p></card>\n" + b + "\n" + c)},
      {"a card removed", Deck(a + "\n" + c)},
      {"the cards moved, the caret in the last", Deck(c + "\n<card id='a'><p>one" + C + "</p></card>")},
      {"a marker of the bare form stays in the text",
       Deck(a + "\n<card id='b'><p>t<?ZORVEKTELLMAR_CARET?>wo</p></card>")},
  };
  std::string shown = Deck(a + "\n" + b + "\n" + c);
  std::optional<DeckCards> carried = ReadDeckCards(shown);
  ASSERT_TRUE(carried);
  // Each step is planned twice from the same two texts, once without cards and once with the
  // carried ones, and the results are compared field by field.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::optional<DeckUpdate> read = PlanDeckUpdate(shown, step.now);
    // The dereference needs `carried` to hold a value. The assertion before the loop ensures it
    // for the first step, and the assignment at the end of the loop for the later ones.
    const std::optional<DeckUpdate> planned = PlanDeckUpdate(shown, step.now, &*carried);
    ASSERT_TRUE(read);
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->cards, read->cards);
    EXPECT_EQ(planned->deck, read->deck);
    EXPECT_EQ(planned->oldCount, read->oldCount);
    // The sizes are asserted, not just expected, because the loop below indexes both lists up to
    // the size of one of them.
    ASSERT_EQ(planned->markers.size(), read->markers.size());
    for (std::size_t k = 0; k < read->markers.size(); ++k) {
      EXPECT_EQ(planned->markers[k].beforeCard, read->markers[k].beforeCard);
      EXPECT_EQ(planned->markers[k].instruction, read->markers[k].instruction);
    }
    // The cards the plan hands on are those of the new text without markers.
    std::string plain = step.now;
    // Strips the markers in place, hence the copy: the steps are const, and `step.now` has to keep
    // its markers for the two plans.
    StripMarkers(plain);
    const std::optional<DeckCards> again = ReadDeckCards(plain);
    ASSERT_TRUE(again);
    EXPECT_EQ(Begins(planned->shown.spans), Begins(again->spans));
    EXPECT_EQ(planned->shown.keys, again->keys);
    // The text and its cards must move on together. The spans are offsets into one text, so cards
    // kept from an earlier step would point at the wrong places in this one.
    shown = plain;
    carried = planned->shown;
  }
}

// A commit's new text: the cards carried from the last text are those read
// from the new one, wherever the change fell; none when it does not read.
TEST(DeckUpdate, CardsCarriedAcrossAnEditAreTheCardsReadAgain) {
  // Cards that a plain search for tags would misread: the second has an end tag inside a comment,
  // the third a start tag inside a CDATA section, and the fourth closes itself with no end tag.
  // The count of four asserted below shows that none of these is miscounted.
  const std::string a = "<card id='a'><p>one</p></card>", b = "<card id='b'><p>two <!-- </card> --></p></card>",
                    c = "<card id='c'><p>three<![CDATA[<card>]]></p></card>", d = "<card id='d'/>";
  const std::string before = Deck(a + "\n" + b + "\n" + c + "\n" + d);
  struct Edit {
    const char* what;
    std::string after;
    bool carried;
  };
  // Each `after` is a full text compared with the same `before`, not with the edit above it. For
  // the deck left open, the 7 characters cut off are the closing root tag and its newline, so the
  // text ends after the last card's newline. Edits marked false are those after which the text no
  // longer reads as a deck.
  const Edit edits[] = {
      {"nothing changed", before, true},
      {"a word typed in a card",
       Deck(a + "\n" + "<card id='b'><p>two more <!-- </card> --></p></card>\n" + c + "\n" + d), true},
      {"a letter typed in the first card", Deck("<card id='a'><p>once</p></card>\n" + b + "\n" + c + "\n" + d), true},
      {"a letter typed in the last card", Deck(a + "\n" + b + "\n" + c + "\n<card id='e'/>"), true},
      {"a card added between two", Deck(a + "\n" + b + "\n<card id='x'><p>new</p></card>\n" + c + "\n" + d), true},
      {"a card removed", Deck(a + "\n" + c + "\n" + d), true},
      {"two cards made one", Deck(a + "\n<card id='b'><p>two</p><p>three</p></card>\n" + d), true},
      {"a paragraph between cards", Deck(a + "\n" + b + "<p>stray</p>\n" + c + "\n" + d), true},
      {"a card left open", Deck(a + "\n<card id='b'><p>two</p>\n" + c + "\n" + d), false},
      {"the head changed",
       "<?xml version=\"1.0\"?>\n<wml><head><meta name='a' content='c'/></head>\n" + a + "\n" + b + "\n" + c + "\n" +
           d + "\n</wml>\n",
       true},
      {"the deck's end changed", Deck(a + "\n" + b + "\n" + c + "\n" + d + "<!-- end -->"), true},
      {"the deck left open", Deck(a + "\n" + b + "\n" + c + "\n" + d).substr(0, before.size() - 7), false},
      {"an id added in a card", Deck(a + "\n" + b + "\n" + c + "\n<card id='d'><p id=\"n\"/></card>"), true},
      {"an id of another card repeated in a card",
       Deck("<card id='a'><p id='c'>one</p></card>\n" + b + "\n" + c + "\n" + d), true},
      {"an id taken out of a card", Deck(a + "\n" + b + "\n" + c + "\n<card/>"), true},
      {"a card's id changed", Deck(a + "\n<card id='z'><p>two <!-- </card> --></p></card>\n" + c + "\n" + d), true},
      {"an id between cards", Deck(a + "\n" + b + "<p id='s'/>\n" + c + "\n" + d), true},
      {"an id left open in a card", Deck(a + "\n<card id='b'><p>x id='</p></card>\n" + c + "\n" + d), true},
  };
  // Read once and kept const, so each edit starts from the same cards and the edits stay
  // independent of one another.
  const std::optional<DeckCards> cards = ReadDeckCards(before);
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->spans.size(), 4u);
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    const std::optional<DeckCards> carried = CarryDeckCards(before, *cards, edit.after);
    // Asserted so that a wrongly refused or wrongly accepted text stops here, before `carried` is
    // dereferenced.
    ASSERT_EQ(carried.has_value(), edit.carried);
    if (!carried) continue;
    const std::optional<DeckCards> read = ReadDeckCards(edit.after);
    ASSERT_TRUE(read);
    EXPECT_EQ(Begins(carried->spans), Begins(read->spans));
    EXPECT_EQ(carried->keys, read->keys);
    EXPECT_EQ(carried->idsKnown, read->idsKnown);
    // The id lists are compared only when the reading knows them. The line above has already
    // checked that both sides agree on whether they do.
    if (!read->idsKnown) continue;
    EXPECT_EQ(carried->cardIds, read->cardIds);
    EXPECT_EQ(carried->aroundIds, read->aroundIds);
  }
}

// The ids of the cards an edit leaves are carried, not read again: a value
// planted in the kept ids of a far card stays.
TEST(DeckUpdate, IdsOfTheCardsAnEditLeavesAreNotReadAgain) {
  std::string cards;
  // Eight cards with ids c0 to c7, so that the last one lies well away from the edit made in c1.
  for (int k = 0; k < 8; ++k) cards += "<card id='c" + std::to_string(k) + "'><p>text</p></card>\n";
  const std::string before = Deck(cards);
  std::optional<DeckCards> read = ReadDeckCards(before);
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->idsKnown);
  EXPECT_EQ(read->cardIds[7], std::vector<std::string>{"c7"});
  // These values stand nowhere in the text. Reading the card again would give c7, so finding them
  // after the carry proves that the lists were taken over. The last entry of the ids around the
  // cards is planted in the same way.
  read->cardIds[7] = {"planted"};
  read->aroundIds.back() = {"planted"};
  std::string after = before;
  // The 17 characters replaced are exactly the string searched for. The new text is 7 longer, so
  // the cards after c1 keep their content but move by 7, and their ids must be carried in spite of
  // that.
  after.replace(after.find("<card id='c1'><p>"), 17, "<card id='c1'><p id='p'>");
  const std::optional<DeckCards> carried = CarryDeckCards(before, *read, after);
  ASSERT_TRUE(carried);
  ASSERT_TRUE(carried->idsKnown);
  // The edited card is the counterpart: its ids are read from the new text, in the order they
  // stand there.
  EXPECT_EQ(carried->cardIds[1], (std::vector<std::string>{"c1", "p"}));
  EXPECT_EQ(carried->cardIds[7], std::vector<std::string>{"planted"});
  EXPECT_EQ(carried->aroundIds.back(), std::vector<std::string>{"planted"});
}

}  // namespace
}  // namespace tellmar::test
