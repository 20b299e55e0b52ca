// The sorted list in a window: header clicks, the header's mark, the comparison's view of the sort, owned item data and proportional columns.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <memory>
#include <utility>
#include <vector>

#include "WxTestSupport.h"
#include "ui/wx/SortedListCtrl.h"

namespace {

using tellmar::test::Pump;

// Item data that counts how often it is deleted.
struct Counted : CListItemData {
  Counted(int v, int* deaths) : value(v), deaths(deaths) {}
  ~Counted() override { ++*deaths; }
  int value;
  int* deaths;
};

// Sorts by the value (column 0) or by the value backwards (column 1) and
// notes the sort state it saw while comparing.
class ValueList : public CSortedListCtrl {
 public:
  using CSortedListCtrl::CSortedListCtrl;
  // Both arguments are item data holding a Counted address, so an item needs its data set before
  // any sort runs. The direction is applied here: descending negates the order, and the list must
  // not turn the result a second time.
  int CompareItems(LPARAM a, LPARAM b) override {
    seen.emplace_back(GetSortColumn(), IsSortAscending() != FALSE);
    int x = reinterpret_cast<Counted*>(a)->value, y = reinterpret_cast<Counted*>(b)->value;
    // With values 3 and 1 in column 1, the swap compares 1 with 3 and gives -1, so ascending puts
    // 3 first.
    if (GetSortColumn() == 1) std::swap(x, y);
    const int order = x < y ? -1 : (x > y ? 1 : 0);
    return IsSortAscending() ? order : -order;
  }
  // One entry for each comparison, in call order: the sort column and whether it was ascending.
  std::vector<std::pair<int, bool>> seen;
};

class SortedList : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "List", wxPoint(0, 0), wxSize(420, 240));
    frame_->Show();
  }
  // Destroying a frame only queues its deletion for idle time. The pump lets that happen while
  // deaths_ still exists, because the item data of an owning list writes to it when deleted.
  void TearDown() override {
    frame_->Destroy();
    Pump();
  }

  // Rows keep the order of `values`. Each gets a new Counted even when `owns` is FALSE, and then
  // the caller has to delete them. Column 1 stays without text, since the comparison reads the
  // data and not the cells.
  ValueList* MakeList(BOOL sortable, BOOL owns, std::vector<int> values) {
    auto* list = new ValueList(frame_, wxID_ANY, sortable, owns);
    list->SetSize(frame_->GetClientSize());
    list->AppendColumn("Value", wxLIST_FORMAT_LEFT, 120);
    list->AppendColumn("Backwards", wxLIST_FORMAT_LEFT, 120);
    list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 120);
    for (int v : values) {
      const long item = list->InsertItem(list->GetItemCount(), wxString::Format("%d", v));
      list->SetItem(item, 2, wxString::Format("item %d", v));
      list->SetItemOwnedData(item, new Counted(v, &deaths_));
    }
    Pump();
    return list;
  }

  // The event is handled before this returns, so callers can check the order without pumping.
  static void ClickHeader(CSortedListCtrl* list, int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
    click.SetEventObject(list);
    click.m_col = column;
    list->GetEventHandler()->ProcessEvent(click);
  }

  // Reads column 0 from top to bottom, which shows the row order.
  static std::vector<wxString> Texts(wxListCtrl* list) {
    std::vector<wxString> texts;
    for (long i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i));
    return texts;
  }

  wxFrame* frame_ = nullptr;
  int deaths_ = 0;
};

TEST_F(SortedList, HeaderClicksSortTheColumnTurnItAndMoveTheMark) {
  ValueList* list = MakeList(TRUE, TRUE, {3, 1, 2});
  EXPECT_EQ(list->GetSortColumn(), -1);
  EXPECT_TRUE(list->IsSortAscending());

  ClickHeader(list, 1);
  EXPECT_EQ(Texts(list), (std::vector<wxString>{"3", "2", "1"}));
  EXPECT_EQ(list->GetSortIndicator(), 1);
  EXPECT_TRUE(list->IsAscendingSortIndicator());
  ASSERT_FALSE(list->seen.empty());
  EXPECT_EQ(list->seen.front(), std::make_pair(1, true)) << "the comparison sees the new column";

  // Emptied so that front() below is the first comparison of the second click.
  list->seen.clear();
  ClickHeader(list, 1);
  EXPECT_EQ(Texts(list), (std::vector<wxString>{"1", "2", "3"}));
  EXPECT_FALSE(list->IsAscendingSortIndicator());
  EXPECT_EQ(list->seen.front(), std::make_pair(1, false));

  // Values 1, 2, 3 already stand in this order, so the column, direction and mark checks are what
  // show that the click took effect.
  ClickHeader(list, 0);
  EXPECT_EQ(list->GetSortColumn(), 0);
  EXPECT_TRUE(list->IsSortAscending());
  EXPECT_EQ(list->GetSortIndicator(), 0) << "the mark left column 1";
  EXPECT_EQ(Texts(list), (std::vector<wxString>{"1", "2", "3"}));

  // A real click on the header of column 2's neighbour, column 1.
  wxUIActionSimulator mouse;
  // Columns are 120 wide, so x = 180 is the middle of column 1, which spans 120 to 240.
  mouse.MouseMove(list->ClientToScreen(wxPoint(180, 8)));
  Pump(5);
  mouse.MouseClick();
  Pump();
  EXPECT_EQ(list->GetSortColumn(), 1);
  tellmar::test::SaveScreenshot("sorted-list");

  list->InsertItem(0, "9");
  // The new row needs its data before SortAgain, as the comparison dereferences it.
  list->SetItemOwnedData(0, new Counted(9, &deaths_));
  list->SortAgain();
  EXPECT_EQ(Texts(list).front(), "9") << "sorted again by column 1 ascending: the largest first";
}

