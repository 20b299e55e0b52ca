// Property rows and sources over a small DOM: rows built from descriptions, values written back, commits counted.
#include <gtest/gtest.h>

#include "PropertyTestSupport.h"
#include "explorers/PropertyPath.h"
#include "explorers/PropertySource.h"
#include "model/testing/ScopedShellServices.h"

namespace tellmar::test {
namespace {

using xml::Node;
using xml::NodeType;

// Makes property sources for nodes of a small deck and checks which rows they offer and what a
// row's SetValue does to the DOM. The descriptions decide the rows of an element, each row reads
// and writes its node, and the fake page records a commit for each accepted change. A refused
// value must leave the DOM and the commits alone and put one message in the prompter. Load swaps
// the page under the fixture, so sources have to be made again after it. The deck has attributes,
// a comment, an instruction and two objects, one of which the tests turn into a tool.
constexpr const char* kDeck =
    "<wml><card id=\"c1\" title=\"Hello\" ordered=\"false\">"
    "<p align=\"middle\">Text<!-- note --><?target data?></p>"
    "<object class=\"ZorvekTool\" id=\"t1\"/><object id=\"plain\"/>"
    "</card></wml>";

class PropertyRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(descriptions.Load(PropertyFixture("attributes.xml")), S_OK);
    Load(kDeck);
  }
  void Load(const std::string& text) {
    ASSERT_EQ(dom.LoadXml(text, FALSE), S_OK);
    ASSERT_EQ(dom.LoadRootElement(), S_OK);
    // The baseline text and the DOM must describe the same page, so they are replaced together.
    page.baseline = text;
  }
  Node Select(const std::string& xpath) {
    auto node = dom.GetRootElement().SelectSingleNode(xpath);
    EXPECT_TRUE(node.ok());
    // A failed query is reported above and gives a null node here, so the error result is not
    // dereferenced.
    return node.ok() ? *node : Node();
  }
  // Two steps: CreatePropertySource picks the class from the node, and Load then fills in the name
  // and rows. A test that cares just about the class can leave out the second step.
  std::unique_ptr<CPropertySource> SourceFor(const Node& node) {
    auto source = CreatePropertySource(node.Type(), node, &page);
    EXPECT_NE(source, nullptr);
    if (source) {
      EXPECT_EQ(source->Load(page.platformId, node, &descriptions), S_OK);
    }
    return source;
  }
  // The returned row belongs to the source, so the source must stay alive as long as the row is
  // used. A missing name fails the test and gives null.
  CPropertyRow* RowNamed(CPropertySource& source, const std::string& name) {
    for (CPropertyRow* row : source.GetRows()) {
      if (row->GetName() == name) return row;
    }
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }

  FakeShell shell;
  CElementPropertiesDocument descriptions;
  CXmlDocument dom;
  // Built on dom, so it has to be declared after it.
  FakePropertyDocument page{dom};
};

TEST_F(PropertyRowsTest, ElementRowsFollowTheDescriptionThenTheCoreAttributes) {
  auto card = SourceFor(Select("/wml/card"));
  EXPECT_EQ(card->GetName(), "card");
  EXPECT_EQ(card->GetFriendlyName(), "Card");  // the first description of a name counts
  EXPECT_EQ(card->GetHelp(), "One screen.");

  struct Expected {
    const char* name;
    int kind;
    const char* values;
    const char* value;
  };
  // Unknown types and nameless descriptions give no row.
  const Expected expected[] = {
      {"title", kRowEdit, "", "Hello"},
      {"newcontext", kRowChoice, "true|false|", ""},
      {"ordered", kRowChoice, "true|false|", "false"},
      {"onenterforward", kRowUrl, "", ""},
      {"bgcolor", kRowColor, "", ""},
      {"id", kRowEdit, "", "c1"},
      {"class", kRowEdit, "", ""},
  };
  auto rows = card->GetRows();
  // This has to be an ASSERT, because the loop below uses one index for both lists.
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(rows[i]->GetName(), expected[i].name);
    EXPECT_EQ(rows[i]->GetKind(), expected[i].kind);
    EXPECT_EQ(rows[i]->GetValues(), expected[i].values);
  }
  // These are the three attributes the deck sets on the card, at their places in the list: title
  // 0, ordered 2 and id 5.
  EXPECT_EQ(rows[0]->GetValue(), "Hello");
  EXPECT_EQ(rows[0]->GetHelp(), "Title text.");
  EXPECT_EQ(rows[2]->GetValue(), "false");
  EXPECT_EQ(rows[5]->GetValue(), "c1");
}

