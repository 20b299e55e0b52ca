// How the design view drives the component: design text with marker spans, atomic units, read-back words.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EditorSupport.h"
#include "htmledit/Serializer.h"

using namespace tellmar::htmledit;
using htmledit_test::At;
using htmledit_test::Show;
using htmledit_test::TestHost;

namespace {

// Binary mode keeps the fixture's bytes unchanged for the exact comparisons below. A file that
// can't be opened gives an empty string, which LoadXml accepts, so the trouble shows in later
// expectations and not here.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(TELLMAR_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the design style sheet says about display, for the classes the design text uses.
class DesignStyle : public IElementStyle {
 public:
  Display GetDisplay(const Element& el) const override {
    // Asked first, so the class hides an element whatever the default style would say.
    if (el.HasClass("w-hide")) return Display::None;
    return DefaultElementStyle::Instance().GetDisplay(el);
  }
  bool PreservesWhiteSpace(const Element& el) const override {
    return DefaultElementStyle::Instance().PreservesWhiteSpace(el);
  }
};

// Declaration order matters: the editor is built on the host and its document points at the style,
// so both stand before it and are destroyed after it.
class DesignFlow : public ::testing::Test {
 protected:
  DesignFlow() : editor(host) {}
  void SetUp() override {
    ASSERT_TRUE(editor.LoadXml(ReadFixture("deck.design.html")).ok());
    editor.GetDocument().SetStyle(&style);
    host.RunPending();
  }
  Document& doc() { return editor.GetDocument(); }
  // Index 4 counts div elements in document order, right after the card label at index 3; a div
  // added ahead of them in the fixture shifts both.
  ElementPtr FirstCardBody() { return doc().ElementsByTagName("div")[4]; }

  TestHost host;
  DesignStyle style;
  HtmlEditor editor;
};

}  // namespace

TEST_F(DesignFlow, DesignTextRoundTripsThroughOuterHtml) {
  const std::string expected = ReadFixture("deck.design.expected.html");
  // The source is read as XML but written as HTML, hence a separate expected file. Reading that
  // output back and writing it again must change nothing.
  EXPECT_EQ(doc().DocumentElement()->OuterHtml(), expected);
  Document again;
  ASSERT_TRUE(again.LoadHtml(expected).ok());
  EXPECT_EQ(again.DocumentElement()->OuterHtml(), expected);
  EXPECT_EQ(doc().AllNamed("i-wml-card").size(), 2u);
  EXPECT_EQ(doc().ElementsByTagName("BASE").size(), 1u);
}

TEST_F(DesignFlow, TextSkipsHiddenCarriersAndReadsNbspAsABlank) {
  EXPECT_EQ(FirstCardBody()->InnerText(), "Hello there  next\nline two");
  TextRange range = editor.CreateBodyRange();
  EXPECT_FALSE(range.FindText("go"));  // only in a hidden carrier
  // The search ignores case, and a hit moves the range onto the match, so Text gives the
  // document's own spelling.
  ASSERT_TRUE(range.FindText("NEXT"));
  EXPECT_EQ(range.Text(), "next");
  ASSERT_TRUE(range.Expand("textedit"));
  EXPECT_EQ(range.Text(),
            "Template\nCard c1 \xE2\x80\x94 Hello\nHello there  next\nline two\n"
            "Second & last <card> with a tab and \"quotes\"");
}

TEST_F(DesignFlow, MarkerSpanGivesThePlaceAndGoes) {
  const auto found = doc().AllNamed("ZORVEKTELLMAR_CARET");
  ASSERT_EQ(found.size(), 1u);
  MarkupPointer start(doc());
  // The pointer must be set while the span is still in the document, as it is placed relative to
  // that element. After the removal it stays at the spot, now right behind the preceding text.
  ASSERT_TRUE(start.MoveAdjacentToElement(*found[0], Adjacency::AfterEnd));
  ASSERT_TRUE(editor.Markup().RemoveElement(*found[0]).ok());
  EXPECT_TRUE(doc().AllNamed("ZORVEKTELLMAR_CARET").empty());
  EXPECT_EQ(start.PeekLeft().type, ContextType::Text);
  // The look-ahead walk stops when it leaves the paragraph.
  MarkupPointer probe = start;
  const PointerContext step = probe.Right(true);
  EXPECT_EQ(step.type, ContextType::ExitScope);
  EXPECT_EQ(step.element()->TagName(), "P");
}

