// Tool-definition files: finding the tool, its mark-up per platform, placeholders and insertion points.
#include "mundertools/ToolDefinition.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace {

using tellmar::mundertools::FamilyPlatformId;
using tellmar::mundertools::InsertHowFromName;
using tellmar::mundertools::ToolDefinition;
using tellmar::xml::Node;

// Exercises tool definitions as parsed XML, with no tool object or document. A definition is
// loaded by path and GUID, a MARKUP node is looked up by platform, and that node goes to static
// helpers that read its text, judge a selection or substitute it. A node refers to the loaded
// tree, so a substitution shows in later lookups on the same definition. Tests read a shared
// fixture file, or write small files of their own where the exact XML matters.
const std::string kTools = TELLMAR_FIXTURES_DIR "/tools.xml";
constexpr GUID kLinkTool = tellmar::com::GuidLiteral("{11111111-AAAA-4BBB-8CCC-000000000001}");
constexpr GUID kNokiaTool = tellmar::com::GuidLiteral("{11111111-AAAA-4BBB-8CCC-000000000002}");

// Loads from the shared fixture file and reports the status text when that fails. It returns a
// value, so it cannot use ASSERT.
ToolDefinition Load(const GUID& guid) {
  auto tool = ToolDefinition::Load(kTools, guid);
  EXPECT_TRUE(tool.ok()) << tool.status().message();
  return std::move(tool).value();
}

TEST(FamilyPlatformId, CutsAfterTheFirstBarThatHasMoreBehindIt) {
  // In "a||b" the first bar has "|b" behind it, so the cut gives "a|" and the family is "a|*". In
  // "wap:1.1|" the bar is the last character, so there is no family. Later bars play no part:
  // "wap:1.1|nokia:1.0|x" is cut at the first.
  const std::pair<const char*, const char*> cases[] = {
      {"wap:1.1|openwave:3.1", "wap:1.1|*"},
      {"wap:1.1|nokia:1.0|x", "wap:1.1|*"},
      {"a||b", "a|*"},
      {"wap:1.1", nullptr},
      {"wap:1.1|", nullptr},
      {"", nullptr},
  };
  for (const auto& [id, family] : cases) {
    // A null family in the table stands for an empty optional, which is not the same as an empty
    // string.
    auto got = FamilyPlatformId(id);
    if (family) {
      EXPECT_EQ(got, std::optional<std::string>(family)) << id;
    } else {
      EXPECT_FALSE(got) << id;
    }
  }
}

TEST(InsertHowFromName, MapsNamesWithoutRegardToCase) {
  // Unknown and empty names give insertInvalid, which also has a name of its own, so a caller
  // cannot tell these cases apart by the result. Names are not trimmed: one trailing space is
  // enough to make "insertAfterEnd " unknown.
  const std::pair<const char*, MunderToolInsertHow> cases[] = {
      {"insertBeforeBegin", insertBeforeBegin},
      {"insertafterbegin", insertAfterBegin},
      {"insertInsideBeforeChild", insertInsideBeforeChild},
      {"insertInsideAfterChild", insertInsideAfterChild},
      {"insertBeforeEnd", insertBeforeEnd},
      {"INSERTAFTEREND", insertAfterEnd},
      {"insertReplaceSelection", insertReplaceSelection},
      {"insertCollapseSelection", insertCollapseSelection},
      {"insertAdjacent", insertAdjacent},
      {"insertInvalid", insertInvalid},
      {"insertSomewhere", insertInvalid},
      {"", insertInvalid},
      {"insertAfterEnd ", insertInvalid},
  };
  for (const auto& [name, how] : cases) EXPECT_EQ(InsertHowFromName(name), how) << name;
}

TEST(ToolDefinition, FindsTheFirstToolWithTheGuidWhateverItsCase) {
  // A GUID is binary and keeps no letter case, so the tool that was found is recognised by its
  // mark-up.
  ToolDefinition tool = Load(tellmar::com::GuidLiteral("{11111111-aaaa-4bbb-8ccc-000000000001}"));
  EXPECT_EQ(ToolDefinition::MarkupText(tool.Markup("wap:1.1|*")), "<a href=\"#\">Link</a>");
}

