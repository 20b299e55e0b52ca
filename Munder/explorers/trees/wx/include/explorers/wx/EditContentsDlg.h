// The "Edit Contents" dialog: a longer text in a multi-line field; Ctrl+Enter is OK.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

class CEditContentsDlg : public wxDialog {
 public:
  explicit CEditContentsDlg(wxWindow* parent);

  /// Set before the dialog runs, read after OK.
  void SetText(const std::string& text);
  const std::string& GetText() const { return text_; }

  wxTextCtrl* Field() { return field_; }
  /// OK and Ctrl+Enter: the field's text is taken.
  void OnOk();

 private:
  wxTextCtrl* field_ = nullptr;
  std::string text_;
};