TEST_F(DesignFlow, ReadBackWordsLeaveNoTrace) {
  const std::string before = doc().DocumentElement()->OuterHtml();
  MarkupPointer caret(doc());
  ASSERT_TRUE(caret.MoveAdjacentToElement(*doc().AllNamed("ZORVEKTELLMAR_CARET")[0], Adjacency::BeforeBegin));
  ASSERT_TRUE(editor.Markup().InsertText("ZORVEKTELLMAR_CARET", caret).ok());
  const std::string html = doc().DocumentElement()->OuterHtml();
  EXPECT_NE(html.find("line twoZORVEKTELLMAR_CARET<span id=\"ZORVEKTELLMAR_CARET\""), std::string::npos);
  MarkupPointer from(doc()), to(doc());
  from.MoveToContainer(doc(), true);
  // The same word is also the span's id, but the search reads text, not attributes. It sets `from`
  // and `to` to the two ends of the match, exactly the stretch to remove.
  ASSERT_TRUE(from.FindText("ZORVEKTELLMAR_CARET", 0, &to));
  ASSERT_TRUE(editor.Markup().Remove(from, to).ok());
  EXPECT_EQ(doc().DocumentElement()->OuterHtml(), before);
}

TEST_F(DesignFlow, AtomicUnitsAreSkippedAndDeletedWhole) {
  // The marker is itself a span, so finding it guarantees that index 0 exists. The next line then
  // checks that the first span is the link the test wants.
  ElementPtr link = doc().AllNamed("ZORVEKTELLMAR_CARET").empty() ? nullptr : doc().ElementsByTagName("span")[0];
  ASSERT_TRUE(link && link->HasClass("w-a"));
  MarkupPointer before(doc());
  ASSERT_TRUE(before.MoveAdjacentToElement(*link, Adjacency::BeforeBegin));
  editor.GetSelection().SetCaret(before.Position());
  editor.KeyDown(keys::kRight, {});
  MarkupPointer after(doc());
  ASSERT_TRUE(after.MoveAdjacentToElement(*link, Adjacency::AfterEnd));
  EXPECT_EQ(editor.GetSelection().CaretPosition(), after.Position());
  // One Backspace behind the unit takes the whole link with its word "next", not a single letter.
  // `link` keeps the element alive, so it can still be asked where it is.
  editor.KeyDown(keys::kBack, {});
  EXPECT_FALSE(link->IsInDocument());
  EXPECT_EQ(FirstCardBody()->InnerText(), "Hello there \nline two");
}

TEST_F(DesignFlow, ReadOnlyLookLocksTheEditableArea) {
  for (const ElementPtr& area : doc().AllNamed("i-iml-editablearea")) {
    ASSERT_TRUE(area->PutContentEditable("false").ok());
  }
  // A program may still set attributes while the area is locked; the lock stops typing and
  // switches off the Bold command.
  doc().Body()->SetAttribute("bgColor", "threedface");
  MarkupPointer p(doc());
  ASSERT_TRUE(p.MoveAdjacentToElement(*doc().ElementsByTagName("p")[2], Adjacency::AfterBegin));
  editor.GetSelection().SetCaret(p.Position());
  EXPECT_FALSE(editor.KeyPress('x', {}));
  EXPECT_EQ(doc().Body()->GetAttribute("BGCOLOR"), "threedface");
  EXPECT_FALSE(editor.QueryStatus(cmdid::kBold).enabled);
}

TEST_F(DesignFlow, CardLabelsTakeNoTyping) {
  ElementPtr label = doc().ElementsByTagName("div")[3];
  ASSERT_TRUE(label->HasClass("w-cardhead"));
  MarkupPointer p(doc());
  ASSERT_TRUE(p.MoveAdjacentToElement(*label, Adjacency::AfterBegin));
  editor.GetSelection().SetCaret(p.Position());
  EXPECT_FALSE(editor.KeyPress('x', {}));
  EXPECT_EQ(label->InnerText(), "Card c1 \xE2\x80\x94 Hello");
}