TEST(ToolDefinition, LoadFailsForMissingMalformedForeignOrUnmatchedFiles) {
  tellmar::testing::TempDir dir("tooldef");
  // The kind of error tells the causes apart only in part: a missing file and a file without the
  // tool both give NotFound. other.xml holds a TOOL with the right GUID under the wrong root and
  // still gives Invalid, so the root decides first. badguid.xml has the right digits without
  // braces, which counts as no match and not as a malformed file.
  const std::pair<std::string, tellmar::ErrorKind> cases[] = {
      {dir / "missing.xml", tellmar::ErrorKind::NotFound},
      {dir.Write("broken.xml", "<TOOLDEF><TOOL>"), tellmar::ErrorKind::Parse},
      {dir.Write("other.xml", "<TOOLS><TOOL GUID=\"{11111111-AAAA-4BBB-8CCC-000000000001}\"/></TOOLS>"),
       tellmar::ErrorKind::Invalid},
      {dir.Write("nomatch.xml", "<TOOLDEF><TOOL GUID=\"{11111111-AAAA-4BBB-8CCC-000000000009}\"/></TOOLDEF>"),
       tellmar::ErrorKind::NotFound},
      {dir.Write("badguid.xml", "<TOOLDEF><TOOL GUID=\"11111111-AAAA-4BBB-8CCC-000000000001\"/></TOOLDEF>"),
       tellmar::ErrorKind::NotFound},
  };
  for (const auto& [path, kind] : cases) {
    auto tool = ToolDefinition::Load(path, kLinkTool);
    // The kind is meaningful only for a failed load, so a load that succeeds ends the test here.
    ASSERT_FALSE(tool.ok()) << path;
    EXPECT_EQ(tool.status().kind(), kind) << path;
  }
}

TEST(ToolDefinition, MarkupIsAllTextInsideTheElementTrimmed) {
  ToolDefinition link = Load(kLinkTool);
  // CDATA around a placeholder, insertion points carrying attributes only.
  EXPECT_EQ(ToolDefinition::MarkupText(link.Markup("wap:1.1|*")), "<a href=\"#\">Link</a>");
  // Escaped characters around a placeholder.
  EXPECT_EQ(ToolDefinition::MarkupText(link.Markup("~alldevices:1.0")), "<b>bold</b>");
  // Escaped text with white space around it.
  EXPECT_EQ(ToolDefinition::MarkupText(Load(kNokiaTool).Markup("wap:1.1|nokia:1.0")), "<br/>");
}

TEST(ToolDefinition, LooksUpTheExactPlatformThenItsFamily) {
  ToolDefinition nokia = Load(kNokiaTool);
  // The id is passed in and out: it is rewritten only when the family's MARKUP is the one used, so
  // the caller learns which id to use for insertion points.
  std::string platform = "wap:1.1|nokia:1.0";
  EXPECT_TRUE(nokia.MarkupOrFamily(&platform));
  EXPECT_EQ(platform, "wap:1.1|nokia:1.0");
  platform = "wap:1.1|openwave:3.1";
  // Neither the page's id nor "wap:1.1|*" has a MARKUP in this tool. A failed lookup must leave
  // the caller's id as it was.
  EXPECT_FALSE(nokia.MarkupOrFamily(&platform));
  EXPECT_EQ(platform, "wap:1.1|openwave:3.1");
  // An id ending in its only bar has no family: only its own MARKUP matches.
  platform = "wap:1.1|";
  EXPECT_EQ(ToolDefinition::MarkupText(nokia.MarkupOrFamily(&platform)), "bar");

  ToolDefinition link = Load(kLinkTool);
  // This tool has no MARKUP for the exact id, so the lookup goes on to the family and the id
  // changes with it.
  platform = "wap:1.1|openwave:3.1";
  EXPECT_EQ(ToolDefinition::MarkupText(link.MarkupOrFamily(&platform)), "<a href=\"#\">Link</a>");
  EXPECT_EQ(platform, "wap:1.1|*");
}

TEST(ToolDefinition, InsertionPointsTakeTheirDefaultsAndMatchExactly) {
  ToolDefinition link = Load(kLinkTool);
  auto first = link.FindInsertionPoint("wap:1.1|*", 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->expression, "//p");
  EXPECT_EQ(first->how, insertAfterEnd);
  // Insertion point 1 is found and gives the default expression and position.
  auto defaults = link.FindInsertionPoint("wap:1.1|*", 1);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->expression, "//*");
  EXPECT_EQ(defaults->how, insertCollapseSelection);
  // Insertion point 2 exists but its position is not a known one. It is still returned, with
  // insertInvalid, while id 3 below gives no result at all.
  auto unknown = link.FindInsertionPoint("wap:1.1|*", 2);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->how, insertInvalid);
  EXPECT_FALSE(link.FindInsertionPoint("wap:1.1|*", 3));
  // No family step: the page's own id finds nothing.
  EXPECT_FALSE(link.FindInsertionPoint("wap:1.1|openwave:3.1", 0));

  // An id is compared as the decimal text ("01" is not 1); any MARKUP of the platform counts.
  ToolDefinition nokia = Load(kNokiaTool);
  auto second = nokia.FindInsertionPoint("wap:1.1|nokia:1.0", 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->expression, "//p");
  EXPECT_EQ(second->how, insertBeforeBegin);
  EXPECT_FALSE(nokia.FindInsertionPoint("wap:1.1|nokia:1.0", 0));
}