TEST_F(SortedList, AListThatIsNotSortableIgnoresHeaderClicks) {
  ValueList* list = MakeList(FALSE, TRUE, {3, 1, 2});
  ClickHeader(list, 0);
  list->Sort(0, TRUE);
  EXPECT_EQ(Texts(list), (std::vector<wxString>{"3", "1", "2"}));
  EXPECT_EQ(list->GetSortColumn(), -1);
  EXPECT_EQ(list->GetSortIndicator(), wxNOT_FOUND);
  // Neither the click nor the direct Sort call got as far as a comparison.
  EXPECT_TRUE(list->seen.empty());
}

TEST_F(SortedList, AnOwningListDeletesEachItemsDataOnceWhicheverWayItGoes) {
  ValueList* list = MakeList(TRUE, TRUE, {1, 2, 3, 4});
  // An item may hold no data: its object is taken away and freed by hand.
  delete reinterpret_cast<Counted*>(list->GetItemData(3));
  // Clearing the pointer keeps the list from deleting the freed object again.
  list->SetItemPtrData(3, 0);
  EXPECT_EQ(deaths_, 1);
  list->DeleteItem(0);
  EXPECT_EQ(deaths_, 2);
  list->DeleteAllItems();
  // Three rows were left, one of them without data, so two deletions bring the count from 2 to 4.
  EXPECT_EQ(deaths_, 4);
  EXPECT_EQ(list->GetItemCount(), 0);

  deaths_ = 0;
  for (int v : {5, 6}) list->SetItemOwnedData(list->InsertItem(0, "x"), new Counted(v, &deaths_));
  list->ClearAll();
  EXPECT_EQ(deaths_, 2);

  deaths_ = 0;
  // ClearAll removed the columns too, so the list needs one again before it takes rows.
  list->AppendColumn("Value");
  for (int v : {7, 8, 9}) list->SetItemOwnedData(list->InsertItem(0, "x"), new Counted(v, &deaths_));
  list->Destroy();
  Pump();
  EXPECT_EQ(deaths_, 3);
}

TEST_F(SortedList, ANonOwningListLeavesTheDataToItsOwner) {
  ValueList* list = MakeList(TRUE, FALSE, {1, 2});
  std::vector<Counted*> data;
  // The pointers are collected first, because the rows that hold them are about to go.
  for (long i = 0; i < list->GetItemCount(); ++i) data.push_back(reinterpret_cast<Counted*>(list->GetItemData(i)));
  list->DeleteItem(0);
  list->DeleteAllItems();
  list->Destroy();
  Pump();
  EXPECT_EQ(deaths_, 0);
  for (Counted* c : data) delete c;
  EXPECT_EQ(deaths_, 2);
}

TEST_F(SortedList, ProportionalColumnsFollowTheListsWidth) {
  ValueList* list = MakeList(TRUE, TRUE, {1});
  list->SetSize(400, 200);
  Pump();
  const int width = list->GetClientSize().x;
  // The shares are set up before proportional mode is turned on: a client width of 400 would give
  // 100, 200 and 100, and 800 then 200, 400 and 200.
  list->SetColumnWidth(0, width / 4);
  list->SetColumnWidth(1, width / 2);
  list->SetColumnWidth(2, width / 4);
  list->SetProportionalColumns(TRUE);

  list->SetSize(800, 200);
  Pump();
  const int grown = list->GetClientSize().x;
  // The tolerance of 2 pixels absorbs the rounding of the integer divisions.
  EXPECT_NEAR(list->GetColumnWidth(0), grown / 4, 2);
  EXPECT_NEAR(list->GetColumnWidth(1), grown / 2, 2);

  list->MeasureBestColumnWidths();
  ASSERT_EQ(list->GetBestColumnWidths().size(), 3u);
  EXPECT_LT(list->GetBestColumnWidths()[0], grown / 4) << "the best width fits the content, not the column";
}

}  // namespace
