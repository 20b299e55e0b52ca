// Style sheets: compiling, named extension functions offered per run, and results as text or as file bytes.
#include "xml/StyleSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../../platform/xml/DocState.h"
#include "Parsed.h"

using tellmar::ErrorKind;
using tellmar::Result;
using tellmar::Status;
using tellmar::xml::ExtensionArgument;
using tellmar::xml::ExtensionFunctions;
using tellmar::xml::StyleSheet;

namespace {

// Binds the prefix t to urn:test, the namespace under which Show offers its functions. If
// compiling fails, the test is marked failed but goes on with an empty sheet.
StyleSheet Compiled(const std::string& body, const std::string& output = "<xsl:output method=\"text\"/>") {
  auto sheet =
      StyleSheet::Compile(Parsed("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""
                                 " xmlns:t=\"urn:test\">" +
                                 output + body + "</xsl:stylesheet>"));
  EXPECT_TRUE(sheet.ok()) << sheet.status().message();
  return sheet.ok() ? *sheet : StyleSheet();
}

// t:show(x): what the function was given, as one line.
ExtensionFunctions Show() {
  // Writes the argument count, then for each argument its kind and its text in brackets. A set
  // also gives its size, the type number of its first node and that node's text, so t:show(//@id)
  // on the page below yields 1:set(1,2,c1)[c1].
  auto show = [](const std::vector<ExtensionArgument>& args) -> Result<std::string> {
    std::string line = std::to_string(args.size()) + ":";
    for (const ExtensionArgument& a : args) {
      line += a.isNodeSet ? "set(" + std::to_string(a.nodeCount) + "," +
                                std::to_string(static_cast<int>(a.firstNodeType)) + "," + a.firstNodeText + ")"
                          : "value";
      line += "[" + a.text + "]";
    }
    return line;
  };
  auto fail = [](const std::vector<ExtensionArgument>&) -> Result<std::string> {
    return Status::Error(ErrorKind::Invalid, "refused by the test");
  };
  // Each entry is a namespace, a local name and the function; a call in a sheet must match both
  // names.
  return {{"urn:test", "show", show}, {"urn:test", "fail", fail}};
}

// Parsed once before the tests run and shared by them, so they rely on no run changing it.
const tellmar::xml::Document kPage = Parsed("<card id=\"c1\"><!--note--><p>Hi <b>there</b></p></card>");

}  // namespace

TEST(StyleSheet, ExtensionFunctionsSeeTheirArgumentsAsXPathGaveThem) {
  StyleSheet sheet = Compiled(
      "<xsl:template match=\"/\">"
      "<xsl:value-of select=\"t:show(//@id)\"/>|<xsl:value-of select=\"t:show(//comment())\"/>|"
      "<xsl:value-of select=\"t:show(//p)\"/>|<xsl:value-of select=\"t:show(//none)\"/>|"
      "<xsl:value-of select=\"t:show('a', 2)\"/>|<xsl:value-of select=\"t:show()\"/>"
      "</xsl:template>");
  auto out = sheet.Apply(kPage, {}, Show());
  ASSERT_TRUE(out.ok()) << out.status().message();
  // The type numbers are libxml2's: 2 is an attribute, 8 a comment, 1 an element. An empty set
  // still counts as an argument, with size and type 0, whereas t:show() has none. The number 2
  // arrives as the text 2.
  EXPECT_EQ(*out,
            "1:set(1,2,c1)[c1]|1:set(1,8,note)[note]|1:set(1,1,Hi there)[Hi there]|1:set(0,0,)[]|"
            "2:value[a]value[2]|0:");
}

TEST(StyleSheet, ARunWithoutAFunctionItCallsFailsEveryTime) {
  StyleSheet sheet = Compiled("<xsl:template match=\"/\"><xsl:value-of select=\"t:show(.)\"/></xsl:template>");
  EXPECT_FALSE(sheet.Apply(kPage, {}).ok());
  // This run has to come between the two without functions: only after it could the compiled sheet
  // still hold one that it was given.
  ASSERT_TRUE(sheet.Apply(kPage, {}, Show()).ok());
  // libxml2 keeps the function it found with the compiled expression; a run
  // that was not given it still fails.
  auto bare = sheet.Apply(kPage, {});
  ASSERT_FALSE(bare.ok());
  EXPECT_EQ(bare.status().kind(), ErrorKind::Invalid);
  ExtensionFunctions other = {{"urn:other", "show", Show()[0].function}};
  EXPECT_FALSE(sheet.Apply(kPage, {}, other).ok()) << "the namespace is part of the name";
}

