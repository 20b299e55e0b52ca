// The property grid: an owner-drawn two-column list of names and values with an in-place editor per row kind.
#pragma once

#include <wx/vlbox.h>

#include <functional>
#include <vector>

#include "explorers/PropertySource.h"

class CColorButton;
class CPropertyPath;
class IPropertyDialogs;
class wxButton;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

namespace tellmar::ui {
class ColorButtonEvent;
}

/// The rows of the chosen source, 20 pixels each; the current row carries
/// its editor: a text field (edit, colour with the colour button, contents
/// with "..."), a link field with "..." (url), the value list (choices) or
/// "..." alone (a tool's dialog). An editor gives its text to the row when it
/// loses the focus or on Enter; Up and Down move the current row. The column
/// boundary is dragged with the mouse.
class CPropertyGrid : public wxVListBox, public IPropertyRowList {
 public:
  static constexpr int kItemHeight = 20;
  enum : int { kValueComboId = 713, kTextFieldId = 714, kLinkFieldId = 715, kBrowseId = 716, kColorId = 717 };

  /// `path` runs the edits; `dialogs` answers the "..." button; the two
  /// texts show the current row's name and help. None is owned.
  CPropertyGrid(wxWindow* parent, wxWindowID id, CPropertyPath& path, IPropertyDialogs& dialogs, wxStaticText* nameText,
                wxStaticText* helpText);
  ~CPropertyGrid() override;

  // IPropertyRowList: clears the editing flag, hides the editors, removes
  // every row and the name and help texts; the current row becomes 0.
  void Reset() override;
  int AddRow(CPropertyRow* row) override;

  /// Places and shows the editor of the current row. With `takeFocus` its
  /// field (the button of a row that has only one) takes the keyboard focus,
  /// its text selected, so that what the user types goes into it.
  void ShowEditor(bool takeFocus = false);
  /// The "..." button's action for the current row.
  void OnBrowse();
  /// Moves the current row one up or down and shows its editor.
  void MoveCurrent(bool up);

  /// Puts `rows` in place of the rows shown, which look the same (as many,
  /// alike in name and value): nothing is drawn again, nothing else changes.
  void ReplaceRows(std::vector<CPropertyRow*> rows);
  /// As Reset and AddRows leave it: row 0 current, no editor, none chosen,
  /// scrolled to the top.
  bool IsAsFilled() const;

  int GetCurrentRow() const { return current_; }
  /// Makes `row` the current row and shows its editor, which keeps the
  /// focus when an editor of the grid had it.
  void SetCurrentRow(int row);
  /// Runs after an edit whose commit rebuilt the path (the rows are new).
  void SetOnRebuilt(std::function<void()> onRebuilt) { onRebuilt_ = std::move(onRebuilt); }
  CPropertyRow* GetRow(int index) const;
  CPropertyRow* GetCurrent() const { return GetRow(current_); }
  int GetSplitter() const { return splitter_; }
  /// Moves the column boundary (kept 10 pixels from either side).
  void SetSplitter(int x);

  wxComboBox* ValueCombo() const { return combo_; }
  wxTextCtrl* TextField() const { return text_; }
  wxTextCtrl* LinkField() const { return link_; }
  wxButton* BrowseButton() const { return browse_; }
  CColorButton* ColorButton() const { return color_; }

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t) const override { return kItemHeight; }
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

 private:
  void HideEditors();
  void FocusEditor(const CPropertyRow& row);
  void PlaceEditors();
  void FillValueCombo(const CPropertyRow& row);
  // Gives `text` to the current row when an editor of it is showing.
  void Commit(const wxString& text);
  void CommitFrom(wxWindow* editor);
  bool FocusInGrid() const;

  void OnSelect(wxCommandEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnEditorKey(wxKeyEvent& event);
  void OnEditorKillFocus(wxFocusEvent& event);
  void OnEditorSetFocus(wxFocusEvent& event);
  void OnComboChosen(wxCommandEvent& event);
  void OnComboDropDown(wxCommandEvent& event);
  void OnColor(tellmar::ui::ColorButtonEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnScrolled(wxScrollWinEvent& event);
  void OnSize(wxSizeEvent& event);

  CPropertyPath& path_;
  IPropertyDialogs& dialogs_;
  wxStaticText* nameText_;
  wxStaticText* helpText_;
  std::vector<CPropertyRow*> rows_;
  int current_ = 0;
  int splitter_ = 0;
  bool editing_ = false;
  bool dragging_ = false;
  std::function<void()> onRebuilt_;
  wxComboBox* combo_ = nullptr;
  wxTextCtrl* text_ = nullptr;
  wxTextCtrl* link_ = nullptr;
  wxButton* browse_ = nullptr;
  CColorButton* color_ = nullptr;
};
