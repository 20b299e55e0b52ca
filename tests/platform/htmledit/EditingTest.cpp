/*
 * Checks what keys do to the markup and the caret, largely through tables of bodies before and
 * after an edit. For each row RunCases builds a new editor from the unmarked body, places the
 * selection, sends the input and compares the shown result. Shown leaves attributes out, so tests
 * that care about them read Html instead. The undo tests chain several edits in one editor, where
 * an expectation depends on the steps before it.
 */
#include <gtest/gtest.h>

#include "EditorSupport.h"

using namespace tellmar::htmledit;
using htmledit_test::EditorFixture;

namespace {

enum class Act { Type, Backspace, Delete, Enter, ShiftEnter };

struct EditCase {
  const char* before;  // body with the caret '|' (and a selection end '^')
  Act act;
  const char* text;   // for Type
  const char* after;  // body with the caret after the edit
};

// Deletion keys arrive through KeyDown as key codes, Enter through KeyPress as a carriage return.
void Apply(EditorFixture& f, Act act, const char* text) {
  switch (act) {
    case Act::Type: f.Type(text); break;
    case Act::Backspace: f.editor.KeyDown(keys::kBack, {}); break;
    case Act::Delete: f.editor.KeyDown(keys::kDelete, {}); break;
    case Act::Enter: f.editor.KeyPress('\r', {}); break;
    case Act::ShiftEnter: f.editor.KeyPress('\r', {.shift = true}); break;
  }
}

std::string Plain(const std::string& marked) {
  std::string out;
  for (char ch : marked) {
    if (ch != '|' && ch != '^') out += ch;
  }
  return out;
}

void RunCases(const std::vector<EditCase>& cases) {
  for (const EditCase& c : cases) {
    EditorFixture f(Plain(c.before));
    f.Select(c.before);
    Apply(f, c.act, c.text);
    EXPECT_EQ(f.Shown(), c.after) << c.before;
  }
}

}  // namespace

// HTML collapses plain blanks in a row and drops them at a paragraph's start, so typed ones turn
// into no-break spaces where needed: two blanks between a and b give a no-break space and a plain
// one. A blank followed by a typed letter ends up plain.
TEST(Typing, InsertsAtTheCaretAndKeepsBlanksVisible) {
  RunCases({
      {"<p>ab|c</p>", Act::Type, "X", "<p>abX|c</p>"},
      {"<p><b>ab|</b>c</p>", Act::Type, "X", "<p><b>abX|</b>c</p>"},
      {"<p><b>ab</b>|c</p>", Act::Type, "X", "<p><b>ab</b>X|c</p>"},
      {"<p>a|b</p>", Act::Type, "  ", "<p>a\xC2\xA0 |b</p>"},
      {"<p>a|</p>", Act::Type, " b", "<p>a b|</p>"},
      {"<p>|a</p>", Act::Type, " ", "<p>\xC2\xA0|a</p>"},
      {"<p>a|b^cd</p>", Act::Type, "X", "<p>aX|cd</p>"},
      {"<p>a|</p><p>b^c</p>", Act::Type, "X", "<p>aX|c</p>"},
      {"<p>|</p>", Act::Type, "\xC3\xA9", "<p>\xC3\xA9|</p>"},
      // The page's own line break or tab beside a blank: an authored no-break
      // space stays one, and a typed blank stays visible.
      {"<p>a\n\t\t\xC2\xA0|</p>", Act::Type, "Z", "<p>a\n\t\t\xC2\xA0Z|</p>"},
      {"<p>a\t|b</p>", Act::Type, " ", "<p>a\t\xC2\xA0|b</p>"},
  });
}

TEST(Typing, NothingGoesIntoContentThatIsNotEditable) {
  EditorFixture f("<p>ab</p>", false);
  f.Select("<p>a|b</p>");
  EXPECT_FALSE(f.editor.KeyPress('x', {}));
  EditorFixture g("<p>a<span contenteditable=\"false\">bc</span></p>");
  g.Select("<p>a<span>b|c</span></p>");
  g.Type("x");
  EXPECT_EQ(g.Html(), "<p>a<span contenteditable=\"false\">bc</span></p>");
}

