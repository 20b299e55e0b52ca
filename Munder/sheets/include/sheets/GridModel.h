// The editing rules of the editable name-value grid: rows, the new-row line, current and edited cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sheets/WmlTaskHelper.h"

class IPrompter;

/// Column kinds and flags (low 16 bits the kind).
inline constexpr std::uint32_t kGridEditBox = 4;
inline constexpr std::uint32_t kGridChoiceBox = 5;
inline constexpr std::uint32_t kGridYesNo = 1u << 28;
inline constexpr std::uint32_t kGridTrueFalse = 1u << 29;
inline constexpr std::uint32_t kGridEmptyChoice = 1u << 30;
inline constexpr std::uint32_t kGridRequired = 1u << 31;

struct CGridColumn {
  std::string m_strTitle;
  int m_nWidth = 0;
  std::uint32_t m_nKind = kGridEditBox;
  std::string m_strDefault;
};

/// The grid's rows and the rules of editing them, free of any window. Rows
/// 0 to RowCount()-1 are data rows; row RowCount() is the new-row line,
/// which shows the columns' default texts and becomes a data row once text
/// is typed into it. Rows carry a key (0 by default) that callers use to
/// tell rows they added from rows typed by the user.
class CGridModel {
 public:
  explicit CGridModel(IPrompter& prompter) : prompter_(prompter) {}

  /// Refused (false) once columns were set.
  bool SetColumns(std::vector<CGridColumn> columns);
  const std::vector<CGridColumn>& Columns() const { return columns_; }
  /// Inserts a data row at `position` (-1: before the new-row line; other
  /// negatives: 0); refused when its text count is not the column count.
  bool AddRow(const CGridRow& row, int position = -1, int key = 0);
  /// The texts of row `index` (the new-row line included).
  bool GetRow(CGridRow& row, int index) const;
  int GetRowKey(int index) const;
  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool IsNewRowLine(int index) const { return index == RowCount(); }
  const std::string& Cell(int row, int column) const;
  /// The data rows into a list, and a list into an empty grid.
  CGridRowList StoreRows() const;
  void LoadRows(const CGridRowList& rows);

  /// The choices of a choice column, with the empty one while editing when
  /// its flag asks for it.
  std::vector<std::string> Choices(int column) const;
  /// The first choice that begins with `text` (ignoring case), or -1.
  int FindChoice(int column, const std::string& text) const;

  int CurrentRow() const { return current_; }
  bool SelectRow(int index);
  int EditedRow() const { return editRow_; }
  int EditedColumn() const { return editColumn_; }
  bool IsEditing() const { return editRow_ >= 0 && editColumn_ >= 0; }

  /// A click on row `index` (column `column`, -1 for the marker column):
  /// a click on the current row starts editing the cell; on another row it
  /// selects the row unless a cell is being edited. Returns whether an edit began.
  bool Click(int index, int column);
  /// Starts editing a cell of an editable column; false otherwise.
  bool BeginEdit(int row, int column);
  /// Ends the edit with the cell's new text; `leftRow` says whether the
  /// focus went elsewhere than the grid's row. A required cell found empty
  /// after the user left the row brings "A required item is empty." and
  /// editing goes back to that cell (the result is then true).
  bool EndEdit(const std::string& text, bool leftRow);
  /// The column after (or before) `column`, wrapping over the data columns.
  int NextColumn(int column, bool forward) const;

  /// Swap the current data row with its neighbour; false when it cannot move.
  bool MoveUp();
  bool MoveDown();
  /// Removes the current data row; on the new-row line only beeps.
  bool DeleteCurrent();

 private:
  struct Row {
    CGridRow texts;
    int key = 0;
  };
  std::string& CellRef(int row, int column);
  bool AfterEdit(bool leftRow);
  bool Move(int delta);

  IPrompter& prompter_;
  std::vector<CGridColumn> columns_;
  std::vector<Row> rows_;
  CGridRow newRow_;
  int current_ = -1;
  int editRow_ = -1;
  int editColumn_ = -1;
};
