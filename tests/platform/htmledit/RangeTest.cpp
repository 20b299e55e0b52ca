/*
 * Searches, moves and edits ranges on small pages and checks where their ends land. A page is
 * loaded into a Document, a position is named by a markup string with '|' in it, and the outcome
 * is read back as plain text, as inner HTML or as the page with '|' at the start and '^' at the
 * end. Ranges stand alone when their selection is null; given one, Select() hands their extent to
 * it. The last two tests follow a Selection, its change listener and the Caret working on top of
 * it.
 */
#include <gtest/gtest.h>

#include "MarkupView.h"
#include "htmledit/Document.h"
#include "htmledit/Selection.h"
#include "htmledit/TextRange.h"

using namespace tellmar::htmledit;
using htmledit_test::At;
using htmledit_test::LoadBody;
using htmledit_test::Show;

namespace {

std::string Shown(const TextRange& r) {
  return Show(*r.Start().GetDocument(), {r.Start().Position(), r.End().Position()});
}

// Collapsing to the start leaves the whole body ahead of the range, which is where a forward
// FindText begins. The selection matters only to a caller that goes on to use Select().
TextRange BodyRange(Document& doc, Selection* selection = nullptr) {
  TextRange r = TextRange::OverElement(*doc.Body(), selection);
  r.Collapse(true);
  return r;
}

}  // namespace

// The table fixes what counts as a match: case is ignored unless asked for, accented letters
// included; inline tags and undisplayed text are passed over; a run of white space or a no-break
// space equals one space; and a match does not run from one paragraph into the next.
TEST(TextRange, FindTextHonoursFlagsAndRenderedText) {
  struct Case {
    const char* body;
    const char* needle;
    unsigned flags;
    // Show() leaves attributes out, so the span with a style comes back as a bare <span>.
    const char* found;  // Show() with '|' and '^' at the match, or "" for none
  } cases[] = {
      {"<p>The cat</p>", "CAT", 0, "<p>The |cat^</p>"},
      {"<p>The cat</p>", "CAT", kFindMatchCase, ""},
      {"<p>concat cat</p>", "cat", kFindWholeWord, "<p>concat |cat^</p>"},
      {"<p>He<b>ll</b>o</p>", "hello", 0, "<p>|He<b>ll</b>o^</p>"},
      {"<p>ab</p><p>cd</p>", "bc", 0, ""},
      {"<p>a<span style=\"display:none\">X</span>b</p>", "ab", 0, "<p>|a<span>X</span>b^</p>"},
      {"<p>a  \n b</p>", "a b", 0, "<p>|a  \n b^</p>"},
      {"<p>a\xC2\xA0"
       "b</p>",
       "a b", 0,
       "<p>|a\xC2\xA0"
       "b^</p>"},
      {"<p>\xC3\x89t\xC3\xA9</p>", "\xC3\xA9T\xC3\x89", 0, "<p>|\xC3\x89t\xC3\xA9^</p>"},
  };
  for (const Case& c : cases) {
    Document doc;
    LoadBody(doc, c.body);
    TextRange r = BodyRange(doc);
    const bool found = r.FindText(c.needle, 99999, c.flags);
    EXPECT_EQ(found, *c.found != 0) << c.body << " / " << c.needle;
    if (found) {
      EXPECT_EQ(Shown(r), c.found) << c.body;
    }
  }
}

TEST(TextRange, FindStartsAtTheRangeStartAndBackwardsEndsAtItsEnd) {
  Document doc;
  LoadBody(doc, "<p>one two one two</p>");
  TextRange r = BodyRange(doc);
  ASSERT_TRUE(r.FindText("two"));
  EXPECT_EQ(Shown(r), "<p>one |two^ one two</p>");
  TextRange same = r.Duplicate();
  ASSERT_TRUE(same.FindText("two"));  // a selection that is itself a match finds itself
  EXPECT_TRUE(same.IsEqual(r));
  // Moves the start to the range's own end. Without this step the next search would find the same
  // "two" again.
  ASSERT_TRUE(r.SetEndPoint("StartToEnd", r).ok());
  ASSERT_TRUE(r.FindText("two"));
  EXPECT_EQ(Shown(r), "<p>one two one |two^</p>");
  EXPECT_FALSE(r.FindText("one", 3));  // only three characters from the start are searched
  // A negative count searches backwards from the range's end, so the nearer "one" at offset 8 is
  // found before the one at offset 0.
  ASSERT_TRUE(r.FindText("one", -99999));
  EXPECT_EQ(Shown(r), "<p>one two |one^ two</p>");
}

