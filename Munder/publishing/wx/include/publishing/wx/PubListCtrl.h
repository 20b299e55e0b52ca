// The summary list of a publishing run: one row per entry, sortable, with check boxes in the Pre-Publish Summary.
#pragma once

#include <vector>

#include "publishing/PublishSummary.h"
#include "ui/wx/SortedListCtrl.h"

/// A sortable list that owns its rows (CPublishItem). Fill it once with
/// Init; the check boxes' states follow into the rows.
class CPubListCtrl : public CSortedListCtrl {
 public:
  CPubListCtrl(wxWindow* parent, wxWindowID id, BOOL checkBoxes);

  /// Columns, rows of `entries`, grid lines and the first sort (first
  /// column, ascending); the dialog turns on proportional widths once it
  /// has made room for the columns.
  void Init(const std::vector<IPublishItem*>& entries, const PlatformNameLookup& platformName);
  /// The rows in the list's current order.
  std::vector<const CPublishItem*> Rows() const;
  /// After Next: the check boxes decide the entries' actions.
  void Apply();
  const CPublishSummary& Summary() const { return summary_; }

  int CompareItems(LPARAM data1, LPARAM data2) override;

 private:
  CPublishItem* RowAt(long index) const;
  void OnChecked(wxListEvent& event);

  CPublishSummary summary_;
};