TEST(StyleSheet, AFailingFunctionStopsTheRunWithItsReason) {
  // The word after stands behind the failing call; the run reports an error instead of returning
  // output that merely lacks the function's part.
  StyleSheet sheet = Compiled("<xsl:template match=\"/\"><xsl:value-of select=\"t:fail(.)\"/>after</xsl:template>");
  auto out = sheet.Apply(kPage, {}, Show());
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.status().kind(), ErrorKind::Invalid);
  EXPECT_NE(out.status().message().find("refused by the test"), std::string::npos) << out.status().message();
}

TEST(StyleSheet, BytesAreEncodedAsTheOutputSaysAndTextStaysUtf8) {
  StyleSheet sheet = Compiled("<xsl:template match=\"/\"><deck>caf\xC3\xA9</deck></xsl:template>",
                              "<xsl:output method=\"xml\" encoding=\"ISO-8859-1\"/>");
  auto text = sheet.Apply(kPage, {});
  auto bytes = sheet.ApplyToBytes(kPage, {});
  ASSERT_TRUE(text.ok() && bytes.ok());
  // In UTF-8 the letter is C3 A9, in ISO-8859-1 it is E9. The string result keeps UTF-8 although
  // the sheet names another encoding; only the byte result is converted.
  EXPECT_NE(text->find(">caf\xC3\xA9</deck>"), std::string::npos) << testing::PrintToString(*text);
  EXPECT_NE(bytes->find(">caf\xE9</deck>"), std::string::npos) << *bytes;
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix.
  EXPECT_EQ(bytes->rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u) << *bytes;
}

TEST(StyleSheet, CompilingLeavesADocumentSomeoneStillHoldsAsItWas) {
  // Compiling strips the blank text between the sheet's elements: a document
  // that a handle or a node still reaches must be copied, not handed over.
  const std::string text =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
      "  <xsl:output method=\"text\"/>\n  <xsl:template match=\"/\">ok</xsl:template>\n</xsl:stylesheet>";
  enum class Holder { Document, Node, Nobody };
  // Covers a second handle to the document, a node inside it, and no other holder. In the last
  // case there is nobody to notice a change, so only the compiled sheet is checked.
  for (Holder holder : {Holder::Document, Holder::Node, Holder::Nobody}) {
    SCOPED_TRACE(static_cast<int>(holder));
    tellmar::xml::Document sheet = Parsed(text);
    // Kept as text, because the handle is given away below and the tree itself is what might
    // change.
    const std::string before = sheet.Root().Xml();
    tellmar::xml::Document other = holder == Holder::Document ? sheet : tellmar::xml::Document();
    tellmar::xml::Node root = holder == Holder::Node ? sheet.Root() : tellmar::xml::Node();
    auto compiled = StyleSheet::Compile(std::move(sheet));
    ASSERT_TRUE(compiled.ok()) << compiled.status().message();
    EXPECT_EQ(*compiled->Apply(kPage, {}), "ok");
    if (holder == Holder::Document) {
      EXPECT_EQ(other.Root().Xml(), before);
    } else if (holder == Holder::Node) {
      EXPECT_EQ(root.Xml(), before);
    }
  }
}

