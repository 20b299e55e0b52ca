// The window-free rules of the sorted report list: sort state, owned item data and proportional column widths.
#pragma once

#include <vector>

namespace tellmar::ui {

/// The column and direction of a report list's last sort, as its header
/// remembers them: no column and ascending before the first sort.
class SortState {
 public:
  int GetSortColumn() const { return column_; }
  bool IsSortAscending() const { return ascending_; }
  /// Stores both; returns the previous sort column.
  int SetSortColumn(int column, bool ascending) {
    const int previous = column_;
    column_ = column;
    ascending_ = ascending;
    return previous;
  }
  /// The direction a click on the header of `column` sorts in: the other
  /// direction for the sorted column, ascending for any other.
  bool DirectionForClick(int column) const { return column == column_ ? !ascending_ : true; }

 private:
  int column_ = -1;
  bool ascending_ = true;
};

/// Per column: its width as a share of the client width in ten-thousandths
/// (a client width of 0 counts as 1), truncated.
std::vector<int> MeasureColumnProportions(const std::vector<int>& widths, int clientWidth);

/// Per column: the width its share gives at client width `clientWidth`
/// (0 for a share that is not positive).
std::vector<int> ProportionalColumnWidths(const std::vector<int>& proportions, int clientWidth);

}  // namespace tellmar::ui

/// The base of objects a list owns as its items' data: an owning list
/// deletes an item's object, through this virtual destructor, with the item.
class CListItemData {
 public:
  virtual ~CListItemData() = default;
};
