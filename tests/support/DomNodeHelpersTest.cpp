/*
 * Checks the DOM node helpers on one small document that SetUp parses anew for each test. The
 * tests pick their nodes with XPath through N and compare depth, distance, sibling and containment
 * answers, the handling of caret markers, and the two readers. Null nodes are passed in
 * throughout, because the helpers must answer for them too.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/support/DomNodeHelpers.h"
#include "xml/Document.h"

using tellmar::xml::Document;
using tellmar::xml::Node;

namespace {

class DomHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto parsed = Document::Parse(
        "<wml>"
        "<card id='c0'><p id='p00'>text<?ZORVEKTELLMAR_CARET ?><b id='b'>bold</b><!-- note --></p></card>"
        "<card id='c1'/>"
        "<card id='c2'><p id='p20'/></card>"
        "<card id='c3'><p id='p30'>x<?other ?></p></card>"
        "</wml>");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
    // unparsed document.
    ASSERT_TRUE(parsed.ok()) << parsed.status().message();
    doc = *parsed;
  }

  Node N(const std::string& xpath) {
    auto n = doc.AsNode().SelectSingleNode(xpath);
    EXPECT_TRUE(n.ok() && !n->IsNull()) << xpath;
    return n.ok() ? *n : Node();
  }

  Document doc;
};

TEST_F(DomHelpers, DepthAndSiblingIndex) {
  EXPECT_EQ(GetNodeDepth(Node()), 0);
  EXPECT_EQ(GetNodeDepth(doc.AsNode()), 1);
  EXPECT_EQ(GetNodeDepth(doc.Root()), 2);
  // The document itself counts as depth 1, so the path is document 1, wml 2, card 3, p 4, text 5.
  EXPECT_EQ(GetNodeDepth(N("//p[@id='p00']/text()")), 5);
  EXPECT_EQ(GetSiblingIndex(N("//card[@id='c3']")), 3);
  EXPECT_EQ(GetSiblingIndex(N("//card[@id='c0']")), 0);
  EXPECT_EQ(GetSiblingIndex(Node()), 0);
  Node n = N("//b");
  MoveToParentNode(n);
  EXPECT_EQ(n, N("//p[@id='p00']"));
  Node top = doc.AsNode();
  MoveToParentNode(top);
  EXPECT_TRUE(top.IsNull());
}

TEST_F(DomHelpers, Distances) {
  // The distance is the number of steps up until both nodes are siblings or the same node, plus
  // the gap between their sibling positions. From p00 to p30 that is one step on each side and
  // then positions 0 and 3, so 5. The depth difference carries no sign: it is positive whichever
  // node lies deeper.
  struct Case {
    const char *a, *b;
    int distance, depthDifference;
  } cases[] = {
      {"//card[@id='c0']", "//card[@id='c0']", 0, 0},      {"//card[@id='c0']", "//card[@id='c2']", 2, 0},
      {"//card[@id='c0']", "//p[@id='p00']/text()", 2, 2}, {"//p[@id='p00']", "//p[@id='p30']", 2 + 3, 0},
      {"//p[@id='p00']", "//card[@id='c0']", 1, 1},        {"//b", "//card[@id='c2']", 2 + 2, 2},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a call that leaves the output unset is noticed.
    int depthDifference = -1;
    EXPECT_EQ(GetNodeDistance(N(c.a), N(c.b), depthDifference), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(depthDifference, c.depthDifference) << c.a << " / " << c.b;
  }
}

TEST_F(DomHelpers, SiblingsAndContainment) {
  Node c0 = N("//card[@id='c0']");
  EXPECT_FALSE(AreSiblingNodes(c0, c0));
  EXPECT_TRUE(AreSiblingNodes(c0, N("//card[@id='c3']")));
  EXPECT_FALSE(AreSiblingNodes(c0, N("//p[@id='p20']")));
  EXPECT_FALSE(AreSiblingNodes(c0, Node()));
  EXPECT_TRUE(AreSiblingNodes(doc.AsNode(), Document::CreateEmpty().AsNode()));  // two parentless nodes

  EXPECT_TRUE(IsNodeInside(c0, N("//b/text()")));
  EXPECT_TRUE(IsNodeInside(doc.AsNode(), c0));
  EXPECT_FALSE(IsNodeInside(c0, c0));
  EXPECT_FALSE(IsNodeInside(N("//b"), c0));
  EXPECT_FALSE(IsNodeInside(Node(), c0));
  EXPECT_FALSE(IsNodeInside(c0, Node()));
}

TEST_F(DomHelpers, SameNodeSkippingMarkers) {
  Node p = N("//p[@id='p00']");
  // The caret instruction stands for the element it sits in or the text just before it, so p00 and
  // its text both match, while c0, one level higher, does not. Neither the comment nor the
  // instruction called "other" is skipped this way.
  EXPECT_TRUE(IsSameNodeSkippingMarkers(p, N("//p[@id='p00']/processing-instruction()")));
  EXPECT_FALSE(IsSameNodeSkippingMarkers(N("//card[@id='c0']"), N("//p[@id='p00']/processing-instruction()")));
  EXPECT_FALSE(IsSameNodeSkippingMarkers(p, N("//p[@id='p00']/comment()")));
  EXPECT_TRUE(IsSameNodeSkippingMarkers(N("//p[@id='p00']/text()"), N("//p[@id='p00']/processing-instruction()")));
  EXPECT_FALSE(IsSameNodeSkippingMarkers(N("//p[@id='p30']"), N("//p[@id='p30']/processing-instruction()")));
  EXPECT_TRUE(IsSameNodeSkippingMarkers(Node(), Node()));
  EXPECT_FALSE(IsSameNodeSkippingMarkers(p, Node()));
}

TEST_F(DomHelpers, Readers) {
  // The preset value shows that a null node leaves the output alone, whereas an element without
  // text succeeds and empties it.
  std::string out = "kept";
  EXPECT_EQ(GetDomNodeXml(Node(), out), E_POINTER);
  EXPECT_EQ(GetDomNodeText(Node(), out), E_POINTER);
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(GetDomNodeXml(N("//b"), out), S_OK);
  EXPECT_EQ(out, "<b id=\"b\">bold</b>");
  EXPECT_EQ(GetDomNodeText(N("//p[@id='p20']"), out), S_OK);
  EXPECT_EQ(out, "");
}

}  // namespace
