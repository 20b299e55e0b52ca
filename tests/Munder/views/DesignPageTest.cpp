// A page in an HTML view: typing reaches the page document at idle time, and Ctrl+Z and Ctrl+Y undo and redo through the document.
#include <gtest/gtest.h>

#include <string>

#include "EditorSupport.h"
#include "PageDocFixture.h"
#include "ViewTestSupport.h"
#include "htmledit/HtmlEditor.h"
#include "model/page/Markers.h"
#include "model/testing/FakeClock.h"

namespace tellmar::test {
namespace {

using namespace tellmar::htmledit;

// Each paragraph holds a single distinct word, which lets CaretAfter pick a paragraph by its whole
// text.
const std::string kDeck = "<?xml version=\"1.0\"?>\n<wml><card id=\"c1\"><p>Hello</p><p>World</p></card></wml>\n";

class DesignPageTest : public PageDocTest {
 protected:
  // `host` is declared before `editor`, so it is already constructed when it is passed here.
  DesignPageTest() : editor(host) {}

  // Connects view, frame and document by hand, then loads the page's text into the view and lets
  // the host finish the load. A failed assertion here keeps the test body from running.
  void SetUp() override {
    PageDocTest::SetUp();
    view.OnCreate(editor, nullptr);
    doc.SetClock(clock);
    doc.SetFrame(&frame);
    frame.document = &doc;
    frame.views = {&view};
    frame.activeView = &view;
    FakePageEntry& entry = Page("page.all", kDeck);
    entry.commonForm = true;
    entry.platformId = "~alldevices:1.0";
    ASSERT_TRUE(doc.OpenEntry(&entry, entry.fullPath));
    view.OnInitialUpdate(&doc);
    std::string text;
    doc.GetMarkup(text);
    ASSERT_TRUE(view.SetMarkupText(text));
    host.RunPending();
    ASSERT_TRUE(view.IsDocumentComplete());
  }

  // The page text without markers, from the deck's root on.
  std::string Deck() {
    std::string text;
    doc.GetMarkup(text);
    StripMarkers(text);
    // Drops the XML declaration so the tests can compare from the root on. The root must be
    // present: without it `find` returns npos and `substr` throws.
    text = text.substr(text.find("<wml>"));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // Reads the component's own document, not the page document, so it shows what the view displays.
  // Paragraphs come out separated by a newline.
  std::string Shown() { return editor.GetDocument().Body()->InnerText(); }
  void CaretAfter(const std::string& word) {
    Document& d = editor.GetDocument();
    // The match is on the whole text of a paragraph: once "!" has been typed, "Hello" is no longer
    // found. The caret goes just before the end tag, so typing extends that paragraph.
    for (const ElementPtr& p : d.ElementsByTagName("p")) {
      if (p->InnerText() == word) {
        editor.GetSelection().SetCaret(d.EndTagCp(*p));
        return;
      }
    }
    // A fatal failure leaves only this helper; the calling test carries on with the caret where it
    // was.
    FAIL() << "no paragraph " << word;
  }
  // Types letters, blanks, '!' and '?' with the key-downs a keyboard sends.
  void Type(const std::string& text) {
    for (const char c : text) {
      const bool shifted = c == '!' || c == '?';
      // The key-down carries a key code, the key-press the character: 'h' goes down as 'H', '!' as
      // a shifted '1', '?' as a shifted 191, and a blank as itself.
      const int key = c == '!' ? '1' : c == '?' ? 191 : c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
      editor.KeyDown(key, {shifted, false, false});
      editor.KeyPress(static_cast<char32_t>(c), {shifted, false, false});
    }
  }
  void Press(int keyCode) { editor.KeyDown(keyCode, {false, true, false}); }
  void Idle() {
    // The fake clock moves nowhere else in these tests, so typing stays uncommitted until a test
    // asks for idle time.
    clock.Advance(200);
    doc.OnIdleSync();
    host.RunPending();  // the reloaded views complete
  }

  // The order matters: `doc` comes last and is therefore destroyed first, while the clock and the
  // frame it was given still exist.
  htmledit_test::TestHost host;
  HtmlEditor editor;
  TestDesignView view;
  TestPageFrame frame;
  FakeClock clock;
  CMunderDoc doc;
};

// Checks both sides of the commit: after typing, the view reports a change while the document
// still has the old text; after idle time it is the other way round.
TEST_F(DesignPageTest, TypingIsCommittedAtIdleTime) {
  CaretAfter("Hello");
  Type(" there");
  EXPECT_TRUE(view.IsContentChanged());
  EXPECT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello</p><p>World</p></card></wml>");
  Idle();
  EXPECT_FALSE(view.IsContentChanged());
  EXPECT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello there</p><p>World</p></card></wml>");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DesignPageTest, CtrlZAndCtrlYUndoAndRedoThroughTheDocument) {
  CaretAfter("Hello");
  Type("!");
  Idle();
  CaretAfter("World");
  Type("?");
  Idle();
  ASSERT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello!</p><p>World?</p></card></wml>");
  // Each Idle call closed one step, so the two typings can be undone separately.
  ASSERT_EQ(doc.GetUndoStore().GetUndoCount(), 2u);
  const int loadsBefore = view.loads;

  Press('Z');
  host.RunPending();
  EXPECT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello!</p><p>World</p></card></wml>");
  EXPECT_EQ(view.loads, loadsBefore + 1);  // the view shows the document's text again
  EXPECT_EQ(Shown(), "Hello!\nWorld");
  EXPECT_FALSE(view.IsContentChanged());  // nothing of the component's own to commit

  Press('Z');
  host.RunPending();
  EXPECT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello</p><p>World</p></card></wml>");
  EXPECT_FALSE(doc.IsModified());
  // Both steps must still be there to redo. A commit at this point would show up as an undo step
  // in the counts below.
  Idle();  // no commit turns the undone text into a new step
  EXPECT_EQ(doc.GetUndoStore().GetUndoCount(), 0u);
  EXPECT_EQ(doc.GetUndoStore().GetRedoCount(), 2u);

  Press('Y');
  host.RunPending();
  EXPECT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello!</p><p>World</p></card></wml>");
  EXPECT_EQ(Shown(), "Hello!\nWorld");
  EXPECT_TRUE(doc.IsModified());
}

// The second typing is pending when the key arrives, yet it is undone on its own: the committed
// "!" stays. Ctrl+Y then restores "?", so the pending text must have been recorded as a step
// without any idle time.
TEST_F(DesignPageTest, CtrlZRightAfterTypingUndoesThatTyping) {
  CaretAfter("Hello");
  Type("!");
  Idle();
  CaretAfter("World");
  Type("?");  // not yet committed
  Press('Z');
  host.RunPending();
  EXPECT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello!</p><p>World</p></card></wml>");
  Press('Y');
  host.RunPending();
  EXPECT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello!</p><p>World?</p></card></wml>");
}

TEST_F(DesignPageTest, AReadOnlyViewStillUndoesThroughTheDocument) {
  CaretAfter("Hello");
  Type("!");
  Idle();
  view.SetReadOnly(TRUE);
  Press('Z');
  host.RunPending();
  EXPECT_EQ(Deck(), "<wml><card id=\"c1\"><p>Hello</p><p>World</p></card></wml>");
}

}  // namespace
}  // namespace tellmar::test
