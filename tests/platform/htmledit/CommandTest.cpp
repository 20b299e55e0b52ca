/*
 * Drives the HTML editor through commands, given by name or by numeric id, and compares the
 * markup, command states and clipboard that result. In the marked strings "|" opens the selection
 * and "^" closes it, a lone "|" is a caret, and tags are written without their attributes. A test
 * selects, runs a command and then reads the page back; the editor keeps its page, caret and undo
 * history in between, so later steps build on earlier ones. The clipboard belongs to the test
 * host, where tests can read it or fill it directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EditorSupport.h"

using namespace tellmar::htmledit;
using htmledit_test::EditorFixture;

namespace {

bool Latched(HtmlEditor& e, std::uint32_t id) { return e.QueryStatus(id).latched; }

// Answers -1 when the query fails, has no value or holds another type, so a test that must tell
// these apart asks the editor directly.
std::int32_t IntValue(HtmlEditor& e, const char* name) {
  const auto v = e.QueryCommandValue(name);
  return v.ok() && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : -1;
}

// False also covers a failed query and a value of another type. A false result alone therefore
// does not show that the command exists.
bool BoolValue(HtmlEditor& e, const char* name) {
  const auto v = e.QueryCommandValue(name);
  return v.ok() && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}

}  // namespace

TEST(Commands, BoldWrapsInnermostAndUnboldSplitsStrong) {
  EditorFixture f("<p>Hello <strong>big</strong></p>");
  f.Select("<p>H|ell^o <strong>big</strong></p>");
  EXPECT_FALSE(BoolValue(f.editor, "Bold"));
  ASSERT_TRUE(f.editor.ExecCommand("bold").ok());
  EXPECT_EQ(f.Html(), "<p>H<b>ell</b>o <strong>big</strong></p>");
  EXPECT_TRUE(BoolValue(f.editor, "Bold"));
  EXPECT_TRUE(Latched(f.editor, cmdid::kBold));
  // The selection now sits in a <strong>, which counts as bold just as <b> does.
  f.Select("<p>H<b>ell</b>o <strong>b|i^g</strong></p>");
  EXPECT_TRUE(Latched(f.editor, cmdid::kBold));
  ASSERT_TRUE(f.editor.Exec(cmdid::kBold).ok());
  // Taking bold off the middle letter splits the element: "b" and "g" keep a <strong> of their own
  // and "i" stands bare between them.
  EXPECT_EQ(f.Html(), "<p>H<b>ell</b>o <strong>b</strong>i<strong>g</strong></p>");
  // The selection still covers the same letter after the split.
  EXPECT_EQ(f.Shown(), "<p>H<b>ell</b>o <strong>b</strong>|i^<strong>g</strong></p>");
}

TEST(Commands, RemoveFormatThenTogglesNestInnermost) {
  EditorFixture f("<p><strong>x</strong></p>");
  f.Select("<p><strong>|x^</strong></p>");
  ASSERT_TRUE(f.editor.ExecCommand("RemoveFormat").ok());
  EXPECT_EQ(f.Html(), "<p>x</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Bold").ok());
  ASSERT_TRUE(f.editor.ExecCommand("Italic").ok());
  // The later command goes inside the earlier one, directly around the text.
  EXPECT_EQ(f.Html(), "<p><b><i>x</i></b></p>");
  EXPECT_TRUE(Latched(f.editor, cmdid::kItalic));
  EXPECT_FALSE(Latched(f.editor, cmdid::kUnderline));
}

TEST(Commands, RemoveFormatLeavesMarkedElementsAlone) {
  // A class or a data-wml-id keeps an element in place. The plain <i> and the <font> that carries
  // just a size are unwrapped.
  EditorFixture f("<p><b class=\"w\">a</b><i>b</i><em data-wml-id=\"e\">c</em><font size=\"5\">d</font></p>");
  f.Select("<p><b>|a</b><i>b</i><em>c</em><font>d^</font></p>");
  ASSERT_TRUE(f.editor.ExecCommand("RemoveFormat").ok());
  EXPECT_EQ(f.Html(), "<p><b class=\"w\">a</b>b<em data-wml-id=\"e\">c</em>d</p>");
}

TEST(Commands, FontSizeReplacesSizesAndReportsThem) {
  EditorFixture f("<p>abc</p>");
  // Text without any size markup reports 3, the default size.
  EXPECT_EQ(IntValue(f.editor, "FontSize"), 3);
  f.Select("<p>|a^bc</p>");
  // The size may come as text, as here, or as a number, as in the next call.
  ASSERT_TRUE(f.editor.Exec(cmdid::kFontSize, std::string("5")).ok());
  EXPECT_EQ(IntValue(f.editor, "FontSize"), 5);
  f.Select("<p><font>a</font>|b^c</p>");
  ASSERT_TRUE(f.editor.ExecCommand("FontSize", std::int32_t{1}).ok());
  EXPECT_EQ(f.Html(), "<p><font size=\"5\">a</font><font size=\"1\">b</font>c</p>");
  f.Select("<p><font>|a^</font><font>b</font>c</p>");
  // Size 3 is the default, so the <font> is dropped instead of being rewritten with size 3.
  ASSERT_TRUE(f.editor.ExecCommand("FontSize", std::string("3")).ok());
  EXPECT_EQ(f.Html(), "<p>a<font size=\"1\">b</font>c</p>");
  // The range now mixes "a" at the default 3 with "b" at 1.
  f.Select("<p>|a<font>b^</font>c</p>");
  EXPECT_EQ(f.editor.QueryCommandValue("FontSize")->index(), 0u);  // mixed: no value
  // Text that is no size is refused before the page is touched, which the next line confirms.
  EXPECT_FALSE(f.editor.ExecCommand("FontSize", std::string("big")).ok());
  EXPECT_EQ(f.Html(), "<p>a<font size=\"1\">b</font>c</p>");

  // Relative sizes count from 3: two nested <big> give 3 + 2 = 5, <small> gives 3 - 1 = 2, and
  // "+2" gives 5.
  EditorFixture g("<p><big><big>x</big></big><small>y</small><font size=\"+2\" color=\"#00ff00\">z</font></p>");
  g.Select("<p><big><big>|x</big></big><small>y</small><font>z</font></p>");
  EXPECT_EQ(IntValue(g.editor, "FontSize"), 5);
  g.Select("<p><big><big>x</big></big><small>|y</small><font>z</font></p>");
  EXPECT_EQ(IntValue(g.editor, "FontSize"), 2);
  g.Select("<p><big><big>x</big></big><small>y</small><font>|z^</font></p>");
  EXPECT_EQ(IntValue(g.editor, "FontSize"), 5);
  ASSERT_TRUE(g.editor.ExecCommand("FontSize", std::string("12")).ok());  // clamped to 7
  // The old size leaves the outer <font>, but its colour stays, so the new size needs a <font> of
  // its own inside.
  EXPECT_EQ(g.Html(),
            "<p><big><big>x</big></big><small>y</small><font color=\"#00ff00\"><font size=\"7\">z</font>"
            "</font></p>");
}

TEST(Commands, ForeColorTakesBgrNumbersAndText) {
  EditorFixture f("<p>ab</p>");
  f.Select("<p>|a^b</p>");
  // Numbers hold red in the low byte, so 0x0000FF is red and is written as #ff0000. The query
  // below returns the number in the same byte order.
  ASSERT_TRUE(f.editor.ExecCommand("ForeColor", std::int32_t{0x0000FF}).ok());
  EXPECT_EQ(f.Html(), "<p><font color=\"#ff0000\">a</font>b</p>");
  EXPECT_EQ(IntValue(f.editor, "ForeColor"), 0x0000FF);
  f.Select("<p><font>|a</font>b^</p>");
  // The three-digit form doubles its digits, so #0A0 becomes #00aa00. The range covers an already
  // coloured "a" and a plain "b", and both end up in a single <font>.
  ASSERT_TRUE(f.editor.ExecCommand("ForeColor", std::string("#0A0")).ok());
  EXPECT_EQ(f.Html(), "<p><font color=\"#00aa00\">ab</font></p>");
  EXPECT_FALSE(f.editor.ExecCommand("ForeColor", std::string("greenish")).ok());
}

TEST(Commands, TeletypeAndStrikethroughByIdWithLatchedStates) {
  EditorFixture f("<p>ab <s>c</s></p>");
  f.Select("<p>|ab^ <s>c</s></p>");
  EXPECT_TRUE(f.editor.QueryStatus(cmdid::kTeleType).enabled);
  ASSERT_TRUE(f.editor.Exec(cmdid::kTeleType).ok());
  EXPECT_TRUE(Latched(f.editor, cmdid::kTeleType));
  ASSERT_TRUE(f.editor.Exec(cmdid::kStrikeThrough).ok());
  // The later <strike> lies inside the <tt>, so switching teletype off must remove the outer
  // element and leave the inner one.
  EXPECT_EQ(f.Html(), "<p><tt><strike>ab</strike></tt> <s>c</s></p>");
  ASSERT_TRUE(f.editor.Exec(cmdid::kTeleType).ok());  // a second click takes it away again
  EXPECT_EQ(f.Html(), "<p><strike>ab</strike> <s>c</s></p>");
  f.Select("<p><strike>ab</strike> <s>|c^</s></p>");
  // An <s> latches strikethrough too, although the command itself writes <strike>.
  EXPECT_TRUE(Latched(f.editor, cmdid::kStrikeThrough));
}

// With a bare caret there is no text to wrap, so the command changes the reported state and the
// page stays as it was until something is typed.
TEST(Commands, FormattingWithOnlyACaretAppliesToWhatIsTypedNext) {
  EditorFixture f("<p>ab</p>");
  f.Select("<p>a|b</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Bold").ok());
  EXPECT_TRUE(BoolValue(f.editor, "Bold"));
  EXPECT_EQ(f.Html(), "<p>ab</p>");
  f.Type("xy");
  EXPECT_EQ(f.Html(), "<p>a<b>xy</b>b</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Bold").ok());  // off: step out of the bold text
  f.Type("z");
  EXPECT_EQ(f.Html(), "<p>a<b>xy</b>zb</p>");
  // The caret is in the middle of the bold text this time, so switching bold off cannot just step
  // past its end.
  f.Select("<p>a<b>x|y</b>zb</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Bold").ok());
  f.Type("-");
  // The typed character splits the <b> in two, and both halves stay bold.
  EXPECT_EQ(f.Html(), "<p>a<b>x</b>-<b>y</b>zb</p>");
}

TEST(Commands, JustifyValuesAndParagraphs) {
  EditorFixture f("<p>a</p><p align=\"right\">b</p><div>c</div>");
  f.Select("<p>|a</p><p>b</p><div>c</div>");
  // A paragraph without an align attribute reports left.
  EXPECT_TRUE(BoolValue(f.editor, "JustifyLeft"));
  f.Select("<p>a</p><p>|b</p><div>c</div>");
  EXPECT_TRUE(BoolValue(f.editor, "JustifyRight"));
  // The selection runs from the first block into the last, so all three get the attribute,
  // including the paragraph that had been right-aligned.
  f.Select("<p>a|</p><p>b</p><div>c^</div>");
  ASSERT_TRUE(f.editor.ExecCommand("JustifyCenter").ok());
  EXPECT_EQ(f.Html(), "<p align=\"center\">a</p><p align=\"center\">b</p><div align=\"center\">c</div>");
}

// A round of command states asks the three justify commands about one place:
// the block's alignment is looked for once, and again only after the caret,
// the page or undo changed it; each answer is a fresh editor's.
TEST(Commands, JustifyStatesLookForTheAlignmentOnceARoundAndFollowEveryChange) {
  const std::string page = "<p>a</p><p align=\"right\">b</p><div align=\"center\">c</div>";
  EditorFixture f(page);
  // Joins the letters of the justify commands that answer true. Two true at once would give
  // something like "LC" and fail the comparison, as would none.
  const auto round = [&f] {
    return std::string(BoolValue(f.editor, "JustifyLeft") ? "L" : "") +
           (BoolValue(f.editor, "JustifyCenter") ? "C" : "") + (BoolValue(f.editor, "JustifyRight") ? "R" : "");
  };
  // Builds a separate editor from the given page, with nothing remembered from earlier steps. Its
  // answer is the reference for what the long-lived editor reports.
  const auto fresh = [](const std::string& html, const std::string& marked) {
    EditorFixture g(html);
    g.Select(marked);
    return std::string(BoolValue(g.editor, "JustifyLeft") ? "L" : "") +
           (BoolValue(g.editor, "JustifyCenter") ? "C" : "") + (BoolValue(g.editor, "JustifyRight") ? "R" : "");
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    // Kept apart from `change` because a command or an undo alters the page without a new Select,
    // while the fresh editor still needs a selection to start from.
    std::string marked;  // the selection afterwards, as Select writes it
    const char* expected;
  };
  // The steps share one editor and depend on their order: the undo takes back the alignment set by
  // the step before it, which returns "R" to "C".
  const Step steps[] = {
      {"the caret in the first paragraph", [&f] { f.Select("<p>|a</p><p>b</p><div>c</div>"); },
       "<p>|a</p><p>b</p><div>c</div>", "L"},
      {"moved to the right-aligned one", [&f] { f.Select("<p>a</p><p>|b</p><div>c</div>"); },
       "<p>a</p><p>|b</p><div>c</div>", "R"},
      {"moved to the centred block", [&f] { f.Select("<p>a</p><p>b</p><div>c|</div>"); },
       "<p>a</p><p>b</p><div>c|</div>", "C"},
      {"the block right-aligned by a command", [&f] { ASSERT_TRUE(f.editor.ExecCommand("JustifyRight").ok()); },
       "<p>a</p><p>b</p><div>c|</div>", "R"},
      {"the command undone", [&f] { ASSERT_TRUE(f.editor.Undo()); }, "<p>a</p><p>b</p><div>c|</div>", "C"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Read after the change, so that lookups made by the change itself do not count.
    const long before = f.editor.AlignmentLookups();
    EXPECT_EQ(round(), step.expected);
    EXPECT_EQ(round(), step.expected);  // a second round with nothing changed
    // The two rounds ask six questions, yet the counter may rise by one. Zero would mean a stale
    // answer was reused after the change.
    EXPECT_EQ(f.editor.AlignmentLookups() - before, 1);
    EXPECT_EQ(fresh(f.Html(), step.marked), step.expected);
  }
}

TEST(Commands, StatesFollowTheSelection) {
  EditorFixture f("<p>ab</p>");
  // Nothing has been selected yet, so there is nothing to copy.
  EXPECT_FALSE(f.editor.QueryCommandStatus("Copy").enabled);
  EXPECT_TRUE(f.editor.QueryCommandStatus("SelectAll").enabled);
  f.Select("<p>a|b</p>");
  // Cut needs a range; a caret is enough for Paste and Bold.
  EXPECT_FALSE(f.editor.QueryCommandStatus("Cut").enabled);
  EXPECT_TRUE(f.editor.QueryCommandStatus("Paste").enabled);
  EXPECT_TRUE(f.editor.QueryStatus(cmdid::kBold).enabled);
  f.Select("<p>|a^b</p>");
  EXPECT_TRUE(f.editor.QueryCommandStatus("Cut").enabled);
  // Selecting is not an edit and leaves nothing to undo.
  EXPECT_FALSE(f.editor.QueryCommandStatus("Undo").enabled);
  // These commands are reported as unsupported and refuse to run, so a caller can learn of it from
  // the status beforehand.
  for (const char* name : {"InsertOrderedList", "InsertUnorderedList", "Indent", "Outdent"}) {
    EXPECT_FALSE(f.editor.QueryCommandStatus(name).supported) << name;
    EXPECT_FALSE(f.editor.ExecCommand(name).ok()) << name;
    EXPECT_FALSE(BoolValue(f.editor, name)) << name;
  }
  EXPECT_FALSE(f.editor.QueryStatus(cmdid::kSetTextColor).enabled);
  EXPECT_FALSE(f.editor.Exec(cmdid::kSetTextColor).ok());
  EXPECT_FALSE(f.editor.ExecCommand("Frobnicate").ok());
  EXPECT_FALSE(f.editor.QueryCommandValue("Frobnicate").ok());

  // The second argument makes the page read-only: formatting is off, while Copy stays available
  // because it changes nothing.
  EditorFixture ro("<p>ab</p>", false);
  ro.Select("<p>|a^b</p>");
  EXPECT_FALSE(ro.editor.QueryStatus(cmdid::kBold).enabled);
  EXPECT_FALSE(ro.editor.ExecCommand("Bold").ok());
  EXPECT_TRUE(ro.editor.QueryCommandStatus("Copy").enabled);
}

TEST(Commands, OptionsAndSelectAll) {
  EditorFixture f("<p>ab</p><p>cd</p>");
  // Options take a truth value as their argument and are set through the same Exec as the editing
  // commands.
  ASSERT_TRUE(f.editor.Exec(cmdid::kAutoUrlDetectMode, false).ok());
  EXPECT_FALSE(f.editor.DetectsUrls());
  ASSERT_TRUE(f.editor.Exec(cmdid::kRespectVisibilityInDesign, true).ok());
  EXPECT_TRUE(f.editor.RespectsVisibility());
  EXPECT_TRUE(f.editor.QueryStatus(cmdid::kRespectVisibilityInDesign).latched);
  f.Select("<p>a|b</p><p>cd</p>");
  ASSERT_TRUE(f.editor.ExecCommand("SelectAll").ok());
  // Text of two paragraphs is joined with a line break, so the whole page reads "ab\ncd".
  EXPECT_EQ(f.editor.GetSelection().CreateRange()->Text(), "ab\ncd");
  EXPECT_FALSE(f.editor.Exec(cmdid::kPrint).ok());  // the test host cannot print
}

TEST(Commands, FormattingIsUndoneInOneStep) {
  EditorFixture f("<p>abc</p>");
  f.Select("<p>|abc^</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Underline").ok());
  ASSERT_TRUE(f.editor.ExecCommand("FontSize", std::string("6")).ok());
  ASSERT_TRUE(f.editor.Undo());
  // The first undo takes back the font size alone, since the two commands are separate steps.
  EXPECT_EQ(f.Html(), "<p><u>abc</u></p>");
  ASSERT_TRUE(f.editor.Undo());
  EXPECT_EQ(f.Html(), "<p>abc</p>");
  // Undo brings back the selection along with the markup.
  EXPECT_EQ(f.Shown(), "<p>|abc^</p>");
}

TEST(Clipboard, CopiesTextAndOurHtmlAndPastesThemBack) {
  EditorFixture f("<p>a<b>bold</b> text</p><p>next</p>");
  f.Select("<p>a<b>bo|ld</b> text</p><p>ne^xt</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Copy").ok());
  EXPECT_EQ(f.host.clipText, "ld text\nne");
  // Both ends are cut to the selection, and the pieces are wrapped again in the <p> and <b> they
  // came from, so the fragment is complete markup.
  EXPECT_EQ(f.host.clipHtml, "<p><b>ld</b> text</p><p>ne</p>");
  f.Select("<p>a<b>bold</b> text</p><p>next|</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Paste").ok());
  // A fragment made of paragraphs goes in after the caret's paragraph as blocks of its own and is
  // not merged into "next".
  EXPECT_EQ(f.Html(), "<p>a<b>bold</b> text</p><p>next</p><p><b>ld</b> text</p><p>ne</p>");

  EditorFixture g("<p>xy</p>");
  // There is no HTML on this host's clipboard, so the plain text is pasted and its CR LF becomes
  // one <br>.
  g.host.clipText = "1\r\n2";
  g.Select("<p>x|y</p>");
  ASSERT_TRUE(g.editor.ExecCommand("Paste").ok());
  EXPECT_EQ(g.Html(), "<p>x1<br>2y</p>");
  // The text is still there, but HTML takes precedence when both are present. It lands after the
  // "2", where the first paste left the caret, and the script element is left out.
  g.host.clipHtml = "<b>in</b><script>alert(1)</script>";
  ASSERT_TRUE(g.editor.ExecCommand("Paste").ok());
  EXPECT_EQ(g.Html(), "<p>x1<br>2<b>in</b>y</p>");
  EXPECT_EQ(g.editor.GetClipboardData("Text"), "1\r\n2");
  EXPECT_TRUE(g.editor.SetClipboardData("Text", "t"));
  EXPECT_EQ(g.host.clipText, "t");
  // The format name "Image" is refused, where "Text" was accepted.
  EXPECT_FALSE(g.editor.SetClipboardData("Image", "t"));
}

TEST(Clipboard, PastedTextOfOneParagraphStaysInline) {
  EditorFixture f("<p>Hello world</p><p>Second</p>");
  f.Select("<p>|Hello^ world</p><p>Second</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Copy").ok());
  // A selection within one paragraph is copied without a <p> around it, and that is what lets it
  // be pasted into the middle of a line.
  EXPECT_EQ(f.host.clipHtml, "Hello");
  f.Select("<p>Hello world</p><p>Second|</p>");
  ASSERT_TRUE(f.editor.ExecCommand("Paste").ok());
  EXPECT_EQ(f.Html(), "<p>Hello world</p><p>SecondHello</p>");
  f.host.clipHtml = "two <i>words</i>";
  ASSERT_TRUE(f.editor.ExecCommand("Paste").ok());
  // Formatted HTML without a block also joins the current paragraph, directly behind the earlier
  // paste.
  EXPECT_EQ(f.Html(), "<p>Hello world</p><p>SecondHellotwo <i>words</i></p>");
}

TEST(Clipboard, CopyInsideFormattingKeepsIt) {
  EditorFixture f("<p><i>abc</i></p>");
  f.Select("<p><i>a|b^c</i></p>");
  ASSERT_TRUE(f.editor.ExecCommand("Copy").ok());
  // The selected letter lies wholly inside the <i>, yet the copy carries the element along so that
  // the italics survive pasting elsewhere.
  EXPECT_EQ(f.host.clipHtml, "<i>b</i>");
}
