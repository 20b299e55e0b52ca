// The editable grid's rules: the new-row line, required cells, Tab order, moving and deleting rows.
#include <gtest/gtest.h>

#include "model/testing/FakePrompter.h"
#include "sheets/GridModel.h"

namespace {

// Drives a CGridModel through its calls, with a FakePrompter standing in for the user, so that
// both what the grid stores and what it says can be checked. SetUp gives each test three columns:
// free text, required text, and a choice box that also offers an empty choice. Type pairs
// BeginEdit with EndEdit, and the outcome is then read through StoreRows, GetRow or the cursor
// calls. The line below the last data row can be edited and selected, yet RowCount and StoreRows
// leave it out.
class GridModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(grid.SetColumns({{"Name", 80, kGridEditBox, ""},
                                 {"Value", 80, kGridEditBox | kGridRequired, ""},
                                 {"Selected", 60, kGridChoiceBox | kGridEmptyChoice, ""}}));
  }
  // Types `text` into a cell and leaves it, the focus going to the same row or elsewhere.
  bool Type(int row, int column, const std::string& text, bool leftRow = true) {
    EXPECT_TRUE(grid.BeginEdit(row, column));
    return grid.EndEdit(text, leftRow);
  }
  FakePrompter prompter;
  // Must stay below prompter: members are built in declaration order, and this initializer uses
  // it.
  CGridModel grid{prompter};
};

TEST_F(GridModelTest, TextInTheNewRowLineMakesADataRowAndAFreshLine) {
  // The columns can be set once; a row of two cells does not fit three columns.
  EXPECT_FALSE(grid.SetColumns({{"Again", 10, kGridEditBox, ""}}));
  EXPECT_FALSE(grid.AddRow({"too", "few"}));
  Type(0, 0, "", true);
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_TRUE(grid.Click(0, -1) || grid.CurrentRow() == 0);

  // The focus stays in the row here, so the required cell, still empty, raises no message before
  // the next line fills it.
  Type(0, 0, "a", false);
  Type(0, 1, "1", true);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.StoreRows(), (CGridRowList{{"a", "1", ""}}));
  CGridRow fresh;
  ASSERT_TRUE(grid.GetRow(fresh, 1));
  EXPECT_EQ(fresh, (CGridRow{"", "", ""}));
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(GridModelTest, NewRowLineHoldingOnlyItsDefaultsStaysTheNewRowLine) {
  FakePrompter p;
  CGridModel withDefaults(p);
  ASSERT_TRUE(withDefaults.SetColumns({{"Name", 80, kGridEditBox, "name"}, {"Value", 80, kGridEditBox, ""}}));
  ASSERT_TRUE(withDefaults.BeginEdit(0, 0));
  // Text equal to the column's default does not count as data. "v" in the other cell does, and the
  // row then keeps "name" as well.
  withDefaults.EndEdit("name", true);
  EXPECT_EQ(withDefaults.RowCount(), 0);
  ASSERT_TRUE(withDefaults.BeginEdit(0, 1));
  withDefaults.EndEdit("v", true);
  EXPECT_EQ(withDefaults.StoreRows(), (CGridRowList{{"name", "v"}}));
}

TEST_F(GridModelTest, EmptyRequiredCellComplainsOnlyWhenTheRowIsLeft) {
  grid.AddRow({"a", "1", ""});
  EXPECT_FALSE(Type(0, 1, "", false));
  EXPECT_TRUE(prompter.messages.empty());
  // Leaving from column 0 checks the whole row: the edit reopens at the empty required cell,
  // column 1.
  EXPECT_TRUE(Type(0, 0, "b", true));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "A required item is empty.");
  EXPECT_EQ(grid.EditedRow(), 0);
  EXPECT_EQ(grid.EditedColumn(), 1);
}

TEST_F(GridModelTest, TabWrapsOverTheDataColumnsAndChoicesFollowTheFlags) {
  EXPECT_EQ(grid.NextColumn(2, true), 0);
  EXPECT_EQ(grid.NextColumn(0, false), 2);
  EXPECT_EQ(grid.NextColumn(0, true), 1);
  EXPECT_EQ(grid.Choices(2), (std::vector<std::string>{"Yes", "No", ""}));
  // A beginning in any case is enough: "n" finds "No". The empty choice comes last, at 2.
  EXPECT_EQ(grid.FindChoice(2, "n"), 1);
  EXPECT_EQ(grid.FindChoice(2, ""), 2);
  EXPECT_EQ(grid.FindChoice(2, "maybe"), -1);
  FakePrompter p;
  CGridModel trueFalse(p);
  ASSERT_TRUE(trueFalse.SetColumns({{"B", 10, kGridChoiceBox | kGridTrueFalse, ""}}));
  EXPECT_EQ(trueFalse.Choices(0), (std::vector<std::string>{"True", "False"}));
  EXPECT_FALSE(trueFalse.BeginEdit(0, 1));
}

TEST_F(GridModelTest, MovingAndDeletingStopAtTheNewRowLine) {
  grid.AddRow({"a", "1", ""});
  grid.AddRow({"b", "2", ""});
  // A position below zero puts the row in front, under key 7: z, a, b, then the new-row line at 3.
  grid.AddRow({"z", "0", ""}, -5, 7);
  EXPECT_EQ(grid.GetRowKey(0), 7);

  ASSERT_TRUE(grid.SelectRow(2));
  EXPECT_FALSE(grid.MoveDown());
  // The cursor follows the moved row, from 2 to 1.
  EXPECT_TRUE(grid.MoveUp());
  EXPECT_EQ(grid.CurrentRow(), 1);
  EXPECT_EQ(grid.StoreRows(), (CGridRowList{{"z", "0", ""}, {"b", "2", ""}, {"a", "1", ""}}));
  ASSERT_TRUE(grid.SelectRow(0));
  EXPECT_FALSE(grid.MoveUp());
  EXPECT_FALSE(grid.SelectRow(4));

  ASSERT_TRUE(grid.SelectRow(3));
  EXPECT_FALSE(grid.MoveUp());
  EXPECT_FALSE(grid.DeleteCurrent());
  EXPECT_EQ(prompter.beeps.size(), 1u);
  ASSERT_TRUE(grid.SelectRow(1));
  EXPECT_TRUE(grid.DeleteCurrent());
  // The cursor keeps its index, which now holds the row that followed.
  EXPECT_EQ(grid.CurrentRow(), 1);
  EXPECT_EQ(grid.StoreRows(), (CGridRowList{{"z", "0", ""}, {"a", "1", ""}}));
  EXPECT_EQ(grid.RowCount(), 2);
}

}  // namespace
