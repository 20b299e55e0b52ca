// The FTP password dialog: asks for the password of one FTP user on one server.
#include "publishing/wx/FtpPasswordDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "model/services/Prompter.h"
#include "model/services/ShellServices.h"
#include "publishing/FtpPasswordPrompt.h"

// Builds a small form whose OK handler checks the typed text before the dialog may end. The caller
// sets the message with SetInfo, runs ShowModal and then reads GetPassword and
// IsSavePasswordChecked. Both read the child controls directly, so they must be called while the
// dialog object still exists. OnOk checks the value GetPassword returns, so the text it accepts is
// the text the caller receives.
CFtpPasswordDlg::CFtpPasswordDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Enter Password:") {
  message_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(380, 36)));
  password_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  save_ = new wxCheckBox(this, wxID_ANY, "Save Password");
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "Enter Password:   "), 0, wxALIGN_CENTER_VERTICAL);
  row->Add(password_, 1);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(save_, 0, wxALIGN_CENTER_VERTICAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(message_, 0, wxEXPAND | wxALL, 8);
  all->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  all->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(all);
  // OnOk does not skip the event, so wxDialog's own handling of wxID_OK, which would close the
  // dialog, does not run after a refusal.
  ok->Bind(wxEVT_BUTTON, &CFtpPasswordDlg::OnOk, this);
  password_->SetFocus();
}

void CFtpPasswordDlg::SetInfo(const CPublishingInfo& settings) {
  message_->SetLabel(wxString::FromUTF8(FtpPasswordMessage(settings)));
  // Wrap breaks the label as it stands, so it has to follow SetLabel. The width is the 380 the
  // constructor reserved, because the dialog is not fitted again here.
  message_->Wrap(FromDIP(380));
  CentreOnParent();
}

// Converts explicitly to UTF-8, so the bytes of a non-ASCII password do not depend on the current
// locale.
std::string CFtpPasswordDlg::GetPassword() const { return password_->GetValue().ToStdString(wxConvUTF8); }

bool CFtpPasswordDlg::IsSavePasswordChecked() const { return save_->GetValue(); }

void CFtpPasswordDlg::OnOk(wxCommandEvent&) {
  if (!IsAcceptablePassword(GetPassword())) {
    GetPrompter().MessageBox(kInvalidPasswordText, "", MB_OK, 0);
    password_->Clear();
    password_->SetFocus();
    return;
  }
  EndModal(wxID_OK);
}
