// The editable name-value grid's window: a wxGrid that shows and edits a CGridModel.
#pragma once

#include <wx/grid.h>

#include <vector>

#include "sheets/GridModel.h"

/// Rows of texts edited in place: an edit box or a choice per column, a
/// marker column whose arrow shows the current row, a last line in grey on
/// which new rows are typed, and a context menu "Move Up", "Move Down",
/// "Delete" (the Delete key deletes too). The rules are the model's.
class CGridListCtrl : public wxGrid {
 public:
  CGridListCtrl(wxWindow* parent, wxWindowID id, IPrompter& prompter);

  bool SetColumns(std::vector<CGridColumn> columns);
  bool AddRow(const CGridRow& row, int position = -1, int key = 0);
  bool GetRow(CGridRow& row, int index) const { return model_.GetRow(row, index); }
  int GetRowCount() const { return model_.RowCount(); }
  int GetRowKey(int index) const { return model_.GetRowKey(index); }
  /// The data rows (an edit in progress is ended first).
  CGridRowList StoreRows();
  void LoadRows(const CGridRowList& rows);
  bool MoveUp();
  bool MoveDown();
  bool DeleteCurrent();
  const CGridModel& Model() const { return model_; }

 private:
  void Redraw();
  void EndCellEdit();
  void OnCellChanged(wxGridEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnRightClick(wxGridEvent& event);
  void OnKey(wxKeyEvent& event);

  CGridModel model_;
};
