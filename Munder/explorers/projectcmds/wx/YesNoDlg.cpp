// The layout the project commands' Yes/No questions share: an icon beside the texts, No and Yes below.
#include "explorers/wx/YesNoDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "explorers/wx/DialogEnd.h"

CYesNoDlg::CYesNoDlg(wxWindow* parent, const wxString& title) : wxDialog(parent, wxID_ANY, title) {
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_OK); }, wxID_OK);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogWith(*this, wxID_CANCEL); }, wxID_CANCEL);
}

void CYesNoDlg::LayOut(wxStaticBitmap* icon, wxSizer* texts, Buttons buttons) {
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(icon, 0, wxRIGHT, FromDIP(12));
  top->Add(texts, 1);
  // No, then Yes: the affirmative answer last, as the desktop's own questions have it.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxButton(this, wxID_CANCEL, "&No"), 0, wxRIGHT, FromDIP(6));
  auto* yes = new wxButton(this, wxID_OK, "&Yes");
  row->Add(yes);
  yes->SetDefault();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(top, 1, wxEXPAND | wxALL, FromDIP(12));
  sizer->Add(row, 0, buttons == Buttons::Right ? wxALIGN_RIGHT | wxRIGHT | wxBOTTOM : wxALIGN_CENTER | wxBOTTOM,
             FromDIP(12));
  SetSizerAndFit(sizer);
}
