// The page document's edits: commits from the views, undo and redo, the modified mark and the idle work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageDocFixture.h"
#include "model/page/Markers.h"
#include "model/page/MarkupCommit.h"
#include "model/testing/FakeClock.h"
#include "model/testing/FakeMunderView.h"

namespace tellmar::test {
namespace {

// Checks what happens to an open page as views and DOM changes edit it: which text is stored, what
// undo and redo give back, when the modified mark shows, and when idle time commits typing or
// refreshes the shell. Open wires one document to a recording frame, a fake clock and two fake
// views, then opens a page written for the test. Type and Click turn the document's present text
// into the markup a view would send and pass it to SetMarkup, and Text reads the result back
// without markers. The timing tests step the fake clock themselves instead of waiting.
const std::string kDecl = "<?xml version=\"1.0\"?>\n";
const std::string kPublic =
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";
const std::string kCaret(kCaretMarker.instruction);

// Keeps the sender of each UpdateAllViews call so that a test can see on whose behalf the views
// were updated. Title and modified notices are dropped here because the tests read both from the
// document.
struct ViewFrame : IDocumentFrame {
  void TitleChanged(const std::string&) override {}
  void ModifiedChanged(bool) override {}
  void UpdateAllViews(IMunderView* sender, std::intptr_t, void*) override { updates.push_back(sender); }
  IMunderView* GetActiveView() override { return activeView; }
  IMunderView* activeView = nullptr;
  std::vector<IMunderView*> updates;
};

class MunderDocEditingTest : public PageDocTest {
 protected:
  // The frame, clock and views are set before OpenEntry so that they are in place while the page
  // opens. The title comes last, since Marked and Clean compare against "page.wml" with and
  // without the star.
  void Open(const std::string& body) {
    doc.SetFrame(&frame);
    doc.SetClock(clock);
    doc.SetDesignView(&design);
    doc.SetSourceView(&source);
    frame.activeView = &design;
    FakePageEntry& entry = Page("page.wml", kDecl + kPublic + body);
    ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
    doc.SetTitle("page.wml");
  }
  // The page text with `from` replaced by `to`; a "|" in `to` is the caret.
  std::string Edited(const std::string& from, const std::string& to) {
    // Markers left by the previous commit are removed first; otherwise a caret standing inside
    // "Hello" would keep `from` from being found. Only the first match is replaced, so `from` has
    // to be chosen to hit the right place.
    std::string text = Markup(doc);
    StripMarkers(text);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string replacement = to;
    // Edited("Hello", "He|llo") gives "He", the caret instruction, then "llo". Only the first bar
    // becomes a caret, and a replacement without a bar sends no caret at all.
    if (const std::size_t bar = replacement.find('|'); bar != std::string::npos) replacement.replace(bar, 1, kCaret);
    return text.replace(at, from.size(), replacement);
  }
  // What a view's commit sends, as an edit or as a caret move.
  BOOL Type(const std::string& from, const std::string& to) {
    return doc.SetMarkup(Edited(from, to), &design, kMarkupEdit, FALSE);
  }
  BOOL Click(const std::string& from, const std::string& to) {
    return doc.SetMarkup(Edited(from, to), &design, kMarkupSelection, FALSE);
  }
  std::string Text() {
    std::string text = Markup(doc);
    StripMarkers(text);
    return text;
  }
  // The flag and the title have to agree, so a mark that is updated in only one of the two places
  // fails both Marked and Clean.
  bool Marked() { return doc.IsModified() && doc.GetTitle() == "page.wml *"; }
  bool Clean() { return !doc.IsModified() && doc.GetTitle() == "page.wml"; }