TEST(ToolDefinition, SelectionMustBeWellFormedAndFreeOfTheNamedNodes) {
  ToolDefinition link = Load(kLinkTool);
  // The rule belongs to the MARKUP node, so the same selection can be valid for one platform and
  // refused for another.
  const Node anyA = link.Markup("wap:1.1|*");          // "//a"
  const Node noRule = link.Markup("~alldevices:1.0");  // none
  struct Case {
    Node markup;
    const char* selection;
    bool valid;
  };
  // A selection is read as a fragment, so plain text, or text beside an element, needs no single
  // root. The rule "//a" reaches any depth, which is why "<b><a>deep</a></b>" is refused. Being
  // well-formed is required even where there is no rule.
  const Case cases[] = {
      {noRule, "plain text", true},        {noRule, "a < b", false},  // a lone less-than sign is not well-formed
      {noRule, "<b>open", false},          {anyA, "x <a href=\"#\">y</a>", false},
      {anyA, "<b><a>deep</a></b>", false}, {anyA, "<b>no link</b>", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolDefinition::IsSelectionValid(c.markup, c.selection), c.valid) << c.selection;
  }
}

TEST(ToolDefinition, RelativeInvalidNodesNameChildrenOfTheSelection) {
  tellmar::testing::TempDir dir("tooldef");
  const std::string path = dir.Write("rules.xml",
                                     "<TOOLDEF><TOOL GUID=\"{11111111-AAAA-4BBB-8CCC-000000000001}\">"
                                     "<MARKUP PLATFORM=\"a\" InvalidSelectionNodes=\"a\">x</MARKUP>"
                                     "<MARKUP PLATFORM=\"b\" InvalidSelectionNodes=\"/a\">x</MARKUP>"
                                     "<MARKUP PLATFORM=\"c\" InvalidSelectionNodes=\"//[\">x</MARKUP>"
                                     "</TOOL></TOOLDEF>");
  auto tool = ToolDefinition::Load(path, kLinkTool);
  ASSERT_TRUE(tool.ok());
  // "a" and "/a" both look only at the top level of the selection: "<a>top</a>" is refused, and an
  // a inside a b passes. Only "//a" would reach the nested one.
  for (const char* platform : {"a", "b"}) {
    EXPECT_FALSE(ToolDefinition::IsSelectionValid(tool->Markup(platform), "<a>top</a>")) << platform;
    EXPECT_TRUE(ToolDefinition::IsSelectionValid(tool->Markup(platform), "<b><a>nested</a></b>")) << platform;
  }
  // A rule that does not compile lets no selection through.
  EXPECT_FALSE(ToolDefinition::IsSelectionValid(tool->Markup("c"), "text"));
}

TEST(ToolDefinition, SubstitutesTheSelectionIntoDirectPlaceholdersOnly) {
  tellmar::testing::TempDir dir("tooldef");
  const std::string path = dir.Write("nested.xml",
                                     "<TOOLDEF><TOOL GUID=\"{11111111-AAAA-4BBB-8CCC-000000000001}\">"
                                     "<MARKUP PLATFORM=\"p\">[<SELTEXT>one</SELTEXT>|<X><SELTEXT>two</SELTEXT></X>|"
                                     "<SELTEXT>three</SELTEXT>]</MARKUP></TOOL></TOOLDEF>");
  auto tool = ToolDefinition::Load(path, kLinkTool);
  ASSERT_TRUE(tool.ok());
  // Both direct placeholders are replaced, not just the first, so "one" and "three" become "S".
  // The placeholder inside X keeps its own text, "two", which MarkupText still collects.
  ToolDefinition::SubstituteSelection(tool->Markup("p"), "S");
  EXPECT_EQ(ToolDefinition::MarkupText(tool->Markup("p")), "[S|two|S]");
}

}  // namespace
