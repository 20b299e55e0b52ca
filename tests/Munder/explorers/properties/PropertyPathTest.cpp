// The path of sources for the shown node, the platform cache, and edits whose commit empties the explorer.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PropertyTestSupport.h"
#include "explorers/PropertyGridRules.h"
#include "explorers/PropertyPath.h"
#include "model/testing/ScopedShellServices.h"

namespace tellmar::test {
namespace {

using xml::Node;

// Checks which property sources CPropertyPath lists for a shown node, and what becomes of them
// when an edit commits the page. Show takes a document and a node, finds the descriptions for the
// document's platform and lists the levels from the root element down. SetRowValue writes through
// one row, and the commit it causes may clear the path or replace the DOM before the call returns;
// two fake documents below do just that. The grid rule tests at the end call plain functions and
// need no fixture.
class PropertyPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(descriptions.Load(PropertyFixture("attributes.xml")), S_OK);
    ASSERT_EQ(dom.LoadXml("<html><body><p>text<!--c--></p></body></html>", FALSE), S_OK);
    ASSERT_EQ(dom.LoadRootElement(), S_OK);
  }
  // Looks the node up afresh on each call, so after a reparse it gives the node of the new DOM.
  Node Select(const std::string& xpath) { return *dom.GetRootElement().SelectSingleNode(xpath); }
  std::vector<std::pair<std::string, int>> Shown() const {
    std::vector<std::pair<std::string, int>> shown;
    for (const auto& source : path.GetSources()) shown.emplace_back(source->GetName(), source->GetIndent());
    return shown;
  }

  FakeShell shell;
  CElementPropertiesDocument descriptions;
  CXmlDocument dom;
  FakePropertyDocument page{dom};
  // Declared before path, whose lookup writes into it, so that it also outlives path.
  std::vector<std::string> lookups;
  // Each lookup is noted, which lets a test tell a cached answer from a new one. The id is
  // compared exactly, so WAP:1.1 finds nothing.
  CPropertyPath path{[this](const std::string& id) -> CElementPropertiesDocument* {
    lookups.push_back(id);
    return id == "wap:1.1" ? &descriptions : nullptr;
  }};
};

TEST_F(PropertyPathTest, ListsTheNodesFromTheDocumentElementDown) {
  const std::vector<std::pair<std::string, int>> toP = {{"html", 0}, {"body", 1}, {"p", 2}};
  path.Show(&page, Select("/html/body/p"));
  EXPECT_EQ(Shown(), toP);
  path.Show(&page, Select("/html/body/p/text()"));  // a text node shows its element
  EXPECT_EQ(Shown(), toP);
  path.Show(&page, Select("/html/body/p/comment()"));
  // A text node adds no level, but a comment gets its own, one below p.
  EXPECT_EQ(Shown().back(), (std::pair<std::string, int>{"Comment", 3}));
  EXPECT_EQ(path.GetDocument(), &page);

  path.Show(&page, Node());
  EXPECT_TRUE(path.GetSources().empty());
  path.Show(&page, Select("/html"));
  // Unlike the null node above, where just the sources are checked, Clear is expected to drop the
  // document and the node too.
  path.Clear();
  EXPECT_TRUE(path.GetSources().empty());
  EXPECT_EQ(path.GetDocument(), nullptr);
  EXPECT_TRUE(path.GetNode().IsNull());
}

TEST_F(PropertyPathTest, DescriptionsAreCachedPerPlatformAndUnknownOnesAskedAgain) {
  page.platformId = "WAP:1.1";
  path.Show(&page, Select("/html"));
  path.Show(&page, Select("/html"));
  EXPECT_EQ(path.GetDescriptions(), nullptr);  // the lookup is exact; the cache key is not
  page.platformId = "wap:1.1";
  path.Show(&page, Select("/html"));
  page.platformId = "WAP:1.1";
  path.Show(&page, Select("/html"));
  EXPECT_EQ(path.GetDescriptions(), &descriptions);
  // Four shows make three lookups. The miss for WAP:1.1 is not remembered, so it is asked twice;
  // wap:1.1 is found, and the last WAP:1.1 is served from the cache, whose key ignores case.
  EXPECT_EQ(lookups, (std::vector<std::string>{"WAP:1.1", "WAP:1.1", "wap:1.1"}));
}

// A commit whose page does not parse empties the explorer at once; the row
// that is still running must outlive that.
class ClearingDocument : public FakePropertyDocument {
 public:
  ClearingDocument(CXmlDocument& dom, CPropertyPath& path) : FakePropertyDocument(dom), path_(path) {}
  void CommitDomChanges() override {
    FakePropertyDocument::CommitDomChanges();
    path_.Clear();
  }