TEST_F(PropertyRowsTest, ElementsWithoutDescriptionsShowTheirNameWithoutRows) {
  Load("<wml><CARD/></wml>");
  auto upper = SourceFor(Select("/wml/CARD"));  // names match with case
  // With no description for CARD, the element's own name stands in for the friendly one.
  EXPECT_EQ(upper->GetFriendlyName(), "CARD");
  EXPECT_TRUE(upper->GetRows().empty());

  auto noDescriptions = CreatePropertySource(NodeType::Element, Select("/wml"), &page);
  ASSERT_EQ(noDescriptions->Load("x", Select("/wml"), nullptr), S_OK);
  EXPECT_EQ(noDescriptions->GetName(), "wml");
  EXPECT_TRUE(noDescriptions->GetRows().empty());
  // Missing descriptions are no error, but a null node is.
  EXPECT_EQ(noDescriptions->Load("x", Node(), nullptr), E_FAIL);
}

TEST_F(PropertyRowsTest, EachChangedAttributeIsOneCommit) {
  auto card = SourceFor(Select("/wml/card"));
  Node element = Select("/wml/card");

  RowNamed(*card, "title")->SetValue("Hello");  // unchanged: nothing written or committed
  EXPECT_TRUE(page.commits.empty());

  RowNamed(*card, "title")->SetValue("Bye & <so> \"long\"");
  EXPECT_EQ(element.GetAttribute("title"), "Bye & <so> \"long\"");
  ASSERT_EQ(page.commits.size(), 1u);
  // The DOM holds the text as typed; the escapes appear when the page is written out for the
  // commit.
  EXPECT_NE(page.commits[0].find("title=\"Bye &amp; &lt;so&gt; &quot;long&quot;\""), std::string::npos);

  // Clearing the text, or choosing the empty choice of a list, removes the attribute.
  RowNamed(*card, "ordered")->SetValue("");
  EXPECT_FALSE(element.HasAttribute("ordered"));
  RowNamed(*card, "newcontext")->SetValue("true");
  EXPECT_EQ(element.GetAttribute("newcontext"), "true");
  // One commit each for title, ordered and newcontext; setting the unchanged title added none.
  EXPECT_EQ(page.commits.size(), 3u);
}

TEST_F(PropertyRowsTest, ScriptsInAttributesAreShownRawAndStoredAsMarkers) {
  const std::string marker = page.GetScripts().FormatScriptBlock("<%= url %>", 1, nullptr, FALSE);
  ASSERT_FALSE(marker.empty());
  // Set on the node directly and not through a row, so the page starts out with a stored marker.
  ASSERT_TRUE(Select("/wml/card").SetAttribute("onenterforward", marker).ok());
  auto card = SourceFor(Select("/wml/card"));
  CPropertyRow* row = RowNamed(*card, "onenterforward");
  EXPECT_EQ(row->GetValue(), "<%= url %>");

  struct Case {
    const char* typed;
    bool marker;      // stored as a marker
    const char* raw;  // what the stored value decodes to
  };
  const Case cases[] = {
      {"<%= other %>", true, "<%= other %>"},
      {"<%= other %>?x=1", true, "<%= other %>?x=1"},  // text after the script is kept
      {"plain.wml", false, "plain.wml"},
  };
  // The cases share one row and run in order, so the last one shows plain text taking the place of
  // a stored marker.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    row->SetValue(c.typed);
    std::string stored = Select("/wml/card").GetAttribute("onenterforward");
    EXPECT_EQ(CScriptLibrary::ClassifyScriptText(stored) == CScriptLibrary::kInTagForm, c.marker);
    std::string decoded = stored;
    // Decoding works in place and leaves text without a marker as it is, so plain.wml goes through
    // the same check.
    page.GetScripts().DecodeScriptMarkers(decoded);
    EXPECT_EQ(decoded, c.raw);
  }
}

