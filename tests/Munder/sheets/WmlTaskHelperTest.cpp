// Reading and writing tasks, variable rows and attributes of WML elements.
#include <gtest/gtest.h>

#include "SheetFixture.h"
#include "model/testing/FakePrompter.h"

namespace tellmar::test {
namespace {

using WmlTaskHelperTest = SheetTest;

// Exercises CWmlTaskHelper, which stands between the sheets' records and the DOM: it reads tasks,
// name and value rows and attributes, and writes rows and attributes back. A helper works on one
// DOM together with the page's script store. Valid decks go through Open and Helper; mark-up the
// DTD would refuse is parsed directly and given to a helper of its own. The last tests cover the
// question raised for extension elements, with the answer scripted in the fake prompter.
TEST_F(WmlTaskHelperTest, ReadsOnlyAFirstChildElementNamedExactlyAsATask) {
  struct Case {
    const char* task;
    BOOL found;
    CTaskRecord expected;
  } cases[] = {
      {"<go href=\"#b\" method=\"post\"/>", TRUE, {"go", "#b", "post"}},
      {"<prev/>", TRUE, {"prev", "", ""}},
      {"<refresh/>", TRUE, {"refresh", "", ""}},
      {"<noop/>", TRUE, {"noop", "", ""}},
  };
  std::string cards;
  // Each case gets a card of its own, so the case order is also the card number used in the XPath
  // below, which counts from 1.
  for (const Case& c : cases) cards += std::string("<card><do type=\"accept\">") + c.task + "</do></card>";
  Open(cards);
  CWmlTaskHelper helper = Helper();
  int index = 1;
  for (const Case& c : cases) {
    CTaskRecord task;
    const auto element = At("/wml/card[" + std::to_string(index++) + "]/do");
    EXPECT_EQ(helper.ReadTaskElement(element, task), c.found) << c.task;
    EXPECT_EQ(task.m_strKind, c.expected.m_strKind) << c.task;
    EXPECT_EQ(task.m_strHref, c.expected.m_strHref) << c.task;
    EXPECT_EQ(task.m_strMethod, c.expected.m_strMethod) << c.task;
  }
}

TEST_F(WmlTaskHelperTest, ATaskNotFirstOrMisspeltIsNoTask) {
  // Parsed without the DTD: these decks are not valid WML.
  auto parsed = tellmar::xml::Document::Parse(
      "<wml><do><Go href=\"#a\"/></do><do><setvar name=\"x\" value=\"1\"/><go href=\"#a\"/></do>"
      "<do><go href=\"#b\" method=\"GET\"/></do></wml>");
  ASSERT_TRUE(parsed);
  CWmlTaskHelper helper(doc.GetScripts(), *parsed);
  for (const char* path : {"/wml/do[1]", "/wml/do[2]"}) {
    // The "keep" mark shows that a failed read leaves the record alone. The first do fails because
    // "Go" differs in case from "go", the second because a setvar comes before its task.
    CTaskRecord task{"keep", "", ""};
    EXPECT_FALSE(helper.ReadTaskElement(*parsed->AsNode().SelectSingleNode(path), task)) << path;
    EXPECT_EQ(task.m_strKind, "keep");
  }
  // A method outside the list in its case reads as no method.
  CTaskRecord task;
  EXPECT_TRUE(helper.ReadTaskElement(*parsed->AsNode().SelectSingleNode("/wml/do[3]"), task));
  EXPECT_EQ(task.m_strKind, "go");
  EXPECT_EQ(task.m_strMethod, "");
}

TEST_F(WmlTaskHelperTest, VariableRowsReadMissingValuesAsEmptyAndWriteBothAttributes) {
  Open(
      "<card><p><anchor><go href=\"#a\"><setvar name=\"a\" value=\"1\"/><setvar name=\"b\" value=\"\"/>"
      "<postfield name=\"p\" value=\"q\"/></go>Go</anchor></p></card>");
  CWmlTaskHelper helper = Helper();
  CGridRowList vars, posts;
  const auto go = At("//go");
  ASSERT_TRUE(helper.ReadNameValueChildren(go, "setvar", vars));
  ASSERT_TRUE(helper.ReadNameValueChildren(go, "postfield", posts));
  // Both kinds of row are children of the same go element; the element name passed in keeps them
  // apart.
  EXPECT_EQ(vars, (CGridRowList{{"a", "1"}, {"b", ""}}));
  EXPECT_EQ(posts, (CGridRowList{{"p", "q"}}));

  auto fresh = helper.CreateElement("go");
  // A row is skipped only when name and value are both empty. One filled cell is enough, and the
  // other is then written as an empty attribute.
  helper.WriteNameValueChildren(fresh, "setvar", {{"a", ""}, {"", ""}, {"", "v"}});
  EXPECT_EQ(fresh.Xml(), "<go><setvar name=\"a\" value=\"\"/><setvar name=\"\" value=\"v\"/></go>");
}

TEST_F(WmlTaskHelperTest, ScriptsInAttributesAreShownAsWrittenAndStoredAsMarkers) {
  Open("<card><p><anchor><go href=\"page.asp?id=<%=id%>\"/>Go</anchor></p></card>");
  CWmlTaskHelper helper = Helper();
  const auto go = At("//go");
  // The DOM holds a marker in place of the script, because a raw "<" is not allowed inside an XML
  // attribute. Code that reads the attribute directly sees the marker; GetElementAttribute turns
  // it back into the script.
  ASSERT_NE(go.GetAttribute("href").find("ZORVEKSCRIPTSTART"), std::string::npos);
  std::string href;
  ASSERT_TRUE(helper.GetElementAttribute(go, "href", href));
  EXPECT_EQ(href, "page.asp?id=<%=id%>");

  helper.SetElementAttribute(go, "href", "next.asp?x=<%=x%>");
  // Read past the helper on purpose, to see what is really stored.
  const std::string stored = go.GetAttribute("href");
  EXPECT_EQ(stored.find("<%"), std::string::npos) << stored;
  ASSERT_TRUE(helper.GetElementAttribute(go, "href", href));
  EXPECT_EQ(href, "next.asp?x=<%=x%>");
}

TEST_F(WmlTaskHelperTest, OnlyExtensionsInsideTheElementRaiseTheQuestion) {
  // The extension sits in the second card, so asking about the anchor in the first must stay
  // silent.
  auto parsed = tellmar::xml::Document::Parse(
      "<wml><card><anchor><go href=\"#a\"/>A</anchor></card><card><do><spawn/></do></card></wml>");
  ASSERT_TRUE(parsed);
  CWmlTaskHelper helper(doc.GetScripts(), *parsed);
  // 7 is neither TRUE nor FALSE, which shows whether the call wrote to the variable.
  BOOL viewSource = 7;
  EXPECT_FALSE(helper.IsExtendedElement(*parsed->AsNode().SelectSingleNode("//anchor"), shell().prompter, viewSource));
  EXPECT_EQ(viewSource, 7);
  EXPECT_TRUE(Messages().empty());

  shell().prompter.answers = {IDYES};
  // The return value says that an extension was found; the user's answer comes back separately, in
  // viewSource.
  EXPECT_TRUE(helper.IsExtendedElement(*parsed->AsNode().SelectSingleNode("//do"), shell().prompter, viewSource));
  EXPECT_EQ(viewSource, TRUE);
  ASSERT_EQ(shell().prompter.messages.size(), 1u);
  EXPECT_EQ(shell().prompter.messages[0].caption, "Extended Element");
}

TEST_F(WmlTaskHelperTest, EachExtensionAtAnyDepthRaisesTheQuestion) {
  for (const char* extension : {"exit", "spawn", "throw"}) {
    SCOPED_TRACE(extension);
    // The extension is two levels below the onevent that is asked about, so a look at direct
    // children would miss it.
    auto parsed = tellmar::xml::Document::Parse(std::string("<wml><card><onevent type=\"onpick\"><go href=\"#a\"><") +
                                                extension + " name=\"x\"/></go></onevent></card></wml>");
    ASSERT_TRUE(parsed);
    CWmlTaskHelper helper(doc.GetScripts(), *parsed);
    // The prompter is shared by all three rounds; without clearing it the second round would count
    // two messages.
    shell().prompter.messages.clear();
    shell().prompter.answers = {IDNO};
    BOOL viewSource = 7;
    // Still TRUE after the answer No, since the extension is there either way.
    EXPECT_TRUE(
        helper.IsExtendedElement(*parsed->AsNode().SelectSingleNode("//onevent"), shell().prompter, viewSource));
    EXPECT_EQ(viewSource, FALSE);
    EXPECT_EQ(shell().prompter.messages.size(), 1u);
  }
}

}  // namespace
}  // namespace tellmar::test
