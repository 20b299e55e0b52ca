// Where a deck's text holds its document element and first card, and whether what follows can only add left-out cards.
#include <gtest/gtest.h>

#include <string>

#include "simcommon/DeckOutline.h"

using tellmar::sim::DeckOutline;
using tellmar::sim::IsPlainDeckTail;
using tellmar::sim::OutlineDeck;

namespace {

// The expected card is given as text rather than as offsets, and its place is looked up in the
// deck, so a case can be changed without counting characters. The refusals matter as much as the
// finds: a card inside a template gives no outline even though a direct child card follows it.
TEST(DeckOutline, FindsTheFirstCardAsTheParsersReadIt) {
  // This doctype has only an external identifier and still gives an outline. The case with an
  // internal subset gives none: its entity c expands to a card that the deck's own tags do not
  // show.
  const std::string doctype = "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"wml_1.1.xml\">\n";
  const struct {
    const char* what;
    std::string text;
    const char* firstCard;  // the first card's text; null when no outline is given
  } cases[] = {
      {"head, template, then cards",
       "<?xml version=\"1.0\"?>\n" + doctype +
           "<wml><head/><template><do><prev/></do></template>\n"
           "<card id='a' title=\"x > y\"><p>a<b>b</b></p></card><card/></wml>",
       "<card id='a' title=\"x > y\"><p>a<b>b</b></p></card>"},
      {"a card that closes itself", "<wml><!-- <card> --><card/><card>b</card></wml>", "<card/>"},
      {"a name that begins with card is a card", "<wml><cards>a</cards><card/></wml>", "<cards>a</cards>"},
      {"markup in comments, instructions and CDATA is text",
       "<wml><card><![CDATA[</card>]]><?pi </card>?><!-- </card> --></card></wml>",
       "<card><![CDATA[</card>]]><?pi </card>?><!-- </card> --></card>"},
      {"no card", "<wml><head/></wml>", nullptr},
      {"a card inside another element first", "<wml><template><card/></template><card/></wml>", nullptr},
      {"an internal DTD subset", "<!DOCTYPE wml [<!ENTITY c \"<card/>\">]><wml>&c;<card/></wml>", nullptr},
      {"a prefixed name", "<wml><x:card xmlns:x='u'/><card/></wml>", nullptr},
      {"a document element read as a card", "<cardset><card/></cardset>", nullptr},
      {"an unterminated card", "<wml><card><p>a</p>", nullptr},
      {"an unterminated comment", "<wml><!-- <card/></wml>", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outline = OutlineDeck(c.text);
    // A mismatch here ends the whole test, so the later cases do not run.
    ASSERT_EQ(outline.has_value(), c.firstCard != nullptr);
    // Cases without an outline stop here, which also keeps the null firstCard from reaching the
    // std::string below.
    if (!outline) continue;
    const std::string card = c.firstCard;
    // The first match must be the card itself. In the self-closing case the comment holds <card>,
    // not <card/>, so the match is at 20 and the end expected below is 27.
    const std::size_t at = c.text.find(card);
    EXPECT_EQ(outline->firstCardEnd, at + card.size());
    EXPECT_EQ(outline->rootName, c.text.substr(c.text.find("<wml") + 1, 3));
    // rootTagEnd lies just past the closing bracket. The five characters before it spell the whole
    // tag only because no outlined case gives its wml element attributes.
    EXPECT_EQ(c.text.substr(outline->rootTagEnd - 5, 5), "<wml>");
  }
}

// Names count by how they begin, so headline is refused like head. Character references and the
// entities amp, nbsp and shy pass, while custom does not. A template inside a comment does no
// harm.
TEST(DeckOutline, ATailIsPlainWhenItCanOnlyAddCards) {
  const struct {
    const char* tail;
    bool plain;
  } cases[] = {
      {"<card id='b'><p>x&amp;y&#169;&nbsp;&shy;</p></card>\n</wml>\n", true},
      {"<!-- <template> --></wml>", true},
      {"<template/></wml>", false},
      {"<card><p><html/></p></card></wml>", false},
      {"<headline/></wml>", false},
      {"<card>&custom;</card></wml>", false},
      {"<x:card/></wml>", false},
      {"<!ENTITY e 'x'></wml>", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainDeckTail(c.tail), c.plain) << c.tail;
}

}  // namespace

// An edit inside one card, scanned again alone, gives the cards and the
// plain tail a scan of the whole text gives; an edit it cannot vouch for
// gives nothing, so that the whole text is scanned.
TEST(DeckOutline, AnEditInsideOneCardIsOutlinedByThatCardAlone) {
  const std::string was =
      "<?xml version=\"1.0\"?><wml><head/><card id='a'><p>one&amp;two</p></card>\n"
      "<card id='b'><p>typed <b>here</b></p><!-- </card> --></card><card id='c'/>\n"
      "<card id='d'><p>last</p></card></wml>";
  // Only the first match is replaced. If the wanted text is not in the deck, replace throws
  // std::out_of_range, so a mistyped case fails instead of testing an unchanged deck.
  const auto edit = [&was](const std::string& from, const std::string& to) {
    std::string text = was;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string now;
    int changed;  // the card read alone; -1 when the whole text must be scanned
  } cases[] = {
      {"a key typed in a card", edit("typed", "typedX"), 1},
      {"a word removed from the first card", edit("one&amp;", ""), 0},
      {"the card's id", edit("id='b'", "id='bb'"), 1},
      {"a tag closed in a comment of the card", edit("<!-- </card> -->", "<!-- </card></card> -->"), 1},
      {"an element added to the last card", edit("<p>last</p>", "<p>last</p><p><br/></p>"), 3},
      {"a card split in two", edit("<b>here</b>", "</p></card><card><p>"), -1},
      {"the card's end tag removed", edit("--></card><card id='c'/>", "--><card id='c'/>"), -1},
      {"a template put into a card", edit("<b>here</b>", "<template/>"), -1},
      {"an entity that could hide markup", edit("typed", "&hidden;"), -1},
      {"a reference made across the card's start", edit("</card>\n<card id='b'>", "</card>&nbsp<card id='b'>"), -1},
      {"text between cards", edit("</card>\n<card id='b'>", "</card>\n\n<card id='b'>"), -1},
      {"a card made a closing tag", edit("<card id='c'/>", "</card id='c'>"), -1},
  };
  const std::optional<DeckOutline> outline = OutlineDeck(was);
  ASSERT_TRUE(outline);
  const auto cards = tellmar::sim::OutlineCards(was, *outline);
  ASSERT_TRUE(cards);
  // The self-closing card c counts, and the end tag inside b's comment does not end b. The indexes
  // in the cases are therefore 0 to 3 for a to d.
  ASSERT_EQ(cards->size(), 4u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cards passed in are those of the old text, so their offsets fit was and not the edited
    // text.
    const auto edited = tellmar::sim::OutlineEditedCard(was, c.now, *cards);
    ASSERT_EQ(edited.has_value(), c.changed >= 0);
    if (!edited) continue;
    EXPECT_EQ(edited->changed, c.changed);
    const std::optional<DeckOutline> now = OutlineDeck(c.now);
    ASSERT_TRUE(now);
    // The tail starts at the first card itself, so the edited card is checked along with those
    // after it.
    EXPECT_TRUE(IsPlainDeckTail(std::string_view(c.now).substr(now->firstCardBegin)));
    const auto whole = tellmar::sim::OutlineCards(c.now, *now);
    ASSERT_TRUE(whole);
    // Cards behind the edited one must have moved with the text: typing X in card 1 shifts cards 2
    // and 3 by one, and removing the eight characters of one&amp; from card 0 moves the other
    // three back by eight.
    EXPECT_EQ(edited->cards, *whole);
  }
}