// ApplyToTree gives a tree only where writing the result and parsing it again would give the same
// document; otherwise it gives the text. Each sheet runs both ways so that the two can be
// compared.
TEST(StyleSheet, AResultTreeIsTheDocumentItsTextParsesInto) {
  const std::string copy =
      "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
      "</xsl:template>";
  const std::string xml = "<xsl:output method=\"xml\" doctype-system=\"deck.dtd\"/>";
  struct Case {
    const char* name;
    std::string output, body;
    bool tree;
  };
  // The last four differ once written. Unescaped text reads back as an element b, indenting adds
  // blank text, p's text returns as CDATA sections, and HTML is not written by the rules of XML.
  // The second case stays a tree although its tab and its less-than sign need escaping in an
  // attribute.
  const Case cases[] = {
      {"copied as it stands", xml, copy, true},
      {"text made by the sheet", xml,
       "<xsl:template match=\"/\"><deck a=\"&#9;&lt;\">1 <xsl:value-of select=\"//b\"/> &amp; "
       "<xsl:comment>c</xsl:comment><xsl:processing-instruction name=\"m\">x</xsl:processing-instruction>"
       "</deck></xsl:template>",
       true},
      {"written unescaped", xml,
       "<xsl:template match=\"/\"><deck><xsl:text disable-output-escaping=\"yes\">&lt;b/&gt;</xsl:text></deck>"
       "</xsl:template>",
       false},
      {"indented", "<xsl:output method=\"xml\" indent=\"yes\"/>", copy, false},
      {"as CDATA sections", "<xsl:output method=\"xml\" cdata-section-elements=\"p\"/>", copy, false},
      {"HTML", "<xsl:output method=\"html\"/>", copy, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleSheet sheet = Compiled(c.body, c.output);
    auto text = sheet.Apply(kPage, {});
    auto result = sheet.ApplyToTree(kPage, {});
    ASSERT_TRUE(text.ok() && result.ok());
    ASSERT_EQ(!result->tree.IsNull(), c.tree);
    if (c.tree) {
      tellmar::xml::ParseOptions keepBlanks;
      // The run keeps blank text in its result, so the parse used for comparison must not drop any
      // either.
      keepBlanks.preserveWhiteSpace = true;
      auto reparsed = tellmar::xml::Document::Parse(*text, keepBlanks);
      ASSERT_TRUE(reparsed.ok()) << reparsed.status().message();
      EXPECT_EQ(result->tree.Root().Xml(), reparsed->Root().Xml());
      // A further run reads the tree as it would read the parsed text.
      StyleSheet again = Compiled(copy, xml);
      EXPECT_EQ(*again.Apply(result->tree, {}), *again.Apply(*reparsed, {}));
    } else {
      EXPECT_EQ(result->text, *text);
    }
  }
}

// What a run may mark on the elements it reads (document order numbers and
// private pointers), element by element in document order.
std::vector<std::pair<const void*, const void*>> ElementMarks(const tellmar::xml::Document& doc) {
  std::vector<std::pair<const void*, const void*>> marks;
  // A lambda cannot call itself by name, so it receives itself as the first argument.
  auto walk = [&marks](auto& self, xmlNodePtr node) -> void {
    for (; node != nullptr; node = node->next) {
      // In other node types, such as text and comments, content is the node's real text and no
      // mark.
      if (node->type != XML_ELEMENT_NODE) continue;
      // The pointers are compared as values and not followed, so a mark need not point at anything
      // in particular.
      marks.emplace_back(node->content, node->psvi);
      self(self, node->children);
    }
  };
  walk(walk, tellmar::xml::detail::Access::State(doc)->doc->children);
  return marks;
}

TEST(StyleSheet, ARunToATreeOrInPlaceReadsTheSourceItselfAndLeavesItAsItWas) {
  const std::string copy =
      "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
      "</xsl:template>";
  const std::string xml = "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>";
  const std::string doctype = "<!DOCTYPE deck [<!ELEMENT deck ANY>]>\n";
  const std::string page = "<deck>\n  <card id=\"a\">\n    <p>a <b>b</b></p>\n  </card>\n  <card id=\"b\"/>\n</deck>";
  tellmar::xml::ParseOptions keepBlanks;
  keepBlanks.preserveWhiteSpace = true;
  // The root's copy says how the run read it.
  const std::string seen =
      "<xsl:template match=\"/*\"><xsl:copy><xsl:attribute name=\"seen\"><xsl:value-of select=\"t:marked()\"/>"
      "</xsl:attribute><xsl:apply-templates select=\"@*|node()\"/></xsl:copy></xsl:template>";
  struct Case {
    const char* name;
    std::string body, result;
  };
  // A sheet that strips blank text would take the page's nodes out: it reads a copy.
  const Case cases[] = {
      {"read in place", copy + seen,
       "<deck seen=\"in place\">\n  <card id=\"a\">\n    <p>a <b>b</b></p>\n  </card>\n  <card id=\"b\"/>\n</deck>"},
      {"blank text stripped", "<xsl:strip-space elements=\"*\"/>" + copy + seen,
       "<deck seen=\"copy\"><card id=\"a\"><p>a <b>b</b></p></card><card id=\"b\"/></deck>"},
  };
  // Both entry points get the same sheets and must make the same choice between reading in place
  // and copying.
  for (const bool toTree : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (toTree ? ", to a tree" : ", to text"));
      auto source = tellmar::xml::Document::Parse("<!--first-->\n" + doctype + page, keepBlanks);
      ASSERT_TRUE(source.ok());
      const std::string whole = source->AsNode().Xml();
      // While the run goes on, the source's own elements carry its order marks
      // exactly when it reads them and not a copy.
      const xmlNodePtr root = tellmar::xml::detail::Access::Raw(source->Root());
      // A mark someone else left on an element stays too.
      int other = 0;
      // With blanks kept, the root's first child is the line break and indent, so the card is its
      // next sibling; the assertion below guards that.
      const xmlNodePtr card = tellmar::xml::detail::Access::Raw(source->Root().FirstChild().NextSibling());
      ASSERT_EQ(card->type, XML_ELEMENT_NODE);
      card->psvi = &other;
      // Taken after the foreign mark is set, so the comparison at the end covers that mark as well
      // as the order marks.
      const auto before = ElementMarks(*source);
      ExtensionFunctions marked{
          {"urn:test", "marked", [root](const std::vector<ExtensionArgument>&) -> Result<std::string> {
             // Called while the run is under way, but looks at the source's own root and not at
             // the node the sheet is on. If the run reads a copy, the order marks go there and
             // this root has none.
             return std::string(root->content != nullptr ? "in place" : "copy");
           }}};
      StyleSheet sheet = Compiled(c.body, xml);
      if (toTree) {
        auto result = sheet.ApplyToTree(*source, {}, marked);
        ASSERT_TRUE(result.ok()) << result.status().message();
        ASSERT_FALSE(result->tree.IsNull());
        EXPECT_EQ(result->tree.Root().Xml(), c.result);
      } else {
        auto result = sheet.ApplyInPlace(*source, {}, marked);
        ASSERT_TRUE(result.ok()) << result.status().message();
        // The text form also carries the comment before the root and a final line break; the tree
        // check above looks at the root alone. The source's DOCTYPE is not part of the result.
        EXPECT_EQ(*result, "<!--first-->\n" + c.result + "\n");
      }
      // The order marks must be gone after the run and the card's own mark still there. Clearing
      // both fields on every element would fail here, as would clearing neither.
      EXPECT_EQ(ElementMarks(*source), before);
      EXPECT_EQ(source->Root().Xml(), page);
      EXPECT_EQ(source->AsNode().Xml(), whole) << "the DOCTYPE where it was";
      // The mark is the address of a local variable that ends with this pass, while the document
      // is still to be freed.
      card->psvi = nullptr;
    }
}

