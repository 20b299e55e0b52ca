// The selection-list sheets: options and their selection read from and written to a select.
#include <gtest/gtest.h>

#include "SheetFixture.h"

namespace tellmar::test {
namespace {

using SelectSheetsTest = SheetTest;

// Checks how the selected options of a select are worked out and how the two list sheets write
// them back. IsOptionSelected judges one option by its place, counted from 1, and by its value.
// The other tests open a deck, change the record inside EditSelectList through the scripted sheet,
// and compare the mark-up. CSelectWMLData keeps the selection in the select's ivalue or value
// attribute, while CSelectData marks the options themselves. OptionsToRows and RowsToOptions carry
// options to grid rows and back.
TEST(IsOptionSelected, IndicesFirstThenValuesWithoutCase) {
  struct Case {
    int index;
    const char* value;
    const char* ivalue;
    const char* selectValue;
    BOOL selected;
  } cases[] = {
      {1, "a", "1;3", "", TRUE}, {2, "a", "1;3", "", FALSE}, {3, "c", "1; 3", "", TRUE}, {2, "A", "", "x;a", TRUE},
      {2, "b", "", "a;B", TRUE}, {1, "a", "", "", FALSE},    {2, "b", "x", "", FALSE},   {1, "b", "2", "B", TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOptionSelected(c.index, c.value, c.ivalue, c.selectValue), c.selected)
        << c.index << " " << c.value << " " << c.ivalue << " " << c.selectValue;
  }
}

// ivalue "1;3" selects A and C. The pick event comes in both forms, as an onevent child on A and
// as an onpick attribute on B.
const std::string kSelectCard =
    "<card><p><select name=\"s\" ivalue=\"1;3\" title=\"T\">"
    "<option value=\"a\" title=\"first\">A<onevent type=\"onpick\"><go href=\"#a\"/></onevent></option>"
    "<option value=\"b\" onpick=\"#b\">B</option><option value=\"c\">C</option></select></p></card>";

TEST_F(SelectSheetsTest, WmlSheetKeepsOptionsItDoesNotChange) {
  Open(kSelectCard);
  const std::string before = Deck();
  runner.selectWml = [](CSelectWMLData& d) {
    EXPECT_EQ(d.m_options.size(), 3u);
    // Only the onpick attribute reaches the third column; A's onevent child leaves it empty and
    // must still survive the write.
    EXPECT_EQ(OptionsToRows(d.m_options, true),
              (CGridRowList{{"A", "a", "", "Yes"}, {"B", "b", "#b", "No"}, {"C", "c", "", "Yes"}}));
    return true;
  };
  EditSelectList(doc, At("//select"), runner);
  EXPECT_EQ(Deck(), before);
  EXPECT_TRUE(Valid());
}

TEST_F(SelectSheetsTest, WmlSheetRowsMovedDroppedAndAddedRenumberTheIndices) {
  Open(kSelectCard);
  runner.selectWml = [](CSelectWMLData& d) {
    // The grid as the user left it: C moved up to the top, B cleared, a new row.
    const CGridRowList rows = {
        {"C", "c", "", "Yes"}, {"A", "a", "", "No"}, {"", "", "#x", "No"}, {"D", "d", "", "yes"}};
    // The keys tie rows to the old options, counted from 1, and 0 marks a new one. C is therefore
    // option 3 and keeps its element, while D gets a fresh one. The row with neither text nor
    // value is dropped in spite of its "#x", and option B goes with it.
    d.m_options = RowsToOptions(rows, {3, 1, 2, 0}, d.m_options, true);
    d.m_strTitle.clear();
    return true;
  };
  EditSelectList(doc, At("//select"), runner);
  // The selected rows C and D are now options 1 and 3, so ivalue reads "1;3" again although it
  // names other options. The cleared title takes its attribute away.
  EXPECT_EQ(Deck(),
            "<card><p><select name=\"s\" ivalue=\"1;3\"><option value=\"c\">C</option>"
            "<option value=\"a\" title=\"first\">A<onevent type=\"onpick\"><go href=\"#a\"/></onevent></option>"
            "<option value=\"d\">D</option></select></p></card>");
  EXPECT_TRUE(Valid());
}

TEST_F(SelectSheetsTest, WmlSheetWritesAValueSelectionBackAsValue) {
  Open(
      "<card><p><select value=\"a;B;$(x)\"><option value=\"A\">1</option><option value=\"b\">2</option>"
      "<option value=\"c\">3</option></select></p></card>");
  runner.selectWml = [](CSelectWMLData& d) {
    // Values match without regard to case: "a" selects option A and "B" selects option b.
    EXPECT_EQ(d.m_options[0].m_strSelected, "Yes");
    EXPECT_EQ(d.m_options[1].m_strSelected, "Yes");
    d.m_options[1].m_strSelected = "No";
    d.m_options[2].m_strSelected = "Yes";
    return true;
  };
  EditSelectList(doc, At("//select"), runner);
  // The variable names no option: it stays in front of the chosen values.
  EXPECT_NE(Deck().find("<select value=\"$(x);A;c\">"), std::string::npos) << Deck();
  // A selection that came in as value does not turn into indices.
  EXPECT_EQ(Deck().find("ivalue"), std::string::npos);
}

TEST_F(SelectSheetsTest, OptionGroupsStayAndNewOptionsFollowThem) {
  Open("<card><p><select><optgroup title=\"g\"><option value=\"x\">X</option></optgroup></select></p></card>");
  runner.selectWml = [](CSelectWMLData& d) {
    // Options inside an optgroup are not read into the record, so the list is empty and key 0
    // below adds a new one.
    EXPECT_TRUE(d.m_options.empty());
    d.m_options = RowsToOptions({{"N", "n", "", "No"}}, {0}, d.m_options, true);
    d.m_strName = "s";
    d.m_bMultiple = TRUE;
    return true;
  };
  EditSelectList(doc, At("//select"), runner);
  EXPECT_EQ(Deck(),
            "<card><p><select name=\"s\" multiple=\"true\"><optgroup title=\"g\"><option value=\"x\">X</option>"
            "</optgroup><option value=\"n\">N</option></select></p></card>");
  EXPECT_TRUE(Valid());
}

TEST_F(SelectSheetsTest, HtmlStyleSheetForOtherPlatformsMarksSelectedOptions) {
  // "TRUE" in capitals is not among the DTD's values for multiple, so validity is not asked for.
  Open(
      "<card><p><select name=\"s\" multiple=\"TRUE\"><option value=\"a\" title=\"keep\">A</option>"
      "<option value=\"b\">B</option></select></p></card>",
      "~alldevices:1.0", false);
  runner.select = [](CSelectData& d) {
    EXPECT_TRUE(d.m_bMultiple);
    d.m_options[0].m_strSelected = "No";
    // "yEs" counts as Yes and becomes selected="true"; an option set to "No" gets no attribute at
    // all.
    d.m_options[1].m_strSelected = "yEs";
    d.m_strName.clear();
    d.m_strSize = "2";
    return true;
  };
  EditSelectList(doc, At("//select"), runner);
  EXPECT_EQ(Deck(),
            "<card><p><select multiple=\"true\" size=\"2\"><option value=\"a\" title=\"keep\">A</option>"
            "<option value=\"b\" selected=\"true\">B</option></select></p></card>");
}

}  // namespace
}  // namespace tellmar::test