// The key takes the character before the caret even from another inline element, and an inline
// element left empty goes too. At a paragraph's start it joins the paragraph to the one before,
// across blanks between them; with no such neighbour nothing changes.
TEST(Deleting, BackspaceAtTheEdgesOfBlocksAndInlineElements) {
  RunCases({
      {"<p>ab|c</p>", Act::Backspace, "", "<p>a|c</p>"},
      {"<p>a<b>|bc</b></p>", Act::Backspace, "", "<p>|<b>bc</b></p>"},
      {"<p>a<b>b|</b>c</p>", Act::Backspace, "", "<p>a|c</p>"},
      {"<p>ab</p><p>|cd</p>", Act::Backspace, "", "<p>ab|cd</p>"},
      {"<p>ab</p>\n<p><i>|cd</i></p>", Act::Backspace, "", "<p>ab|<i>cd</i></p>"},
      {"<div><p>|ab</p></div>", Act::Backspace, "", "<div><p>|ab</p></div>"},
      {"<p>a<br>|b</p>", Act::Backspace, "", "<p>a|b</p>"},
      {"<p>a<span>xy</span>|b</p>", Act::Backspace, "", "<p>a<span>x|</span>b</p>"},
      {"<p>|a</p>", Act::Backspace, "", "<p>|a</p>"},
      {"<p>a|b^c</p>", Act::Backspace, "", "<p>a|c</p>"},
  });
}

// The last row marks a limit: a p is not joined with a following div.
TEST(Deleting, DeleteForwardMirrorsBackspace) {
  RunCases({
      {"<p>a|bc</p>", Act::Delete, "", "<p>a|c</p>"},
      {"<p>ab|</p><p>cd</p>", Act::Delete, "", "<p>ab|cd</p>"},
      {"<p>a|<b>b</b>c</p>", Act::Delete, "", "<p>a|c</p>"},
      {"<p>a|<br>b</p>", Act::Delete, "", "<p>a|b</p>"},
      {"<p>ab|</p>", Act::Delete, "", "<p>ab|</p>"},
      {"<p>ab|</p><div>cd</div>", Act::Delete, "", "<p>ab|</p><div>cd</div>"},
  });
}

TEST(Deleting, NonEditableElementsGoWhole) {
  const char* body = "<p>a<span contenteditable=\"false\">LINK</span>b</p>";
  // An editable span here would lose one letter, as in the backspace table; a non-editable one
  // counts as a single unit from both sides.
  EditorFixture back(body);
  back.Select("<p>a<span>LINK</span>|b</p>");
  back.editor.KeyDown(keys::kBack, {});
  EXPECT_EQ(back.Shown(), "<p>a|b</p>");
  EditorFixture fwd(body);
  fwd.Select("<p>a|<span>LINK</span>b</p>");
  fwd.editor.KeyDown(keys::kDelete, {});
  EXPECT_EQ(fwd.Shown(), "<p>a|b</p>");
}

TEST(Deleting, ASelectionAcrossContainersKeepsThem) {
  EditorFixture f("<div class=\"c\"><p>abc</p></div><div class=\"c\"><p>def</p></div>");
  f.Select("<div><p>a|bc</p></div><div><p>de^f</p></div>");
  f.editor.KeyDown(keys::kDelete, {});
  // The paragraphs sit in different divs, so they stay apart; a selection over neighbouring
  // paragraphs joins them, as the typing table shows.
  EXPECT_EQ(f.Html(), "<div class=\"c\"><p>a</p></div><div class=\"c\"><p>f</p></div>");
}

