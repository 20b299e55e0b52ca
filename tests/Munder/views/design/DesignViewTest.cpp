// The design view over the real style sheets and HTML Tidy: loads, read-backs and commits, failures, the editing rules and the commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "DesignWorld.h"
#include "ViewedPage.h"
#include "htmledit/Commands.h"
#include "htmledit/Serializer.h"
#include "model/page/Markers.h"
#include "model/page/MarkupCommit.h"
#include "model/support/XmlDocument.h"
#include "model/testing/FakeClock.h"
#include "ui/CmdUI.h"
#include "views/MunderView.h"
#include "views/DesignViewBound.h"
#include "views/design/DesignCommands.h"

namespace tellmar::test {
namespace {

using htmledit::Adjacency;
using htmledit::ElementPtr;
using htmledit::MarkupPointer;
namespace keys = htmledit::keys;

const std::string C = "<?ZORVEKTELLMAR_CARET ?>", S = "<?ZORVEKTELLMAR_START ?>", E = "<?ZORVEKTELLMAR_END ?>";
const std::string kLastCard = "This card cannot be deleted.  Every WML deck must have one card.";

// A card of two paragraphs with a link (an atomic unit) and a template.
const std::string kDeck =
    "<wml><template><do type=\"prev\"><prev/></do></template>"
    "<card id=\"a\"><p>Go <a href=\"#b\">there</a> now</p><p>Two</p></card></wml>";
const std::string kTwoCards = "<wml><card id=\"a\"><p>A</p></card><card id=\"b\"><p>B</p></card></wml>";

// -- Loading, reading back, committing ------------------------------------------------

TEST(DesignViewCommit, TypingReachesThePageAtIdleAndUndoShowsTheOldTextAgain) {
  ViewedPage page(Page(kDeck));
  ASSERT_TRUE(page.view.GetState().IsShowingDesign()) << page.view.GetState().GetUnshownReason();
  EXPECT_TRUE(page.view.GetState().IsCaretPlaced());  // the first load in the active window: first paragraph
  page.Type("x");
  EXPECT_TRUE(page.view.IsContentChanged());
  page.Idle();
  EXPECT_FALSE(page.view.IsContentChanged());
  EXPECT_EQ(page.Deck(), "<wml><template><do type=\"prev\"><prev/></do></template><card id=\"a\"><p>x" + C +
                             "Go <a href=\"#b\">there</a> now</p><p>Two</p></card></wml>");
  page.page->doc->UndoRedo(TRUE);
  page.session->Pump();
  EXPECT_EQ(page.Plain(), kDeck);
  EXPECT_EQ(page.First("p")->InnerText(), "Go there now");
}

TEST(DesignViewCommit, AnUneditedReadBackGivesThePageBackWithItsMarkers) {
  // Not the active window: the caret comes back from the page's markers.
  const std::string deck = "<wml><card id=\"a\"><p>One</p><p>T" + C + "wo &amp; <b>bold</b></p></card></wml>";
  ViewedPage page(Page(deck), Node::AllDevices, false);
  ASSERT_TRUE(page.view.GetState().IsShowingDesign());
  page.view.CommitNow();
  EXPECT_EQ(page.Deck(), deck);
  EXPECT_FALSE(page.page->doc->IsModified());
}

TEST(DesignViewCommit, TextThatReadsLikeAMarkerStaysText) {
  const std::string deck = "<wml><card id=\"a\"><p>ZORVEKTELLMAR_CARET &lt;?ZORVEKTELLMAR_END ?&gt;</p></card></wml>";
  ViewedPage page(Page(deck));
  page.Select("ZORVEKTELLMAR_CARET |<?ZORVEKTELLMAR_END ?>");
  page.Type("y");
  page.Idle();
  EXPECT_EQ(page.Deck(),
            "<wml><card id=\"a\"><p>ZORVEKTELLMAR_CARET y" + C + "&lt;?ZORVEKTELLMAR_END ?&gt;</p></card></wml>");
}

// A page not written the way the design sheets write one.
const std::string kHandWritten =
    "<?xml version=\"1.0\"?>\n<wml>\n  <card id=\"a\">\n      <p>One</p>\n\n   <p>Two   <b>bold</b></p>\n"
    "  </card>\n<card id=\"b\"><p>Bee</p></card>\n</wml>\n";

// The text from the deck element on (the opening adds the editing doctype before it).
std::string FromDeck(const std::string& text) { return text.substr(std::min(text.find("<wml"), text.size())); }

std::string With(std::string text, const std::string& after, const std::string& inserted) {
  const std::size_t at = text.find(after);
  return at == std::string::npos ? "(" + after + " not found)" : text.insert(at + after.size(), inserted);
}

TEST(DesignViewCommit, AClickWithoutAnEditMovesOnlyTheMarkersInThePageText) {
  ViewedPage page(kHandWritten);
  ASSERT_TRUE(page.view.GetState().IsShowingDesign()) << page.view.GetState().GetUnshownReason();
  const struct {
    const char* click;
    std::string expected;
  } cases[] = {
      {"T|wo", With(kHandWritten, "<p>T", C)},
      {"Two   b|old", With(kHandWritten, "<b>b", C)},
      {"B|ee", With(kHandWritten, "<p>B", C)},
      {"O|n^e", With(With(kHandWritten, "<p>O", S), "<p>O" + S + "n", E)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click);
    page.Select(c.click);
    page.Idle();
    EXPECT_EQ(FromDeck(page.page->Markup()), FromDeck(c.expected));
    EXPECT_FALSE(page.page->doc->IsModified());
  }
}

TEST(DesignViewCommit, TypingRewritesOnlyTheCardTypedIn) {
  ViewedPage page(kHandWritten);
  page.Select("B|ee");
  page.Type("x");
  page.Idle();
  const std::string markup = page.page->Markup();
  const std::size_t second = markup.find("<card id=\"b\"");
  ASSERT_NE(second, std::string::npos) << markup;
  // The first card keeps its hand-written layout; the typed one reads "Bxee".
  EXPECT_EQ(FromDeck(markup.substr(0, second)), FromDeck(kHandWritten.substr(0, kHandWritten.find("<card id=\"b\""))));
  EXPECT_EQ(DeckOf("<wml>" + markup.substr(second)), "<wml><card id=\"b\"><p>Bx" + C + "ee</p></card></wml>");
  EXPECT_TRUE(page.page->doc->IsModified());
  // Then an edit in the first card leaves the second as it now stands.
  page.Select("O|ne");
  page.Type("y");
  page.Idle();
  EXPECT_NE(page.page->Markup().find("<p>Oy" + C + "ne</p>"), std::string::npos) << page.page->Markup();
  EXPECT_NE(page.page->Markup().find("<p>Bxee</p>"), std::string::npos) << page.page->Markup();
}

// An id the edit brought into a card (the component copies an element with
// its id) that another card already has: the copy loses it wherever it
// lands, and the card that had it keeps its bytes.
TEST(DesignViewCommit, AnIdTheEditCopiedFromAnotherCardIsDroppedFromTheCopy) {
  const struct {
    const char* name;
    std::string deck;
    std::string typed;  // the paragraph given the other card's id, then typed in
    std::string expected;
  } cases[] = {
      {"the card that has it comes first",
       "<wml><card id=\"a\"><p id=\"dup\">Alpha</p></card><card id=\"b\"><p>Beta</p></card></wml>", "Be|ta",
       "<wml><card id=\"a\"><p id=\"dup\">Alpha</p></card><card id=\"b\"><p>Bexta</p></card></wml>"},
      {"the card that has it comes after",
       "<wml><card id=\"a\"><p>Alpha</p></card><card id=\"b\"><p id=\"dup\">Beta</p></card></wml>", "Al|pha",
       "<wml><card id=\"a\"><p>Alxpha</p></card><card id=\"b\"><p id=\"dup\">Beta</p></card></wml>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewedPage page(Page(c.deck));
    const std::string word = c.typed.substr(0, c.typed.find('|')) + c.typed.substr(c.typed.find('|') + 1);
    ElementPtr copy;
    for (const ElementPtr& p : page.doc().ElementsByTagName("p")) {
      if (p->InnerText() == word) copy = p;
    }
    ASSERT_TRUE(copy);
    page.doc().SetAttributeValue(*copy, "data-wml-id", std::string("dup"));
    page.Select(c.typed);
    page.Type("x");
    page.Idle();
    EXPECT_EQ(page.Plain(), c.expected);
    EXPECT_TRUE(page.view.GetState().IsShowingDesign());
  }
  {
    // After a commit the cards' ids are carried with them: the next copy
    // still finds the id in the card the first commit did not touch.
    ViewedPage page(
        Page("<wml><card id=\"a\"><p id=\"dup\">Alpha</p></card><card id=\"b\"><p>Beta</p>"
             "<p>Gamma</p></card></wml>"));
    page.Select("Gam|ma");
    page.Type("x");
    page.Idle();
    for (const ElementPtr& p : page.doc().ElementsByTagName("p")) {
      if (p->InnerText() == "Beta") page.doc().SetAttributeValue(*p, "data-wml-id", std::string("dup"));
    }
    page.Select("Be|ta");
    page.Type("x");
    page.Idle();
    EXPECT_EQ(page.Plain(),
              "<wml><card id=\"a\"><p id=\"dup\">Alpha</p></card><card id=\"b\"><p>Bexta</p>"
              "<p>Gamxma</p></card></wml>");
  }
  // A page in common form that held the id twice already keeps it where it
  // stood; the copy has none.
  ViewedPage page(
      Page("<wml><card id=\"a\"><p id=\"dup\">Alpha</p><p>Gamma</p></card>"
           "<card id=\"b\"><p id=\"dup\">Beta</p></card></wml>"));
  for (const ElementPtr& p : page.doc().ElementsByTagName("p")) {
    if (p->InnerText() == "Gamma") page.doc().SetAttributeValue(*p, "data-wml-id", std::string("dup"));
  }
  page.Select("Gam|ma");
  page.Type("x");
  page.Idle();
  EXPECT_EQ(page.Plain(),
            "<wml><card id=\"a\"><p id=\"dup\">Alpha</p><p>Gamxma</p></card>"
            "<card id=\"b\"><p id=\"dup\">Beta</p></card></wml>");
}

TEST(DesignViewCommit, AnIdThePageAlreadyRepeatsStaysWhereItIsTypedNear) {
  // The page is not valid (the link has the card's id): that is the
  // author's to mend, not the design view's to drop unasked.
  const struct {
    const char* where;
    std::string deck, click, typed;
  } cases[] = {
      {"in the card that has both",
       "<wml><card id=\"home\"><p><a href=\"#x\" id=\"home\">News</a> today</p></card><card id=\"x\"><p>X</p></card>"
       "</wml>",
       " tod|ay",
       "<wml><card id=\"home\"><p><a href=\"#x\" id=\"home\">News</a> todx" + C +
           "ay</p></card><card id=\"x\"><p>X</p></card></wml>"},
      {"in another card",
       "<wml><card id=\"home\"><p>Home</p></card><card id=\"x\"><p id=\"home\">Other</p></card></wml>", "Oth|er",
       "<wml><card id=\"home\"><p>Home</p></card><card id=\"x\"><p id=\"home\">Othx" + C + "er</p></card></wml>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    ViewedPage page(Page(c.deck));
    ASSERT_TRUE(page.view.GetState().IsShowingDesign()) << page.view.GetState().GetUnshownReason();
    page.Select(c.click);
    page.Type("x");
    page.Idle();
    EXPECT_EQ(page.Deck(), c.typed);
  }
}

// Three cards written by hand with tabs, a single-quoted attribute and a reference.
const std::string kThreeCards =
    "<?xml version=\"1.0\"?>\n<wml>\n\t<card id=\"a\">\n\t\t<p>Alpha one</p>\n\t</card>\n"
    "\t<card id=\"b\" title='Bee'>\n\t\t<p>Beta &#169;</p>\n\t</card>\n"
    "\t<card id=\"c\">\n\t\t<p>Gamma</p>\n\t</card>\n</wml>\n";
const std::string kCardA = "\n\t<card id=\"a\">\n\t\t<p>Alpha one</p>\n\t</card>";
const std::string kCardB = "\n\t<card id=\"b\" title='Bee'>\n\t\t<p>Beta &#169;</p>\n\t</card>";
const std::string kCardC = "\n\t<card id=\"c\">\n\t\t<p>Gamma</p>\n\t</card>";

// The design view's element of the card with WML id `id`.
ElementPtr CardOf(ViewedPage& page, const std::string& id) {
  for (const ElementPtr& element : page.doc().All()) {
    if (element->GetAttribute("data-wml").value_or("") == "card" && element->GetAttribute("data-wml-id") == id) {
      return element;
    }
  }
  return nullptr;
}

TEST(DesignViewCommit, CardsMovedCopiedOrDeletedLeaveEveryOtherByte) {
  std::string text;
  {
    // Dragged to the end of the last card's paragraph, a card comes out after that card, its bytes kept.
    ViewedPage page(kThreeCards);
    ASSERT_TRUE(page.session->Drag(CardOf(page, "b"), page.session->At("Gamma|"), true));
    page.Idle();
    text = page.page->Markup();
    StripMarkers(text);
    EXPECT_EQ(FromDeck(text), FromDeck("<wml>" + kCardA + kCardC + kCardB + "\n</wml>\n"));
  }
  {
    // Copied there, the copy is a new card (its id stays the original's alone) in its neighbours' layout.
    ViewedPage page(kThreeCards);
    ASSERT_TRUE(page.session->Drag(CardOf(page, "b"), page.session->At("Gamma|"), false));
    page.Idle();
    text = page.page->Markup();
    StripMarkers(text);
    EXPECT_EQ(FromDeck(text), FromDeck("<wml>" + kCardA + kCardB + kCardC +
                                       "\n\t<card title=\"Bee\">\n\t\t<p>Beta \xC2\xA9</p>\n\t</card>\n</wml>\n"));
  }
  {
    // Selected whole and deleted, with the white space that led to it.
    ViewedPage page(kThreeCards);
    const ElementPtr card = CardOf(page, "a");
    page.session->editor().GetSelection().SetRange(page.doc().BeginCp(*card), page.doc().EndCp(*card));
    page.Key(46);
    page.Idle();
    text = page.page->Markup();
    StripMarkers(text);
    EXPECT_EQ(FromDeck(text), FromDeck("<wml>" + kCardB + kCardC + "\n</wml>\n"));
  }
}

// The page text without its markers.
std::string Unmarked(ViewedPage& page) {
  std::string text = page.page->Markup();
  StripMarkers(text);
  return text;
}

TEST(DesignViewCommit, UndoAndRedoOfACardActionGiveBackTheBytesAndKeepTheOtherCardsShown) {
  const struct {
    const char* name;
    std::function<bool(ViewedPage&)> act;
  } actions[] = {
      {"move",
       [](ViewedPage& page) { return page.session->Drag(CardOf(page, "b"), page.session->At("Gamma|"), true); }},
      {"copy",
       [](ViewedPage& page) { return page.session->Drag(CardOf(page, "b"), page.session->At("Gamma|"), false); }},
      {"delete",
       [](ViewedPage& page) {
         const ElementPtr card = CardOf(page, "b");
         page.session->editor().GetSelection().SetRange(page.doc().BeginCp(*card), page.doc().EndCp(*card));
         page.Key(46);
         return true;
       }},
  };
  for (const auto& action : actions) {
    SCOPED_TRACE(action.name);
    ViewedPage page(kThreeCards);
    const std::string before = Unmarked(page);
    ASSERT_TRUE(action.act(page));
    page.Idle();
    const std::string after = Unmarked(page);
    ASSERT_NE(after, before);
    const ElementPtr alpha = CardOf(page, "a");
    ASSERT_TRUE(alpha);
    for (const BOOL undo : {TRUE, FALSE, TRUE}) {
      page.page->doc->UndoRedo(undo);
      page.session->Pump();
      EXPECT_EQ(Unmarked(page), undo ? before : after);
      // Taken card by card: the card no step touched is still the one shown.
      EXPECT_EQ(CardOf(page, "a"), alpha);
      EXPECT_TRUE(page.view.GetState().IsShowingDesign());
    }
    // The design stands for the undone text: an edit after it changes only what it types.
    page.Select("Gam|ma");
    page.Type("x");
    page.Idle();
    EXPECT_EQ(Unmarked(page), With(before, "<p>Gam", "x"));
    EXPECT_FALSE(page.view.IsContentChanged());
  }
}

// Where card `id` stands in `page`, with the white space that leads to it.
std::pair<std::size_t, std::size_t> CardSpan(const std::string& page, const std::string& id) {
  std::size_t begin = page.find("<card id=\"" + id + "\"");
  const std::size_t end = page.find("</card>", begin) + 7;
  while (begin > 0 && std::string(" \t\r\n").find(page[begin - 1]) != std::string::npos) --begin;
  return {begin, end};
}

std::string CardText(const std::string& page, const std::string& id) {
  const auto [begin, end] = CardSpan(page, id);
  return page.substr(begin, end - begin);
}

std::string WithoutCardText(const std::string& page, const std::string& id) {
  const auto [begin, end] = CardSpan(page, id);
  return page.substr(0, begin) + page.substr(end);
}

// `card` (with its leading white space) put after the last card of `page`.
std::string AfterLastCard(const std::string& page, const std::string& card) {
  std::string text = page;
  return text.insert(text.rfind("</card>") + 7, card);
}

TEST(DesignViewCommit, CardActionsOnALongDeckKeepEveryOtherByteAndUndoGivesThemBack) {
  const auto selectWhole = [](ViewedPage& page, const std::string& id) {
    const ElementPtr card = CardOf(page, id);
    page.session->editor().GetSelection().SetRange(page.doc().BeginCp(*card), page.doc().EndCp(*card));
    page.Key(46);
    return true;
  };
  const struct {
    const char* name;
    std::function<bool(ViewedPage&)> act;
    // The text after the action, from the text before; empty: check the copy.
    std::function<std::string(const std::string&)> expected;
  } actions[] = {
      {"the first card deleted", [&](ViewedPage& page) { return selectWhole(page, "c0"); },
       [](const std::string& before) { return WithoutCardText(before, "c0"); }},
      {"the last card deleted", [&](ViewedPage& page) { return selectWhole(page, "c39"); },
       [](const std::string& before) { return WithoutCardText(before, "c39"); }},
      {"the card after a comment deleted", [&](ViewedPage& page) { return selectWhole(page, "c10"); },
       [](const std::string& before) { return WithoutCardText(before, "c10"); }},
      {"the card with a script deleted", [&](ViewedPage& page) { return selectWhole(page, "c20"); },
       [](const std::string& before) { return WithoutCardText(before, "c20"); }},
      {"the first card moved to the end",
       [](ViewedPage& page) {
         return page.session->Drag(CardOf(page, "c0"), page.session->At("card 39 \xC2\xA9 and a few more|"), true);
       },
       [](const std::string& before) { return AfterLastCard(WithoutCardText(before, "c0"), CardText(before, "c0")); }},
      {"the card after a comment moved to the end",
       [](ViewedPage& page) {
         return page.session->Drag(CardOf(page, "c10"), page.session->At("card 39 \xC2\xA9 and a few more|"), true);
       },
       [](const std::string& before) {
         return AfterLastCard(WithoutCardText(before, "c10"), CardText(before, "c10"));
       }},
      {"the first card copied to the end: its id is the original's alone",
       [](ViewedPage& page) {
         return page.session->Drag(CardOf(page, "c0"), page.session->At("card 39 \xC2\xA9 and a few more|"), false);
       },
       nullptr},
  };
  // The common form, and a device's page, which is validated.
  for (const Node node : {Node::AllDevices, Node::Wap}) {
    const std::string deck = LongDeck("\n");
    for (const auto& action : actions) {
      SCOPED_TRACE(std::string(action.name) + (node == Node::Wap ? ", validated" : ""));
      ViewedPage page(deck, node);
      const std::string before = Unmarked(page);  // its editing form: the script encoded
      ASSERT_TRUE(action.act(page));
      page.Idle();
      const std::string after = Unmarked(page);
      if (action.expected) {
        EXPECT_EQ(after, action.expected(before));
      } else {
        // The copy: the text before with one card more after the last, without an id.
        const std::size_t lastEnd = before.rfind("</card>") + 7;
        const std::size_t copyEnd = after.rfind("</card>") + 7;
        ASSERT_GT(copyEnd, lastEnd);
        EXPECT_EQ(after.substr(0, lastEnd) + after.substr(copyEnd), before);
        const std::string copy = after.substr(lastEnd, copyEnd - lastEnd);
        EXPECT_EQ(copy.find(" id="), std::string::npos) << copy;
        EXPECT_NE(copy.find("Words of card 0"), std::string::npos) << copy;
      }
      // The page's XML is what parsing its text whole gives.
      const auto parsedWhole = [&page] {
        std::string fromDoc, fromText;
        CXmlDocument whole;
        if (whole.LoadXml(page.page->Markup(), FALSE) != S_OK) return std::string("(the text does not parse)");
        (void)page.page->doc->GetXmlDocument().GetXml(fromDoc);
        (void)whole.GetXml(fromText);
        return fromDoc == fromText ? std::string() : fromDoc + "\n  differs from a whole parse:\n" + fromText;
      };
      EXPECT_EQ(parsedWhole(), "");
      for (const BOOL undo : {TRUE, FALSE, TRUE}) {
        page.page->doc->UndoRedo(undo);
        page.session->Pump();
        EXPECT_EQ(Unmarked(page), undo ? before : after);
        EXPECT_EQ(parsedWhole(), "");
      }
    }
  }
}

TEST(DesignViewCommit, EnterSplitsAParagraphWithoutTouchingItsNeighbours) {
  ViewedPage page(kThreeCards);
  page.Select("Alpha| one");
  page.Type("\r");
  page.Idle();
  std::string text = page.page->Markup();
  StripMarkers(text);
  std::string expected = kThreeCards;
  expected.replace(expected.find("Alpha one"), 9, "Alpha</p>\n\t\t<p>one");
  EXPECT_EQ(FromDeck(text), FromDeck(expected));
}

TEST(DesignViewUpdate, AChangeMadeElsewhereRemakesOnlyTheCardsItChanged) {
  ViewedPage page(kThreeCards, Node::AllDevices, false);
  const ElementPtr a = CardOf(page, "a"), b = CardOf(page, "b");
  std::string text = page.page->Markup();
  // As the source view commits: one card edited, one added, one removed.
  text.replace(text.find("Gamma"), 5, "Gamma!");
  text.insert(text.find("\n</wml>"), "\n\t<card id=\"d\"><p>Delta</p></card>");
  text.erase(text.find(kCardB), kCardB.size());
  ASSERT_TRUE(page.page->doc->SetMarkup(text, nullptr, kMarkupEdit, FALSE));
  EXPECT_EQ(CardOf(page, "a"), a);  // untouched: the same element
  EXPECT_EQ(CardOf(page, "b"), nullptr);
  ASSERT_TRUE(CardOf(page, "c"));
  EXPECT_NE(CardOf(page, "c")->InnerText().find("Gamma!"), std::string::npos);
  ASSERT_TRUE(CardOf(page, "d"));
  EXPECT_NE(CardOf(page, "d")->InnerText().find("Delta"), std::string::npos);
  (void)b;
  // And the design view reads back as the page now stands.
  page.Select("Del|ta");
  page.Type("x");
  page.Idle();
  std::string after = page.page->Markup();
  StripMarkers(after);
  EXPECT_EQ(after, [&] {
    std::string expected = text;
    StripMarkers(expected);
    return expected.insert(expected.find("Delta") + 3, "x");
  }());
}

// Two cards on lines of their own, as the source view shows a deck.
const std::string kAlphaBeta =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml>\n\t<card id=\"a\">\n\t\t<p>Alpha</p>\n\t</card>\n"
    "\t<card id=\"b\">\n\t\t<p>Beta</p>\n\t</card>\n</wml>\n";

// The cards a commit from the source view changed are made again from a
// deck of their own, which declares only its own elements: in either kind
// of node each comes out as a load of the page makes it.
TEST(DesignViewUpdate, ACardMadeAgainIsTheCardALoadOfThePageMakes) {
  const std::string card =
      "<card id=\"b\" title=\" Two \" newcontext=\"true\">\n\t\t<p align=\"center\">Beta&nbsp;<b>bold</b>"
      "<br/><select name=\"s\"><option value=\"1\">One</option></select>"
      "<input name=\"n\" type=\"text\"/></p>\n\t\t<do type=\"accept\"><go href=\"#a\"/></do>\n\t</card>";
  for (const Node node : {Node::AllDevices, Node::Wap}) {
    SCOPED_TRACE(node == Node::Wap ? "device node" : "all devices");
    ViewedPage page(kAlphaBeta, node, false);
    ASSERT_TRUE(CardOf(page, "b"));
    const ElementPtr a = CardOf(page, "a");
    std::string text = page.page->Markup();
    const std::size_t at = text.find("<card id=\"b\">");
    text.replace(at, text.find("</card>", at) + 7 - at, card);
    ASSERT_TRUE(page.page->doc->SetMarkup(text, nullptr, kMarkupEdit, FALSE));
    EXPECT_EQ(CardOf(page, "a"), a) << "only the changed card is made again";
    ViewedPage loaded(page.page->Markup(), node, false);
    ASSERT_TRUE(CardOf(page, "b"));
    ASSERT_TRUE(CardOf(loaded, "b"));
    EXPECT_EQ(tellmar::htmledit::OuterHtml(*CardOf(page, "b")), tellmar::htmledit::OuterHtml(*CardOf(loaded, "b")));
  }
}

// Commits from the source view one after another, of every kind, each an edit
// of the text the source view shows: each shows the page a load of the new
// text shows, whether the design view took it card by card or whole. Only the
// cards an edit of cards changed are made again; a page that stops parsing
// keeps the cards it showed, grey, and once mended shows the mended text.
TEST(DesignViewUpdate, EachSourceEditShowsWhatALoadOfTheNewTextShows) {
  const std::string deck =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
      "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml>\n\t<template><do type=\"prev\"><prev/></do></template>\n"
      "\t<card id=\"a\">\n\t\t<p>Alpha</p>\n\t</card>\n\t<card id=\"b\">\n\t\t<p>Beta</p>\n\t</card>\n"
      "\t<card id=\"c\">\n\t\t<p>Gamma</p>\n\t</card>\n</wml>\n";
  const struct {
    const char* what;
    std::string from, to;
    bool parses;
    std::vector<std::string> kept;  // cards that stay the same elements
  } edits[] = {
      {"text typed in a card", "<p>Beta</p>", "<p>Betas</p>", true, {"a", "c"}},
      {"an attribute", "<card id=\"b\">", "<card id=\"b\" title=\"Two\">", true, {"a", "c"}},
      {"a new element", "<p>Gamma</p>", "<p>Gamma<br/><b>bold</b></p>", true, {"a", "b"}},
      {"a card added", "\n</wml>", "\n\t<card id=\"d\">\n\t\t<p>Delta</p>\n\t</card>\n</wml>", true, {"a", "b", "c"}},
      {"the mark-up broken", "<p>Alpha</p>", "<p>Alpha</b>", false, {"a", "b", "c", "d"}},
      {"the mark-up mended", "<p>Alpha</b>", "<p>Alpha!</p>", true, {}},
      {"a server script", "<p>Betas</p>", "<p>Betas <% Response.Write(name) %></p>", true, {"a", "c", "d"}},
      {"an entity", "<p>Gamma<br/>", "<p>Gamma&amp;&#169;&nbsp;<br/>", true, {"a", "b", "d"}},
      {"an edit across two cards",
       "Alpha!</p>\n\t</card>\n\t<card id=\"b\" title=\"Two\">\n\t\t<p>Betas",
       "Alpha?</p>\n\t</card>\n\t<card id=\"b\" title=\"Two\">\n\t\t<p>Betas!",
       true,
       {"c", "d"}},
      {"the template", "<prev/></do></template>", "<prev/></do><do type=\"help\"><prev/></do></template>", true, {}},
      {"the head", "<wml>\n", "<wml>\n\t<head><meta name=\"x\" content=\"y\"/></head>\n", true, {}},
  };
  for (const Node node : {Node::AllDevices, Node::Wap}) {
    SCOPED_TRACE(node == Node::Wap ? "device node" : "all devices");
    ViewedPage page(deck, node, false);
    ASSERT_TRUE(page.view.GetState().IsShowingDesign()) << page.view.GetState().GetUnshownReason();
    for (const auto& edit : edits) {
      SCOPED_TRACE(edit.what);
      std::vector<ElementPtr> before;
      for (const std::string& id : edit.kept) before.push_back(CardOf(page, id));
      CMunderDoc& doc = *page.page->doc;
      std::string text = doc.GetRawForm(page.page->Markup());
      const std::size_t at = text.find(edit.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, edit.from.size(), edit.to);
      (void)doc.SetMarkup(doc.GetEditingForm(text), nullptr, kMarkupEdit, FALSE);
      for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(CardOf(page, edit.kept[k]), before[k]) << "card " << edit.kept[k] << " made again";
      }
      ASSERT_TRUE(page.view.GetState().IsShowingDesign()) << page.view.GetState().GetUnshownReason();
      EXPECT_EQ(page.view.IsReadOnly() != FALSE, !edit.parses);
      if (!edit.parses) continue;
      ViewedPage loaded(page.page->Markup(), node, false);
      ASSERT_TRUE(loaded.view.GetState().IsShowingDesign()) << loaded.view.GetState().GetUnshownReason();
      EXPECT_EQ(htmledit::OuterHtml(*page.doc().Body()), htmledit::OuterHtml(*loaded.doc().Body()));
    }
  }
}

// A source-view commit that changes one card parses the page's change and a
// deck of that card, each once, and hands the design sheets' text to the
// design view as they write it: no DOM of the design is read from it and
// written out again.
TEST(DesignViewUpdate, ASourceCommitParsesTheChangedCardOnceAndWritesNothingOut) {
  for (const Node node : {Node::AllDevices, Node::Wap}) {
    SCOPED_TRACE(node == Node::Wap ? "device node" : "all devices");
    ViewedPage page(kAlphaBeta, node, false);
    const ElementPtr a = CardOf(page, "a");
    ASSERT_TRUE(a);
    std::string text = page.page->Markup();
    text.insert(text.find("Beta") + 4, "s");
    const std::size_t parsed = CXmlDocument::TextsParsed(), written = CXmlDocument::TextsWritten();
    ASSERT_TRUE(page.page->doc->SetMarkup(text, nullptr, kMarkupEdit, FALSE));
    EXPECT_EQ(CXmlDocument::TextsParsed() - parsed, 2U) << "the page's change and the changed card's deck";
    EXPECT_EQ(CXmlDocument::TextsWritten() - written, 0U);
    EXPECT_EQ(CardOf(page, "a"), a) << "taken card by card";
    ASSERT_TRUE(CardOf(page, "b"));
    EXPECT_NE(CardOf(page, "b")->InnerText().find("Betas"), std::string::npos);
  }
}

// -- Failures ---------------------------------------------------------------------------

TEST(DesignViewFailure, ACleaningFailureKeepsTheEditPendingTellsOnceAndLosesNothing) {
  ViewedPage page(Page(kDeck));
  page.Select("T|wo");
  page.Type("w");
  // An element HTML Tidy does not know makes the cleaning fail.
  auto odd = page.session->editor().Markup().CreateElement("zorvekodd");
  ASSERT_TRUE(odd.ok());
  MarkupPointer at(page.doc());
  at.MoveAdjacentToElement(*page.First("p"), Adjacency::AfterBegin);
  ASSERT_TRUE(page.session->editor().Markup().InsertElement(*odd, at, at).ok());
  page.Idle();
  page.Idle();
  EXPECT_EQ(page.Plain(), kDeck);  // the page keeps its text and still parses
  EXPECT_TRUE(page.view.IsContentChanged());
  EXPECT_EQ(page.world.shell->mainFrame.statusMessages, std::vector<std::string>{kDesignReadBackFailed});
  page.Type("o");  // keys still go in
  EXPECT_TRUE(page.beeps().empty());

  ASSERT_TRUE(page.session->editor().Markup().RemoveElement(**odd).ok());
  page.Idle();
  EXPECT_FALSE(page.view.IsContentChanged());
  EXPECT_NE(page.Deck().find("<p>Two" + C + "wo</p>"), std::string::npos) << page.Deck();
}

// Every page of the bundled sample project shows in the design view: the
// all-devices decks in their common form, the device nodes' decks validated
// as WAP 1.1.
TEST(DesignViewLoad, EveryPageOfTheSampleProjectIsShown) {
  namespace fs = std::filesystem;
  int pages = 0;
  for (const auto& file : fs::recursive_directory_iterator(fs::path(TELLMAR_SOURCE_DIR) / "data" / "Sample")) {
    const std::string extension = file.path().extension().string();
    if (extension != ".all" && extension != ".wml") continue;
    SCOPED_TRACE(file.path().string());
    ViewedPage page(testing::ReadAll(file.path().string()), extension == ".all" ? Node::AllDevices : Node::Wap);
    ASSERT_TRUE(page.page);
    EXPECT_TRUE(page.view.GetState().IsShowingDesign()) << page.view.GetState().GetUnshownReason();
    EXPECT_FALSE(page.doc().ElementsByTagName("div").empty());
    ++pages;
  }
  EXPECT_EQ(pages, 12);
}

TEST(DesignViewFailure, APageThatIsNotWellFormedIsShownReadOnlyWithTheReason) {
  ViewedPage page(Page("<wml><card id=\"a\"><p>x</card></wml>"));
  EXPECT_FALSE(page.view.GetState().IsShowingDesign());
  EXPECT_TRUE(page.view.IsReadOnly());
  // The position is given once, with its column.
  const std::string reason = page.view.GetState().GetUnshownReason();
  EXPECT_NE(reason.find("(line 2, column "), std::string::npos) << reason;
  EXPECT_EQ(reason.find("Line:"), std::string::npos) << reason;
  EXPECT_TRUE(std::isupper(static_cast<unsigned char>(page.view.GetState().GetUnshownReason()[0])))
      << page.view.GetState().GetUnshownReason();
  EXPECT_NE(page.doc().Body()->InnerText().find(page.view.GetState().GetUnshownReason()), std::string::npos)
      << page.doc().Body()->InnerText();
  EXPECT_FALSE(page.page->doc->IsReadOnly());  // the source view still edits it
  const std::string before = page.page->Markup();
  page.Type("a");
  page.view.CommitSelection();
  page.Idle();
  EXPECT_EQ(page.page->Markup(), before);
}

// Decks of `cards` empty cards: with the deck element, cards + 1 elements.
std::string EmptyCards(std::size_t cards) {
  std::string deck = "<wml>";
  for (std::size_t i = 0; i < cards; ++i) deck += "<card/>";
  return Page(deck + "</wml>");
}

TEST(DesignViewBound, APageBeyondItIsLeftToTheSourceViewUntilItShrinks) {
  const struct {
    std::string page;
    std::string reason;
  } cases[] = {
      {EmptyCards(20000), "It has 20,001 elements, more than the 20,000 the design view shows."},
      // One card and a comment of 1.2 MB.
      {Page("<wml><!--" + std::string(1200 * 1024, 'x') + "--><card id=\"a\"><p>x</p></card></wml>"),
       "It is 1.2 MB, more than the 1 MB the design view shows."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ViewedPage page(c.page);
    ASSERT_TRUE(page.page);
    EXPECT_FALSE(page.view.GetState().IsShowingDesign());
    EXPECT_EQ(page.view.GetState().GetUnshownReason(), c.reason);
    EXPECT_NE(page.doc().Body()->InnerText().find(c.reason), std::string::npos) << page.doc().Body()->InnerText();
    EXPECT_TRUE(page.view.IsReadOnly());
    EXPECT_FALSE(page.page->doc->IsReadOnly());  // the source view edits it
    // Nothing typed into the message reaches the page.
    const std::string before = page.page->Markup();
    page.Type("a");
    page.Idle();
    EXPECT_EQ(page.page->Markup(), before);
    std::string smaller = Page(kTwoCards);
    ASSERT_TRUE(page.page->doc->SetMarkup(smaller, nullptr, kMarkupEdit, FALSE));
    EXPECT_TRUE(page.view.GetState().IsShowingDesign()) << page.view.GetState().GetUnshownReason();
    EXPECT_FALSE(page.view.IsReadOnly());
    std::string larger = c.page;
    ASSERT_TRUE(page.page->doc->SetMarkup(larger, nullptr, kMarkupEdit, FALSE));
    EXPECT_EQ(page.view.GetState().GetUnshownReason(), c.reason);
  }
}

TEST(DesignViewBound, APageAtItIsShown) {
  ViewedPage page(Page(kTwoCards));  // five elements
  const std::size_t bytes = page.page->doc->GetMarkupLength();
  const struct {
    DesignViewBound bound;
    std::optional<std::string> reason;
  } cases[] = {
      {{5, bytes}, std::nullopt},
      {{4, bytes}, "It has 5 elements, more than the 4 the design view shows."},
      {{5, bytes - 1}, "It is 1 KB, more than the 1 KB the design view shows."},  // a page of under 1 KB
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound.elements);
    EXPECT_EQ(PageBeyondDesignView(*page.page->doc, c.bound), c.reason);
  }
}

TEST(DesignViewFailure, APageTheSheetsCannotShowComesBackOnceFixedInTheSource) {
  // Capitals in an attribute name cannot travel through HTML.
  ViewedPage page(Page("<wml><card id=\"a\" onTimer=\"x\"><p>x</p></card></wml>"));
  EXPECT_FALSE(page.view.GetState().IsShowingDesign());
  EXPECT_TRUE(page.view.IsReadOnly());
  // The reason reads as a sentence of its own between the other two.
  EXPECT_EQ(page.view.GetState().GetUnshownReason(), "Its mark-up could not be turned into the design view's HTML.");
  EXPECT_NE(page.doc().Body()->InnerText().find("design view.\nIts mark-up"), std::string::npos)
      << page.doc().Body()->InnerText();
  EXPECT_EQ(page.doc().Body()->GetAttribute("bgcolor").value_or(""), "threedface");
  std::string fixed = Page(kTwoCards);
  ASSERT_TRUE(page.page->doc->SetMarkup(fixed, nullptr, kMarkupEdit, FALSE));
  EXPECT_TRUE(page.view.GetState().IsShowingDesign());
  EXPECT_FALSE(page.view.IsReadOnly());
  EXPECT_NE(page.doc().Body()->GetAttribute("bgcolor").value_or(""), "threedface");
}

// -- Editing rules ------------------------------------------------------------------------

// Where the caret goes before the keys: a text mark, or next to an element.
struct Place {
  std::string marked;  // "T|wo"; empty: next to `tag.cls`
  std::string tag, cls;
  Adjacency adjacency = Adjacency::BeforeBegin;
  bool select = false;  // select the element whole instead
};

struct RuleCase {
  const char* name;
  std::string deck;
  Place place;
  std::string typed;     // typed characters ...
  int key = 0;           // ... or one key
  std::string expected;  // the deck afterwards, markers stripped
  int beeps = 0;
  bool lastCardMessage = false;
};

void PutCaret(ViewedPage& page, const Place& place) {
  if (!place.marked.empty()) {
    page.Select(place.marked);
    return;
  }
  const ElementPtr element = page.First(place.tag, place.cls);
  ASSERT_TRUE(element);
  if (place.select) {
    MarkupPointer start(page.doc()), end(page.doc());
    start.MoveAdjacentToElement(*element, Adjacency::BeforeBegin);
    end.MoveAdjacentToElement(*element, Adjacency::AfterEnd);
    page.session->editor().GetSelection().SetRange(start.Position(), end.Position());
    return;
  }
  MarkupPointer at(page.doc());
  ASSERT_TRUE(at.MoveAdjacentToElement(*element, place.adjacency));
  page.session->editor().GetSelection().SetCaret(at.Position());
}

TEST(DesignViewRules, KeysFollowTheRules) {
  const std::string kLink = "<wml><card id=\"a\"><p>Go <a href=\"#b\">there</a> now</p><p>Two</p></card></wml>";
  const std::string kOne = "<wml><card id=\"a\"><p>A</p></card></wml>";
  const RuleCase cases[] = {
      {"typing in a paragraph",
       kDeck,
       {"T|wo", "", ""},
       "x",
       0,
       "<wml><template><do type=\"prev\"><prev/></do></template><card id=\"a\"><p>Go <a href=\"#b\">there</a> "
       "now</p><p>Txwo</p></card></wml>"},
      {"typing directly in the template beeps",
       kDeck,
       {"", "div", "w-template", Adjacency::BeforeEnd},
       "x",
       0,
       kDeck,
       1},
      {"typing in a label beeps", kDeck, {"Temp|late", "", ""}, "x", 0, kDeck, 1},
      {"typing between paragraphs makes one",
       kLink,
       {"", "p", "", Adjacency::AfterEnd},
       "x",
       0,
       "<wml><card id=\"a\"><p>Go <a href=\"#b\">there</a> now</p><p>x</p><p>Two</p></card></wml>"},
      {"Enter after the last paragraph makes one and nothing else",
       kOne,
       {"", "div", "w-body", Adjacency::BeforeEnd},
       "",
       0,
       "<wml><card id=\"a\"><p>A</p><p></p></card></wml>"},
      {"Backspace after a unit deletes it whole",
       kLink,
       {"", "span", "w-a", Adjacency::AfterEnd},
       "",
       keys::kBack,
       "<wml><card id=\"a\"><p>Go  now</p><p>Two</p></card></wml>"},
      {"Delete before a unit deletes it whole",
       kLink,
       {"", "span", "w-a", Adjacency::BeforeBegin},
       "",
       keys::kDelete,
       "<wml><card id=\"a\"><p>Go  now</p><p>Two</p></card></wml>"},
      {"Right arrow jumps over a unit",
       kLink,
       {"", "span", "w-a", Adjacency::BeforeBegin},
       "",
       keys::kRight,
       "<wml><card id=\"a\"><p>Go <a href=\"#b\">there</a>x now</p><p>Two</p></card></wml>"},
      {"Left arrow jumps over a unit",
       kLink,
       {"", "span", "w-a", Adjacency::AfterEnd},
       "",
       keys::kLeft,
       "<wml><card id=\"a\"><p>Go x<a href=\"#b\">there</a> now</p><p>Two</p></card></wml>"},
      {"Delete on the only card keeps it",
       kOne,
       {"", "div", "i-wml-card", Adjacency::BeforeBegin, true},
       "",
       keys::kDelete,
       kOne,
       0,
       true},
      {"Backspace after the only card keeps it",
       kOne,
       {"", "div", "i-wml-card", Adjacency::AfterEnd},
       "",
       keys::kBack,
       kOne,
       0,
       true},
      {"Delete before the only card keeps it",
       kOne,
       {"", "div", "i-wml-card", Adjacency::BeforeBegin},
       "",
       keys::kDelete,
       kOne,
       0,
       true},
      {"Delete on one of two cards deletes it",
       kTwoCards,
       {"", "div", "i-wml-card", Adjacency::BeforeBegin, true},
       "",
       keys::kDelete,
       "<wml><card id=\"b\"><p>B</p></card></wml>"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewedPage page(Page(c.deck));
    ASSERT_TRUE(page.view.GetState().IsShowingDesign());
    PutCaret(page, c.place);
    if (c.key == keys::kLeft || c.key == keys::kRight) {
      page.Key(c.key);
      page.Type("x");
    } else if (c.key != 0) {
      page.Key(c.key);
    } else if (c.typed.empty()) {
      page.Type("\r");
    } else {
      page.Type(c.typed);
    }
    page.Idle();
    EXPECT_EQ(page.Plain(), c.expected);
    EXPECT_EQ(page.beeps().size(), static_cast<std::size_t>(c.beeps));
    const auto& messages = page.world.shell->prompter.messages;
    EXPECT_EQ(!messages.empty() && messages.back().text == kLastCard, c.lastCardMessage);
  }
}

// Presses the left button at a point of the page and lets it go.
void Click(ViewedPage& page, int x, int y) {
  htmledit::MouseInput input;
  input.clientX = x;
  input.clientY = y;
  page.session->editor().MouseDown(input);
  page.session->editor().MouseUp(input);
  page.session->Pump();
}

// Clicks in the middle of the caret-sized box at stream position `cp`.
void ClickAt(ViewedPage& page, long cp) {
  const auto box = page.session->layout().PositionRect(cp);
  ASSERT_TRUE(box);
  Click(page, box->left + 1, box->top + box->height / 2);
}

TEST(DesignViewRules, ASelectListAfterALineBreakOffersItsSheet) {
  // The sample's contact page: "Topic:", a line break and indentation, then
  // the select list. A click selects it whole; the markers must land on it,
  // not in the blank text before it, for its sheet to be offered.
  std::ifstream file(std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/All Devices/contact.all", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ViewedPage page(bytes);
  ASSERT_TRUE(page.view.GetState().IsShowingDesign()) << page.view.GetState().GetUnshownReason();
  const std::string before = FromDeck(page.page->Markup());
  ClickAt(page, page.doc().BeginCp(*page.First("span", "w-select")) + 2);
  page.Idle();
  std::string after = FromDeck(page.page->Markup());
  EXPECT_NE(after.find("Topic:\n      " + S + "<select"), std::string::npos) << after;
  StripMarkers(after);
  EXPECT_EQ(after, before);  // a click moves the markers and nothing else
  bool offered = false;
  for (const ContextMenuEntry& entry : page.view.GetContextCommands().PrepareContextMenu())
    offered |= entry.text == "Select List Properties...";
  EXPECT_TRUE(offered);
}

TEST(DesignViewRules, MovesAndClicksBesideALinkLeaveItWhole) {
  // Navigation paragraphs as WAP pages have them: one that ends in a link,
  // one that starts with one. A move or a click beside a link never selects
  // it, so the next key adds text beside it or takes it whole, as at a unit.
  const std::string kNav =
      "<wml><card id=\"n\"><p>The site now reaches every phone.</p><p><a href=\"index.wml\">Home</a></p>"
      "<p><a href=\"top.wml\">Top</a> of page</p></card></wml>";
  const auto after = [&kNav](const std::string& from, const std::string& to) {
    std::string deck = kNav;
    deck.replace(deck.find(from), from.size(), to);
    return deck;
  };
  const Place kBeforeHome{"", "span", "w-a", Adjacency::BeforeBegin};
  const struct {
    const char* name;
    Place caret;
    std::vector<int> keys;
    htmledit::Modifiers modifiers;
    std::string typed;
    std::string expected;
  } cases[] = {
      {"End at a paragraph's final link, then typing",
       kBeforeHome,
       {keys::kEnd},
       {},
       "Zq",
       after("Home</a>", "Home</a>Zq")},
      {"Down into a final link, End, typing",
       Place{"phone.|", "", ""},
       {keys::kDown, keys::kEnd},
       {},
       "Zq",
       after("Home</a>", "Home</a>Zq")},
      {"Home before a paragraph's first link, then typing",
       Place{"of page|", "", ""},
       {keys::kHome},
       {},
       "Zq",
       after("<p><a href=\"top", "<p>Zq<a href=\"top")},
      {"Up into a link from below", Place{"of page|", "", ""}, {keys::kUp}, {}, "Zq", after("Home</a>", "Home</a>Zq")},
      {"End, then Backspace takes the link whole",
       kBeforeHome,
       {keys::kEnd, keys::kBack},
       {},
       "",
       after("<p><a href=\"index.wml\">Home</a></p>", "<p></p>")},
      {"Home, then Delete takes the link whole",
       Place{"of page|", "", ""},
       {keys::kHome, keys::kDelete},
       {},
       "",
       after("<a href=\"top.wml\">Top</a> ", "")},
      {"a caret put inside a link goes beside it",
       Place{"T|op", "", ""},
       {},
       {},
       "Zq",
       after("<p><a href=\"top", "<p>Zq<a href=\"top")},
      {"Shift+End selects the link, and typing replaces it",
       kBeforeHome,
       {keys::kEnd},
       {.shift = true},
       "Zq",
       after("<a href=\"index.wml\">Home</a>", "Zq")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewedPage page(Page(kNav));
    ASSERT_TRUE(page.view.GetState().IsShowingDesign());
    PutCaret(page, c.caret);
    page.session->Pump();
    for (const int key : c.keys) page.Key(key, c.modifiers);
    // Only Shift selects the link; every other move leaves a caret.
    EXPECT_EQ(page.view.IsSelectionInAtomicMaster() != FALSE, c.modifiers.shift);
    page.Type(c.typed);
    page.Idle();
    EXPECT_EQ(page.Plain(), c.expected);
    EXPECT_TRUE(page.beeps().empty());
  }

  // A click right of a final link: the caret after it; on the link: the link.
  ViewedPage page(Page(kNav));
  const ElementPtr home = page.First("span", "w-a");
  const auto end = page.session->layout().PositionRect(page.doc().EndCp(*home));
  ASSERT_TRUE(end);
  Click(page, end->left + 200, end->top + end->height / 2);
  EXPECT_FALSE(page.view.HasSelection());
  page.Type("Zq");
  page.Idle();
  EXPECT_EQ(page.Plain(), after("Home</a>", "Home</a>Zq"));
  ClickAt(page, page.doc().BeginCp(*page.First("span", "w-a")) + 2);
  EXPECT_TRUE(page.view.IsSelectionInAtomicMaster());
}

TEST(DesignViewRules, ArrowsAndLineMovesGoFromCardToCardAndNeverTakeOne) {
  // A card is a unit too: its frame (title, border) stands for the whole
  // card, and typing there replaced the card. Keys at a card's edge go on to
  // the next card's text.
  const std::string kCards = "<wml><card id=\"a\"><p>One</p></card><card id=\"b\"><p>Two</p></card></wml>";
  const struct {
    const char* name;
    const char* caret;
    int key;
    const char* expected;
  } cases[] = {
      {"Left at the start of a card's text", "|Two", keys::kLeft, "<p>OneZq</p>"},
      {"Right at the end of a card's text", "One|", keys::kRight, "<p>ZqTwo</p>"},
      {"Left at the start of the first card", "|One", keys::kLeft, "<p>ZqOne</p>"},
      {"Right at the end of the last card", "Two|", keys::kRight, "<p>TwoZq</p>"},
      {"Up past a card's title", "|Two", keys::kUp, "<p>ZqOne</p>"},
      {"Down past a card's title", "One|", keys::kDown, "<p>TwoZq</p>"},
      {"Up at the first card", "On|e", keys::kUp, "<p>ZqOne</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewedPage page(Page(kCards));
    ASSERT_TRUE(page.view.GetState().IsShowingDesign());
    page.Select(c.caret);
    page.session->Pump();
    page.Key(c.key);
    EXPECT_FALSE(page.view.HasSelection());
    page.Type("Zq");
    page.Idle();
    const std::string deck = page.Plain();
    EXPECT_NE(deck.find(c.expected), std::string::npos) << deck;
    EXPECT_NE(deck.find("<card id=\"a\">"), std::string::npos) << deck;
    EXPECT_NE(deck.find("<card id=\"b\">"), std::string::npos) << deck;
  }
}

TEST(DesignViewLoad, AnElementSelectedWholeComesBackAsItsContent) {
  // Reloaded from the page's markers (not the active window), a selection of
  // exactly one element selects what it holds; one of more does not.
  const struct {
    std::string paragraph;
    bool content;
  } cases[] = {
      {"A" + S + "<b>bold</b>" + E + "C", true},
      {"A" + S + "<b>bold</b>C" + E, false},
  };
  for (const auto& c : cases) {
    ViewedPage page(Page("<wml><card id=\"a\"><p>" + c.paragraph + "</p></card></wml>"), Node::AllDevices, false);
    const htmledit::ElementPtr bold = page.First("b");
    const htmledit::Selection& selection = page.session->editor().GetSelection();
    EXPECT_EQ(selection.Start(), page.doc().BeginCp(*bold) + (c.content ? 1 : 0)) << c.paragraph;
    if (c.content) {
      EXPECT_EQ(selection.End(), page.doc().EndTagCp(*bold));
    }
  }
}

TEST(DesignViewRules, AClickInsideAUnitSelectsItWholeAndTheCommandsRefuseIt) {
  ViewedPage page(Page(kDeck));
  ASSERT_TRUE(page.view.GetState().IsShowingDesign());
  // On the link's text: the whole link, which the formatting and clipboard commands refuse.
  ClickAt(page, page.doc().BeginCp(*page.First("span", "w-a")) + 3);
  MarkupPointer start(page.doc()), end(page.doc());
  ASSERT_TRUE(page.view.GetSelectionPointers(start, end));
  EXPECT_EQ(start.PeekRight().element(), page.First("span", "w-a"));
  EXPECT_EQ(end.PeekLeft().element(), page.First("span", "w-a"));
  EXPECT_TRUE(page.view.IsSelectionInAtomicMaster());
  page.Key('B', {false, true, false});
  EXPECT_EQ(page.beeps().size(), 1u);
  EXPECT_TRUE(page.view.OnCommand(design_cmd::kCopy));
  EXPECT_EQ(page.beeps().size(), 2u);

  // On the card's head: the whole card.
  ClickAt(page, page.doc().BeginCp(*page.First("div", "w-cardhead")) + 3);
  ASSERT_TRUE(page.view.GetSelectionPointers(start, end));
  EXPECT_EQ(start.PeekRight().element(), page.First("div", "i-wml-card"));
}

TEST(DesignViewRules, ClicksOutsideParagraphsPutTheCaretIntoOne) {
  // Where hit-testing may put a click outside the paragraphs, and the text
  // typed there afterwards.
  const struct {
    const char* name;
    Place place;
    const char* expected;
  } cases[] = {
      {"below all content", {"", "body", "", Adjacency::BeforeEnd}, "<p>Four!</p>"},
      {"just after a card", {"", "div", "i-wml-card", Adjacency::AfterEnd}, "<p>Two!</p></card>"},
      {"between a card's paragraphs", {"", "p", "", Adjacency::AfterEnd}, "<p>One!</p><p>Two</p>"},
      {"above a card", {"", "div", "i-wml-card", Adjacency::BeforeBegin}, "<p>!One</p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewedPage page(
        Page("<wml><card id=\"a\"><p>One</p><p>Two</p></card><card id=\"b\"><p>Three</p></card>"
             "<card id=\"c\"><p>Four</p></card></wml>"));
    MarkupPointer at(page.doc());
    ASSERT_TRUE(at.MoveAdjacentToElement(*page.First(c.place.tag, c.place.cls), c.place.adjacency));
    EXPECT_TRUE(page.view.PlaceCaretForClick(at));
    EXPECT_TRUE(page.doc().AllNamed("temp").empty());  // the anchor went once the caret stood there
    page.Type("!");
    page.Idle();
    EXPECT_NE(page.Plain().find(c.expected), std::string::npos) << page.Plain();
  }
}

// Records what an update handler sets.
struct RecordedUI : CCmdUI {
  UINT GetId() const override { return 0; }
  IMenuItems* GetSubMenu() override { return nullptr; }
  void Enable(bool enable) override { enabled = enable; }
  void SetCheck(bool check) override { checked = check; }
  void SetText(const std::string&) override {}
  bool enabled = true;
  bool checked = false;
};

TEST(DesignViewCommands, FormattingFollowsThePlatformMaskAndNeverOffersListsOrIndents) {
  ViewedPage page(Page(kDeck));
  page.Select("T|wo");
  const DWORD mask = page.view.GetEnabledCommandMask();
  const struct {
    unsigned id;
    bool enabled;
  } cases[] = {
      {design_cmd::kBold, (mask & 0x1) != 0},
      {design_cmd::kItalic, (mask & 0x2) != 0},
      {design_cmd::kUnderline, (mask & 0x4) != 0},
      {design_cmd::kJustifyCenter, (mask & 0x8) != 0},
      {design_cmd::kNumberedList, false},
      {design_cmd::kBullets, false},
      {design_cmd::kIndentLeft, false},
      {design_cmd::kIndentRight, false},
      {design_cmd::kSetTextColor, false},
  };
  for (const auto& c : cases) {
    RecordedUI ui;
    EXPECT_TRUE(page.view.OnUpdateCommand(c.id, ui));
    EXPECT_EQ(ui.enabled, c.enabled) << c.id;
  }
  RecordedUI other;
  EXPECT_FALSE(page.view.OnUpdateCommand(12345, other));
}

// The one list the view, its window and the page window read: each id once,
// with the component's command it runs, and the windows that route it.
TEST(DesignViewCommands, TheCommandListNamesEachCommandOnceWithWhatItRuns) {
  using K = DesignCommandKind;
  const struct {
    unsigned id;
    K kind;
    const char* name;
    DWORD bit;
    const char* align;
    bool window;
    bool frame;
  } cases[] = {
      {design_cmd::kBold, K::Format, "Bold", 0x1, nullptr, true, true},
      {design_cmd::kItalic, K::Format, "Italic", 0x2, nullptr, true, true},
      {design_cmd::kUnderline, K::Format, "Underline", 0x4, nullptr, true, true},
      {design_cmd::kJustifyLeft, K::Justify, "JustifyLeft", 0x8, "left", true, true},
      {design_cmd::kJustifyCenter, K::Justify, "JustifyCenter", 0x8, "center", true, true},
      {design_cmd::kJustifyRight, K::Justify, "JustifyRight", 0x8, "right", true, true},
      {design_cmd::kNumberedList, K::Format, "InsertOrderedList", 0x10, nullptr, true, true},
      {design_cmd::kBullets, K::Format, "InsertUnorderedList", 0x10, nullptr, true, true},
      {design_cmd::kIndentLeft, K::Format, "Outdent", 0x20, nullptr, true, true},
      {design_cmd::kIndentRight, K::Format, "Indent", 0x20, nullptr, true, true},
      {design_cmd::kSetTextColor, K::TextColor, nullptr, 0, nullptr, true, true},
      {design_cmd::kPaste, K::Clipboard, nullptr, 0, nullptr, false, false},
      {design_cmd::kCopy, K::Clipboard, nullptr, 0, nullptr, false, false},
      {design_cmd::kCut, K::Clipboard, nullptr, 0, nullptr, false, false},
      {design_cmd::kPrint, K::Print, nullptr, 0, nullptr, true, false},
  };
  ASSERT_EQ(DesignCommands().size(), std::size(cases));
  for (const auto& c : cases) {
    const DesignCommand* command = FindDesignCommand(c.id);
    ASSERT_NE(command, nullptr) << c.id;
    EXPECT_EQ(std::count_if(DesignCommands().begin(), DesignCommands().end(),
                            [&c](const DesignCommand& each) { return each.id == c.id; }),
              1)
        << c.id;
    EXPECT_EQ(command->kind, c.kind) << c.id;
    EXPECT_STREQ(command->name, c.name) << c.id;
    EXPECT_EQ(command->bit, c.bit) << c.id;
    EXPECT_STREQ(command->align, c.align) << c.id;
    EXPECT_EQ(IsWindowCommand(*command), c.window) << c.id;
    EXPECT_EQ(IsPageFrameCommand(*command), c.frame) << c.id;
  }
  EXPECT_EQ(FindDesignCommand(12345), nullptr);
}

TEST(DesignViewCommands, JustifyingSetsTheAlignOfEveryParagraphTheSelectionTouches) {
  ViewedPage page(Page(kDeck));
  page.Select("G|o there now\nT^wo");
  ASSERT_TRUE(page.view.OnCommand(design_cmd::kJustifyCenter));
  page.Idle();
  EXPECT_NE(page.Plain().find("<p align=\"center\">Go <a href=\"#b\">there</a> now</p><p align=\"center\">Two</p>"),
            std::string::npos)
      << page.Plain();
}

TEST(DesignViewCommands, BoldComesBackAsWml) {
  ViewedPage page(Page(kDeck));
  if ((page.view.GetEnabledCommandMask() & 0x1) == 0) GTEST_SKIP() << "the platform offers no bold";
  page.Select("|Two^");
  page.Key('B', {false, true, false});
  EXPECT_TRUE(page.beeps().empty());
  page.Idle();
  EXPECT_NE(page.Plain().find("<p><b>Two</b></p>"), std::string::npos) << page.Plain();
}

TEST(DesignViewCommands, DefaultFontSizeIsWhatTheComponentReportedAfterLoading) {
  ViewedPage page(Page(kDeck));
  page.Select("T|wo");
  EXPECT_EQ(page.view.GetFontCommand().GetDefaultFontSize(), 3);
  page.view.GetFontCommand().SetFontSize("dEfAuLt");
  EXPECT_TRUE(page.view.IsContentChanged());
}

}  // namespace
}  // namespace tellmar::test