TEST_F(PropertyRowsTest, ValuesAPageCannotHoldAreRefusedWithAMessage) {
  auto card = SourceFor(Select("/wml/card"));
  CPropertyRow* title = RowNamed(*card, "title");
  // The string is built from two parts because a hex escape takes in as many hex digits as follow:
  // written as one, \x01b would be a single character.
  title->SetValue(std::string("a\x01") + "b");
  // The byte 0xff cannot occur in UTF-8.
  title->SetValue("bad \xff utf-8");
  EXPECT_EQ(Select("/wml/card").GetAttribute("title"), "Hello");
  EXPECT_EQ(title->GetValue(), "Hello");
  EXPECT_TRUE(page.commits.empty());
  EXPECT_EQ(shell.prompter.messages.size(), 2u);
}

TEST_F(PropertyRowsTest, AValueTheDtdRefusesIsReportedAndLeavesThePageAsItWas) {
  // The DTD is part of the page itself. It makes title required, id unique and a proper name, and
  // limits ordered and align to listed words.
  const std::string valid =
      "<!DOCTYPE wml [\n"
      "<!ELEMENT wml (card+)>\n"
      "<!ELEMENT card (p*)>\n"
      "<!ATTLIST card id ID #IMPLIED title CDATA #REQUIRED ordered (true|false) 'true'>\n"
      "<!ELEMENT p (#PCDATA)>\n"
      "<!ATTLIST p align (left|center|right) 'left'>\n"
      "]>\n"
      "<wml><card id=\"c1\" title=\"One\"><p>a</p></card><card id=\"c2\" title=\"Two\"><p align=\"center\">b</p>"
      "</card></wml>";
  // In a page the DTD already refuses, a value is judged by the errors it
  // brings in: the page's own errors stay, and new ones are refused.
  const std::string invalid = valid.substr(0, valid.find("<wml>")) +
                              "<wml><card id=\"c1\" title=\"One\" ordered=\"maybe\"><p>a</p></card>"
                              "<card id=\"c2\" title=\"Two\"><p>b</p></card></wml>";
  struct Case {
    // Held by reference, so the trace below can tell the two decks apart by address.
    const std::string& deck;
    const char* node;
    const char* row;
    const char* typed;
    bool refused;
  };
  // In the invalid deck ordered="maybe" is already an error. Typing the title Second leaves that
  // one error and passes; the id c1 adds a second one and is refused.
  const Case cases[] = {
      {valid, "/wml/card[2]", "id", "c1", true},           // an id another card has
      {valid, "/wml/card[2]", "id", "2nd", true},          // not a name
      {valid, "/wml/card[2]/p", "align", "middle", true},  // not among the choices
      {valid, "/wml/card[2]", "title", "", true},          // a required attribute removed
      {valid, "/wml/card[2]", "id", "c3", false},
      {valid, "/wml/card[2]/p", "align", "", false},  // an optional one removed
      {invalid, "/wml/card[2]", "id", "c1", true},
      {invalid, "/wml/card[1]", "ordered", "perhaps", true},  // one refused value for another
      {invalid, "/wml/card[2]", "title", "Second", false},
      {invalid, "/wml/card[1]", "ordered", "false", false},  // mended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(&c.deck == &valid ? "valid" : "invalid") + " page: " + c.row + " = '" + c.typed + "'");
    // Each case gets a fresh page and empty records, so the counts below belong to one edit.
    Load(c.deck);
    page.commits.clear();
    shell.prompter.messages.clear();
    auto source = SourceFor(Select(c.node));
    CPropertyRow* row = RowNamed(*source, c.row);
    ASSERT_NE(row, nullptr);
    const std::string before = row->GetValue();
    row->SetValue(c.typed);
    if (c.refused) {
      ASSERT_EQ(shell.prompter.messages.size(), 1u);
      EXPECT_EQ(shell.prompter.messages[0].text,
                std::string("Unable to set attribute - '") + c.typed + "' is not a valid value according to the DTD.");
      EXPECT_TRUE(page.commits.empty());
      EXPECT_EQ(row->GetValue(), before);
      std::string xml;
      (void)dom.GetXml(xml);
      // The deck's text from the root element on must turn up unchanged in the written page, so a
      // refusal may not leave even a rewritten or added attribute behind.
      EXPECT_NE(xml.find(c.deck.substr(c.deck.find("<wml>"))), std::string::npos) << xml;
    } else {
      EXPECT_TRUE(shell.prompter.messages.empty());
      EXPECT_EQ(page.commits.size(), 1u);
      // For the removed align this is an empty value, not the default left from the DTD.
      EXPECT_EQ(row->GetValue(), c.typed);
    }
  }

  // A page without a DTD cannot judge a value: it is written.
  Load(kDeck);
  page.commits.clear();
  auto card = SourceFor(Select("/wml/card"));
  // The DTD cases refuse this same text, as an ID may not start with a digit. Without a DTD, id is
  // an attribute like the others.
  RowNamed(*card, "id")->SetValue("2nd");
  EXPECT_EQ(Select("/wml/card").GetAttribute("id"), "2nd");
  EXPECT_EQ(page.commits.size(), 1u);
}

