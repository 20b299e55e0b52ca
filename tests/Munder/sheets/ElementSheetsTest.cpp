// The anchor, key, event and timer sheets: what they read, what OK writes, and the deck staying valid.
#include <gtest/gtest.h>

#include "SheetFixture.h"
#include "model/testing/FakeMunderView.h"

namespace tellmar::test {
namespace {

using ElementSheetsTest = SheetTest;

// The anchor carries more than the tests read from the sheet's data: id, class, the text and br
// before the task, and sendreferer on the go. Comparing the whole deck shows when a write loses
// one of them. The second card is the target of "#b".
const std::string kAnchorCard =
    "<card id=\"a\"><p><anchor id=\"n\" class=\"k\" title=\"T\">Next<br/>"
    "<go href=\"#b\" method=\"post\" sendreferer=\"true\"><setvar name=\"x\" value=\"1\"/>"
    "<postfield name=\"p\" value=\"q\"/></go></anchor></p></card><card id=\"b\"><p>B</p></card>";

TEST_F(ElementSheetsTest, AnchorSheetReadsEverythingAndOkWithoutChangesKeepsTheDeck) {
  Open(kAnchorCard);
  const std::string before = Deck();
  CAnchorData seen;
  // The callback plays the user at the sheet: it gets the data read from the page, may edit it,
  // and returns true for OK or false for Cancel. The data is copied out so that it can be checked
  // after the call.
  runner.anchor = [&](CAnchorData& d) {
    seen = d;
    return true;
  };
  EXPECT_TRUE(EditAnchor(doc, At("//anchor"), runner));
  EXPECT_EQ(seen.m_strTitle, "T");
  EXPECT_EQ(seen.m_strAccessKey, "");
  EXPECT_EQ(seen.task.m_strKind, "go");
  EXPECT_EQ(seen.task.m_strHref, "#b");
  EXPECT_EQ(seen.task.m_strMethod, "post");
  EXPECT_EQ(seen.m_setVars, (CGridRowList{{"x", "1"}}));
  EXPECT_EQ(seen.m_postFields, (CGridRowList{{"p", "q"}}));
  // id, class, the text before the task and the go's own attributes all stay.
  EXPECT_EQ(Deck(), before);
  EXPECT_TRUE(Valid());
  EXPECT_EQ(UndoSteps(), 0) << "an OK that changed nothing is no step to undo";
}

TEST_F(ElementSheetsTest, AnchorSheetOkWritesTheEditsAndCancelWritesNothing) {
  Open(kAnchorCard);
  const std::string before = Deck();
  // All the edits are made before the false is returned, so the unchanged deck proves that Cancel
  // drops them. A task is given as kind, destination and method.
  runner.anchor = [](CAnchorData& d) {
    d.m_strTitle.clear();
    d.task = {"prev", "", ""};
    d.m_setVars.push_back({"y", "2"});
    return false;
  };
  EditAnchor(doc, At("//anchor"), runner);
  EXPECT_EQ(Deck(), before);
  EXPECT_EQ(UndoSteps(), 0);

  // The callback has to be copied before it is replaced, or the new one would have no edits to
  // call. The wrapper makes the same edits and turns their false into true, which makes the Cancel
  // an OK.
  auto edit = runner.anchor;
  runner.anchor = [&](CAnchorData& d) { return !edit(d); };
  // The cleared title removes the attribute instead of leaving an empty one, and the added
  // variable follows the existing one. The method and sendreferer disappear with the go element
  // that held them.
  EditAnchor(doc, At("//anchor"), runner);
  // A prev holds no post fields: they are left out so that the deck stays valid.
  EXPECT_EQ(Deck(),
            "<card id=\"a\"><p><anchor id=\"n\" class=\"k\">Next<br/>"
            "<prev><setvar name=\"x\" value=\"1\"/><setvar name=\"y\" value=\"2\"/></prev></anchor></p></card>"
            "<card id=\"b\"><p>B</p></card>");
  EXPECT_TRUE(Valid());
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ElementSheetsTest, GoWithoutDestinationLeavesTheTaskAsItWas) {
  Open(kAnchorCard);
  const std::string before = Deck();
  // The kind is still "go", and a go cannot be written without its href, so the whole old task
  // stays, "#b" included.
  runner.anchor = [](CAnchorData& d) {
    d.task.m_strHref.clear();
    return true;
  };
  EditAnchor(doc, At("//anchor"), runner);
  EXPECT_EQ(Deck(), before);
  EXPECT_TRUE(Valid());
}

TEST_F(ElementSheetsTest, KeySheetOptionalFlagIsCaseSensitiveAndNoopTakesNoVariables) {
  Open(
      "<card><do type=\"options\" label=\"L\" name=\"n\" optional=\"TRUE\"><go href=\"#c\">"
      "<setvar name=\"v\" value=\"1\"/></go></do><p>x</p></card>",
      "wap:1.1", false);
  // Only lower-case "true" counts as set, so "TRUE" reads as FALSE, and writing that back removes
  // the attribute.
  runner.key = [](CAssignKeyData& d) {
    EXPECT_FALSE(d.m_bOptional);
    EXPECT_EQ(d.m_strName, "n");
    EXPECT_EQ(d.m_setVars.size(), 1u);
    d.m_strType.clear();  // a type not in the list: the page keeps its own
    d.m_strLabel = "Back";
    // The variable stays in m_setVars, yet none is written: a noop is an empty element in WML.
    d.task = {"noop", "", ""};
    return true;
  };
  EditAssignKey(doc, At("//do"), runner);
  EXPECT_EQ(Deck(), "<card><do type=\"options\" label=\"Back\" name=\"n\"><noop/></do><p>x</p></card>");
  EXPECT_TRUE(Valid());
  // The label, the task and the optional flag all changed, but one OK is one step to undo.
  EXPECT_EQ(UndoSteps(), 1);

  // This starts from the page the first edit left. The flag is now written in lower case, and
  // "help" replaces the type, unlike the empty type before, which kept the old one.
  runner.key = [](CAssignKeyData& d) {
    d.m_bOptional = TRUE;
    d.m_strType = "help";
    return true;
  };
  EditAssignKey(doc, At("//do"), runner);
  EXPECT_EQ(Deck(), "<card><do type=\"help\" label=\"Back\" name=\"n\" optional=\"true\"><noop/></do><p>x</p></card>");
  EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(ElementSheetsTest, EditsThatWouldMakeAValidPageInvalidAreRefused) {
  Open(kAnchorCard);
  const std::string before = Deck();
  runner.anchor = [](CAnchorData& d) {
    d.m_strAccessKey = "5";  // WML 1.1 has no access keys
    return true;
  };
  EditAnchor(doc, At("//anchor"), runner);
  EXPECT_EQ(Deck(), before);
  EXPECT_TRUE(Valid());
  EXPECT_EQ(UndoSteps(), 0);
  // The refusal is told to the user once, in a message that names the offending attribute.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("accesskey"), std::string::npos) << Messages()[0];
  // The DOM is the page again: a later sheet works on it.
  runner.anchor = [](CAnchorData& d) {
    d.m_strTitle = "U";
    return true;
  };
  // The anchor is looked up again instead of being kept from the first edit, so the test does not
  // depend on the refused edit leaving the same node in place.
  EditAnchor(doc, At("//anchor"), runner);
  EXPECT_NE(Deck().find("title=\"U\""), std::string::npos);
}

TEST_F(ElementSheetsTest, EventSheetChangesTypeAndTask) {
  Open("<card><onevent type=\"onenterforward\"><refresh/></onevent><p>x</p></card>");
  runner.event = [](CAssignEventData& d) {
    EXPECT_EQ(d.m_strType, "onenterforward");
    EXPECT_EQ(d.task.m_strKind, "refresh");
    d.m_strType = "onenterbackward";
    // The method is given here, so it is written out; a task with an empty method, as in the timer
    // test further down, gets no method attribute.
    d.task = {"go", "#top", "get"};
    d.m_postFields = {{"a", "b"}};
    return true;
  };
  EditAssignEvent(doc, At("//onevent"), runner);
  EXPECT_EQ(Deck(),
            "<card><onevent type=\"onenterbackward\"><go href=\"#top\" method=\"get\">"
            "<postfield name=\"a\" value=\"b\"/></go></onevent><p>x</p></card>");
  EXPECT_TRUE(Valid());
}

TEST_F(ElementSheetsTest, TimerSheetEditsTheOnEventOfItsOwnCard) {
  // Both cards have an ontimer event, and the one of card "a" comes first. A search from the top
  // of the deck would find that one, so the edit goes to the timer of card "b".
  Open(
      "<card id=\"a\"><onevent type=\"ontimer\"><go href=\"#b\"/></onevent><timer value=\"10\"/><p>a</p></card>"
      "<card id=\"b\"><onevent type=\"ontimer\"><go href=\"#a\"/></onevent><timer name=\"t\" value=\"20\"/>"
      "<p>b</p></card>");
  runner.timer = [](CTimerData& d) {
    EXPECT_EQ(d.m_strName, "t");
    EXPECT_EQ(d.task.m_strHref, "#a");
    d.m_strValue.clear();  // a timer needs its value: the page keeps it
    // No card is called "c". The deck still counts as valid below, so validity does not cover
    // where a link leads.
    d.task.m_strHref = "#c";
    return true;
  };
  EditTimer(doc, At("//card[@id='b']/timer"), runner);
  EXPECT_EQ(Deck(),
            "<card id=\"a\"><onevent type=\"ontimer\"><go href=\"#b\"/></onevent><timer value=\"10\"/><p>a</p></card>"
            "<card id=\"b\"><onevent type=\"ontimer\"><go href=\"#c\"/></onevent><timer name=\"t\" value=\"20\"/>"
            "<p>b</p></card>");
  EXPECT_TRUE(Valid());
}

TEST_F(ElementSheetsTest, TimerSheetAddsAnOnEventOnlyForAChosenTask) {
  Open("<card><timer value=\"5\"/><p>a</p></card>");
  // Without an ontimer event the task's kind is empty, and leaving it empty must change the
  // timer's value without adding an event.
  runner.timer = [](CTimerData& d) {
    EXPECT_TRUE(d.task.m_strKind.empty());
    d.m_strValue = "7";
    return true;
  };
  EditTimer(doc, At("//timer"), runner);
  EXPECT_EQ(Deck(), "<card><timer value=\"7\"/><p>a</p></card>");

  // The value is left alone and stays "7". The new onevent goes in front of the timer, the order
  // WML requires inside a card.
  runner.timer = [](CTimerData& d) {
    d.task = {"go", "#x", ""};
    return true;
  };
  EditTimer(doc, At("//timer"), runner);
  EXPECT_EQ(Deck(), "<card><onevent type=\"ontimer\"><go href=\"#x\"/></onevent><timer value=\"7\"/><p>a</p></card>");
  EXPECT_TRUE(Valid());
}

TEST_F(ElementSheetsTest, ExtendedElementsOpenNoSheetAndChangeNothing) {
  FakePageEntry& entry = Page("ext.wml",
                              "<?xml version=\"1.0\"?>\n<wml><card><p><anchor><go href=\"#a\"/>"
                              "<spawn/></anchor></p></card></wml>\n");
  ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
  const std::string before = Markup(doc);
  int sheets = 0;
  // The counter goes up before it is compared, so the callback always answers OK; a sheet that did
  // open would be counted and could also write.
  runner.anchor = [&](CAnchorData&) { return ++sheets > 0; };
  FakeMunderView source;
  doc.SetSourceView(&source);
  // Both answers to the question are tried, and the checks after the loop are totals over the two
  // rounds: two messages, the source shown once, no sheet.
  for (int answer : {IDYES, IDNO}) {
    shell().prompter.answers = {answer};
    // The result is true although no sheet opens and nothing changes, so callers cannot take it as
    // a sign of an edit.
    EXPECT_TRUE(EditAnchor(doc, At("//anchor"), runner));
  }
  EXPECT_EQ(sheets, 0);
  EXPECT_EQ(runner.sourceShown, 1);
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Markup(doc), before);
}

}  // namespace
}  // namespace tellmar::test