 private:
  CPropertyPath& path_;
};

TEST_F(PropertyPathTest, AnEditWhoseCommitClearsTheExplorerIsSafe) {
  ClearingDocument clearing(dom, path);
  clearing.platformId = "wap:1.1";
  ASSERT_EQ(dom.LoadXml("<wml><card title=\"a\"/></wml>", FALSE), S_OK);
  ASSERT_EQ(dom.LoadRootElement(), S_OK);
  path.Show(&clearing, Select("/wml/card"));
  // The row belongs to the last source, so this pointer must not be used once the commit has
  // cleared the path; the checks below read the DOM instead.
  CPropertyRow* title = path.GetSources().back()->GetRows().at(0);
  path.SetRowValue(*title, "b");
  EXPECT_TRUE(path.GetSources().empty());
  EXPECT_EQ(clearing.commits.size(), 1u);
  EXPECT_EQ(Select("/wml/card").GetAttribute("title"), "b");
}

// Like the page document, a commit parses the page into a new DOM.
class ReparsingDocument : public FakePropertyDocument {
 public:
  explicit ReparsingDocument(CXmlDocument& dom) : FakePropertyDocument(dom), dom_(dom) {}
  void CommitDomChanges() override {
    // The base call comes first because it adds the page text that commits.back() then supplies
    // for parsing.
    FakePropertyDocument::CommitDomChanges();
    ASSERT_EQ(dom_.LoadXml(commits.back(), FALSE), S_OK);
    ASSERT_EQ(dom_.LoadRootElement(), S_OK);
  }

 private:
  CXmlDocument& dom_;
};

TEST_F(PropertyPathTest, AfterACommitTheRowsWriteIntoTheNewDom) {
  ReparsingDocument reparsing(dom);
  ASSERT_EQ(dom.LoadXml("<wml><card/><card title=\"a\"><p/></card></wml>", FALSE), S_OK);
  ASSERT_EQ(dom.LoadRootElement(), S_OK);
  path.Show(&reparsing, Select("/wml/card[2]/p"));
  // Finds the row again for each edit, since a commit leaves earlier rows tied to the old DOM.
  // Source 0 is wml, 1 is the card and 2 is p.
  auto rowOf = [&](size_t source, const std::string& name) -> CPropertyRow& {
    for (CPropertyRow* row : path.GetSources().at(source)->GetRows()) {
      if (row->GetName() == name) return *row;
    }
    throw std::runtime_error("no row " + name);
  };
  EXPECT_TRUE(path.SetRowValue(rowOf(1, "title"), "b"));
  EXPECT_EQ(path.GetSources().size(), 3u);
  // The path has moved to the same place in the new DOM: the second card, not the first.
  EXPECT_EQ(path.GetNode(), Select("/wml/card[2]/p"));
  // A row still tied to the old DOM would lose this value, and the id check below would fail.
  EXPECT_TRUE(path.SetRowValue(rowOf(1, "id"), "c2"));
  EXPECT_EQ(Select("/wml/card[2]").GetAttribute("title"), "b");
  EXPECT_EQ(Select("/wml/card[2]").GetAttribute("id"), "c2");
  EXPECT_FALSE(path.SetRowValue(rowOf(1, "id"), "c2"));  // unchanged: no commit, nothing to follow
  EXPECT_EQ(reparsing.commits.size(), 2u);
}

TEST_F(PropertyPathTest, TheEditorsTextGivenAgainWhileARefusalShowsChangesNothing) {
  // The DTD makes id an ID, so giving the second card the value "one" repeats the first card's id
  // and is refused.
  page.baseline =
      "<!DOCTYPE wml [<!ELEMENT wml (card+)><!ELEMENT card EMPTY><!ATTLIST card id ID #IMPLIED>]>"
      "<wml><card id=\"one\"/><card id=\"two\"/></wml>";
  ASSERT_EQ(dom.LoadXml(page.baseline, FALSE), S_OK);
  ASSERT_EQ(dom.LoadRootElement(), S_OK);
  path.Show(&page, Select("/wml/card[2]"));
  CPropertyRow* id = nullptr;
  for (CPropertyRow* row : path.GetSources().back()->GetRows()) {
    if (row->GetName() == "id") id = row;
  }
  ASSERT_NE(id, nullptr);
  // The message takes the focus from the grid's editor, which gives its
  // text once more, and again while the second message would show.
  std::vector<bool> nested;
  shell.prompter.whileShown = [&](const FakePrompter::Message&) {
    // A nested call that showed its own message would run this hook again, so the limit of three
    // keeps a failing run from recursing without end.
    if (shell.prompter.messages.size() < 3) nested.push_back(path.SetRowValue(*id, "one"));
  };
  path.SetRowValue(*id, "one");
  EXPECT_EQ(shell.prompter.messages.size(), 1u);
  // One nested call, made while the first message shows; it returns false and brings up no second
  // message.
  EXPECT_EQ(nested, std::vector<bool>{false});
  EXPECT_TRUE(page.commits.empty());
  EXPECT_EQ(Select("/wml/card[2]").GetAttribute("id"), "two");
}