TEST_F(PropertyRowsTest, CommentAndInstructionContents) {
  auto comment = SourceFor(Select("/wml/card/p/comment()"));
  EXPECT_EQ(comment->GetName(), "Comment");
  CPropertyRow* row = comment->GetRows().at(0);
  EXPECT_EQ(row->GetName(), "(Contents)");
  EXPECT_EQ(row->GetKind(), kRowContents);
  EXPECT_EQ(row->GetValue(), " note ");

  // A comment never becomes empty, and never ends early.
  row->SetValue("");
  // Clearing the row stores one space, so the comment keeps some content.
  EXPECT_EQ(Select("/wml/card/p/comment()").Value(), " ");
  // XML forbids a double hyphen inside a comment and a hyphen right before its end, and the
  // character \x02 anywhere in a page.
  for (const char* bad : {"a -- b", "ends-", "x\x02"}) {
    SCOPED_TRACE(bad);
    row->SetValue(bad);
    EXPECT_EQ(Select("/wml/card/p/comment()").Value(), " ");
  }
  EXPECT_EQ(shell.prompter.messages.size(), 3u);
  // The cleared text made the single commit; the three refused ones made a message each and no
  // commit.
  EXPECT_EQ(page.commits.size(), 1u);

  auto pi = SourceFor(Select("/wml/card/p/processing-instruction()"));
  EXPECT_EQ(pi->GetName(), "Processing Instruction");
  CPropertyRow* piRow = pi->GetRows().at(0);
  EXPECT_EQ(piRow->GetValue(), "data");
  // The text ?> would end the instruction early, so the old value has to stay.
  piRow->SetValue("a ?> b");
  EXPECT_EQ(Select("/wml/card/p/processing-instruction()").Value(), "data");
  piRow->SetValue("a -- b-");  // fine in an instruction
  EXPECT_EQ(Select("/wml/card/p/processing-instruction()").Value(), "a -- b-");
  EXPECT_EQ(page.commits.size(), 2u);
  CXmlDocument reparsed;
  // The last commit is parsed again to show that hyphens in an instruction leave the page well
  // formed.
  EXPECT_EQ(reparsed.LoadXml(page.commits.back(), FALSE), S_OK);
}

