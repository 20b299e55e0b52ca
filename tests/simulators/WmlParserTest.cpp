// The WML parser: which elements make which records (cards, lines, soft keys, tasks, access keys), and what fails a deck.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "simcommon/ModelDump.h"

using simtest::Deck;
using simtest::EngineFixture;
using tellmar::sim::DumpCard;
using tellmar::sim::DumpTask;

namespace {

// A missing card is reported as a failure together with the dump, and the caller then gets an
// empty card instead of a null dereference, so the test can go on to its other checks.
const CCardCanvas& CardOf(const EngineFixture& f, int index = 0) {
  const CCardCanvas* card = f.engine.Deck().Card(index);
  EXPECT_NE(card, nullptr) << f.Dump();
  // Static, because the function returns a reference that has to outlive the call.
  static const CCardCanvas kNone(0, 0);
  return card ? *card : kNone;
}

// A digit without a binding reads as "none", so the tests compare bound and unbound keys as text
// and need no null check.
std::string TaskOfKey(const CCardCanvas& card, int digit) { return DumpTask(card.AccessKeyTask(digit)); }

TEST(WmlParser, OneWordCardGetsOneLineAndTheOkKeyThatGoesBack) {
  EngineFixture f;
  ASSERT_EQ(f.Load(Deck("<card><p>Hello</p></card>")), S_OK);
  EXPECT_EQ(f.engine.CurrentUrl(), "/site/deck.wml");
  const CCardCanvas& card = CardOf(f);
  ASSERT_EQ(card.ElementCount(), 1);
  EXPECT_EQ(card.Element(0)->kind, CCardElement::kText);
  EXPECT_EQ(card.Element(0)->text, "Hello");
  // The deck has no do element, so this key is one the parser added, complete with its label and a
  // prev task.
  ASSERT_EQ(card.SoftKeyCount(), 1);
  EXPECT_EQ(card.SoftKey(0)->kind, CSoftKey::kAccept);
  EXPECT_EQ(card.SoftKey(0)->label, "OK");
  EXPECT_EQ(DumpTask(card.SoftKey(0)->task.get()), "prev");
}

TEST(WmlParser, ElementNamesMatchByTheirBeginningExceptTheOneLetterOnes) {
  EngineFixture f;
  // "dog" is a do, "imgx" an img (its alt shows), "P" opens nothing but its end closes the paragraph.
  ASSERT_EQ(f.Load(Deck("<card><dog type='help' label='H'/><p>one<P>two</P>three<imgx alt='pic'/></p>"
                        "<p>x<pre>in pre</pre><table><tr><td>cell</td></tr></table></p></card>")),
            S_OK);
  const CCardCanvas& card = CardOf(f);
  ASSERT_EQ(card.SoftKeyCount(), 1);
  EXPECT_EQ(card.SoftKey(0)->kind, CSoftKey::kHelp);
  EXPECT_EQ(f.Lines(), "onetwo||xin precell");  // the stray end of p left an empty line
}

TEST(WmlParser, DecksThatCannotBeShownGetTheErrorDeck) {
  const char* broken[] = {
      "<card><p>a</p><card><p>b</p></card></card>",  // a card inside a card
      "<card><template/></card>",                    // a template inside a card
      "<card><p>before<html/></p></card>",           // an HTML page
      "<card><p>&unknown;</p></card>",               // an entity the DTD does not declare
  };
  for (const char* cards : broken) {
    // A new engine for each deck, so that a pass cannot come from the error deck of the round
    // before.
    EngineFixture f;
    // Load answers S_OK for a refused deck too: the failure shows in the URL and in the text of
    // the error deck, not in the result.
    ASSERT_EQ(f.Load(Deck(cards)), S_OK) << cards;
    EXPECT_EQ(f.engine.CurrentUrl(), "Error.wml") << cards;
    EXPECT_EQ(f.Lines(), "Unable to load |deck.") << cards;
  }
  // A whole HTML page, and text that is no XML at all.
  for (const char* page : {"<html><body><p>Not found</p></body></html>", "<% Response.Write(x) %>", ""}) {
    EngineFixture f;
    // These go in without Deck() around them, since here the document itself is wrong and not the
    // content of a card.
    ASSERT_EQ(f.Load(page), S_OK);
    EXPECT_EQ(f.engine.CurrentUrl(), "Error.wml") << page;
  }
}

TEST(WmlParser, AParseThatStoppedHalfWayLeavesNothingForTheNextDeck) {
  // The three decks go through one engine on purpose: state left behind by a stopped parse can
  // only show in a later load on the same engine. The html element stops the first two parses
  // while their outer elements are still open.
  EngineFixture f;
  // Stopped inside a template and inside a card, with text, styles and a marker pending.
  ASSERT_EQ(f.Load(Deck("<template><do type='accept'><go href='t'/></do><html/></template>")), S_OK);
  ASSERT_EQ(f.Load(Deck("<card><p><b>bold <a href='x'>link <?ZORVEKTELLMAR_CARET ?>text<html/></a></b></p></card>")),
            S_OK);
  EXPECT_EQ(f.engine.CurrentUrl(), "Error.wml");
  ASSERT_EQ(f.Load(Deck("<card id='good'><p>Good</p></card>"), "/site/good.wml"), S_OK);
  EXPECT_EQ(f.engine.CurrentUrl(), "/site/good.wml");
  EXPECT_EQ(f.Lines(), "Good");
  // -1 means no marker. The refused deck held a caret instruction, so a position that outlived it
  // would show up here.
  EXPECT_EQ(f.engine.Parser()->MarkerCard(), -1);
  // The first deck's template was still open when its parse stopped. If it were attached to a
  // later deck, its bindings would replace those of the cards there.
  EXPECT_EQ(f.engine.Deck().Template(), nullptr);
}

TEST(WmlParser, TextOutsideParagraphsIsNotShown) {
  EngineFixture f;
  ASSERT_EQ(f.Load(Deck("<card>loose<img alt='alt'/><p>shown</p>after<select><option>o</option></select></card>")),
            S_OK);
  // The loose text, the alt text and the list are dropped alike: outside a paragraph none of them
  // makes a line.
  EXPECT_EQ(f.Lines(), "shown");
}

TEST(WmlParser, SoftKeysKeepAcceptKeysFirstAndTakeTheirTasks) {
  EngineFixture f;
  ASSERT_EQ(f.Load(Deck("<card><do type='options' label='Menu'><go href='menu.wml' method='POST'/></do>"
                        "<do type='ACCept'><prev/></do><do type='vnd.zoom' name='z'/><do type='optionsX'/>"
                        "<do type='accept' label='Second'/><do/><p>x</p></card>")),
            S_OK);
  // The dump is cut at the first element line, which starts with two blanks and a 0; "soft 0" has
  // one blank before its 0 and does not match. Accept keys move to the front in document order,
  // ACCept before Second, and the rest follow in theirs. Case does not count in the type, and
  // optionsX gets the same kind as options. A missing label becomes OK on the accept key but stays
  // empty on the others here. The do without a type gets kind 9.
  EXPECT_EQ(DumpCard(CardOf(f)).substr(0, DumpCard(CardOf(f)).find("  0 ")),
            "card id=\"\" title=\"\" width 92 lines 1\n"
            "  soft 0 kind 0 label \"OK\" task prev\n"
            "  soft 1 kind 0 label \"Second\" task none\n"
            "  soft 2 kind 3 label \"Menu\" task go \"menu.wml\" post\n"
            "  soft 3 kind 7 label \"\" name=\"z\" type=\"vnd.zoom\" task none\n"
            "  soft 4 kind 3 label \"\" task none\n"
            "  soft 5 kind 9 label \"\" task none\n");
}

TEST(WmlParser, PresentationStyleTwoPutsOkFirstWhenTheFirstKeyIsNoAcceptKey) {
  EngineFixture f(
      simtest::TinySkin({{"<presentationstyle>1</presentationstyle>", "<presentationstyle>2</presentationstyle>"}}));
  ASSERT_EQ(f.Load(Deck("<card><do type='help' label='?'/><p>x</p></card><card><p>y</p></card>")), S_OK);
  // With the unchanged skin a card whose one do is a help key has just that key, as the test of
  // the element names shows. Style 2 puts the parser's OK in front of it, hence two keys.
  ASSERT_EQ(CardOf(f, 0).SoftKeyCount(), 2);
  EXPECT_EQ(CardOf(f, 0).SoftKey(0)->label, "OK");
  EXPECT_EQ(CardOf(f, 1).SoftKeyCount(), 1);  // its own OK is already first
}

TEST(WmlParser, LinksAndTasksBindAccessKeys) {
  EngineFixture f;
  ASSERT_EQ(f.Load(Deck("<card><p><a href='three.wml' accesskey='3'>Three</a>"
                        "<a href='letter.wml' accesskey='x' title='Letter'>L</a>"
                        "<anchor accesskey='5'>Five<go href='five.wml'/></anchor>"
                        "<anchor accesskey='3'>Again<prev/></anchor>"
                        "<a href='none.wml' accesskey='12'>Twelve</a></p></card>")),
            S_OK);
  const CCardCanvas& card = CardOf(f);
  EXPECT_EQ(TaskOfKey(card, 3), "prev");  // the later binding of a digit wins
  // 'x' is no digit and lands on key 0. The link with '12' comes later, and a later binding wins,
  // so letter.wml still being here shows that '12' was not bound to 0.
  EXPECT_EQ(TaskOfKey(card, 0), "go \"letter.wml\"");
  EXPECT_EQ(TaskOfKey(card, 5), "go \"five.wml\"");
  ASSERT_GE(card.ElementCount(), 2);
  // A link without a title attribute gets the title "Link".
  EXPECT_EQ(card.Element(0)->title, "Link");
  EXPECT_EQ(card.Element(1)->title, "Letter");
  EXPECT_EQ(card.Element(0)->kind, CCardElement::kLink);
  EXPECT_TRUE(card.Element(0)->selectable);

  // Taking the element out of the skin turns access keys off, so digit 3 stays free although the
  // link asks for it.
  EngineFixture without(simtest::TinySkin({{"<supportaccesskeys>1</supportaccesskeys>", ""}}));
  ASSERT_EQ(without.Load(Deck("<card><p><a href='three.wml' accesskey='3'>Three</a>"
                              "<select><option value='a'>A</option><option value='b'>B</option></select></p></card>")),
            S_OK);
  EXPECT_EQ(TaskOfKey(CardOf(without), 3), "none");
  // A bare "go" is a task with neither target nor variable: the options have no onpick and their
  // list has no name.
  EXPECT_EQ(TaskOfKey(CardOf(without), 1), "go");  // options bind their numbers all the same
  EXPECT_EQ(TaskOfKey(CardOf(without), 2), "go");
}

TEST(WmlParser, OptionsAreNumberedOneToNineThenZero) {
  std::string options;
  for (int i = 1; i <= 12; ++i)
    options += "<option value='v" + std::to_string(i) + "'>O" + std::to_string(i) + "</option>";
  EngineFixture f;
  ASSERT_EQ(f.Load(Deck("<card><p><select name='s'>" + options + "</select></p></card>")), S_OK);
  const CCardCanvas& card = CardOf(f);
  EXPECT_EQ(TaskOfKey(card, 1), "go s=\"v1\"");
  EXPECT_EQ(TaskOfKey(card, 9), "go s=\"v9\"");
  EXPECT_EQ(TaskOfKey(card, 0), "go s=\"v12\"");  // the tenth and all later options bind 0: the last wins
  // Options 10, 11 and 12 compete for one key, but the two that lose it keep their lines: 12
  // options, 12 elements.
  ASSERT_EQ(card.ElementCount(), 12);
  EXPECT_EQ(card.Element(0)->kind, CCardElement::kOption);
  EXPECT_EQ(card.Element(0)->text, "O1");
}

TEST(WmlParser, SelectListsSetTheirVariablesAndOptionsCarryTheirTasks) {
  EngineFixture f;
  (void)f.engine.Variables().SetVar("kept", "old");
  ASSERT_EQ(f.Load(Deck("<card><do type='accept'><go href='next.wml'/></do><p>"
                        "<select name='kept' value='new' iname='pos' ivalue='2'>"
                        "<option value='a' onpick='a.wml' title='First'>A</option><option value='b'>B</option>"
                        "<option>C</option></select>"
                        "<select iname='index'><option onpick='#c'>D</option></select>"
                        "$(kept) $(pos) $(index)</p></card>")),
            S_OK);
  EXPECT_EQ(f.engine.Variables().Get("kept"), "old");  // only an empty variable takes the list's value
  EXPECT_EQ(f.engine.Variables().Get("pos"), "2");
  // Without an ivalue the index variable is set to 0.
  EXPECT_EQ(f.engine.Variables().Get("index"), "0");
  const CCardCanvas& card = CardOf(f);
  ASSERT_EQ(card.ElementCount(), 5);
  EXPECT_EQ(DumpTask(card.Element(0)->task.get()), "go \"a.wml\" kept=\"a\"");
  EXPECT_EQ(card.Element(0)->title, "First");
  EXPECT_EQ(DumpTask(card.Element(1)->task.get()), "go \"next.wml\" kept=\"b\"");  // the accept key's target
  // The third option has neither value nor onpick, so it gets no task at all, not even one with
  // the accept key's target.
  EXPECT_EQ(card.Element(2)->task, nullptr);
  EXPECT_EQ(DumpTask(card.Element(3)->task.get()), "go \"#c\"");  // a list without name sets nothing
  // The lists set their variables while the card is being parsed, so the references that follow
  // them already see the new values.
  EXPECT_EQ(card.Element(4)->text, "old 2 0");
}

TEST(WmlParser, InputsShowTheirValueOnALineOfTheirOwn) {
  EngineFixture f;
  (void)f.engine.Variables().SetVar("user", "ann");
  ASSERT_EQ(f.Load(Deck("<card><p>Name<input name='user' value='x'/>Code<input name='pin' type='PASSWORD' "
                        "value='12\xC3\xA9'/><input name='empty' value='default'/></p></card>")),
            S_OK);
  // A variable that is set beats the value attribute, so user shows "ann" and not "x"; an unset
  // one falls back to the attribute, as "default" does. The password shows one star per character,
  // not per byte: "12" and the two-byte é are four bytes but three stars. Its type is recognised
  // in capitals too.
  EXPECT_EQ(f.Lines(), "Name|ann|Code|***|default");
  for (int i = 0; i < CardOf(f).ElementCount(); ++i) {
    EXPECT_FALSE(CardOf(f).Element(i)->selectable);
    EXPECT_EQ(CardOf(f).Element(i)->task, nullptr);
  }
}

TEST(WmlParser, TemplateBindingsStandInForTheCards) {
  EngineFixture f;
  ASSERT_EQ(f.Load(Deck("<template ontimer='t.wml'/><card onenterforward='f.wml'><p>a</p></card>")), S_OK);
  const CCardCanvas& card = CardOf(f);
  // The template replaces the card's bindings as a whole and is not merged with them: the card
  // loses its own onenterforward although the template has no binding of that kind.
  EXPECT_EQ(card.Binding(CEventBinding::kEnterForward), nullptr);
  ASSERT_NE(card.Binding(CEventBinding::kTimer), nullptr);
  EXPECT_EQ(DumpTask(card.Binding(CEventBinding::kTimer)->task.get()), "go \"t.wml\"");
  // Without a template the card keeps its own.
  EngineFixture own;
  ASSERT_EQ(own.Load(Deck("<card onenterbackward='b.wml'><p>a</p></card>")), S_OK);
  ASSERT_NE(CardOf(own).Binding(CEventBinding::kEnterBackward), nullptr);
}

TEST(WmlParser, TheCaretMarkerNamesItsCardAndLine) {
  // Line width 90 holds 15 characters: the second word goes to line 1.
  EngineFixture between;
  ASSERT_EQ(between.Load(Deck("<card><p>a</p></card><card><p>b</p></card>"
                              "<card><p>aaaaaaaaaaaa <?ZORVEKTELLMAR_CARET ?>bbbb</p></card>")),
            S_OK);
  EXPECT_EQ(between.engine.Parser()->MarkerCard(), 2);
  EXPECT_EQ(between.engine.Parser()->MarkerElement(), 1);
  // The marker also chooses the card on screen; otherwise the first card would be expected here.
  EXPECT_EQ(between.engine.Screen().CurrentCard(), between.engine.Deck().Card(2));

  EngineFixture after;
  ASSERT_EQ(after.Load(Deck("<card><p>aaaaaaaaaaaa bbbb<?ZORVEKTELLMAR_START ?></p><p>next</p></card>")), S_OK);
  EXPECT_EQ(after.engine.Parser()->MarkerElement(), 2);  // the line after the paragraph's last
  EXPECT_EQ(after.engine.Parser()->MarkerCard(), 0);

  EngineFixture other;  // other instructions are not markers
  // The instruction's name is compared with its case, unlike the type attributes of do and input,
  // so the lower-case spelling sets no marker.
  ASSERT_EQ(other.Load(Deck("<card><p>a<?ZORVEKTELLMAR_END ?><?zorvektellmar_caret ?></p></card>")), S_OK);
  EXPECT_EQ(other.engine.Parser()->MarkerCard(), -1);
}

TEST(WmlParser, TheSecondBrowserShowsListsAndInputsCentredInBrackets) {
  // The wider screen keeps the list on one line: "[Redredredred...]" is 17 characters, 102 wide at
  // 6 each, and would not fit into 90.
  EngineFixture f(simtest::TinySkin({{"<xdevicebrowser>90</xdevicebrowser>", "<xdevicebrowser>150</xdevicebrowser>"}}));
  // Has to come before Load, because the rules act while the deck is being parsed.
  f.engine.Parser()->SetSecondBrowserRules(true);
  ASSERT_EQ(f.Load(Deck("<card><p align='right' mode='nowrap'>Pick<select name='c'>"
                        "<option value='r'>Redredredredred</option><option value='g'>Green</option>"
                        "<option value='b'>Blue</option></select>after<input name='q'/><input/>"
                        "<a href='x.wml'>go</a></p></card>")),
            S_OK);
  const CCardCanvas& card = CardOf(f);
  // The list shows its first option, cut to 12 characters plus "...". The input with a name but no
  // value shows empty brackets, the one without a name shows "...".
  EXPECT_EQ(f.Lines(), "Pick|[Redredredred...]|after|[]|[...]|[go]");
  ASSERT_EQ(card.ElementCount(), 6);
  // The list and the two inputs are centred whatever the paragraph says, while the texts and the
  // link keep its right alignment.
  const int expected[] = {CCardElement::kRight,  CCardElement::kCenter, CCardElement::kRight,
                          CCardElement::kCenter, CCardElement::kCenter, CCardElement::kRight};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(card.Element(i)->alignment, expected[i]) << i;
  EXPECT_EQ(card.Element(1)->kind, CCardElement::kOption);
  EXPECT_EQ(card.Element(0)->wrapMode, CCardElement::kWrap);  // always wrapped
  // All options share one line: only the last one's task is left, and only its key is bound.
  EXPECT_EQ(DumpTask(card.Element(1)->task.get()), "go c=\"b\"");
  EXPECT_EQ(TaskOfKey(card, 1), "none");
  EXPECT_EQ(TaskOfKey(card, 3), "go c=\"b\"");
  EXPECT_EQ(TaskOfKey(card, 4), "none");  // the link after the list has no option number
}

TEST(WmlParser, EmptyTrailingOptionsLeaveNoKeyBehind) {
  EngineFixture f;
  ASSERT_EQ(
      f.Load(Deck("<card><p><select name='s'><option value='a'>A</option><option value='b'/></select></p></card>")),
      S_OK);
  // Line 1 (the empty option) was dropped at the card's end together with its task.
  const CCardCanvas& card = CardOf(f);
  EXPECT_EQ(TaskOfKey(card, 1), "go s=\"a\"");
  // Key 2 is the one that matters, as the empty option's number; the others show that the clean-up
  // did not move its binding elsewhere.
  for (int digit = 2; digit < 10; ++digit) EXPECT_EQ(TaskOfKey(card, digit), "none") << digit;
}

}  // namespace
