// Confirm Delete: whether an item leaves the project, and whether its file or folder goes to the trash too.
#include "explorers/wx/ConfirmDeleteDlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "explorers/CommandTexts.h"
#include "explorers/wx/DialogEnd.h"

CConfirmDeleteDlg::CConfirmDeleteDlg(wxWindow* parent, DWORD type, const std::string& name)
    : wxDialog(parent, wxID_ANY, "Confirm Delete") {
  const tellmar::ConfirmDeleteTexts texts = tellmar::ConfirmDeleteTextsFor(type, name);
  auto* icon = new wxStaticBitmap(this, 1108, wxArtProvider::GetBitmap("user-trash", wxART_MESSAGE_BOX));
  auto* message = new wxStaticText(this, 1107, wxString::FromUTF8(texts.message));
  message->Wrap(FromDIP(360));
  disk_ = new wxCheckBox(this, 1106, wxString::FromUTF8(texts.checkBox));
  disk_->SetValue(tellmar::GetDeleteOnFileSystem());
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(message, 0, wxBOTTOM, FromDIP(12));
  column->Add(disk_);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(icon, 0, wxRIGHT, FromDIP(12));
  top->Add(column, 1);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* yes = new wxButton(this, wxID_OK, "&Yes");
  buttons->Add(yes, 0, wxRIGHT, FromDIP(6));
  buttons->Add(new wxButton(this, wxID_CANCEL, "&No"));
  yes->SetDefault();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(top, 1, wxEXPAND | wxALL, FromDIP(12));
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, FromDIP(12));
  SetSizerAndFit(sizer);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_OK); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_CANCEL); }, wxID_CANCEL);
}

bool CConfirmDeleteDlg::GetDeleteOnFileSystem() const { return disk_->GetValue(); }
