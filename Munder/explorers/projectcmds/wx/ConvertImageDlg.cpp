// The question whether an image the target devices do not support is converted as it is added.
#include "explorers/wx/ConvertImageDlg.h"

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "base/ProductTitle.h"
#include "explorers/CommandTexts.h"

// Asks whether an image is to be converted, with the message made from the request and an "always"
// box that starts from the stored setting. The base class supplies the buttons, and the caller
// reads the answer from ShowModal.
CConvertImageDlg::CConvertImageDlg(wxWindow* parent, const tellmar::ConvertImageRequest& request)
    : CYesNoDlg(parent, tellmar::kProductTitle) {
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
  LayOut(icon, texts, Buttons::Centred);
}

// The box is stored whatever the answer was, so No keeps a changed box too. The child windows
// still exist here, because the base class destroys them after this body has run.
CConvertImageDlg::~CConvertImageDlg() { tellmar::SetAlwaysConvertImages(always_->GetValue()); }
