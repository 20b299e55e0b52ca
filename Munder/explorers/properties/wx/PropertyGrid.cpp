// The property grid: drawing the rows, the editor of the current row, committing edits, keys and the column splitter.
#include "explorers/wx/PropertyGrid.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "explorers/PropertyGridRules.h"
#include "explorers/PropertyPath.h"
#include "explorers/wx/PropertyDialogs.h"
#include "ui/wx/ColorButton.h"

using tellmar::ui::ColorButtonEvent;

namespace {
// Reach in pixels on each side of the splitter: with the splitter at 100, x from 97 to 103 grabs
// it.
constexpr int kSplitterGrip = 3;
}

// Creates one set of editor controls that every row shares; ShowEditor picks the ones a row's kind
// needs. The path, dialogs and two label controls are kept for later calls, so they must outlive
// their use here.
CPropertyGrid::CPropertyGrid(wxWindow* parent, wxWindowID id, CPropertyPath& path, IPropertyDialogs& dialogs,
                             wxStaticText* nameText, wxStaticText* helpText)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxVSCROLL | wxTAB_TRAVERSAL | wxWANTS_CHARS | wxBORDER_SUNKEN),
      path_(path),
      dialogs_(dialogs),
      nameText_(nameText),
      helpText_(helpText) {
  // A list's default look is read from a widget the toolkit makes for each
  // question: asked once here, not for every row drawn.
  SetOwnFont(GetFont());
  SetOwnForegroundColour(GetForegroundColour());
  SetOwnBackgroundColour(GetBackgroundColour());
  // wxTE_PROCESS_ENTER is what makes the toolkit send wxEVT_TEXT_ENTER, which commits the value;
  // the two text fields need it for the same reason.
  combo_ = new wxComboBox(this, kValueComboId, "", wxDefaultPosition, wxDefaultSize, 0, nullptr,
                          wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  text_ = new wxTextCtrl(this, kTextFieldId, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER | wxBORDER_NONE);
  link_ = new wxTextCtrl(this, kLinkFieldId, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER | wxBORDER_NONE);
  link_->AutoCompleteFileNames();
  browse_ = new wxButton(this, kBrowseId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  color_ = new CColorButton(this, kColorId);
  // With tracking on, the button reports colours while the user is still choosing, and OnColor
  // previews them in the text field.
  color_->SetTrackSelection(TRUE);
  HideEditors();

  Bind(wxEVT_LISTBOX, &CPropertyGrid::OnSelect, this);
  Bind(wxEVT_KEY_DOWN, &CPropertyGrid::OnKeyDown, this);
  Bind(wxEVT_LEFT_DOWN, &CPropertyGrid::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &CPropertyGrid::OnMouse, this);
  Bind(wxEVT_MOTION, &CPropertyGrid::OnMouse, this);
  // Capture can be taken away in mid-drag, and then no button release arrives here, so the drag
  // has to end in this handler.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CPropertyGrid::OnScrolled, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CPropertyGrid::OnScrolled, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &CPropertyGrid::OnScrolled, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &CPropertyGrid::OnScrolled, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &CPropertyGrid::OnScrolled, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CPropertyGrid::OnScrolled, this);
  // The base list scrolls only after this handler has skipped the event, so placing the editors is
  // queued until the row has its new position.
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    event.Skip();
    CallAfter([this] { PlaceEditors(); });
  });
  Bind(wxEVT_SIZE, &CPropertyGrid::OnSize, this);

  // These three hold typed text, so they share the handlers that commit on a row change or a loss
  // of focus. The two buttons are left out: losing focus from them commits nothing.
  for (wxWindow* editor :
       {static_cast<wxWindow*>(combo_), static_cast<wxWindow*>(text_), static_cast<wxWindow*>(link_)}) {
    editor->Bind(wxEVT_KEY_DOWN, &CPropertyGrid::OnEditorKey, this);
    editor->Bind(wxEVT_KILL_FOCUS, &CPropertyGrid::OnEditorKillFocus, this);
    editor->Bind(wxEVT_SET_FOCUS, &CPropertyGrid::OnEditorSetFocus, this);
  }
  text_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { CommitFrom(text_); });
  link_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { CommitFrom(link_); });
  combo_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { CommitFrom(combo_); });
  combo_->Bind(wxEVT_COMBOBOX, &CPropertyGrid::OnComboChosen, this);
  combo_->Bind(wxEVT_COMBOBOX_DROPDOWN, &CPropertyGrid::OnComboDropDown, this);
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
  color_->Bind(tellmar::ui::EVT_COLOR_SELCHANGE, &CPropertyGrid::OnColor, this);
  color_->Bind(tellmar::ui::EVT_COLOR_SELENDOK, &CPropertyGrid::OnColor, this);
  color_->Bind(tellmar::ui::EVT_COLOR_SELENDCANCEL, &CPropertyGrid::OnColor, this);
  color_->Bind(tellmar::ui::EVT_COLOR_NEEDTEXT,
               [this](ColorButtonEvent&) { color_->SetToolTip(wxString::FromUTF8(color_->GetColorString())); });
}