TEST_F(PropertyRowsTest, ACommentWrappingAScriptIsListedAsScript) {
  std::string bare = page.GetScripts().FormatScriptBlock("<% x = 1 %>", 0, nullptr, FALSE);
  ASSERT_FALSE(bare.empty());
  Load("<wml><card><!--" + bare + "--></card></wml>");
  auto source = SourceFor(Select("/wml/card/comment()"));
  // The node type is the same as for a plain comment; the marker inside it is what changes the
  // name.
  EXPECT_EQ(source->GetName(), "Script");
  CPropertyRow* row = source->GetRows().at(0);
  EXPECT_EQ(row->GetValue(), "<% x = 1 %>");

  row->SetValue("<% y -- 2 %>");  // a script may hold what a comment may not
  // Value gives just the text between the delimiters, so they are put back before the whole
  // comment is classified and decoded.
  std::string stored = "<!--" + Select("/wml/card/comment()").Value() + "-->";
  EXPECT_EQ(CScriptLibrary::ClassifyScriptText(stored), CScriptLibrary::kCommentForm);
  page.GetScripts().DecodeScriptMarkers(stored);
  EXPECT_EQ(stored, "<% y -- 2 %>");
  // The double hyphen in this script would be refused in an ordinary comment; here it passes
  // because the page stores an encoded marker.
  EXPECT_TRUE(shell.prompter.messages.empty());
  EXPECT_EQ(page.commits.size(), 1u);
}

TEST_F(PropertyRowsTest, ToolObjectsOfferTheirOwnPropertyDialog) {
  auto tool = com::Make<FakePropertyTool>();
  page.toolId = "t1";
  page.tool = tool.Get();

  auto plain = CreatePropertySource(NodeType::Element, Select("/wml/card/object[@id='plain']"), &page);
  // The source is not loaded, as just its class matters: an object the page has no tool for is
  // treated like other elements.
  EXPECT_NE(dynamic_cast<CElementPropertySource*>(plain.get()), nullptr);

  auto source = SourceFor(Select("/wml/card/object[@id='t1']"));
  ASSERT_NE(dynamic_cast<CToolObjectPropertySource*>(source.get()), nullptr);
  EXPECT_EQ(source->GetName(), "object");
  auto* row = dynamic_cast<CToolPropertiesRow*>(source->GetRows().at(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetName(), "(Properties)");
  EXPECT_EQ(row->GetKind(), kRowToolAction);
  EXPECT_EQ(row->GetTool(), tool.Get());

  // S_FALSE also counts as success in COM, so the row must compare with S_OK and not merely test
  // for failure.
  tool->answer = S_FALSE;  // unchanged page: no commit
  row->DoAction();
  tool->answer = S_OK;
  row->DoAction();
  EXPECT_EQ(tool->dialogs, 2);
  EXPECT_FALSE(tool->nonNullDocument);
  // Both actions opened the tool's dialog, but just the one answered with S_OK changed the page.
  EXPECT_EQ(page.commits.size(), 1u);
}

TEST_F(PropertyRowsTest, AToolTheDesignViewCannotFindIsAskedForAgainOnClick) {
  // The page has no tool yet, but the source still offers its row, so there is something to click
  // later.
  auto source = SourceFor(Select("/wml/card/object[@id='t1']"));
  CPropertyRow* row = source->GetRows().at(0);
  row->DoAction();  // still none: nothing happens
  auto tool = com::Make<FakePropertyTool>();
  page.toolId = "t1";
  page.tool = tool.Get();
  row->DoAction();
  EXPECT_EQ(tool->dialogs, 1);
  // Building the source and the two clicks add up to three requests, so a missing tool is not
  // remembered as missing.
  EXPECT_EQ(page.toolRequests, (std::vector<std::string>{"t1", "t1", "t1"}));
}

TEST_F(PropertyRowsTest, OtherNodeTypesGiveNoSource) {
  for (NodeType type : {NodeType::Text, NodeType::Document, NodeType::CData, NodeType::Attribute}) {
    // The node passed in is an element each time, so the type argument alone makes the result
    // null.
    EXPECT_EQ(CreatePropertySource(type, Select("/wml"), &page), nullptr);
  }
}

}  // namespace
}  // namespace tellmar::test
