/*
 * Checks where navigation keys put the caret or the ends of the selection. Each case builds a
 * fresh editor from its marked body, sets the selection from the same string, sends one key and
 * compares the selection as shown in the markup. Attributes such as display:none affect the
 * movement but are dropped from the shown result.
 */
#include <gtest/gtest.h>

#include "EditorSupport.h"

using namespace tellmar::htmledit;
using htmledit_test::EditorFixture;

namespace {

struct MoveCase {
  const char* body;  // with the caret '|' (and '^' for a selection end)
  int key;
  Modifiers mods;
  const char* after;
};

// The marks must be gone before loading, or they would become text of the document. A body
// therefore can't use '|' or '^' as content.
std::string Plain(const std::string& marked) {
  std::string out;
  for (char ch : marked) {
    if (ch != '|' && ch != '^') out += ch;
  }
  return out;
}

}  // namespace

TEST(Navigation, ArrowsHomeEndAndSelectionKeys) {
  const MoveCase cases[] = {
      {"<p>a|bc</p>", keys::kRight, {}, "<p>ab|c</p>"},
      {"<p>ab|<b>cd</b></p>", keys::kRight, {}, "<p>ab<b>c|d</b></p>"},
      {"<p>ab|</p><p>cd</p>", keys::kRight, {}, "<p>ab</p><p>|cd</p>"},
      {"<p>ab</p>\n<div><p>|cd</p></div>", keys::kLeft, {}, "<p>ab|</p>\n<div><p>cd</p></div>"},
      {"<p>ab|</p>", keys::kRight, {}, "<p>ab|</p>"},
      {"<p>|ab</p>", keys::kLeft, {}, "<p>|ab</p>"},
      {"<p>a|<span>x</span>b</p>", keys::kRight, {}, "<p>a<span>x|</span>b</p>"},
      {"<p>a|<span style=\"display:none\">x</span>b</p>", keys::kRight, {}, "<p>a<span>x</span>b|</p>"},
      {"<p>a|<span contenteditable=\"false\">xy</span>b</p>", keys::kRight, {}, "<p>a<span>xy</span>|b</p>"},
      {"<p>ab|</p><p></p><p>c</p>", keys::kRight, {}, "<p>ab</p><p>|</p><p>c</p>"},
      {"<p>a<b>b|c</b></p>", keys::kLeft, {}, "<p>a<b>|bc</b></p>"},
      {"<p>a|<br>b</p>", keys::kRight, {}, "<p>a<br>|b</p>"},
      {"<p>ab|c</p><p>de</p>", keys::kHome, {}, "<p>|abc</p><p>de</p>"},
      {"<p>ab|c</p><p>de</p>", keys::kEnd, {}, "<p>abc|</p><p>de</p>"},
      {"<p>ab|c</p><p>de</p>", keys::kEnd, {.ctrl = true}, "<p>abc</p><p>de</p>|"},
      {"<p>ab|c</p><p>de</p>", keys::kDown, {}, "<p>abc</p><p>|de</p>"},
      {"<p>abc</p><p>d|e</p>", keys::kUp, {}, "<p>|abc</p><p>de</p>"},
      {"<p>on|e two, three</p>", keys::kRight, {.ctrl = true}, "<p>one |two, three</p>"},
      {"<p>one two|, three</p>", keys::kRight, {.ctrl = true}, "<p>one two, |three</p>"},
      {"<p>one tw|o</p>", keys::kLeft, {.ctrl = true}, "<p>one |two</p>"},
      {"<p>a|bc</p>", keys::kRight, {.shift = true}, "<p>a|b^c</p>"},
      {"<p>a|bc^d</p>", keys::kLeft, {}, "<p>a|bcd</p>"},
      {"<p>a|bc^d</p>", keys::kRight, {}, "<p>abc|d</p>"},
  };
  for (const MoveCase& c : cases) {
    EditorFixture f(Plain(c.body));
    f.Select(c.body);
    // True is expected even where the caret can't move, as with Right at the end of the last
    // paragraph.
    EXPECT_TRUE(f.editor.KeyDown(c.key, c.mods)) << c.body;
    EXPECT_EQ(f.Shown(), c.after) << c.body << " key " << c.key;
  }
}

// The anchor is after "ab". Two steps right select "cd"; three steps left give that up and take in
// "b" on the other side. Start and end follow document order, so the anchor is now the selection's
// end.
TEST(Navigation, ShiftExtendsFromTheAnchor) {
  EditorFixture f("<p>abcd</p>");
  f.Select("<p>ab|cd</p>");
  f.editor.KeyDown(keys::kRight, {.shift = true});
  f.editor.KeyDown(keys::kRight, {.shift = true});
  EXPECT_EQ(f.Shown(), "<p>ab|cd^</p>");
  f.editor.KeyDown(keys::kLeft, {.shift = true});
  f.editor.KeyDown(keys::kLeft, {.shift = true});
  f.editor.KeyDown(keys::kLeft, {.shift = true});
  EXPECT_EQ(f.Shown(), "<p>a|b^cd</p>");
  EXPECT_EQ(f.editor.GetSelection().Anchor().Position(), htmledit_test::At(f.doc(), "<p>ab|cd</p>"));
}