CPropertyGrid::~CPropertyGrid() = default;

// Gives null for an index outside the list. Drawing and SetCurrentRow rely on this when an index
// no longer matches the rows.
CPropertyRow* CPropertyGrid::GetRow(int index) const {
  return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(index)] : nullptr;
}

// Forgets the row pointers without deleting them, since the sources own the rows; call it before
// those sources go. Editing is switched off before the editors are hidden, because hiding a
// focused field can raise a focus loss, and Commit would then write to a row that is being
// dropped.
void CPropertyGrid::Reset() {
  editing_ = false;
  HideEditors();
  rows_.clear();
  SetItemCount(0);
  nameText_->SetLabel("");
  helpText_->SetLabel("");
  current_ = 0;
  Refresh();
}

// The item count must follow the vector, as the list draws only as many items as it was told of.
// The third row added returns index 2.
int CPropertyGrid::AddRow(CPropertyRow* row) {
  rows_.push_back(row);
  SetItemCount(rows_.size());
  return static_cast<int>(rows_.size()) - 1;
}

// Swaps in the rows of a freshly parsed page without redrawing. Equal length keeps the item count
// and current index valid; the caller has already checked that the shown text is the same and that
// no editor is open.
void CPropertyGrid::ReplaceRows(std::vector<CPropertyRow*> rows) {
  if (rows.size() != rows_.size()) return;
  rows_ = std::move(rows);
}

// True while the grid still looks as it did right after Reset and AddRow: no selection, no editor,
// scrolled to the top. Only then can the bar exchange the rows without the user losing a place or
// an edit.
bool CPropertyGrid::IsAsFilled() const {
  return current_ == 0 && !editing_ && GetSelection() == wxNOT_FOUND && GetVisibleRowsBegin() == 0 &&
         GetItemCount() == rows_.size();
}

void CPropertyGrid::SetSplitter(int x) {
  splitter_ = tellmar::properties::ClampSplitter(x, GetClientSize().x);
  PlaceEditors();
  Refresh();
}

void CPropertyGrid::HideEditors() {
  for (wxWindow* editor : {static_cast<wxWindow*>(combo_), static_cast<wxWindow*>(text_), static_cast<wxWindow*>(link_),
                           static_cast<wxWindow*>(browse_), static_cast<wxWindow*>(color_)}) {
    editor->Hide();
  }
}

// Focus in a direct child counts as well, so the current row stays highlighted while one of its
// editors has the keyboard.
bool CPropertyGrid::FocusInGrid() const {
  const wxWindow* focus = wxWindow::FindFocus();
  return focus == this || (focus != nullptr && focus->GetParent() == this);
}

// The highlight follows current_ and the focus, not the list's own selection drawing, so it fades
// when the user works elsewhere.
void CPropertyGrid::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
  const bool highlight = static_cast<int>(n) == current_ && FocusInGrid();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(highlight ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW)));
  dc.DrawRectangle(rect);
}

