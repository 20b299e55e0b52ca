// The "Application Options" sheet on wxWidgets: General, Code Window and Advanced pages over the sheet's rules.
#pragma once

#include <wx/propdlg.h>

#include "shell/OptionsSheet.h"

class CColorButton;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

/// The sheet's window. OK writes every shown page back into the sheet.
class COptionsDialog : public wxPropertySheetDialog {
 public:
  COptionsDialog(wxWindow* parent, COptionsSheet& sheet);

 private:
  wxWindow* BuildGeneral(wxWindow* book);
  wxWindow* BuildCode(wxWindow* book);
  wxWindow* BuildAdvanced(wxWindow* book);
  void ShowCodeItem();
  void OnOK(wxCommandEvent& event);

  COptionsSheet& sheet_;
  CGeneralOptionsPage general_;
  CCodeOptionsPage code_;
  CAdvancedOptionsPage advanced_;
  bool filling_ = false;

  wxCheckBox* reopen_ = nullptr;
  wxCheckBox* invisible_ = nullptr;
  wxCheckBox* friendly_ = nullptr;
  wxListBox* items_ = nullptr;
  wxComboBox* font_ = nullptr;
  wxComboBox* size_ = nullptr;
  wxTextCtrl* foreground_ = nullptr;
  wxTextCtrl* background_ = nullptr;
  CColorButton* foreButton_ = nullptr;
  CColorButton* backButton_ = nullptr;
  wxTextCtrl* tabSize_ = nullptr;
  wxRadioButton* spaces_ = nullptr;
  wxRadioButton* keepTabs_ = nullptr;
  wxCheckBox* wordWrap_ = nullptr;
  wxCheckBox* warnExtension_ = nullptr;
  wxCheckBox* autoSave_ = nullptr;
  wxCheckBox* translate_ = nullptr;
  wxCheckBox* gettingStarted_ = nullptr;
};
