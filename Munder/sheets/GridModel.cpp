// The editing rules of the editable name-value grid: rows, the new-row line, current and edited cell.
#include "sheets/GridModel.h"

#include <strings.h>

#include "ui/Prompter.h"

namespace {

// Holds the rows of an editable grid and decides what selecting, editing, moving and deleting do
// to them. Besides the real rows there is one extra line at index RowCount(), filled with the
// column defaults, which becomes a real row once an edit leaves something of its own in it.
// Columns must be set before any row, since rows are checked against the column count. An edit
// runs from BeginEdit to EndEdit, which stores the text and lets AfterEdit decide whether the edit
// is over.
bool BeginsNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

// Columns can be set once only, because stored rows rely on their number. The new-row line gets
// its first defaults here.
bool CGridModel::SetColumns(std::vector<CGridColumn> columns) {
  if (!columns_.empty() || columns.empty()) return false;
  columns_ = std::move(columns);
  newRow_.clear();
  for (const CGridColumn& column : columns_) newRow_.push_back(column.m_strDefault);
  return true;
}

bool CGridModel::AddRow(const CGridRow& row, int position, int key) {
  if (columns_.empty() || row.size() != columns_.size()) return false;
  // With three rows, positions -1 and 7 both append at 3, while -5 is moved to the front by the
  // next line.
  if (position == -1 || position > RowCount()) position = RowCount();
  if (position < 0) position = 0;
  rows_.insert(rows_.begin() + position, Row{row, key});
  return true;
}

// An index equal to RowCount() is valid here and yields the new-row line.
bool CGridModel::GetRow(CGridRow& row, int index) const {
  if (index < 0 || index > RowCount()) return false;
  row = IsNewRowLine(index) ? newRow_ : rows_[index].texts;
  row.resize(columns_.size());
  return true;
}

// 0 means that the row has no key, which is also the answer for the new-row line and for a bad
// index.
int CGridModel::GetRowKey(int index) const { return index >= 0 && index < RowCount() ? rows_[index].key : 0; }

const std::string& CGridModel::Cell(int row, int column) const {
  static const std::string kNone;
  if (column < 0 || column >= static_cast<int>(columns_.size()) || row < 0 || row > RowCount()) return kNone;
  return IsNewRowLine(row) ? newRow_[column] : rows_[row].texts[column];
}

// Unlike Cell, this checks no range: the indexes must have passed BeginEdit.
std::string& CGridModel::CellRef(int row, int column) {
  return IsNewRowLine(row) ? newRow_[column] : rows_[row].texts[column];
}

// The new-row line is left out, so defaults nobody touched are not stored.
CGridRowList CGridModel::StoreRows() const {
  CGridRowList rows;
  for (const Row& row : rows_) rows.push_back(row.texts);
  return rows;
}

void CGridModel::LoadRows(const CGridRowList& rows) {
  if (!rows_.empty()) return;
  for (const CGridRow& row : rows) AddRow(row);
}

std::vector<std::string> CGridModel::Choices(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return {};
  const std::uint32_t kind = columns_[column].m_nKind;
  std::vector<std::string> choices;
  // Yes and No are used when both flags are set or neither is.
  if ((kind & kGridYesNo) == 0 && (kind & kGridTrueFalse) != 0) {
    choices = {"True", "False"};
  } else {
    choices = {"Yes", "No"};
  }
  if (kind & kGridEmptyChoice) choices.push_back("");
  return choices;
}

int CGridModel::FindChoice(int column, const std::string& text) const {
  const std::vector<std::string> choices = Choices(column);
  for (size_t i = 0; i < choices.size(); ++i) {
    // Typed text picks the first choice that begins with it, whatever its case: "n" gives 1 in a
    // Yes/No column. Empty text matches only the empty choice.
    if (choices[i].empty() ? text.empty() : BeginsNoCase(choices[i], text) && !text.empty()) return static_cast<int>(i);
  }
  return -1;
}

bool CGridModel::SelectRow(int index) {
  if (index < 0 || index > RowCount()) return false;
  current_ = index;
  return true;
}

bool CGridModel::Click(int index, int column) {
  if (index < 0 || index > RowCount()) return false;
  // The first click on a row selects it, and a click on the row that is already current starts
  // editing. During an edit, clicking another row changes nothing here.
  if (index == current_) return BeginEdit(index, column);
  if (!IsEditing()) SelectRow(index);
  return false;
}

bool CGridModel::BeginEdit(int row, int column) {
  if (row < 0 || row > RowCount() || column < 0 || column >= static_cast<int>(columns_.size())) return false;
  const std::uint32_t kind = columns_[column].m_nKind & 0xFFFF;
  if (kind != kGridEditBox && kind != kGridChoiceBox) return false;
  SelectRow(row);
  editRow_ = row;
  editColumn_ = column;
  return true;
}

// The text is stored first, because AfterEdit judges the row by its cells. True means that editing
// goes on in a required cell.
bool CGridModel::EndEdit(const std::string& text, bool leftRow) {
  if (!IsEditing()) return false;
  CellRef(editRow_, editColumn_) = text;
  return AfterEdit(leftRow);
}

bool CGridModel::AfterEdit(bool leftRow) {
  const int row = editRow_;
  bool allEmpty = true;
  bool allDefault = true;
  int requiredEmpty = -1;
  for (size_t c = 0; c < columns_.size(); ++c) {
    const std::string& cell = Cell(row, static_cast<int>(c));
    if (!cell.empty()) {
      allEmpty = false;
      // Text in a column without a default counts as the user's own. With defaults "" and "No",
      // the line "", "No" is still untouched, while "a", "No" becomes a row.
      if (columns_[c].m_strDefault.empty() || cell != columns_[c].m_strDefault) allDefault = false;
    }
    if (requiredEmpty < 0 && cell.empty() && (columns_[c].m_nKind & kGridRequired)) requiredEmpty = static_cast<int>(c);
  }
  const bool newLine = IsNewRowLine(row);
  if (!(newLine && allEmpty) && requiredEmpty >= 0 && leftRow) {
    prompter_.MessageBox("A required item is empty.", "", MB_OK | MB_ICONSTOP, 0);
    BeginEdit(row, requiredEmpty);
    return true;
  }
  if (newLine && !allEmpty && !allDefault) {
    // The added row takes the index the new-row line had, so the current index now names it. Key 0
    // marks it as having no source.
    rows_.push_back(Row{newRow_, 0});
    newRow_.clear();
    for (const CGridColumn& column : columns_) newRow_.push_back(column.m_strDefault);
  }
  editRow_ = editColumn_ = -1;
  return false;
}

int CGridModel::NextColumn(int column, bool forward) const {
  const int count = static_cast<int>(columns_.size());
  if (count == 0) return -1;
  // Adding count keeps the backward step from going negative: from column 0 of 3 it gives (0 - 1 +
  // 3) % 3 = 2.
  return forward ? (column + 1) % count : (column - 1 + count) % count;
}

bool CGridModel::Move(int delta) {
  // Ending the edit may turn the new-row line into a real row, so this comes before the checks on
  // the current row. Passing false skips the prompt for required cells.
  if (IsEditing()) EndEdit(Cell(editRow_, editColumn_), false);
  const int to = current_ + delta;
  if (current_ < 0 || IsNewRowLine(current_) || to < 0 || to >= RowCount()) return false;
  std::swap(rows_[current_], rows_[to]);
  current_ = to;
  return true;
}

bool CGridModel::MoveUp() { return Move(-1); }
bool CGridModel::MoveDown() { return Move(1); }

bool CGridModel::DeleteCurrent() {
  if (current_ < 0 || current_ > RowCount()) return false;
  if (IsNewRowLine(current_)) {
    prompter_.MessageBeep(0);
    return false;
  }
  // The current index stays, so it now names the following row, or the new-row line after the last
  // row was deleted.
  rows_.erase(rows_.begin() + current_);
  return true;
}
