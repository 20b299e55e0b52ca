/*
 * Exercises node handles on small documents parsed from literal text: the tests reach nodes by
 * XPath or by walking, change the tree, and then compare values and the written XML. Handles taken
 * before a change are read again after it, which shows that a node outlives its removal and even
 * the document handle it came from. Calls that can fail return a status or a result, and a test
 * checks that before it uses the value. Select shortens the single-node queries, and Parsed builds
 * the documents.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Parsed.h"
#include "xml/Document.h"

using tellmar::ErrorKind;
using tellmar::xml::Document;
using tellmar::xml::Node;
using tellmar::xml::NodeType;

namespace {

// A query that matches nothing still succeeds and gives a null node, so only a query that fails is
// reported here. The null node returned after a failure lets the calling test go on to its own
// checks instead of reading an absent result.
Node Select(const Node& context, const std::string& expression) {
  auto node = context.SelectSingleNode(expression);
  EXPECT_TRUE(node.ok()) << node.status().message();
  return node.ok() ? *node : Node();
}

TEST(Handles, OutliveTheDocumentHandleAndAReparse) {
  // Declared outside the block so that it is still there when `doc` goes out of scope.
  Node card;
  {
    Document doc = Parsed("<wml><card id='c1'>Hello</card></wml>");
    card = Select(doc.AsNode(), "//card");
    doc = Parsed("<wml><card id='c2'/></wml>");  // the first document has no handle but `card`
    // `doc` now stands for the second tree, so it does not own `card`, although the tree of `card`
    // is still alive.
    EXPECT_FALSE(doc.Owns(card));
    // Both trees hold a card at the same path; handles compare by the node itself, not by its
    // place or name.
    EXPECT_NE(Select(doc.AsNode(), "//card"), card);
  }
  EXPECT_EQ(card.GetAttribute("id"), "c1");
  EXPECT_EQ(card.Text(), "Hello");
  EXPECT_EQ(card.Parent().Name(), "wml");
  // The handle keeps the whole first tree, up to its document node, not just the card.
  EXPECT_EQ(card.OwnerDocument().Type(), NodeType::Document);
}

TEST(Handles, RemovedAndReplacedNodesStayReadable) {
  Document doc = Parsed("<a><b>one</b><c>two</c></a>");
  Node a = doc.Root();
  // These handles are taken before the tree changes, so the checks below read nodes that have
  // since left it.
  Node b = a.FirstChild();
  Node bText = b.FirstChild();
  Node c = a.LastChild();
  Node attr;

  ASSERT_TRUE(a.RemoveChild(b).ok());
  ASSERT_TRUE(c.SetText("three").ok());  // "two" is detached, not freed
  ASSERT_TRUE(a.SetAttribute("x", "1").ok());
  // `a` had no attributes before, so the front one is the `x` just set.
  attr = a.Attributes().front();
  ASSERT_TRUE(a.RemoveAttribute("x").ok());

  EXPECT_TRUE(b.Parent().IsNull());
  EXPECT_EQ(b.Xml(), "<b>one</b>");
  EXPECT_EQ(bText.Value(), "one");
  EXPECT_EQ(attr.Value(), "1");
  // Detaching a node does not change its owner, which is why it can be inserted again below
  // without an import.
  EXPECT_TRUE(doc.Owns(b));
  EXPECT_EQ(doc.Root().Xml(), "<a><c>three</c></a>");

  // A detached node can go back in.
  ASSERT_TRUE(a.InsertBefore(b, c).ok());
  EXPECT_EQ(doc.Root().Xml(), "<a><b>one</b><c>three</c></a>");
}

// Short texts are held inside their parsed nodes: changing one, growing it
// past that room, and dropping it must work as for any other text.
TEST(Handles, ShortParsedTextsChangeLikeAnyOther) {
  Document doc = Parsed("<a id='1'><b>x</b><c>y</c><d>z</d></a>");
  Node a = doc.Root();
  Node bText = Select(a, "b/text()");
  // Taken before `d` is removed, so that the later read goes to a text whose parent has left the
  // tree.
  Node dText = Select(a, "d/text()");
  ASSERT_TRUE(bText.SetValue("a text far longer than the room a node has for one").ok());
  ASSERT_TRUE(Select(a, "c").SetText("w").ok());
  ASSERT_TRUE(a.SetAttribute("id", "22").ok());
  ASSERT_TRUE(a.RemoveChild(Select(a, "d")).ok());
  EXPECT_EQ(a.Xml(), "<a id=\"22\"><b>a text far longer than the room a node has for one</b><c>w</c></a>");
  EXPECT_EQ(bText.Value(), "a text far longer than the room a node has for one");
  EXPECT_EQ(dText.Value(), "z");
  // The text shrinks from 50 characters to one, the way back from the growth above.
  ASSERT_TRUE(bText.SetValue("q").ok());
  EXPECT_EQ(Select(a, "b").Xml(), "<b>q</b>");
}

// Inserting z before y gives the order x, z, y in three nodes. Were neighbours joined, the count
// would drop and the handles to y and z would no longer name nodes of their own.
TEST(Handles, AdjacentTextNodesAreNotMerged) {
  Document doc = Parsed("<a>x</a>");
  Node a = doc.Root();
  Node y = doc.CreateTextNode("y");
  Node z = doc.CreateTextNode("z");
  ASSERT_TRUE(a.AppendChild(y).ok());
  ASSERT_TRUE(a.InsertBefore(z, y).ok());
  EXPECT_EQ(a.ChildNodes().size(), 3u);
  EXPECT_EQ(y.Value(), "y");
  EXPECT_EQ(z.NextSibling(), y);
  EXPECT_EQ(a.Text(), "xzy");
}

TEST(Handles, CompareByNodeAndDocument) {
  Document doc = Parsed("<a><b/><b/></a>");
  auto bs = doc.AsNode().SelectNodes("//b");
  ASSERT_TRUE(bs.ok());
  ASSERT_EQ(bs->size(), 2u);
  // The two handles come from different routes, a query and a walk, yet are equal because they
  // name one node.
  EXPECT_EQ((*bs)[0], doc.Root().FirstChild());
  EXPECT_NE((*bs)[0], (*bs)[1]);
  EXPECT_EQ(Node(), Node());
  EXPECT_NE(Node(), (*bs)[0]);
  EXPECT_TRUE((*bs)[0].IsSameDocument((*bs)[1]));
  EXPECT_FALSE((*bs)[0].IsSameDocument(Parsed("<b/>").Root()));
}

// Each row breaks one rule, and all must be refused as Invalid. Elements are dereferenced because
// creating one gives a result that can fail, while creating a text node gives the node directly.
TEST(Insert, RulesOfTheTree) {
  Document doc = Parsed("<a><b/></a>");
  Document other = Parsed("<x/>");
  Node a = doc.Root();
  Node b = a.FirstChild();
  struct Case {
    const char* name;
    Node parent, child, ref;
  } cases[] = {
      {"node of another document", a, other.Root(), Node()},
      {"reference not a child", a, *doc.CreateElement("c"), other.Root()},
      {"below itself", b, a, Node()},
      {"second document element", doc.AsNode(), *doc.CreateElement("c"), Node()},
      {"text beside the document element", doc.AsNode(), doc.CreateTextNode("t"), Node()},
      {"child of a text node", doc.CreateTextNode("t"), *doc.CreateElement("c"), Node()},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.parent.InsertBefore(c.child, c.ref).kind(), ErrorKind::Invalid) << c.name;
  }
  // The refused inserts left no partial change behind.
  EXPECT_EQ(doc.Root().Xml(), "<a><b/></a>");

  // The root of `other` was refused in the first row; the imported node belongs to `doc`, so it
  // may go in.
  auto imported = doc.ImportNode(other.Root(), true);
  ASSERT_TRUE(imported.ok());
  ASSERT_TRUE(a.InsertBefore(*imported, b).ok());
  // A comment may stand beside the document element, where text was refused above.
  ASSERT_TRUE(doc.AsNode().InsertBefore(doc.CreateComment(" c "), a).ok());
  EXPECT_EQ(doc.Xml(), "<!-- c -->\n<a><x/><b/></a>\n");
}

TEST(Attributes, ReadWriteAndNames) {
  Document doc = Parsed("<a xml:lang='en' href='x'/>");
  Node a = doc.Root();
  EXPECT_EQ(a.GetAttribute("xml:lang"), "en");
  EXPECT_TRUE(a.HasAttribute("href"));
  EXPECT_FALSE(a.HasAttribute("title"));
  // A missing attribute reads as empty text, so only HasAttribute tells it from one that is set to
  // nothing.
  EXPECT_EQ(a.GetAttribute("title"), "");
  ASSERT_TRUE(a.SetAttribute("href", "a&b <c> \"d\"").ok());
  ASSERT_TRUE(a.SetAttribute("title", "\u00e9").ok());
  EXPECT_EQ(a.GetAttribute("href"), "a&b <c> \"d\"");
  EXPECT_EQ(a.Xml(), "<a xml:lang=\"en\" href=\"a&amp;b &lt;c&gt; &quot;d&quot;\" title=\"\u00e9\"/>");
  EXPECT_EQ(a.SetAttribute("bad name", "x").kind(), ErrorKind::Invalid);
  // The order is xml:lang, href, title: setting href again kept its place, and title was added at
  // the end.
  Node href = a.Attributes()[1];
  EXPECT_EQ(href.Type(), NodeType::Attribute);
  EXPECT_EQ(href.Name(), "href");
  EXPECT_EQ(href.Xml(), "href=\"a&amp;b &lt;c&gt; &quot;d&quot;\"");
  // As in the DOM, an attribute is not a child of its element and so has no parent.
  EXPECT_TRUE(href.Parent().IsNull());
}

TEST(Names, FollowTheDom) {
  Document doc = Parsed("<!DOCTYPE a [<!ENTITY e 'x'>]><a>t<![CDATA[c]]><!--m--><?p d?></a>");
  std::vector<Node> top = doc.AsNode().ChildNodes();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].Type(), NodeType::DocumentType);
  EXPECT_EQ(top[0].Name(), "a");
  // The entity declared in the subset does not show up as a child node.
  EXPECT_FALSE(top[0].HasChildNodes());
  std::vector<std::pair<NodeType, std::string>> expected = {{NodeType::Text, "#text"},
                                                            {NodeType::CData, "#cdata-section"},
                                                            {NodeType::Comment, "#comment"},
                                                            {NodeType::ProcessingInstruction, "p"}};
  auto children = doc.Root().ChildNodes();
  ASSERT_EQ(children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(children[i].Type(), expected[i].first);
    EXPECT_EQ(children[i].Name(), expected[i].second);
  }
  EXPECT_EQ(doc.AsNode().Name(), "#document");
  EXPECT_EQ(children[3].Value(), "d");
  // Text joins the text `t` and the CDATA `c`, and passes over the comment and the instruction.
  EXPECT_EQ(doc.Root().Text(), "tc");
}

TEST(XPath, SelectsInDocumentOrderFromTheContextNode) {
  Document doc = Parsed("<wml><card id='a'><p>1</p><?ZORVEKTELLMAR_CARET ?></card><card id='b'><p>2</p></card></wml>");
  auto cards = doc.AsNode().SelectNodes("/wml/card");
  ASSERT_TRUE(cards.ok());
  ASSERT_EQ(cards->size(), 2u);
  EXPECT_EQ((*cards)[1].GetAttribute("id"), "b");
  EXPECT_EQ(Select((*cards)[1], "p").Text(), "2");
  EXPECT_EQ(Select(doc.AsNode(), "//processing-instruction('ZORVEKTELLMAR_CARET')").Parent(), (*cards)[0]);
  EXPECT_EQ(Select(doc.AsNode(), "//card[@id='b']/@id").Value(), "b");
  EXPECT_TRUE(Select(doc.AsNode(), "//table").IsNull());
  // Three different failures share one kind: a malformed expression, a valid one that yields a
  // number instead of nodes, and a null context node.
  EXPECT_EQ(doc.AsNode().SelectNodes("//*[").status().kind(), ErrorKind::Invalid);
  EXPECT_EQ(doc.AsNode().SelectNodes("count(//card)").status().kind(), ErrorKind::Invalid);
  EXPECT_EQ(Node().SelectNodes("/").status().kind(), ErrorKind::Invalid);
}

TEST(XPath, EachEvaluationSeesOnlyItsOwnDocument) {
  // Evaluations reuse what they can from one call to the next; none sees
  // another's document, position or error.
  Document first = Parsed("<wml><card id='a'/><card id='b'/></wml>");
  Document second = Parsed("<wml><card id='c'/></wml>");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The failing query comes first so that an error left over from it would spoil the queries
    // that follow. The second round repeats this after both documents have been used.
    EXPECT_EQ(first.AsNode().SelectNodes("//*[").status().kind(), ErrorKind::Invalid);
    EXPECT_EQ(Select(first.Root(), "/wml/card[last()]").GetAttribute("id"), "b");
    EXPECT_EQ(Select(second.Root(), "/wml/card[last()]").GetAttribute("id"), "c");
    // An absolute path starts at the document whatever the context: from the second card it still
    // finds the first, `a`.
    EXPECT_EQ(Select(Select(first.Root(), "card[2]"), "/wml/card").GetAttribute("id"), "a");
    EXPECT_EQ(Select(Select(second.Root(), "card"), "/wml/card").GetAttribute("id"), "c");
  }
}

TEST(Count, ElementsOfASubtreeUpToALimit) {
  // Five elements; text, comments, instructions and attributes are not counted.
  Document doc = Parsed("<wml a='1'><card><p>x<!-- c --><?pi ?><br/></p></card><card/></wml>");
  const Node card = Select(doc.AsNode(), "/wml/card[1]");
  // The five are wml, card, p, br and the second card. A result above the limit means there are
  // more than the limit allows: limit 4 gives 5 and limit 0 gives 1, without the rest being
  // counted. The first card counts itself, p and br, hence 3.
  const struct {
    Node node;
    std::size_t limit;
    std::size_t count;
  } cases[] = {
      {doc.AsNode(), 100, 5},
      {doc.Root(), 5, 5},
      {doc.Root(), 4, 5},  // stops one past the limit
      {doc.Root(), 0, 1},
      {card, 100, 3},
      {Select(card, "p/text()"), 100, 0},
      {Node(), 100, 0},
      {Select(doc.Root(), "@a"), 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    EXPECT_EQ(c.node.CountElements(c.limit), c.count);
  }
}

}  // namespace
