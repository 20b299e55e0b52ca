// The program's report list: sorts by a clicked column with the header's arrow, and may own its items' data.
#pragma once

#include <wx/listctrl.h>

#include <cstdint>
#include <vector>

#include "base/WinTypes.h"
#include "ui/ListRules.h"

/// An item's data as the comparison sees it.
using LPARAM = std::intptr_t;

/// The list's header as far as sorting goes: it remembers the column and
/// direction of the last sort and shows them as the arrow of that column.
class CSortHeaderCtrl {
 public:
  explicit CSortHeaderCtrl(wxListCtrl& list) : list_(list) {}

  /// Stores both and moves the arrow; returns the previous sort column.
  int SetSortColumn(int column, BOOL ascending);
  int GetSortColumn() const { return state_.GetSortColumn(); }
  BOOL IsSortAscending() const { return state_.IsSortAscending(); }
  /// The direction a click on the header of `column` sorts in.
  bool DirectionForClick(int column) const { return state_.DirectionForClick(column); }

 private:
  wxListCtrl& list_;
  tellmar::ui::SortState state_;
};

/// A report list that sorts its rows when a column header is clicked, with
/// the sort column and direction shown in the header, and that can own the
/// objects stored as its items' data (each a CListItemData, deleted with its
/// item, when all items go and with the list). Subclasses decide the order
/// in CompareItems, reading the sort column and direction, which are already
/// the new ones while a sort runs.
class CSortedListCtrl : public wxListCtrl {
 public:
  explicit CSortedListCtrl(BOOL sortable = FALSE, BOOL ownsItemData = FALSE);
  CSortedListCtrl(wxWindow* parent, wxWindowID id, BOOL sortable, BOOL ownsItemData, long style = wxLC_REPORT);
  ~CSortedListCtrl() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

  /// Sorts by `column` in the given direction; a list that is not sortable
  /// does nothing.
  void Sort(int column, BOOL ascending);
  /// Sorts again by the stored column and direction.
  void SortAgain();
  int GetSortColumn() const { return header_.GetSortColumn(); }
  BOOL IsSortAscending() const { return header_.IsSortAscending(); }
  /// Negative, zero or positive as `data1` sorts before, with or after
  /// `data2`; the base keeps the order.
  virtual int CompareItems(LPARAM data1, LPARAM data2);

  /// Gives an item an object the list owns (when it owns its items' data).
  bool SetItemOwnedData(long item, CListItemData* data);

  void ShowGridLines(BOOL show);
  /// Whole rows are highlighted in report view by the toolkit's own list;
  /// the flag is kept for callers. TRUE when it changed.
  BOOL SetWholeRowHighlight(BOOL on);
  BOOL HasWholeRowHighlight() const { return wholeRowHighlight_; }
  /// With TRUE the column widths follow the list's width in the proportions
  /// they have now.
  void SetProportionalColumns(BOOL on);
  /// Measures each column's best width: the larger of its content and its
  /// header text with two blanks.
  void MeasureBestColumnWidths();
  const std::vector<int>& GetBestColumnWidths() const { return bestWidths_; }

 private:
  void BindEvents();
  void OnColumnClick(wxListEvent& event);
  void OnDeleteItem(wxListEvent& event);
  void OnDeleteAllItems(wxListEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnColumnEndDrag(wxListEvent& event);
  void FreeAllItemData();
  std::vector<int> ColumnWidths();
  void MeasureProportions(bool keepWidths);
  void ApplyProportions(int width);

  BOOL sortable_;
  BOOL ownsItemData_;
  CSortHeaderCtrl header_;
  BOOL wholeRowHighlight_ = FALSE;
  BOOL proportionalColumns_ = FALSE;
  int clientWidth_ = 0;
  std::vector<int> proportions_;
  std::vector<int> bestWidths_;
};