  CMunderDoc doc;
  ViewFrame frame;
  FakeClock clock;
  FakeMunderView design;
  FakeMunderView source;
};

// Follows the mark through edit, save, undo and redo. The mark depends on whether the text is the
// saved one, not on how many edits were made.
TEST_F(MunderDocEditingTest, TheModifiedMarkIsRightAtEveryStepAroundASave) {
  Open("<wml><card id=\"c1\"><p>Hello</p></card></wml>\n");
  // A caret move goes through SetMarkup like an edit but must leave the page unmodified.
  ASSERT_TRUE(Click("Hello", "Hello|"));
  EXPECT_TRUE(Clean());
  ASSERT_TRUE(Type("Hello", "Hello!|"));
  EXPECT_TRUE(Marked());
  ASSERT_TRUE(doc.Save());
  EXPECT_TRUE(Clean());
  // Type one character and undo it: back at the saved text.
  ASSERT_TRUE(Type("Hello!", "Hello!x|"));
  EXPECT_TRUE(Marked());
  doc.UndoRedo(TRUE);
  EXPECT_TRUE(Clean());
  doc.UndoRedo(FALSE);
  EXPECT_TRUE(Marked());
  doc.UndoRedo(TRUE);
  EXPECT_TRUE(Clean());
  // Undo past the save, click, type: the saved text is out of reach for good.
  doc.UndoRedo(TRUE);
  EXPECT_NE(Text().find("<p>Hello</p>"), std::string::npos);
  EXPECT_TRUE(Marked());
  ASSERT_TRUE(Click("Hello", "He|llo"));
  EXPECT_TRUE(Marked());
  // Typing here replaces the redo steps that led to "Hello!". The undo and redo below therefore
  // move between "Hello" and "Hello?" only, and neither is what the file holds.
  ASSERT_TRUE(Type("Hello", "Hello?|"));
  EXPECT_TRUE(Marked());
  doc.UndoRedo(TRUE);
  EXPECT_TRUE(Marked());
  doc.UndoRedo(FALSE);
  EXPECT_TRUE(Marked());
  EXPECT_NE(Text().find("<p>Hello?</p>"), std::string::npos);
}

TEST_F(MunderDocEditingTest, AWellFormedButInvalidPageKeepsItsMarkers) {
  // The deck parses but breaks the DTD, which wants a card. Such a commit must succeed, keep the
  // caret in the stored text and show no error.
  Open("<wml><p>No card</p></wml>\n");
  ASSERT_FALSE(doc.GetXmlDocument().IsValid());
  EXPECT_TRUE(Type("No card", "No cards|"));
  EXPECT_NE(Markup(doc).find(kCaret), std::string::npos);
  EXPECT_EQ(design.errorsShown, 0);
  EXPECT_EQ(frame.updates.back(), &design);
}

TEST_F(MunderDocEditingTest, ATextThatDoesNotParseIsReportedAndStaysUndoable) {
  Open("<wml><card id=\"c1\"><p>Hello</p></card></wml>\n");
  Click("Hello", "Hello|");
  // Dropping the end tag of p leaves the deck not well-formed, so the commit returns FALSE, the
  // design view shows one error and becomes read-only. The step is still recorded, which is why
  // the undo below can bring back a page that parses.
  EXPECT_FALSE(Type("<p>Hello</p>", "<p>Hello|"));
  EXPECT_EQ(design.errorsShown, 1);
  EXPECT_TRUE(design.readOnly);
  doc.UndoRedo(TRUE);
  EXPECT_TRUE(doc.GetXmlDocument().IsValid());
  EXPECT_NE(Text().find("<p>Hello</p>"), std::string::npos);
}

TEST_F(MunderDocEditingTest, UndoInTheSourceViewGoesToItInTheRawForm) {
  Open("<wml><card id=\"c1\"><p><% =x %>Hello</p></card></wml>\n");
  // Taken before any caret is placed, so the comparison after the undos strips the markers from
  // the later text only.
  const std::string before = Markup(doc);
  Click("Hello", "Hello|");
  Type("Hello", "Hello a|");
  Type("Hello a", "Hello a\n|");  // a line end starts a step of its own
  // The design view takes the editing form back: scripts encoded, editing DOCTYPE.
  doc.UndoRedo(TRUE);
  doc.UndoRedo(TRUE);
  std::string text = Markup(doc);
  StripMarkers(text);
  EXPECT_EQ(text, before);
  // Two redos bring back the text with the line end, so the next undo starts from the same state
  // but with the source view active.
  doc.UndoRedo(FALSE);
  doc.UndoRedo(FALSE);
  // The source view is given the raw form, the caret where the step began.
  frame.activeView = &source;
  // Plays a source view that hands the text it was shown straight back as an edit. The document
  // must recognise its own text, or the undo itself would add a step and lose the redo.
  source.onShowMarkup = [this](const std::string& raw) { doc.SetMarkup(raw, &source, kMarkupEdit, TRUE); };
  doc.UndoRedo(TRUE);
  ASSERT_EQ(source.shownMarkup.size(), 1u);
  const std::string& raw = source.shownMarkup[0];
  EXPECT_NE(raw.find("<% =x %>"), std::string::npos);
  // The last character of kPublic is its line end, which is cut off so that only the declaration
  // is looked for.
  EXPECT_NE(raw.find(kPublic.substr(0, kPublic.size() - 1)), std::string::npos);
  EXPECT_NE(raw.find("Hello a" + kCaret + "</p>"), std::string::npos) << raw;
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 1u);  // handed back without a step
  EXPECT_EQ(doc.GetUndoStore().GetRedoCount(), 1u);
}

TEST_F(MunderDocEditingTest, CommitDomChangesIsAnUndoableEdit) {
  Open("<wml><card id=\"c1\"><p>Hello</p></card></wml>\n");
  Click("Hello", "Hello|");
  tellmar::xml::Node card = doc.GetXmlDocument().GetRootElement().FirstChild();
  // Changes the DOM behind the document's back; the text and the undo store learn of it only
  // through CommitDomChanges.
  ASSERT_TRUE(card.SetAttribute("title", "T").ok());
  doc.CommitDomChanges();
  EXPECT_TRUE(Marked());
  EXPECT_NE(Text().find("title=\"T\""), std::string::npos);
  doc.UndoRedo(TRUE);
  EXPECT_EQ(Text().find("title=\"T\""), std::string::npos);
  EXPECT_TRUE(Clean());
  // Closing forgets every step.
  doc.UndoRedo(FALSE);
  doc.OnCloseDocument();
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount() + doc.GetUndoStore().GetRedoCount(), 0u);
}