TEST(StyleSheet, ARunOnAHandedOverSourceLeavesOtherHoldersTheirDocument) {
  // Stripping blank text changes the run's input: a source someone still
  // holds is copied first.
  StyleSheet sheet = Compiled(
      "<xsl:strip-space elements=\"*\"/><xsl:template match=\"@*|node()\"><xsl:copy>"
      "<xsl:apply-templates select=\"@*|node()\"/></xsl:copy></xsl:template>",
      "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>");
  const std::string page = "<deck>\n  <card>\n    <p>a</p>\n  </card>\n</deck>";
  tellmar::xml::ParseOptions keepBlanks;
  keepBlanks.preserveWhiteSpace = true;
  enum class Holder { Document, Node, Nobody };
  for (Holder holder : {Holder::Document, Holder::Node, Holder::Nobody}) {
    SCOPED_TRACE(static_cast<int>(holder));
    auto source = tellmar::xml::Document::Parse(page, keepBlanks);
    ASSERT_TRUE(source.ok());
    tellmar::xml::Document other = holder == Holder::Document ? *source : tellmar::xml::Document();
    // With blanks kept, this is the blank text before the card element, one of the nodes that
    // stripping takes out. If the run worked on the held document, this very node would be
    // affected.
    tellmar::xml::Node card = holder == Holder::Node ? source->Root().FirstChild() : tellmar::xml::Node();
    auto out = sheet.Apply(std::move(*source), {});
    ASSERT_TRUE(out.ok()) << out.status().message();
    EXPECT_EQ(*out, "<deck><card><p>a</p></card></deck>\n");
    // The handle is given up in all three cases, also when the run had to copy because of another
    // holder.
    EXPECT_TRUE(source->IsNull());
    if (holder == Holder::Document) {
      EXPECT_EQ(other.Root().Xml(), page);
    } else if (holder == Holder::Node) {
      // The way up from the held node must still lead to the whole page, blanks included, though
      // the source handle is gone.
      EXPECT_EQ(card.Parent().Xml(), page);
    }
  }
}