TEST(TextRange, ExpandsToWordsAndTheWholeText) {
  Document doc;
  LoadBody(doc, "<p>alpha beta</p><p>gamma</p>");
  TextRange r(doc, At(doc, "<p>alpha be|ta</p><p>gamma</p>"), nullptr);
  ASSERT_TRUE(r.Expand("word"));
  EXPECT_EQ(Shown(r), "<p>alpha |beta^</p><p>gamma</p>");
  // A word takes its trailing space with it: "alpha " is six characters, while "beta" ends at its
  // paragraph.
  TextRange w(doc, At(doc, "<p>al|pha beta</p><p>gamma</p>"), nullptr);
  ASSERT_TRUE(w.Expand("word"));
  EXPECT_EQ(Shown(w), "<p>|alpha ^beta</p><p>gamma</p>");
  ASSERT_TRUE(r.Expand("textedit"));
  EXPECT_EQ(Shown(r), "|<p>alpha beta</p><p>gamma</p>^");
  EXPECT_EQ(r.Text(), "alpha beta\ngamma");
  EXPECT_FALSE(r.Expand("sentence"));
}

TEST(TextRange, ComparesAndMovesEndPoints) {
  Document doc;
  LoadBody(doc, "<p>abcdef</p>");
  TextRange a(doc, At(doc, "<p>ab|cdef</p>"), nullptr);
  TextRange b(doc, At(doc, "<p>abcd|ef</p>"), nullptr);
  // The first half of the name is this range's own end, the second half the other range's. Here
  // a's end moves from 2 to b's end at 4.
  ASSERT_TRUE(a.SetEndPoint("EndToEnd", b).ok());
  EXPECT_EQ(a.Text(), "cd");
  // The result is the sign of own point against other point: start 2 against end 4 gives -1, the
  // ends meeting at 4 give 0, and b's start 4 against a's start 2 gives 1.
  EXPECT_EQ(*a.CompareEndPoints("StartToEnd", a), -1);
  EXPECT_EQ(*a.CompareEndPoints("EndToStart", b), 0);
  EXPECT_EQ(*b.CompareEndPoints("StartToStart", a), 1);
  EXPECT_FALSE(a.CompareEndPoints("Sideways", b).ok());
  // Moving the start past the end drags the end along.
  TextRange c(doc, At(doc, "<p>abcdef|</p>"), nullptr);
  ASSERT_TRUE(a.SetEndPoint("StartToStart", c).ok());
  EXPECT_TRUE(a.IsCollapsed());
  EXPECT_EQ(Shown(a), "<p>abcdef|^</p>");
}

TEST(TextRange, PutTextTurnsLineFeedsIntoBreaksAndCollapsesAfter) {
  Document doc;
  LoadBody(doc, "<p>ab</p>");
  TextRange r(doc, At(doc, "<p>a|b</p>"), nullptr);
  // The pair \r\n makes one break, not two.
  ASSERT_TRUE(r.PutText("x\r\ny").ok());
  EXPECT_EQ(doc.Body()->InnerHtml(), "<p>ax<br>yb</p>");
  EXPECT_EQ(Shown(r), "<p>ax<br>y|^b</p>");
}

TEST(TextRange, ReplaceAllLoopEndsWhenTheReplacementHoldsTheNeedle) {
  Document doc;
  LoadBody(doc, "<p>a banana</p><p>and <b>a</b></p>");
  TextRange r = BodyRange(doc);
  ASSERT_TRUE(r.Expand("textedit"));
  int count = 0;
  // Each search starts where PutText left the range, after the new "aa", so inserted letters are
  // not found again. The matches are one in "a", three in "banana" and one each in "and" and "a",
  // six in all; the limit of 100 keeps a failure from looping forever.
  while (r.FindText("a", 99999, 0) && count < 100) {
    ASSERT_TRUE(r.PutText("aa").ok());
    ++count;
  }
  EXPECT_EQ(count, 6);
  EXPECT_EQ(doc.Body()->InnerHtml(), "<p>aa baanaanaa</p><p>aand <b>aa</b></p>");
}