namespace {

// A layout that puts every point at one stream position.
class FixedLayout : public ILayoutView {
 public:
  // Tests set this before a mouse or drop call, so the coordinates passed in don't matter.
  long at = -1;
  long PositionAtPoint(int, int) override { return at; }
  ElementPtr ElementAtPoint(int, int) override { return nullptr; }
  long MoveByLines(long, int) override { return -1; }
  int LinesPerPage() override { return 10; }
  long LineBoundary(long cp, bool) override { return cp; }
  ClientRect ElementClientRect(const Element&) override { return {1, 2, 300, 400}; }
};

}  // namespace

TEST(DragAndDrop, MovesTheSelectionWithinTheEditor) {
  htmledit_test::EditorFixture f("<p>ab<b>cd</b>ef</p>");
  FixedLayout layout;
  f.editor.SetLayout(&layout);
  EXPECT_EQ(f.editor.ElementClientRect(*f.doc().Body()).width, 300);
  f.Select("<p>ab<b>|cd^</b>ef</p>");
  DataTransfer data;
  ASSERT_TRUE(f.editor.DragStart(data, {}));
  EXPECT_EQ(data.GetData("Text"), "cd");
  layout.at = At(f.doc(), "<p>ab<b>cd</b>e|f</p>");
  data.dropEffect = "move";
  ASSERT_TRUE(f.editor.Drop(data, {}));
  // Drop with "move" and this call together carry "cd" and its bold from before the "e" to behind
  // it. A single Undo then takes back both the insertion and the removal.
  f.editor.DragEnd(data, {});
  EXPECT_EQ(f.Html(), "<p>abe<b>cd</b>f</p>");
  EXPECT_EQ(f.editor.GetSelection().CreateRange()->Text(), "cd");
  ASSERT_TRUE(f.editor.Undo());
  EXPECT_EQ(f.Html(), "<p>ab<b>cd</b>ef</p>");

  // Dropping a selection onto itself does nothing; a copy drop keeps the source.
  f.Select("<p>ab<b>|cd^</b>ef</p>");
  ASSERT_TRUE(f.editor.DragStart(data, {}));
  // This target lies inside the dragged selection, so Drop refuses it and leaves the same drag
  // open for the copy that follows.
  layout.at = At(f.doc(), "<p>ab<b>c|d</b>ef</p>");
  EXPECT_FALSE(f.editor.Drop(data, {}));
  data.dropEffect = "copy";
  layout.at = At(f.doc(), "<p>|ab<b>cd</b>ef</p>");
  ASSERT_TRUE(f.editor.Drop(data, {}));
  f.editor.DragEnd(data, {});
  EXPECT_EQ(f.Html(), "<p><b>cd</b>ab<b>cd</b>ef</p>");
}

TEST(Mouse, PressAndDragSelectThroughTheLayout) {
  htmledit_test::EditorFixture f("<p>abcd</p>");
  FixedLayout layout;
  f.editor.SetLayout(&layout);
  layout.at = At(f.doc(), "<p>a|bcd</p>");
  MouseInput input;
  ASSERT_TRUE(f.editor.MouseDown(input));
  layout.at = At(f.doc(), "<p>abc|d</p>");
  f.editor.MouseMove(input);
  EXPECT_EQ(f.Shown(), "<p>a|bc^d</p>");
  f.editor.MouseUp(input);
  layout.at = At(f.doc(), "<p>abcd|</p>");
  f.editor.MouseMove(input);  // no button held any more
  EXPECT_EQ(f.Shown(), "<p>a|bc^d</p>");
  EXPECT_EQ(f.editor.PositionAtPoint(0, 0), layout.at);
}

TEST(Focus, ActivationPutsACaretIntoTheText) {
  TestHost host;
  HtmlEditor editor(host);
  ASSERT_TRUE(editor.LoadXml("").ok());
  EXPECT_TRUE(editor.GetDocument().Body());
  ASSERT_TRUE(editor.LoadXml("<html><body contenteditable=\"true\">\n  <p>ab</p></body></html>").ok());
  editor.Activated();
  // The caret passes over the line break and blanks in front of the paragraph, so the first letter
  // typed lands inside it.
  EXPECT_EQ(Show(editor.GetDocument(), {editor.GetSelection().CaretPosition()}), "\n  <p>|ab</p>");
  editor.KeyPress('x', {});
  EXPECT_EQ(editor.GetDocument().Body()->InnerHtml(), "\n  <p>xab</p>");
}
