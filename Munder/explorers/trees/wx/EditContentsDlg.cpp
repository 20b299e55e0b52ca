// The "Edit Contents" dialog: a longer text in a multi-line field; Ctrl+Enter is OK.
#include "explorers/wx/EditContentsDlg.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "explorers/wx/DialogEnd.h"

namespace {
// Holds the text twice: SetText fills both text_ and the field, and only OnOk copies the field
// back, so cancelling leaves text_ as it was set.
constexpr int kFieldId = 1129;
}

CEditContentsDlg::CEditContentsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Edit Contents", wxDefaultPosition, wxSize(380, 240),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  field_ = new wxTextCtrl(this, kFieldId, "", wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxVSCROLL | wxTE_PROCESS_ENTER);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(field_, 1, wxEXPAND | wxALL, 8);
  sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizer(sizer);
  wxAcceleratorEntry ctrlEnter(wxACCEL_CTRL, WXK_RETURN, wxID_OK);
  SetAcceleratorTable(wxAcceleratorTable(1, &ctrlEnter));
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  // The accelerator arrives as a menu event carrying wxID_OK, not as a button event, so Ctrl+Enter
  // needs this second binding.
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CEditContentsDlg::SetText(const std::string& text) {
  text_ = text;
  // ChangeValue, unlike SetValue, sends no text-changed event.
  field_->ChangeValue(wxString::FromUTF8(text));
}

void CEditContentsDlg::OnOk() {
  text_ = field_->GetValue().utf8_string();
  EndDialogWith(*this, wxID_OK);
}
