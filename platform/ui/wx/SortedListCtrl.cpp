// The program's report list: sorts by a clicked column with the header's arrow, and may own its items' data.
#include "ui/wx/SortedListCtrl.h"

#include <wx/dcclient.h>

#include <algorithm>

// Keeps a list's sort column and direction, its header arrow and its item order in step, and
// deletes the items' data when the list owns it. A header click goes through Sort, which updates
// the header state first and then has the list compare items by their data. The delete events free
// owned data, so they must stay bound as long as items can be removed. Column widths may also
// follow the client width: shares are measured once, applied on each change of width and measured
// again after a drag.
int CSortHeaderCtrl::SetSortColumn(int column, BOOL ascending) {
  const int previous = state_.SetSortColumn(column, ascending != FALSE);
  list_.ShowSortIndicator(column, ascending != FALSE);
  return previous;
}

CSortedListCtrl::CSortedListCtrl(BOOL sortable, BOOL ownsItemData)
    : sortable_(sortable), ownsItemData_(ownsItemData), header_(*this) {}

// Delegating first sets the members, so Create and the handlers it binds already find them.
CSortedListCtrl::CSortedListCtrl(wxWindow* parent, wxWindowID id, BOOL sortable, BOOL ownsItemData, long style)
    : CSortedListCtrl(sortable, ownsItemData) {
  Create(parent, id, wxDefaultPosition, wxDefaultSize, style);
}

CSortedListCtrl::~CSortedListCtrl() {
  // The owned objects go now, while this class can still reach them; the
  // list's own teardown then neither finds data nor calls back here.
  if (ownsItemData_) {
    FreeAllItemData();
    const long count = GetItemCount();
    // FreeAllItemData leaves the deleted addresses in the items; zeroing them keeps the teardown
    // from meeting them again.
    for (long item = 0; item < count; ++item) SetItemPtrData(item, 0);
  }
  ownsItemData_ = FALSE;
  Unbind(wxEVT_LIST_DELETE_ITEM, &CSortedListCtrl::OnDeleteItem, this);
  Unbind(wxEVT_LIST_DELETE_ALL_ITEMS, &CSortedListCtrl::OnDeleteAllItems, this);
}

bool CSortedListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  if (!wxListCtrl::Create(parent, id, pos, size, style)) return false;
  BindEvents();
  clientWidth_ = GetClientSize().x;
  return true;
}

void CSortedListCtrl::BindEvents() {
  Bind(wxEVT_LIST_COL_CLICK, &CSortedListCtrl::OnColumnClick, this);
  Bind(wxEVT_LIST_DELETE_ITEM, &CSortedListCtrl::OnDeleteItem, this);
  Bind(wxEVT_LIST_DELETE_ALL_ITEMS, &CSortedListCtrl::OnDeleteAllItems, this);
  Bind(wxEVT_SIZE, &CSortedListCtrl::OnSize, this);
  Bind(wxEVT_LIST_COL_END_DRAG, &CSortedListCtrl::OnColumnEndDrag, this);
}

void CSortedListCtrl::Sort(int column, BOOL ascending) {
  if (!sortable_) return;
  if (InReportView()) header_.SetSortColumn(column, ascending);
  // The callback cannot capture anything, so the list travels as the third argument. The first two
  // are the items' data values, not their positions.
  SortItems([](wxIntPtr data1, wxIntPtr data2,
               wxIntPtr self) { return reinterpret_cast<CSortedListCtrl*>(self)->CompareItems(data1, data2); },
            reinterpret_cast<wxIntPtr>(this));
}

void CSortedListCtrl::SortAgain() { Sort(GetSortColumn(), IsSortAscending()); }

// Calls every pair equal, so this version gives the items no order of its own.
int CSortedListCtrl::CompareItems(LPARAM, LPARAM) { return 0; }

// An owning list later deletes the object through this same type, so give each item its own
// object: one shared by two items would be deleted twice.
bool CSortedListCtrl::SetItemOwnedData(long item, CListItemData* data) {
  return SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(data));
}

