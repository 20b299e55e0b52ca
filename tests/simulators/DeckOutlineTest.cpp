// Where a deck's text holds its document element and first card, and whether what follows can only add left-out cards.
#include <gtest/gtest.h>

#include <string>

#include "simcommon/DeckOutline.h"

using tellmar::sim::DeckOutline;
using tellmar::sim::IsPlainDeckTail;
using tellmar::sim::OutlineDeck;

namespace {

TEST(DeckOutline, FindsTheFirstCardAsTheParsersReadIt) {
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
    ASSERT_EQ(outline.has_value(), c.firstCard != nullptr);
    if (!outline) continue;
    const std::string card = c.firstCard;
    const std::size_t at = c.text.find(card);
    EXPECT_EQ(outline->firstCardEnd, at + card.size());
    EXPECT_EQ(outline->rootName, c.text.substr(c.text.find("<wml") + 1, 3));
    EXPECT_EQ(c.text.substr(outline->rootTagEnd - 5, 5), "<wml>");
  }
}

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
