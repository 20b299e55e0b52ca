// The editable name-value grid's window: a wxGrid that shows and edits a CGridModel.
#include "sheets/wx/GridListCtrl.h"

#include <wx/menu.h>
#include <wx/settings.h>

namespace {

// Shows a CGridModel in a wxGrid: the model owns the rows, the current row and the editing rules,
// and the window is only a copy that Redraw() fills again after changes. Text typed by the user
// travels the other way, from the cell editor through OnCellChanged() into the model. Operations
// that read, move or delete rows first call EndCellEdit(), so that a text still in the editor
// reaches the model before they act. Handlers of grid events put off their redraw with
// CallAfter(), since wxGrid is still working on the cell when they run.
enum { kMoveUp = wxID_HIGHEST + 1, kMoveDown, kDelete };

wxString Wide(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

}  // namespace

// The grid begins with one row, the new-row line of an empty model, and no columns until
// SetColumns() adds them. The narrow row-label column serves as the marker column.
CGridListCtrl::CGridListCtrl(wxWindow* parent, wxWindowID id, IPrompter& prompter)
    : wxGrid(parent, id, wxDefaultPosition, wxSize(320, 120), wxBORDER_SUNKEN), model_(prompter) {
  CreateGrid(1, 0, wxGridSelectRows);
  SetRowLabelSize(20);
  SetColLabelSize(GetCharHeight() + 8);
  SetDefaultRowSize(GetCharHeight() + 6, true);
  DisableDragColSize();
  DisableDragRowSize();
  EnableDragGridSize(false);
  SetLabelBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  Bind(wxEVT_GRID_CELL_CHANGED, &CGridListCtrl::OnCellChanged, this);
  Bind(wxEVT_GRID_SELECT_CELL, &CGridListCtrl::OnSelectCell, this);
  Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CGridListCtrl::OnRightClick, this);
  Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &CGridListCtrl::OnRightClick, this);
  Bind(wxEVT_KEY_DOWN, &CGridListCtrl::OnKey, this);
}

bool CGridListCtrl::SetColumns(std::vector<CGridColumn> columns) {
  // The model accepts columns once, so a second call stops here and AppendCols() cannot add them
  // twice.
  if (!model_.SetColumns(std::move(columns))) return false;
  const auto& cols = model_.Columns();
  AppendCols(static_cast<int>(cols.size()));
  for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
    SetColLabelValue(c, Wide(cols[c].m_strTitle));
    SetColSize(c, cols[c].m_nWidth);
    auto* attr = new wxGridCellAttr();
    // The high bits are flags: kGridChoiceBox | kGridYesNo is 0x10000005, and the mask leaves 5,
    // the choice kind.
    const std::uint32_t kind = cols[c].m_nKind & 0xFFFF;
    if (kind == kGridChoiceBox) {
      wxArrayString choices;
      for (const std::string& choice : model_.Choices(c)) choices.Add(Wide(choice));
      // With false the editor accepts only the listed choices, no free text.
      attr->SetEditor(new wxGridCellChoiceEditor(choices, false));
    } else if (kind != kGridEditBox) {
      attr->SetReadOnly(true);
    }
    // The grid takes over the reference to attr, so it is not released here.
    SetColAttr(c, attr);
  }
  SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
  Redraw();
  return true;
}

bool CGridListCtrl::AddRow(const CGridRow& row, int position, int key) {
  if (!model_.AddRow(row, position, key)) return false;
  Redraw();
  return true;
}

CGridRowList CGridListCtrl::StoreRows() {
  EndCellEdit();
  return model_.StoreRows();
}

void CGridListCtrl::LoadRows(const CGridRowList& rows) {
  model_.LoadRows(rows);
  Redraw();
}

bool CGridListCtrl::MoveUp() {
  EndCellEdit();
  const bool moved = model_.MoveUp();
  Redraw();
  return moved;
}

bool CGridListCtrl::MoveDown() {
  EndCellEdit();
  const bool moved = model_.MoveDown();
  Redraw();
  return moved;
}

