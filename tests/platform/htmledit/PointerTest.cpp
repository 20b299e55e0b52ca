/*
 * Checks pointers into the markup stream and the services that edit between them. The first group
 * steps, compares and searches over one small body that the fixture reloads for each test. The
 * LivePointers tests keep pointers in place while the document is edited, reloaded or destroyed,
 * and check where they end up. Positions are written as marked markup: At() turns a mark into a
 * position and Show() turns positions back into marks, so the text around the mark must match the
 * current tree exactly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MarkupView.h"
#include "htmledit/Document.h"
#include "htmledit/MarkupPointer.h"
#include "htmledit/MarkupServices.h"

using namespace tellmar::htmledit;
using htmledit_test::At;
using htmledit_test::LoadBody;
using htmledit_test::Show;

namespace {

struct Step {
  ContextType type;
  const char* what;  // element name, "!" for a comment, or "" ; for text the characters crossed
  long chars;
};

// A text node would come out as "!", so the empty name in the tables also demands that text steps
// carry no node.
std::string NameOf(const PointerContext& ctx) {
  if (!ctx.node) return "";
  return ctx.node->IsElement() ? ctx.node->AsElement()->LocalName() : "!";
}

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadBody(doc, "<p>ab<b>cd</b></p><img src=\"x\"/><!--c-->z"); }
  // Hides the free function of the same name inside the tests, hence the qualified call. A mark
  // that doesn't match the tree gives position -1.
  MarkupPointer At(const std::string& marked) {
    MarkupPointer p(doc);
    p.MoveToPosition(doc, htmledit_test::At(doc, marked));
    return p;
  }
  Document doc;
};

}  // namespace

TEST_F(PointerTest, StepsRightThroughEveryContextKind) {
  MarkupPointer p(doc);
  ASSERT_TRUE(p.MoveAdjacentToElement(*doc.Body(), Adjacency::AfterBegin));
  const Step steps[] = {
      {ContextType::EnterScope, "p", 0},   {ContextType::Text, "", 2},          {ContextType::EnterScope, "b", 0},
      {ContextType::Text, "", 2},          {ContextType::ExitScope, "b", 0},    {ContextType::ExitScope, "p", 0},
      {ContextType::NoScope, "img", 0},    {ContextType::NoScope, "!", 0},      {ContextType::Text, "", 1},
      {ContextType::ExitScope, "body", 0}, {ContextType::ExitScope, "html", 0}, {ContextType::None, "", 0},
  };
  for (const Step& s : steps) {
    // Peeking must report the same type as the move after it and leave the pointer where it was;
    // otherwise the move would skip an entry of the table.
    const PointerContext peek = p.PeekRight();
    const PointerContext ctx = p.Right(true);
    EXPECT_EQ(peek.type, ctx.type);
    EXPECT_EQ(ctx.type, s.type) << s.what;
    EXPECT_EQ(NameOf(ctx), s.what);
    EXPECT_EQ(ctx.chars, s.chars);
  }
}

// Enter and exit follow the direction of travel: going left, an end tag is met first and enters
// the element, and its begin tag leaves it.
TEST_F(PointerTest, StepsLeftWithEnterAndExitSwapped) {
  MarkupPointer p(doc);
  ASSERT_TRUE(p.MoveAdjacentToElement(*doc.Body(), Adjacency::BeforeEnd));
  const Step steps[] = {
      {ContextType::Text, "", 1},          {ContextType::NoScope, "!", 0},    {ContextType::NoScope, "img", 0},
      {ContextType::EnterScope, "p", 0},   {ContextType::EnterScope, "b", 0}, {ContextType::Text, "", 2},
      {ContextType::ExitScope, "b", 0},    {ContextType::Text, "", 2},        {ContextType::ExitScope, "p", 0},
      {ContextType::ExitScope, "body", 0},
  };
  for (const Step& s : steps) {
    const PointerContext ctx = p.Left(true);
    EXPECT_EQ(ctx.type, s.type) << s.what;
    EXPECT_EQ(NameOf(ctx), s.what);
    EXPECT_EQ(ctx.chars, s.chars);
  }
}

TEST_F(PointerTest, CharacterCountLimitsATextStep) {
  MarkupPointer p = At("<p>|ab<b>cd</b></p><img><!>z");
  EXPECT_EQ(p.Right(true, 1).chars, 1);
  EXPECT_EQ(Show(p), "<p>a|b<b>cd</b></p><img><!>z");
  // Five are asked for, but a single character lies between the pointer and the p tag.
  EXPECT_EQ(p.PeekLeft(5).chars, 1);
  // With false the step is reported but not taken, so the position below is unchanged.
  EXPECT_EQ(p.Left(false, 1).chars, 1);
  EXPECT_EQ(Show(p), "<p>a|b<b>cd</b></p><img><!>z");
}

TEST_F(PointerTest, TextRunSpansAdjacentTextNodes) {
  ElementPtr p = std::static_pointer_cast<Element>(doc.Body()->FirstChild());
  doc.InsertNode(*p, 1, doc.CreateText("XY"));  // now "ab" "XY" as two text nodes
  // Marked markup doesn't show the seam between two text nodes; the step must cross both and count
  // 4.
  MarkupPointer ptr = At("<p>|abXY<b>cd</b></p><img><!>z");
  const PointerContext ctx = ptr.Right(true);
  EXPECT_EQ(ctx.type, ContextType::Text);
  EXPECT_EQ(ctx.chars, 4);
}

TEST_F(PointerTest, CurrentScopeIsTheInnermostHolder) {
  EXPECT_EQ(At("<p>a|b<b>cd</b></p><img><!>z").CurrentScope()->TagName(), "P");
  EXPECT_EQ(At("<p>ab<b>|cd</b></p><img><!>z").CurrentScope()->TagName(), "B");
  EXPECT_EQ(At("<p>ab<b>cd</b>|</p><img><!>z").CurrentScope()->TagName(), "P");
  EXPECT_EQ(At("<p>ab<b>cd</b></p>|<img><!>z").CurrentScope()->TagName(), "BODY");
  MarkupPointer top(doc);
  top.MoveToContainer(doc, true);
  // Null stands for a place outside all elements as well as for a pointer that has no position.
  EXPECT_EQ(top.CurrentScope(), nullptr);
  EXPECT_EQ(MarkupPointer(doc).CurrentScope(), nullptr);
}

TEST_F(PointerTest, MovesAdjacentToElementsAndCompares) {
  ElementPtr b = doc.ElementsByTagName("b")[0];
  MarkupPointer p(doc);
  const std::pair<Adjacency, const char*> cases[] = {
      {Adjacency::BeforeBegin, "<p>ab|<b>cd</b></p><img><!>z"},
      {Adjacency::AfterBegin, "<p>ab<b>|cd</b></p><img><!>z"},
      {Adjacency::BeforeEnd, "<p>ab<b>cd|</b></p><img><!>z"},
      {Adjacency::AfterEnd, "<p>ab<b>cd</b>|</p><img><!>z"},
  };
  for (const auto& [adjacency, shown] : cases) {
    ASSERT_TRUE(p.MoveAdjacentToElement(*b, adjacency));
    EXPECT_EQ(Show(p), shown);
  }
  ElementPtr img = doc.ElementsByTagName("img")[0];
  // An img has no inside to move to, and an element outside the tree has no neighbouring place, so
  // both moves are refused.
  EXPECT_FALSE(p.MoveAdjacentToElement(*img, Adjacency::AfterBegin));
  EXPECT_FALSE(p.MoveAdjacentToElement(*doc.CreateElement("p"), Adjacency::BeforeBegin));

  MarkupPointer a = At("<p>a|b<b>cd</b></p><img><!>z");
  MarkupPointer c = At("<p>ab<b>c|d</b></p><img><!>z");
  EXPECT_TRUE(a.IsLeftOf(c));
  EXPECT_TRUE(c.IsRightOf(a));
  EXPECT_FALSE(a.IsEqualTo(c));
  MarkupPointer a2 = a;
  EXPECT_TRUE(a2.IsEqualTo(a));
  EXPECT_EQ(a2.Compare(a), 0);
  EXPECT_FALSE(MarkupPointer(doc).IsEqualTo(MarkupPointer(doc)));  // unpositioned pointers are never equal
}

TEST_F(PointerTest, FindTextMovesToTheMatch) {
  MarkupPointer p = At("<p>|ab<b>cd</b></p><img><!>z");
  MarkupPointer end(doc);
  // Case is ignored by default and the match may run across a tag: b lies in the p, c in the b
  // element.
  ASSERT_TRUE(p.FindText("BC", 0, &end));
  EXPECT_EQ(Show(doc, {p.Position(), end.Position()}), "<p>a|b<b>c^d</b></p><img><!>z");
  EXPECT_FALSE(p.FindText("BC", kFindMatchCase, &end));
  // The b is part of the word "abcd", which goes on across the tag.
  EXPECT_FALSE(p.FindText("b", kFindWholeWord, &end));
  MarkupPointer limit = At("<p>ab<b>c|d</b></p><img><!>z");
  // The limit stands between c and d, so the match would run past it.
  EXPECT_FALSE(p.FindText("cd", 0, &end, &limit));
}

TEST(LivePointers, FollowInsertionsByGravity) {
  Document doc;
  LoadBody(doc, "<p>abc</p>");
  MarkupPointer left(doc), right(doc), later(doc);
  left.MoveToPosition(doc, At(doc, "<p>a|bc</p>"));
  right.MoveToPosition(doc, left.Position());
  right.SetGravity(Gravity::Right);
  later.MoveToPosition(doc, At(doc, "<p>ab|c</p>"));
  // Two pointers share the insertion point. Left gravity, the default, stays before the new text
  // and right gravity goes after it; the pointer further on shifts by two.
  doc.InsertTextAt(left.Position(), "XY");
  EXPECT_EQ(Show(doc, {left.Position(), right.Position(), later.Position()}), "<p>a|XY^b#c</p>");

  MarkupServices services(doc);
  // Equal start and end insert an empty element, and the same gravity rule applies to its tokens.
  ASSERT_TRUE(services.InsertElement(doc.CreateElement("br"), left, left).ok());
  EXPECT_EQ(Show(doc, {left.Position(), right.Position(), later.Position()}), "<p>a|<br>XY^b#c</p>");
}

TEST(LivePointers, CollapseWhenTheirContentGoesAndStayInsideUnwrappedContent) {
  Document doc;
  LoadBody(doc, "<p>a<b>bcd</b>e</p>");
  MarkupPointer inB(doc), afterE(doc), inside(doc);
  inB.MoveToPosition(doc, At(doc, "<p>a<b>bc|d</b>e</p>"));
  afterE.MoveToPosition(doc, At(doc, "<p>a<b>bcd</b>e|</p>"));
  MarkupServices services(doc);
  ASSERT_TRUE(services.RemoveElement(*doc.ElementsByTagName("b")[0]).ok());
  // Unwrapping removes the tags around the pointer but not its neighbours, so it stays between c
  // and d.
  EXPECT_EQ(Show(doc, {inB.Position(), afterE.Position()}), "<p>abc|de^</p>");
  EXPECT_EQ(doc.ElementsByTagName("p")[0]->Children().size(), 1u);  // texts merged

  MarkupPointer from(doc), to(doc);
  from.MoveToPosition(doc, At(doc, "<p>a|bcde</p>"));
  to.MoveToPosition(doc, At(doc, "<p>abcd|e</p>"));
  ASSERT_TRUE(services.Remove(from, to).ok());
  // The pointer inside the removed "bcd" falls to the seam, where it meets the one at the start of
  // the range.
  EXPECT_EQ(Show(doc, {inB.Position(), afterE.Position(), from.Position()}), "<p>a|#e^</p>");
}

TEST(LivePointers, UnpositionedByReloadAndSafeAfterTheDocumentGoes) {
  // Held by pointer so that the document can be destroyed while the markup pointer still exists.
  auto doc = std::make_unique<Document>();
  LoadBody(*doc, "<p>x</p>");
  MarkupPointer p(*doc);
  p.MoveToContainer(*doc, false);
  LoadBody(*doc, "<p>y</p>");
  EXPECT_FALSE(p.IsPositioned());
  p.MoveToContainer(*doc, true);
  doc.reset();
  EXPECT_FALSE(p.IsPositioned());
  EXPECT_EQ(p.GetDocument(), nullptr);
}

TEST(MarkupServices, CreatesElementsWithAttributeText) {
  Document doc;
  MarkupServices services(doc);
  // Covers single quotes, double quotes and a bare name; attribute names are matched without
  // regard to case.
  auto span = services.CreateElement("SPAN", "ID='temp' Title=\"a b\" hidden");
  ASSERT_TRUE(span.ok());
  EXPECT_EQ((*span)->TagName(), "SPAN");
  EXPECT_EQ((*span)->Id(), "temp");
  EXPECT_EQ((*span)->GetAttribute("title"), "a b");
  EXPECT_EQ((*span)->GetAttribute("HIDDEN"), "");
}

// The new element may move its ends over tags when no content lies between, as in the third case,
// where the start just inside the i moves out before it. In the fourth, c lies between the i tag
// and the start, so the span would overlap the i and is refused.
TEST(MarkupServices, InsertsElementsAroundContentOrRefusesOverlap) {
  struct Case {
    const char* start;   // the body with '|' at the start pointer
    const char* end;     // and at the end pointer
    const char* result;  // empty: refused
  } cases[] = {
      {"<p>ab|<i>c</i>d</p>", "<p>ab<i>c</i>|d</p>", "<p>ab<span><i>c</i></span>d</p>"},
      {"<p>a|b<i>c</i>d</p>", "<p>a|b<i>c</i>d</p>", "<p>a<span></span>b<i>c</i>d</p>"},
      {"<p>ab<i>|c</i>d</p>", "<p>ab<i>c</i>d|</p>", "<p>ab<span><i>c</i>d</span></p>"},
      {"<p>ab<i>c|</i>d</p>", "<p>ab<i>c</i>d|</p>", ""},
  };
  for (const Case& c : cases) {
    Document doc;
    LoadBody(doc, "<p>ab<i>c</i>d</p>");
    MarkupServices services(doc);
    MarkupPointer start(doc), end(doc);
    start.MoveToPosition(doc, At(doc, c.start));
    end.MoveToPosition(doc, At(doc, c.end));
    const auto status = services.InsertElement(doc.CreateElement("span"), start, end);
    if (*c.result) {
      ASSERT_TRUE(status.ok()) << c.start;
      EXPECT_EQ(doc.Body()->InnerHtml(), c.result);
    } else {
      EXPECT_FALSE(status.ok()) << c.start;
      // A refusal must leave the tree as it was.
      EXPECT_EQ(doc.Body()->InnerHtml(), "<p>ab<i>c</i>d</p>");
    }
  }
}

TEST(MarkupServices, RemoveKeepsTagsOfPartlyCoveredElements) {
  Document doc;
  LoadBody(doc, "<p>a<b>bc</b>d</p><p>ef</p>");
  MarkupServices services(doc);
  MarkupPointer from(doc), to(doc);
  from.MoveToPosition(doc, At(doc, "<p>a|<b>bc</b>d</p><p>ef</p>"));
  to.MoveToPosition(doc, At(doc, "<p>a<b>bc</b>d</p><p>e|f</p>"));
  // The b lies wholly in the range and goes with its text. Each p has only one of its tags
  // covered, so both stay and the paragraphs are not joined.
  ASSERT_TRUE(services.Remove(from, to).ok());
  EXPECT_EQ(doc.Body()->InnerHtml(), "<p>a</p><p>f</p>");
  // The start pointer is still usable after the removal and stands right after the a.
  ASSERT_TRUE(services.InsertText("word", from).ok());
  EXPECT_EQ(doc.Body()->InnerHtml(), "<p>aword</p><p>f</p>");
}

TEST(LivePointers, SplitAndJoinKeepContentPlacesAndGravityDecidesTheSeam) {
  Document doc;
  LoadBody(doc, "<p>abcd</p>");
  MarkupPointer stay(doc), go(doc), inC(doc);
  stay.MoveToPosition(doc, At(doc, "<p>ab|cd</p>"));
  go.MoveToPosition(doc, stay.Position());
  go.SetGravity(Gravity::Right);
  inC.MoveToPosition(doc, At(doc, "<p>abc|d</p>"));
  ElementPtr p = doc.ElementsByTagName("p")[0];
  // SplitElement divides between children, so the text must first be cut into "ab" and "cd".
  doc.SplitAt(stay.Position());
  doc.SplitElement(*p, 1, doc.CreateElement("p"));
  EXPECT_EQ(Show(doc, {stay.Position(), go.Position(), inC.Position()}), "<p>ab|</p><p>^c#d</p>");
  // Both seam pointers meet again at one position, although the paragraph still holds two text
  // nodes until NormalizeAround merges them.
  doc.JoinElements(*p);
  EXPECT_EQ(Show(doc, {stay.Position(), go.Position(), inC.Position()}), "<p>ab|^c#d</p>");
  doc.NormalizeAround(*p, 1);
  EXPECT_EQ(p->Children().size(), 1u);
}
