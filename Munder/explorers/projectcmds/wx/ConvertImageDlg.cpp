// The question whether an image the target devices do not support is converted as it is added.
#include "explorers/wx/ConvertImageDlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "explorers/CommandTexts.h"
#include "explorers/wx/DialogEnd.h"

CConvertImageDlg::CConvertImageDlg(wxWindow* parent, const tellmar::ConvertImageRequest& request)
    : wxDialog(parent, wxID_ANY, "Zorvek Tellmar") {
  auto* icon = new wxStaticBitmap(this, 1220, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX));
  auto* message = new wxStaticText(this, 1221, wxString::FromUTF8(tellmar::ConvertImageMessage(request)));
  message->Wrap(FromDIP(340));
  auto* question = new wxStaticText(this, wxID_ANY, tellmar::kConvertImageQuestion);
  always_ = new wxCheckBox(this, 1222, "&Always convert images");
  always_->SetValue(tellmar::GetAlwaysConvertImages());

  auto* texts = new wxBoxSizer(wxVERTICAL);
  texts->Add(message, 0, wxBOTTOM, FromDIP(10));
  texts->Add(question, 0, wxBOTTOM, FromDIP(10));
  texts->Add(always_);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(icon, 0, wxRIGHT, FromDIP(12));
  top->Add(texts, 1);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* yes = new wxButton(this, wxID_OK, "&Yes");
  buttons->Add(yes, 0, wxRIGHT, FromDIP(6));
  buttons->Add(new wxButton(this, wxID_CANCEL, "&No"));
  yes->SetDefault();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(top, 1, wxEXPAND | wxALL, FromDIP(12));
  sizer->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, FromDIP(12));
  SetSizerAndFit(sizer);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_OK); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_CANCEL); }, wxID_CANCEL);
}

CConvertImageDlg::~CConvertImageDlg() { tellmar::SetAlwaysConvertImages(always_->GetValue()); }