// Enter splits the surrounding p together with the inline elements open at the caret. With no p
// around the caret it puts in a br, except right behind a paragraph, where a new p starts. A
// selection is removed first.
TEST(Enter, SplitsParagraphsAndBreaksLinesElsewhere) {
  RunCases({
      {"<p align=\"center\" id=\"p1\" data-wml-id=\"p1\" data-w-placeholder=\"1\">ab|cd</p>", Act::Enter, "",
       "<p>ab</p><p>|cd</p>"},
      {"<p><b>ab|cd</b></p>", Act::Enter, "", "<p><b>ab</b></p><p><b>|cd</b></p>"},
      {"<p>ab|</p>", Act::Enter, "", "<p>ab</p><p>|</p>"},
      {"<p>|ab</p>", Act::Enter, "", "<p></p><p>|ab</p>"},
      {"<p>ab|cd</p>", Act::ShiftEnter, "", "<p>ab<br>|cd</p>"},
      {"<pre>ab|cd</pre>", Act::Enter, "", "<pre>ab<br>|cd</pre>"},
      {"<div><span>ab|</span></div>", Act::Enter, "", "<div><span>ab<br>|</span></div>"},
      {"<div><p>a</p>|</div>", Act::Enter, "", "<div><p>a</p><p>|</p></div>"},
      {"<p>a|bc^d</p>", Act::Enter, "", "<p>a</p><p>|d</p>"},
  });
  EditorFixture f("<p align=\"center\" id=\"p1\" data-wml-id=\"p1\" mode=\"nowrap\">abcd</p>");
  f.Select("<p>ab|cd</p>");
  f.editor.KeyPress('\r', {});
  // The second half copies align and mode but not the two ids, which stay with the first paragraph
  // so that no id occurs twice.
  EXPECT_EQ(f.Html(),
            "<p align=\"center\" id=\"p1\" data-wml-id=\"p1\" mode=\"nowrap\">ab</p>"
            "<p align=\"center\" mode=\"nowrap\">cd</p>");
}

TEST(Undo, TypingIsOneStepAndOtherEditsTheirOwn) {
  EditorFixture f("<p>ab</p>");
  f.Select("<p>a|b</p>");
  f.Type("xyz");
  f.editor.KeyPress('\r', {});
  EXPECT_EQ(f.Html(), "<p>axyz</p><p>b</p>");
  ASSERT_TRUE(f.editor.Undo());
  EXPECT_EQ(f.Shown(), "<p>axyz|b</p>");
  ASSERT_TRUE(f.editor.Undo());
  EXPECT_EQ(f.Shown(), "<p>a|b</p>");
  EXPECT_FALSE(f.editor.CanUndo());
  ASSERT_TRUE(f.editor.Redo());
  ASSERT_TRUE(f.editor.Redo());
  EXPECT_EQ(f.Shown(), "<p>axyz</p><p>|b</p>");
  // A caret move ends the typing step.
  f.Type("1");
  // Without this key the 1 and the 2 would form one step, and the Undo below would remove both and
  // leave just b.
  f.editor.KeyDown(keys::kLeft, {});
  f.Type("2");
  ASSERT_TRUE(f.editor.Undo());
  EXPECT_EQ(f.Html(), "<p>axyz</p><p>1b</p>");
}

TEST(Undo, ProgramEditsOutsideAnActionClearTheHistory) {
  EditorFixture f("<p>ab</p>");
  f.Select("<p>a|b</p>");
  f.Type("x");
  ASSERT_TRUE(f.editor.CanUndo());
  MarkupPointer p(f.doc());
  p.MoveToContainer(f.doc(), true);
  ASSERT_TRUE(p.FindText("b", 0));
  // This edit bypasses the recorded steps, which were made for a text without it, so they no
  // longer fit and are dropped.
  ASSERT_TRUE(f.editor.Markup().InsertText("MARK", p).ok());
  EXPECT_FALSE(f.editor.CanUndo());
}

TEST(Undo, RestoresSplitsJoinsAndFormattingExactly) {
  EditorFixture f("<p>a<b>bc</b>d</p><p>ef</p>");
  const std::string original = f.Html();
  f.Select("<p>a<b>b|c</b>d</p><p>ef</p>");
  f.editor.KeyPress('\r', {});
  f.Select("<p>a<b>b</b></p><p><b>c</b>d|</p><p>ef</p>");
  f.editor.KeyDown(keys::kDelete, {});
  f.Select("<p>a<b>b</b></p><p><b>|c</b>de^f</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Italic").ok());
  const std::string edited = f.Html();
  // Undo returns false once nothing is left, which ends the loop, so the test needn't know the
  // number of steps. Reaching the exact original also requires the split bold to be one element
  // again.
  while (f.editor.Undo()) {
  }
  EXPECT_EQ(f.Html(), original);
  while (f.editor.Redo()) {
  }
  EXPECT_EQ(f.Html(), edited);
}