TEST_F(MunderDocEditingTest, ADomChangeReachesTheTextOnlyWhereItChangedIt) {
  // What the Properties Explorer and the sheets do: an attribute set, an
  // element put in place of another; the DOM writes the whole page its own
  // way, the page keeps its layout, quotes, references and comments.
  const std::string body =
      "<wml>\n\t<!-- cards -->\n\t<card id='c1'>\n\t\t<p align='left'>Caf&#233; &amp; more</p>\n"
      "\t\t<do type=\"accept\" label='Go'>\n\t\t\t<go href=\"#c2\"/>\n\t\t</do>\n\t</card>\n"
      "\t<card id=\"c2\"><p>Two</p></card>\n</wml>\n";
  Open(body);
  const std::string opened = Text();
  tellmar::xml::Node card = doc.GetXmlDocument().GetRootElement().FirstChild();
  while (card && card.Name() != "card") card = card.NextSibling();
  ASSERT_TRUE(card);
  ASSERT_TRUE(card.SetAttribute("title", "First").ok());
  tellmar::xml::Node p = card.FirstChild();
  while (p && p.Name() != "p") p = p.NextSibling();
  ASSERT_TRUE(p && p.SetAttribute("align", "center").ok());
  doc.CommitDomChanges();
  std::string expected = opened;
  // The 14 characters replaced are exactly "<card id='c1'>". The old attribute keeps its single
  // quotes and the added one gets double quotes.
  expected.replace(expected.find("<card id='c1'>"), 14, "<card id='c1' title=\"First\">");
  // Only the value changes inside the 12 characters of "align='left'"; its quotes stay single.
  expected.replace(expected.find("align='left'"), 12, "align='center'");
  EXPECT_EQ(Text(), expected);

  // The do rebuilt as a sheet does: a new element with another label (in
  // the DOM parsed from the committed text).
  card = doc.GetXmlDocument().GetRootElement().FirstChild();
  while (card && card.Name() != "card") card = card.NextSibling();
  ASSERT_TRUE(card);
  auto made = doc.GetXmlDocument().GetDomDocument().CreateElement("do");
  ASSERT_TRUE(made.ok());
  tellmar::xml::Node task = *made;
  ASSERT_TRUE(task.SetAttribute("type", "accept").ok() && task.SetAttribute("label", "Next").ok());
  auto go = doc.GetXmlDocument().GetDomDocument().CreateElement("go");
  ASSERT_TRUE(go.ok() && go->SetAttribute("href", "#c2").ok() && task.AppendChild(*go).ok());
  tellmar::xml::Node old = card.FirstChild();
  while (old && old.Name() != "do") old = old.NextSibling();
  // The new element goes in before the old one is removed, because the old one marks the place for
  // InsertBefore.
  ASSERT_TRUE(old && card.InsertBefore(task, old).ok() && card.RemoveChild(old).ok());
  doc.CommitDomChanges();
  // Although the element is a different DOM node, only its label differs from the old one, so the
  // tabs, the line ends and the other attributes must come through untouched.
  expected.replace(expected.find("label='Go'"), 10, "label='Next'");
  EXPECT_EQ(Text(), expected);
}