void CSortedListCtrl::OnColumnClick(wxListEvent& event) {
  const int column = event.GetColumn();
  // A click beside the columns arrives with column -1 and sorts nothing.
  if (column < 0) return;
  Sort(column, header_.DirectionForClick(column) ? TRUE : FALSE);
}

void CSortedListCtrl::OnDeleteItem(wxListEvent& event) {
  if (ownsItemData_) {
    const long item = event.GetIndex();
    delete reinterpret_cast<CListItemData*>(GetItemData(item));
  }
  event.Skip();
}

void CSortedListCtrl::OnDeleteAllItems(wxListEvent& event) {
  if (ownsItemData_) FreeAllItemData();
  event.Skip();
}

void CSortedListCtrl::FreeAllItemData() {
  // The items are on their way out: their data is only read, not cleared.
  const long count = GetItemCount();
  for (long item = 0; item < count; ++item) delete reinterpret_cast<CListItemData*>(GetItemData(item));
}

void CSortedListCtrl::ShowGridLines(BOOL show) { SetSingleStyle(wxLC_VRULES, show != FALSE); }

BOOL CSortedListCtrl::SetWholeRowHighlight(BOOL on) {
  // Both sides are reduced to true or false first, so going from TRUE to another nonzero value is
  // no change.
  const bool changed = (wholeRowHighlight_ != FALSE) != (on != FALSE);
  wholeRowHighlight_ = on ? TRUE : FALSE;
  return changed ? TRUE : FALSE;
}

std::vector<int> CSortedListCtrl::ColumnWidths() {
  std::vector<int> widths;
  for (int column = 0; column < GetColumnCount(); ++column) widths.push_back(GetColumnWidth(column));
  return widths;
}

void CSortedListCtrl::SetProportionalColumns(BOOL on) {
  proportionalColumns_ = on ? TRUE : FALSE;
  if (on) MeasureProportions(false);
}

void CSortedListCtrl::MeasureProportions(bool keepWidths) {
  proportions_ = tellmar::ui::MeasureColumnProportions(ColumnWidths(), GetClientSize().x);
  if (!keepWidths) {
    const int width = GetClientSize().x;
    // ApplyProportions returns early when the width equals clientWidth_; no real width is -1.
    clientWidth_ = -1;  // apply even when the width has not changed
    ApplyProportions(width);
  }
}

void CSortedListCtrl::ApplyProportions(int width) {
  if (width == clientWidth_) return;
  clientWidth_ = width;
  const std::vector<int> widths = tellmar::ui::ProportionalColumnWidths(proportions_, width);
  Freeze();
  // Columns may have been added or removed since the shares were measured; both bounds keep the
  // loop to columns that exist and have a width.
  for (std::size_t column = 0; column < widths.size() && static_cast<int>(column) < GetColumnCount(); ++column) {
    SetColumnWidth(static_cast<int>(column), widths[column]);
  }
  Thaw();
}

void CSortedListCtrl::OnSize(wxSizeEvent& event) {
  const int width = GetClientSize().x;
  if (proportionalColumns_) ApplyProportions(width);
  // Stored after ApplyProportions, which compares with the old value: going from 400 to 500,
  // storing 500 first would leave the columns unscaled.
  clientWidth_ = width;
  event.Skip();
}

void CSortedListCtrl::OnColumnEndDrag(wxListEvent& event) {
  // The new width is in place once the drag has been handled.
  if (proportionalColumns_) CallAfter([this] { MeasureProportions(true); });
  event.Skip();
}

void CSortedListCtrl::MeasureBestColumnWidths() {
  bestWidths_.clear();
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int blank = dc.GetTextExtent(" ").x;
  for (int column = 0; column < GetColumnCount(); ++column) {
    const int width = GetColumnWidth(column);
    // The content width can only be read by really autosizing the column, so its present width is
    // saved before and put back after.
    SetColumnWidth(column, wxLIST_AUTOSIZE);
    const int content = GetColumnWidth(column);
    SetColumnWidth(column, width);
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    GetColumn(column, header);
    // The header text gets a blank's width on each side: with content 40, text 50 and a blank of
    // 4, the best width is 58.
    bestWidths_.push_back(std::max(content, dc.GetTextExtent(header.GetText()).x + 2 * blank));
  }
}
