/*
 * Checks how the caret, start and end instructions are found, cut out of page text and resolved to
 * a node. The text tests compare exact strings and offsets, so they depend on the fixed marker
 * lengths checked first. The node tests parse small documents with the markers still in them,
 * because the position of an instruction among its siblings decides the node. Throughout, near
 * misses such as a bare name, a longer name or a missing space must be left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/page/Markers.h"
#include "xml/Document.h"

using tellmar::xml::Document;
using tellmar::xml::Node;

namespace {

// The space before the closing ?> is part of each marker; the form without it counts as different
// text.
const std::string C = "<?ZORVEKTELLMAR_CARET ?>";
const std::string S = "<?ZORVEKTELLMAR_START ?>";
const std::string E = "<?ZORVEKTELLMAR_END ?>";

// The caret and start forms are 2 + 19 + 1 + 2 = 24 characters and the end form is 22. The offsets
// expected further down are worked out from these sizes.
TEST(Markers, FormsHaveTheirFixedLengths) {
  EXPECT_EQ(kCaretMarker.instruction.size(), 24u);
  EXPECT_EQ(kStartMarker.instruction.size(), 24u);
  EXPECT_EQ(kEndMarker.instruction.size(), 22u);
  EXPECT_EQ(kCaretMarker.name.size(), 19u);
  EXPECT_EQ(kEndMarker.name.size(), 17u);
}

// Every occurrence goes, wherever it stands, even outside the root element. Matching is exact in
// case and spacing, and empty text stays empty.
TEST(Markers, StripRemovesEveryExactInstructionOnly) {
  const struct {
    std::string text, stripped;
  } cases[] = {
      {"<p>a" + C + "b</p>", "<p>ab</p>"},
      {C + "<p>" + C + "x" + C + "</p>", "<p>x</p>"},  // several carets left by undo
      {"<p>" + S + "sel" + E + "</p>" + S, "<p>sel</p>"},
      // Near misses are no markers.
      {"<p>ZORVEKTELLMAR_CARET</p><?ZORVEKTELLMAR_CARET?><?ZORVEKTELLMAR_CARETX ?>",
       "<p>ZORVEKTELLMAR_CARET</p><?ZORVEKTELLMAR_CARET?><?ZORVEKTELLMAR_CARETX ?>"},
      {"<?zorvektellmar_caret ?>", "<?zorvektellmar_caret ?>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    StripMarkers(text);
    EXPECT_EQ(text, c.stripped) << c.text;
  }
}

TEST(Markers, AnInstructionIsFoundWholeFromWhereTheSearchStarts) {
  const std::string text = C + "<p a='<?'>ZORVEKTELLMAR_CARET ?><?ZORVEKTELLMAR_CARET?></p>" + C;
  const std::size_t last = text.size() - C.size();
  EXPECT_EQ(FindInstruction(text, C), 0u);
  // Starting at 1 skips the marker at 0. The search must then pass the "<?" in the attribute, the
  // bare name and the form without a space before it reaches the last marker.
  EXPECT_EQ(FindInstruction(text, C, 1), last);  // not the name alone, nor the other form
  EXPECT_EQ(FindInstruction(text, "<?ZORVEKTELLMAR_CARET?>"), text.find("<?ZORVEKTELLMAR_CARET?>"));
  EXPECT_EQ(FindInstruction(text, C, last), last);
  // A start one past the marker's first character no longer finds it, as only a whole instruction
  // counts.
  EXPECT_EQ(FindInstruction(text, C, last + 1), std::string::npos);
  EXPECT_EQ(FindInstruction("", C), std::string::npos);
  EXPECT_EQ(FindInstruction("<?", C), std::string::npos);
}

// An offset is taken when its marker is cut, in the order caret, start, end, and -1 means not
// reported. With a caret present the other two are neither cut nor reported, so the stray start
// still counts in the caret's 3 + 24 + 1 = 28. In the selection case the end stood at 30 and
// becomes 6 once the start is gone. With the end first, the start is reported as 3 + 22 + 1 = 26,
// while the end's 22 characters are still there.
TEST(Markers, ExtractReportsOffsetsInTheShortenedText) {
  const struct {
    std::string text, left;
    int caret, start, end;
  } cases[] = {
      {"<p>ab" + C + "c</p>", "<p>abc</p>", 5, -1, -1},
      // The caret wins: a stray start stays where it is.
      {"<p>" + S + "a" + C + "</p>", "<p>" + S + "a</p>", 28, -1, -1},
      // The end is counted after the start was cut: 24 less.
      {"<p>" + S + "sel" + E + "</p>", "<p>sel</p>", -1, 3, 6},
      // An end before the start: the start is cut first.
      {"<p>" + E + "x" + S + "</p>", "<p>x</p>", -1, 26, 3},
      {"<p>" + S + "open</p>", "<p>open</p>", -1, 3, -1},
      {"<p>plain</p>", "<p>plain</p>", -1, -1, -1},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // No case expects 7, so an output left unwritten shows up as a failure.
    int caret = 7, start = 7, end = 7;
    ExtractMarkers(text, &caret, &start, &end);
    EXPECT_EQ(text, c.left) << c.text;
    EXPECT_EQ(caret, c.caret) << c.text;
    EXPECT_EQ(start, c.start) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
  std::string text = "a" + C;
  // Null outputs are allowed, and the marker is removed all the same.
  ExtractMarkers(text, nullptr, nullptr, nullptr);
  EXPECT_EQ(text, "a");
}

// The name and text of the node the markers of `xml` point at, or "none".
std::string Marked(const std::string& xml) {
  // A parse failure gets its own result, so a malformed case cannot pass as one that expects
  // "none".
  auto doc = Document::Parse(xml);
  if (!doc.ok()) return "unparsed";
  Node node = FindMarkedNode(doc->AsNode());
  if (node.IsNull()) return "none";
  return node.Name() + ":" + node.Text();
}

// A caret gives the element that holds it and wins over a selection on either side. A selection
// gives the node right after the start marker, or the parent element when that node is text. If
// the start is the last child, its parent is taken only when the end follows that parent directly;
// text in between, or an end inside another parent, gives none.
TEST(Markers, MarkedNodeFollowsTheInstructions) {
  const struct {
    const char* name;
    std::string xml, marked;
  } cases[] = {
      {"caret in an element", "<wml><card><p>ab</p>" + C + "</card></wml>", "card:ab"},
      {"caret in text", "<wml><card><p>a" + C + "b</p></card></wml>", "p:ab"},
      {"caret after a selection", "<wml><p>" + S + "x" + E + "</p><p>y" + C + "</p></wml>", "p:y"},
      {"caret before a selection", "<wml><p>y" + C + "</p><p>" + S + "x" + E + "</p></wml>", "p:y"},
      {"selection of an element", "<wml><card>" + S + "<p>x</p>" + E + "</card></wml>", "p:x"},
      {"selection starting in text", "<wml><card><p>" + S + "xy" + E + "</p></card></wml>", "p:xy"},
      {"selection of a comment", "<wml><card>" + S + "<!--c-->" + E + "</card></wml>", "#comment:c"},
      {"empty selection", "<wml><p>" + S + E + "</p></wml>", "p:"},
      {"start last child, end right after its parent", "<wml><card><p>a" + S + "</p>" + E + "</card></wml>", "p:a"},
      {"start last child, end after text of its parent", "<wml><card><p>a" + S + "</p>b" + E + "</card></wml>", "none"},
      {"start last child, end in another parent", "<wml><p>a" + S + "</p><p>b" + E + "</p></wml>", "none"},
      {"start only", "<wml><p>" + S + "x</p></wml>", "none"},
      {"end only", "<wml><p>x" + E + "</p></wml>", "none"},
      {"no marker", "<wml><p>x</p></wml>", "none"},
      {"a word or a near name is no marker", "<wml><p>ZORVEKTELLMAR_CARET<?ZORVEKTELLMAR_CARETX ?></p></wml>", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Marked(c.xml), c.marked) << c.name;

  auto doc = Document::Parse("<p>" + C + "<?ZORVEKTELLMAR_CARETX ?></p>");
  ASSERT_TRUE(doc.ok());
  EXPECT_TRUE(IsMarkerInstruction(doc->Root().FirstChild()));
  EXPECT_FALSE(IsMarkerInstruction(doc->Root().LastChild()));
  EXPECT_FALSE(IsMarkerInstruction(doc->Root()));
  // A null node is accepted and gives a null node back.
  EXPECT_TRUE(FindMarkedNode(Node()).IsNull());
}

}  // namespace