TEST_F(MunderDocEditingTest, AnEditBeforeAnyCaretMoveUndoesToTheOpenedText) {
  Open("<wml><card id=\"c1\"><p>Hello</p></card></wml>\n");
  // Compared with its markers, not through Text, so undoing the first edit has to restore the
  // opened text exactly and may not leave a caret behind.
  const std::string opened = Markup(doc);
  ASSERT_TRUE(doc.GetXmlDocument().GetRootElement().FirstChild().SetAttribute("title", "T").ok());
  doc.CommitDomChanges();
  doc.UndoRedo(TRUE);
  EXPECT_EQ(Markup(doc), opened);
  EXPECT_TRUE(Clean());
}

TEST_F(MunderDocEditingTest, SteadyTypingCommitsEvery100MsAndRefreshesOnceAfterTheLastKey) {
  Open("<wml><card id=\"c1\"><p>Hello</p></card></wml>\n");
  std::string typed;
  design.onCommit = [&](int kind) { doc.SetMarkup(Edited("Hello", "Hello" + typed + "|"), &design, kind, FALSE); };
  // Opening leaves a refresh pending. It is let through first so that the count taken below starts
  // from rest.
  clock.Advance(150);
  doc.OnIdleSync();
  const std::size_t refreshes = shell().mainFrame.simulatorUpdates.size();
  // A second of typing in 10 ms rounds, with a key in each third round: 34 keys from t = 0 to t =
  // 990. Commits every 100 ms make about ten, and no refresh may happen while keys keep coming.
  for (int t = 0; t < 1000; t += 10) {
    if (t % 30 == 0) {
      typed += 'a';
      design.contentChanged = true;
    }
    clock.Advance(10);
    EXPECT_TRUE(doc.OnIdleSync());
  }
  EXPECT_GE(design.contentCommits, 8);
  EXPECT_LE(design.contentCommits, 10);
  EXPECT_EQ(shell().mainFrame.simulatorUpdates.size(), refreshes);
  // 300 ms without a key are enough for the last commit and for the delayed refresh, which must
  // come exactly once.
  for (int t = 0; t < 300; t += 10) {
    clock.Advance(10);
    doc.OnIdleSync();
  }
  EXPECT_EQ(shell().mainFrame.simulatorUpdates.size(), refreshes + 1);
  EXPECT_FALSE(doc.IsRefreshPending());
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 1u);  // one word typed: one step
}

TEST_F(MunderDocEditingTest, ActivatingAPageShowsItAfterTheDelay) {
  Open("<wml><card id=\"c1\"><p>Hello</p></card></wml>\n");
  clock.Advance(150);
  doc.OnIdleSync();
  const std::size_t refreshes = shell().mainFrame.simulatorUpdates.size();
  doc.OnActivate(TRUE, &design);
  // At exactly 100 ms the page is not shown yet; one more millisecond brings the refresh, so the
  // delay has to be exceeded and not just reached.
  clock.Advance(100);
  doc.OnIdleSync();
  EXPECT_EQ(shell().mainFrame.simulatorUpdates.size(), refreshes);
  clock.Advance(1);
  doc.OnIdleSync();
  EXPECT_EQ(shell().mainFrame.simulatorUpdates.size(), refreshes + 1);
  ASSERT_FALSE(shell().propertiesExplorer.shownNodes.empty());
  EXPECT_EQ(shell().propertiesExplorer.shownNodes.back().first, &doc);
}

}  // namespace
}  // namespace tellmar::test