TEST(PropertyGridRulesTest, ValueChoices) {
  struct Case {
    const char* values;
    const char* current;
    std::vector<std::string> choices;
    int selected;
  };
  // Each list ends with an empty choice. A current value that is not listed goes in just before
  // it: maybe follows true and false and is selected at index 2.
  const Case cases[] = {
      {"left|center|right|", "center", {"left", "center", "right", ""}, 1},
      {"left|center|right", "", {"left", "center", ""}, 2},  // no final '|': the last is lost
      {"true|false|", "maybe", {"true", "false", "maybe", ""}, 2},
      {"true|false|", "TRUE", {"true", "false", ""}, -1},  // listed without case, selected with it
      {"", "", {""}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values) + " / " + c.current);
    // No case expects -5, so a function that leaves the output unset is caught.
    int selected = -5;
    EXPECT_EQ(properties::ValueChoices(c.values, c.current, &selected), c.choices);
    EXPECT_EQ(selected, c.selected);
  }
}

TEST(PropertyGridRulesTest, MovesScrollsAndSplitterLimits) {
  using namespace properties;
  EXPECT_EQ(MoveCurrentRow(0, 5, true), 0);
  EXPECT_EQ(MoveCurrentRow(4, 5, false), 4);
  EXPECT_EQ(MoveCurrentRow(2, 5, false), 3);
  // An empty grid gives row 0, not -1.
  EXPECT_EQ(MoveCurrentRow(0, 0, false), 0);

  // The view starts at row 5 and holds 4 rows, 5 to 8. Row 9 has to become the last one, so the
  // top is 9 - 4 + 1 = 6.
  EXPECT_EQ(ScrollTopFor(2, 5, 4), 2);  // above the view: becomes the top row
  EXPECT_EQ(ScrollTopFor(9, 5, 4), 6);  // below: becomes the bottom row
  EXPECT_EQ(ScrollTopFor(6, 5, 4), 5);  // inside: stays

  // The splitter keeps 10 from either edge: 3 is raised to 10, and 195 is lowered to 200 - 10 =
  // 190.
  EXPECT_EQ(ClampSplitter(3, 200), 10);
  EXPECT_EQ(ClampSplitter(195, 200), 190);
  EXPECT_EQ(ClampSplitter(80, 200), 80);

  EXPECT_EQ(PathBoxTopIndex(1), 0);
  EXPECT_EQ(PathBoxTopIndex(7), 4);
}

TEST(PropertyGridRulesTest, EditorsLeaveRoomForTheirButtons) {
  using namespace properties;
  struct Case {
    int kind;
    int fieldRight;
  };
  for (Case c : {Case{kRowEdit, 200}, Case{kRowColor, 160}, Case{kRowUrl, 184}, Case{kRowContents, 184}}) {
    // The cell runs from 40 to 60 with its right edge at 200 and the splitter at 100. The field
    // starts 3 inside the splitter and the top and ends 2 above the bottom; the buttons take 16
    // from the right for a URL or contents row and 40 for a color row.
    EditorPlaces places = PlaceEditors(c.kind, 0, 40, 200, 60, 100);
    EXPECT_EQ(places.field.x, 103);
    EXPECT_EQ(places.field.y, 43);
    EXPECT_EQ(places.field.x + places.field.width, c.fieldRight) << c.kind;
    EXPECT_EQ(places.field.y + places.field.height, 58);
  }
  EditorPlaces narrow = PlaceEditors(kRowColor, 0, 0, 120, 20, 100);
  // With the right edge at 120, 40 for the buttons would start at 80, left of the splitter, so the
  // color button is held at 100 while the browse button keeps its place at 120 - 16 = 104.
  EXPECT_EQ(narrow.color.x, 100);  // narrower than the button: it starts at the splitter
  EXPECT_EQ(narrow.browse.x, 104);
  EXPECT_EQ(narrow.browse.height, 17);
}

}  // namespace
}  // namespace tellmar::test