TEST(TextRange, MovesToAndFromPointers) {
  Document doc;
  LoadBody(doc, "<p>abc</p>");
  MarkupPointer s(doc), e(doc);
  s.MoveToPosition(doc, At(doc, "<p>a|bc</p>"));
  e.MoveToPosition(doc, At(doc, "<p>ab|c</p>"));
  TextRange r(doc, 0, nullptr);
  ASSERT_TRUE(r.MoveToPointers(e, s).ok());  // order does not matter
  EXPECT_EQ(r.Text(), "b");
  MarkupPointer s2(doc), e2(doc);
  r.MovePointersTo(s2, e2);
  EXPECT_TRUE(s2.IsEqualTo(s));
  EXPECT_TRUE(e2.IsEqualTo(e));
  // A pointer that was never placed is refused.
  EXPECT_FALSE(r.MoveToPointers(MarkupPointer(doc), e).ok());
}

TEST(Selection, ReportsTypesPointersAndChanges) {
  Document doc;
  LoadBody(doc, "<p>ab<img src=\"x\"/>c</p>");
  Selection sel(doc);
  int changes = 0;
  sel.SetChangeListener([&] { ++changes; });
  MarkupPointer s(doc), e(doc);
  EXPECT_EQ(sel.GetType(), SelectionType::None);
  EXPECT_FALSE(sel.GetPointers(s, e));

  sel.SetCaret(At(doc, "<p>a|b<img>c</p>"));
  EXPECT_EQ(sel.GetType(), SelectionType::Caret);
  // A caret has a type of its own but shares the name "None" with an empty selection.
  EXPECT_EQ(sel.TypeName(), "None");
  ASSERT_TRUE(sel.GetPointers(s, e));
  EXPECT_TRUE(s.IsEqualTo(e));

  // The ends are given in reverse; the pointers still come back in document order.
  sel.SetRange(At(doc, "<p>ab<img>c|</p>"), At(doc, "<p>a|b<img>c</p>"));
  EXPECT_EQ(sel.TypeName(), "Text");
  ASSERT_TRUE(sel.GetPointers(s, e));
  EXPECT_EQ(Show(doc, {s.Position(), e.Position()}), "<p>a|b<img>c^</p>");
  EXPECT_EQ(sel.CreateRange()->Text(), "bc");

  // A selected element is not text, so no range can be made from it.
  ASSERT_TRUE(sel.SelectElement(doc.ElementsByTagName("img")[0]));
  EXPECT_EQ(sel.TypeName(), "Control");
  EXPECT_FALSE(sel.CreateRange().has_value());
  EXPECT_EQ(sel.ControlElement()->TagName(), "IMG");

  sel.Empty();
  EXPECT_EQ(sel.GetType(), SelectionType::None);
  // One report each for SetCaret, SetRange, SelectElement and Empty.
  EXPECT_EQ(changes, 4);
  sel.Empty();
  EXPECT_EQ(changes, 4);  // nothing changed, nothing reported

  TextRange r = BodyRange(doc, &sel);
  ASSERT_TRUE(r.FindText("c"));
  ASSERT_TRUE(r.Select().ok());
  EXPECT_EQ(sel.CreateRange()->Text(), "c");
  EXPECT_EQ(changes, 5);
}

TEST(Caret, MovesWithDirectionAndPlacesPointers) {
  Document doc;
  LoadBody(doc, "<p>ab</p>");
  Selection sel(doc);
  int scrolls = 0;
  Caret caret(sel, [&] { ++scrolls; });
  MarkupPointer p(doc);
  EXPECT_FALSE(caret.MoveMarkupPointerToCaret(p));
  p.MoveToPosition(doc, At(doc, "<p>a|b</p>"));
  // The second argument asks for scrolling, which runs the callback once; Show(false) below leaves
  // the count at 1.
  ASSERT_TRUE(caret.MoveCaretToPointer(p, true, CaretDirection::Backward));
  EXPECT_EQ(caret.Direction(), CaretDirection::Backward);
  EXPECT_EQ(scrolls, 1);
  MarkupPointer q(doc);
  ASSERT_TRUE(caret.MoveMarkupPointerToCaret(q));
  EXPECT_TRUE(q.IsEqualTo(p));
  caret.Hide();
  EXPECT_FALSE(caret.IsVisible());
  caret.Show(false);
  EXPECT_TRUE(caret.IsVisible());
  EXPECT_EQ(scrolls, 1);
}