bool CGridListCtrl::DeleteCurrent() {
  EndCellEdit();
  const bool deleted = model_.DeleteCurrent();
  Redraw();
  return deleted;
}

void CGridListCtrl::EndCellEdit() {
  // Saving fires the cell-changed event, which hands the text to the model. The editor state is
  // tested again afterwards because handlers have run in between.
  if (IsCellEditControlEnabled()) SaveEditControlValue();
  if (IsCellEditControlEnabled()) DisableCellEditControl();
}

void CGridListCtrl::Redraw() {
  // One row more than the model holds, for the new-row line: three data rows need four grid rows,
  // and an empty model still needs one.
  const int wanted = model_.RowCount() + 1;
  BeginBatch();
  if (GetNumberRows() < wanted) AppendRows(wanted - GetNumberRows());
  if (GetNumberRows() > wanted) DeleteRows(wanted, GetNumberRows() - wanted);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  for (int r = 0; r < wanted; ++r) {
    // The marker column: an arrow at the current row.
    SetRowLabelValue(r, r == model_.CurrentRow() ? wxString::FromUTF8("\u25B8") : wxString());
    for (int c = 0; c < GetNumberCols(); ++c) {
      // SetCellValue() sends no cell-changed event, so filling the cells does not run
      // OnCellChanged() again.
      SetCellValue(r, c, Wide(model_.Cell(r, c)));
      SetCellTextColour(r, c, model_.IsNewRowLine(r) ? face : text);
    }
  }
  EndBatch();
  ForceRefresh();
}

void CGridListCtrl::OnCellChanged(wxGridEvent& event) {
  const int row = event.GetRow();
  const int col = event.GetCol();
  // The grid already holds the new text here, so the model's edit is opened and closed in one go.
  // Passing false for leftRow says that the user is still on the row. If the model refuses the
  // edit, the redraw brings its own text back.
  if (model_.BeginEdit(row, col)) {
    model_.EndEdit(GetCellValue(row, col).ToStdString(wxConvUTF8), false);
  }
  CallAfter([this] { Redraw(); });
}

void CGridListCtrl::OnSelectCell(wxGridEvent& event) {
  const int from = model_.CurrentRow();
  const int to = event.GetRow();
  if (from >= 0 && from != to && !model_.IsNewRowLine(from)) {
    // Leaving a row checks its required cells.
    int column = 0;
    while (column < GetNumberCols() && !model_.BeginEdit(from, column)) ++column;
    if (model_.IsEditing() && model_.EndEdit(model_.Cell(from, column), true)) {
      event.Veto();
      const int back = model_.EditedColumn();
      // Moving the cursor has to wait until the vetoed event is finished. The model's current row
      // is still `from`, so the move back does not start the check again.
      CallAfter([this, from, back] {
        SetGridCursor(from, back);
        EnableCellEditControl();
      });
      return;
    }
  }
  model_.SelectRow(to);
  CallAfter([this] { Redraw(); });
  event.Skip();
}

void CGridListCtrl::OnRightClick(wxGridEvent& event) {
  if (event.GetRow() >= 0) {
    // A click on a row label has column -1, which becomes column 0. A click on a column label has
    // row -1 and skips this block, so the menu then acts on the current row.
    SetGridCursor(event.GetRow(), std::max(0, event.GetCol()));
    model_.SelectRow(event.GetRow());
  }
  wxMenu menu;
  menu.Append(kMoveUp, "Move Up");
  menu.Append(kMoveDown, "Move Down");
  menu.AppendSeparator();
  menu.Append(kDelete, "Delete");
  switch (GetPopupMenuSelectionFromUser(menu)) {
    case kMoveUp: MoveUp(); break;
    case kMoveDown: MoveDown(); break;
    case kDelete: DeleteCurrent(); break;
    default: break;
  }
}

void CGridListCtrl::OnKey(wxKeyEvent& event) {
  // While a cell editor is open, Delete belongs to its text; otherwise it removes the current row.
  if (event.GetKeyCode() == WXK_DELETE && !IsCellEditControlEnabled()) {
    DeleteCurrent();
    return;
  }
  event.Skip();
}