void CPropertyGrid::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  const CPropertyRow* row = GetRow(static_cast<int>(n));
  if (row == nullptr) return;
  // Until a splitter position is set, the columns split in half. In a row 200 wide starting at x
  // 0, the splitter is 100, the etched lines fall at 98 and 99, and the value cell starts at 103
  // with width 94.
  const int splitter = splitter_ > 0 ? splitter_ : rect.width / 2;
  const bool highlight = static_cast<int>(n) == current_ && FocusInGrid();
  dc.SetTextForeground(wxSystemSettings::GetColour(highlight ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
  dc.SetFont(GetFont());
  // Etched edges: the name cell on its right and bottom, the value cell on its bottom.
  const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
  const int bottom = rect.GetBottom();
  dc.SetPen(wxPen(shadow));
  dc.DrawLine(rect.x, bottom - 1, rect.GetRight() + 1, bottom - 1);
  dc.DrawLine(rect.x + splitter - 2, rect.y, rect.x + splitter - 2, bottom);
  dc.SetPen(wxPen(light));
  dc.DrawLine(rect.x, bottom, rect.GetRight() + 1, bottom);
  dc.DrawLine(rect.x + splitter - 1, rect.y, rect.x + splitter - 1, bottom);
  const wxRect nameCell(rect.x + 3, rect.y, splitter - 6, rect.height - 1);
  const wxRect valueCell(rect.x + splitter + 3, rect.y, rect.width - splitter - 6, rect.height - 1);
  // Clipping keeps a long name from running into the value column. Each region is destroyed before
  // the next is set, because wxDC intersects a new region with the one in force.
  dc.SetClippingRegion(nameCell);
  dc.DrawLabel(wxString::FromUTF8(row->GetName()), nameCell, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
  dc.DestroyClippingRegion();
  dc.SetClippingRegion(valueCell);
  dc.DrawLabel(wxString::FromUTF8(row->GetValue()), valueCell, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
  dc.DestroyClippingRegion();
}

void CPropertyGrid::FillValueCombo(const CPropertyRow& row) {
  combo_->Clear();
  int selected = -1;
  for (const std::string& choice : tellmar::properties::ValueChoices(row.GetValues(), row.GetValue(), &selected)) {
    combo_->Append(wxString::FromUTF8(choice));
  }
  // The text is set first so that a value missing from the choices still shows; the selection
  // follows only when the value is one of them.
  combo_->SetValue(wxString::FromUTF8(row.GetValue()));
  if (selected >= 0) combo_->SetSelection(selected);
}

// Opens the editors for the current row and loads them from its stored value, so text typed but
// not committed is replaced. The row is looked up afresh, which lets callers use this after a
// commit that rebuilt the grid. Without a current row everything stays hidden.
void CPropertyGrid::ShowEditor(bool takeFocus) {
  HideEditors();
  CPropertyRow* row = GetCurrent();
  if (row == nullptr) return;
  editing_ = true;
  nameText_->SetLabel(wxString::FromUTF8(row->GetName()));
  helpText_->SetLabel(wxString::FromUTF8(row->GetHelp()));
  const wxString value = wxString::FromUTF8(row->GetValue());
  switch (row->GetKind()) {
    case kRowChoice:
      FillValueCombo(*row);
      combo_->Show();
      break;
    case kRowUrl:
      link_->ChangeValue(value);
      link_->Show();
      browse_->Show();
      break;
    case kRowToolAction: browse_->Show(); break;
    case kRowEdit:
      text_->ChangeValue(value);
      text_->Show();
      break;
    case kRowColor:
      text_->ChangeValue(value);
      text_->Show();
      color_->SetColorString(row->GetValue());
      // Must follow SetColorString, as it reads the colour just set: the button's default entry
      // then brings back the row's present value, labelled for "red" as "Current (red)".
      color_->SetDefaultColor(color_->GetColor());
      color_->SetDefaultText("Current (" + row->GetValue() + ")");
      color_->Show();
      break;
    case kRowContents:
      text_->ChangeValue(value);
      text_->Show();
      browse_->Show();
      break;
    default: break;
  }
  PlaceEditors();
  if (takeFocus) FocusEditor(*row);
}

void CPropertyGrid::FocusEditor(const CPropertyRow& row) {
  // A click on a value shows the field; without the focus the keys would go
  // on to the page behind, which a reload hands the focus back to.
  switch (row.GetKind()) {
    case kRowChoice:
      combo_->SetFocus();
      combo_->SelectAll();
      break;
    case kRowUrl:
      link_->SetFocus();
      link_->SelectAll();
      break;
    case kRowEdit:
    case kRowColor:
    case kRowContents:
      text_->SetFocus();
      text_->SelectAll();
      break;
    case kRowToolAction: browse_->SetFocus(); break;
    default: break;
  }
}

// Moves all five controls to the current row, hidden ones too. It does nothing outside an edit, so
// resize and queued scroll calls may come at any time, even after a Reset.
void CPropertyGrid::PlaceEditors() {
  CPropertyRow* row = GetCurrent();
  if (row == nullptr || !editing_) return;
  const wxRect rect = GetItemRect(static_cast<size_t>(current_));
  // Zero means no position chosen yet; a client width of 300 then puts the splitter at 150.
  if (splitter_ == 0) splitter_ = GetClientSize().x / 2;
  const auto places = tellmar::properties::PlaceEditors(row->GetKind(), rect.x, rect.y, rect.GetRight() + 1,
                                                        rect.GetBottom() + 1, splitter_);
  auto place = [](wxWindow* editor, const tellmar::properties::EditorPlaces::Box& box) {
    editor->SetSize(box.x, box.y, box.width, box.height);
  };
  place(text_, places.field);
  place(link_, places.field);
  place(combo_, places.combo);
  place(browse_, places.browse);
  place(color_, places.color);
}

// The single way typed or chosen text reaches a row. Outside an edit it is ignored, which stops
// late focus events from writing. When SetRowValue returns true, the rebuilt callback refills the
// grid, so row pointers held by callers may be gone afterwards.
void CPropertyGrid::Commit(const wxString& text) {
  if (!editing_) return;
  CPropertyRow* row = GetCurrent();
  if (row == nullptr) return;
  // The commit may rebuild or clear the grid: nothing of the row is used after it.
  if (path_.SetRowValue(*row, text.utf8_string()) && onRebuilt_) onRebuilt_();
  Refresh();
}

void CPropertyGrid::CommitFrom(wxWindow* editor) {
  if (editor == combo_) {
    Commit(combo_->GetValue());
  } else {
    Commit(static_cast<wxTextCtrl*>(editor)->GetValue());
  }
}

void CPropertyGrid::OnSelect(wxCommandEvent& event) {
  current_ = event.GetSelection();
  ShowEditor(true);
  Refresh();
}

// Restores the position after a refill. A row number past the end of a shorter list is ignored,
// leaving the grid without an open editor.
void CPropertyGrid::SetCurrentRow(int row) {
  if (GetRow(row) == nullptr) return;
  // A rebuild after a commit keeps the user in the grid, but never pulls
  // the focus out of the page or another window.
  const bool focused = FocusInGrid();
  current_ = row;
  SetSelection(row);
  ShowEditor(focused);
  Refresh();
}

void CPropertyGrid::MoveCurrent(bool up) {
  if (rows_.empty()) return;
  // MoveCurrentRow gives the index to go to; when it is unchanged, the open editor and its text
  // are left alone.
  const int next = tellmar::properties::MoveCurrentRow(current_, static_cast<int>(rows_.size()), up);
  if (next == current_) return;
  current_ = next;
  // Setting the selection in code sends no wxEVT_LISTBOX, so OnSelect does not run and the editor
  // has to be opened below.
  SetSelection(current_);
  // The end index is one past the last visible row: rows 4 to 9 give 10 - 4 = 6.
  const int visible = static_cast<int>(GetVisibleRowsEnd() - GetVisibleRowsBegin());
  ScrollToRow(static_cast<size_t>(
      tellmar::properties::ScrollTopFor(current_, static_cast<int>(GetVisibleRowsBegin()), visible)));
  ShowEditor(true);
  Refresh();
}

void CPropertyGrid::OnKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_UP: MoveCurrent(true); break;
    case WXK_DOWN: MoveCurrent(false); break;
    default: break;  // every other key does nothing in the list itself
  }
}

void CPropertyGrid::OnEditorKey(wxKeyEvent& event) {
  // Up and Down move between rows; the value list keeps them while it is open.
  if ((event.GetKeyCode() == WXK_UP || event.GetKeyCode() == WXK_DOWN) && event.GetEventObject() != combo_) {
    // Commit comes before the move, since Commit writes to whichever row is current. If it
    // rebuilds the grid, the bar restores the row index first, and the move then starts from
    // there.
    CommitFrom(static_cast<wxWindow*>(event.GetEventObject()));
    MoveCurrent(event.GetKeyCode() == WXK_UP);
    // Returning without Skip keeps the arrow key from also acting inside the text field.
    return;
  }
  event.Skip();
}

void CPropertyGrid::OnEditorKillFocus(wxFocusEvent& event) {
  auto* editor = static_cast<wxWindow*>(event.GetEventObject());
  // Focus moving between the combo's parts, or into the grid's own buttons, keeps the editor.
  wxWindow* next = event.GetWindow();
  const bool staysWithEditor =
      next != nullptr && (next == editor || next->GetParent() == editor || next == browse_ || next == color_);
  // A null next window, as when focus leaves the program, counts as leaving and commits. Moving to
  // the browse button keeps the field open, so OnBrowse can start from the typed text.
  if (!staysWithEditor && editor->IsShown()) {
    CommitFrom(editor);
    editor->Hide();
  }
  event.Skip();
}

// The highlight depends on where the focus is, so the rows must be redrawn when an editor gains
// it.
void CPropertyGrid::OnEditorSetFocus(wxFocusEvent& event) {
  Refresh();
  event.Skip();
}

void CPropertyGrid::OnComboChosen(wxCommandEvent& event) { Commit(event.GetString()); }

void CPropertyGrid::OnComboDropDown(wxCommandEvent&) {
  const wxString typed = combo_->GetValue();
  // Adds typed text at the top of the list so it can be picked again. FindString ignores case by
  // default, so "TRUE" is not added beside "true", and opening the list twice adds nothing new.
  if (!typed.empty() && combo_->FindString(typed) == wxNOT_FOUND) combo_->Insert(typed, 0);
}

void CPropertyGrid::OnColor(ColorButtonEvent& event) {
  // A colour under consideration only changes the field; the page is not touched until the choice
  // ends.
  if (event.GetEventType() == tellmar::ui::EVT_COLOR_SELCHANGE) {
    text_->ChangeValue(wxString::FromUTF8(color_->GetColorString()));
    return;
  }
  Commit(wxString::FromUTF8(color_->GetColorString()));
  // The commit may have replaced the rows, so the editors are loaded again from the current one.
  ShowEditor();
}

// Runs the dialog that fits the row's kind. A cancelled link or contents dialog returns nothing
// and leaves both field and page unchanged. The row is not used after those dialogs; Commit looks
// up the current one itself.
void CPropertyGrid::OnBrowse() {
  CPropertyRow* row = GetCurrent();
  if (row == nullptr) return;
  switch (row->GetKind()) {
    case kRowUrl:
      if (auto link = dialogs_.ChooseLink(this, path_.GetDocument(), link_->GetValue().utf8_string())) {
        link_->ChangeValue(wxString::FromUTF8(*link));
        Commit(link_->GetValue());
      }
      break;
    case kRowContents:
      if (auto text = dialogs_.EditContents(this, text_->GetValue().utf8_string())) {
        text_->ChangeValue(wxString::FromUTF8(*text));
        Commit(text_->GetValue());
      }
      break;
    case kRowToolAction:
      // A tool action writes through its own dialog instead of Commit, so the rebuilt callback has
      // to be called here as well.
      if (path_.DoRowAction(*row) && onRebuilt_) onRebuilt_();
      break;
    default: break;
  }
}

void CPropertyGrid::OnMouse(wxMouseEvent& event) {
  const int x = event.GetX();
  // The hit test limits the grip to actual rows; the blank area below the last row does not start
  // a drag.
  const bool nearSplitter = std::abs(x - splitter_) <= kSplitterGrip && VirtualHitTest(event.GetY()) != wxNOT_FOUND;
  if (event.LeftDown() && nearSplitter) {
    dragging_ = true;
    text_->Hide();
    // Capture keeps motion and the button release coming here when the pointer leaves the grid
    // during the drag.
    CaptureMouse();
    return;
  }
  if (dragging_ && event.Dragging()) {
    SetSplitter(x);
    return;
  }
  if (dragging_ && event.LeftUp()) {
    dragging_ = false;
    if (HasCapture()) ReleaseMouse();
    SetSplitter(x);
    ShowEditor();
    return;
  }
  SetCursor(nearSplitter || dragging_ ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
  event.Skip();
}

void CPropertyGrid::OnScrolled(wxScrollWinEvent& event) {
  event.Skip();
  CallAfter([this] { PlaceEditors(); });
}

void CPropertyGrid::OnSize(wxSizeEvent& event) {
  event.Skip();
  // A zero splitter is left at zero, so that PlaceEditors can still take half of the new width; a
  // chosen position is only clamped.
  if (splitter_ > 0) splitter_ = tellmar::properties::ClampSplitter(splitter_, GetClientSize().x);
  PlaceEditors();
}
