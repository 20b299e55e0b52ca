// Cards found in a deck's text, and markers carried onto a text of the same content written another way.
#include "DeckText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarkerText.h"

namespace tellmar::test {
namespace {

using marker_text::C;
using marker_text::E;
using marker_text::S;

std::vector<std::string> Cards(const std::string& text, std::size_t* others = nullptr) {
  std::vector<std::string> cards;
  const auto spans = FindDeckCards(text, others);
  if (!spans) return {"(not read)"};
  for (const TextSpan& span : *spans) cards.push_back(text.substr(span.begin, span.end - span.begin));
  return cards;
}

TEST(DeckText, FindsTheDecksOwnCardsWhateverStandsAroundThem) {
  const std::string deck =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE wml [<!ENTITY e \"<card>\">]>\n<!-- <card id=\"x\"> -->\n"
      "<wml><head><meta content=\"a>b\"/></head><template/>\n"
      "<card id='a' title=\"<card>\"><p>x<![CDATA[</card>]]><?pi </card>?></p><card/></card>\n"
      "<card id=\"b\"/></wml>\n";
  std::size_t others = 9;
  EXPECT_EQ(
      Cards(deck, &others),
      (std::vector<std::string>{"<card id='a' title=\"<card>\"><p>x<![CDATA[</card>]]><?pi </card>?></p><card/></card>",
                                "<card id=\"b\"/>"}));
  EXPECT_EQ(others, 2u);  // head and template
  for (const char* bad : {"<wml><card><p>x</card></wml>", "<wml><card>", "<wml><card id=\"a></card></wml>"}) {
    EXPECT_EQ(Cards(std::string(bad)), std::vector<std::string>{"(not read)"}) << bad;
  }
}

TEST(DeckText, MarkersLandAfterTheSameTagsAndCharacters) {
  const std::string plain = "<card id=\"a\">\n    <p align=\"left\">Go  &amp;\n  <b>sée</b></p>\n  <br/></card>";
  const struct {
    std::string marked;
    std::string expected;
  } cases[] = {
      // The sheets' layout: no blanks between elements, attributes reordered, an empty element written whole.
      {"<card id=\"a\"><p align=\"left\">G" + C + "o &amp; <b>sée</b></p><br></br></card>",
       "<card id=\"a\">\n    <p align=\"left\">G" + C + "o  &amp;\n  <b>sée</b></p>\n  <br/></card>"},
      // Touching what follows it: right before that, past all the blank text.
      {"<card id=\"a\"><p align=\"left\">Go " + C + "&amp; <b>sée</b></p><br/></card>",
       "<card id=\"a\">\n    <p align=\"left\">Go  " + C + "&amp;\n  <b>sée</b></p>\n  <br/></card>"},
      // Between blanks: as much of the blank as the marked text had before it.
      {"<card id=\"a\"><p align=\"left\">Go " + C + " &amp; <b>sée</b></p><br/></card>",
       "<card id=\"a\">\n    <p align=\"left\">Go " + C + " &amp;\n  <b>sée</b></p>\n  <br/></card>"},
      // A character of several bytes and an entity count as one; a selection's
      // start before an element points at it, past the line break.
      {"<card id=\"a\"><p align=\"left\">Go &amp;" + S + "<b>s\xC3\xA9" + E + "e</b></p><br/></card>",
       "<card id=\"a\">\n    <p align=\"left\">Go  &amp;\n  " + S + "<b>s\xC3\xA9" + E + "e</b></p>\n  <br/></card>"},
      // At the very end.
      {"<card id=\"a\"><p align=\"left\">Go &amp;<b>sée</b></p><br/></card>" + C,
       "<card id=\"a\">\n    <p align=\"left\">Go  &amp;\n  <b>sée</b></p>\n  <br/></card>" + C},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceMarkersLike(c.marked, plain).value_or("(none)"), c.expected) << c.marked;
  }
}

TEST(DeckText, MarkersFindTheirPlaceInTextWrittenAnotherWay) {
  // The design sheets write a CDATA section as escaped text, a blank written
  // as a reference as a blank, and the text of an entity the deck declares.
  const struct {
    std::string plain;
    std::string marked;
    std::string expected;
  } cases[] = {
      {"<p>Fish <![CDATA[a < b]]> done</p>", "<p>Fish a &lt; b done" + C + "</p>",
       "<p>Fish <![CDATA[a < b]]> done" + C + "</p>"},
      {"<p>Fish <![CDATA[a < b]]> done</p>", "<p>Fi" + C + "sh a &lt; b done</p>",
       "<p>Fi" + C + "sh <![CDATA[a < b]]> done</p>"},
      // Inside the section in the design: after the section, where a marker may stand.
      {"<p>Fish <![CDATA[a < b]]> done</p>", "<p>Fish a &lt;" + C + " b done</p>",
       "<p>Fish <![CDATA[a < b]]>" + C + " done</p>"},
      {"<p>a&#32;b&#x0A;c</p>", "<p>a b\nc" + C + "</p>", "<p>a&#32;b&#x0A;c" + C + "</p>"},
      {"<p>a&#32;b</p>", "<p>a " + C + "b</p>", "<p>a" + C + "&#32;b</p>"},
      {"<p>By &co; now</p>", "<p>By Zorvek Ltd now" + C + "</p>", "<p>By &co; now" + C + "</p>"},
      {"<p>By &co; now</p>", "<p>B" + C + "y Zorvek Ltd now</p>", "<p>B" + C + "y &co; now</p>"},
      {"<p>By &co; now</p>", "<p>By Zor" + C + "vek Ltd now</p>", "<p>By &co; " + C + "now</p>"},
      {"<p>a&nbsp;b</p>", "<p>a&nbsp;" + C + "b</p>", "<p>a&nbsp;" + C + "b</p>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceMarkersLike(c.marked, c.plain).value_or("(none)"), c.expected) << c.marked;
  }
}

TEST(DeckText, TextsThatDifferInContentTakeNoMarker) {
  const std::string plain = "<card id=\"a\"><p>Go <b>on</b></p></card>";
  for (const std::string& marked : {
           "<card id=\"a\"><p>Go" + C + " <b>one</b></p></card>",     // a character more
           "<card id=\"a\"><p>Go" + C + " <i>on</i></p></card>",      // another element
           "<card id=\"a\"><p>Go" + C + " <b>on</b></p><p/></card>",  // an element more
           "<card id=\"a\"><p>Go" + C + " <b>on</b></p>",             // cut short
       }) {
    EXPECT_FALSE(PlaceMarkersLike(marked, plain).has_value()) << marked;
  }
}

}  // namespace
}  // namespace tellmar::test
