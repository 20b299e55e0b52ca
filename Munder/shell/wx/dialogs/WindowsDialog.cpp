// The Windows list: the page windows by title, and the one the user activates.
#include "shell/wx/WindowsDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/WindowList.h"

CWindowsDlg::CWindowsDlg(wxWindow* parent, const std::vector<std::string>& titles, const std::string& first)
    : wxDialog(parent, wxID_ANY, "Windows", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "Select window to activate:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  list_ = new wxListBox(this, kListId, wxDefaultPosition, FromDIP(wxSize(320, 160)), 0, nullptr,
                        wxLB_SINGLE | wxLB_SORT | wxLB_ALWAYS_SB);
  for (const std::string& title : titles) list_->Append(wxString::FromUTF8(title));
  std::vector<std::string> lines;
  for (unsigned i = 0; i < list_->GetCount(); ++i) lines.push_back(list_->GetString(i).utf8_string());
  const int selected = FirstLineStartingWith(lines, first);
  // A negative result means no line matched, and the list then opens without a selection from
  // here.
  if (selected >= 0) list_->SetSelection(selected);
  sizer->Add(list_, 1, wxEXPAND | wxALL, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* activate = new wxButton(this, kActivateId, "Activate");
  auto* cancel = new wxButton(this, kCancelId, "Cancel");
  buttons->AddStretchSpacer();
  buttons->Add(activate, 0, wxRIGHT, 8);
  buttons->Add(cancel);
  sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(sizer);

  // Activate is the default button and, as the dialog's cancel button, Escape's too.
  activate->SetDefault();
  SetAffirmativeId(kActivateId);
  // Escape now presses Activate, and by default the close box would follow the escape id too. The
  // close handler bound below keeps the close box a cancel.
  SetEscapeId(kActivateId);
  activate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnActivate(); });
  // kCancelId is not wxID_CANCEL, so the toolkit would not end the dialog for this button by
  // itself.
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });
  list_->SetFocus();
  CentreOnParent();
}

void CWindowsDlg::OnActivate() {
  const int selected = list_->GetSelection();
  // With no line selected chosen_ stays empty although the result is still wxID_OK, so callers
  // must test Chosen() as well. The title is kept, not the index, because sorted positions differ
  // from the caller's order; windows with equal titles cannot be told apart by it.
  if (selected != wxNOT_FOUND) chosen_ = list_->GetString(static_cast<unsigned>(selected)).utf8_string();
  EndModal(wxID_OK);
}
