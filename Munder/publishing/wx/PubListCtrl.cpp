// The summary list of a publishing run: one row per entry, sortable, with check boxes in the Pre-Publish Summary.
#include "publishing/wx/PubListCtrl.h"

#include <algorithm>

#include "base/VisibleText.h"

namespace {

// Every item's data is a row the list owns (SetItemOwnedData).
CPublishItem* AsRow(LPARAM data) {
  // The item data holds a CListItemData pointer as an integer, so it is turned back into that type
  // first and only then cast down to the row. Going straight to CPublishItem could give a wrong
  // address if the base does not sit at its start. Data of 0 gives null, which the callers test
  // for.
  return static_cast<CPublishItem*>(reinterpret_cast<CListItemData*>(data));  // NOLINT: the list's own rows
}

}  // namespace

CPubListCtrl::CPubListCtrl(wxWindow* parent, wxWindowID id, BOOL checkBoxes)
    : CSortedListCtrl(parent, id, TRUE, TRUE, wxLC_REPORT | wxLC_HRULES | wxLC_VRULES), summary_(checkBoxes) {
  // One handler serves both events and tells them apart by the event type.
  Bind(wxEVT_LIST_ITEM_CHECKED, &CPubListCtrl::OnChecked, this);
  Bind(wxEVT_LIST_ITEM_UNCHECKED, &CPubListCtrl::OnChecked, this);
}

void CPubListCtrl::Init(const std::vector<IPublishItem*>& entries, const PlatformNameLookup& platformName) {
  const bool checkBoxes = summary_.HasCheckBoxes() != FALSE;
  EnableCheckBoxes(checkBoxes);
  const int w = GetTextExtent("w").GetWidth();
  int column = 0;
  // With check boxes, list column 0 is the untitled check column and each text column moves one to
  // the right. Without them, list columns and PublishColumn values coincide.
  if (checkBoxes) InsertColumn(column++, wxString(), wxLIST_FORMAT_LEFT, CPublishSummary::kCheckColumnUnits * w);
  for (int text = 0; text < kPublishTextColumns; ++text) {
    const auto which = static_cast<PublishColumn>(text);
    InsertColumn(column++, CPublishSummary::ColumnTitle(which), wxLIST_FORMAT_LEFT,
                 CPublishSummary::ColumnWidthUnits(which) * w);
  }
  Freeze();
  int destinationWidth = 0;
  for (auto& row : summary_.MakeRows(entries, platformName)) {
    const long index = InsertItem(GetItemCount(), wxString());
    for (int col = 0; col < summary_.ColumnCount(); ++col) {
      PublishColumn which{};
      // TextColumn translates a list column to its text column and returns false for one that has
      // no text, such as the check column.
      if (!summary_.TextColumn(col, which)) continue;
      const wxString text = wxString::FromUTF8(tellmar::VisibleText(row->Text(which)));
      SetItem(index, col, text);
      if (which == PublishColumn::Destination)
        destinationWidth = std::max(destinationWidth, GetTextExtent(text).GetWidth());
    }
    // The row's state has to be read here, because row.release() on the next statement hands the
    // row to the list and leaves the pointer null.
    if (checkBoxes) CheckItem(index, row->checked != FALSE);
    (void)SetItemOwnedData(index, row.release());
  }
  // Destinations are shown whole: the column is at least as wide as the longest.
  const int destinationColumn = static_cast<int>(PublishColumn::Destination) + (checkBoxes ? 1 : 0);
  // Two "w" widths are added as a margin: with w = 7 and a longest destination of 200 pixels, the
  // column needs 214. A column that is already wide enough is left alone.
  if (destinationWidth + 2 * w > GetColumnWidth(destinationColumn))
    SetColumnWidth(destinationColumn, destinationWidth + 2 * w);
  ShowGridLines(TRUE);
  (void)SetWholeRowHighlight(TRUE);
  Thaw();
  // Sorting comes last because CompareItems works on the rows attached to the items, not on the
  // displayed text.
  Sort(0, TRUE);
}

CPublishItem* CPubListCtrl::RowAt(long index) const { return AsRow(static_cast<LPARAM>(GetItemData(index))); }

// The pointers are borrowed: the list goes on owning the rows, so the result must not outlive its
// items.
std::vector<const CPublishItem*> CPubListCtrl::Rows() const {
  std::vector<const CPublishItem*> rows;
  for (long index = 0; index < GetItemCount(); ++index) {
    if (const CPublishItem* row = RowAt(index)) rows.push_back(row);
  }
  return rows;
}

void CPubListCtrl::Apply() { CPublishSummary::ApplyChecks(Rows()); }

int CPubListCtrl::CompareItems(LPARAM data1, LPARAM data2) {
  const CPublishItem* a = AsRow(data1);
  const CPublishItem* b = AsRow(data2);
  // Items without a row count as equal, so a comparison never dereferences null.
  if (!a || !b) return 0;
  // Compare receives the list column and the direction, so its result must not be negated here for
  // a descending sort.
  return summary_.Compare(*a, *b, GetSortColumn(), IsSortAscending() != FALSE);
}

void CPubListCtrl::OnChecked(wxListEvent& event) {
  // Keeps the row in step with its box, which lets Apply work from the rows without asking the
  // control.
  if (CPublishItem* row = RowAt(event.GetIndex())) row->checked = event.GetEventType() == wxEVT_LIST_ITEM_CHECKED;
  event.Skip();
}
