// The Getting Started window: four ways to begin, the recent projects, and the answer handed to its rules.
#include "shell/wx/GettingStartedDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "base/VisibleText.h"
#include "ui/Prompter.h"
#include "ui/wx/DialogPlacement.h"

// Shows the model's state in controls and carries the user's answer back to it. Each radio click
// runs ReadControls and then UpdateList, so the list is enabled or disabled by the model's rule
// and not by the dialog's own. Run shows the window modally, reads the controls once more and
// turns the outcome into IDOK or IDCANCEL.
CGettingStartedDialog::CGettingStartedDialog(wxWindow* parent, CGettingStartedDlg& model,
                                             const std::vector<std::string>& recentProjects)
    : wxDialog(parent, wxID_ANY, "Getting Started"), model_(model) {
  // Must come first: the recent lines, the check box, the starting choice and the enabled states
  // below are all read from the model.
  model_.OnInit(recentProjects);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  const char* labels[4] = {"Help me create a new project.", "Show me a sample project.",
                           "Let me read the documentation.", "Open one of my recent projects."};
  // The index doubles as the model's choice value, so the label order matters: 3 is the recent
  // projects. Only the first button carries wxRB_GROUP, which makes the four exclusive.
  for (int i = 0; i < 4; ++i) {
    choices_[i] =
        new wxRadioButton(this, 1193 + i, labels[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    sizer->Add(choices_[i], 0, wxLEFT | wxRIGHT | wxTOP, 10);
    choices_[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
      ReadControls();
      UpdateList();
    });
  }
  list_ = new wxListBox(this, 1197, wxDefaultPosition, FromDIP(wxSize(420, 110)));
  for (const std::string& line : model_.RecentLines()) list_->Append(wxString::FromUTF8(tellmar::VisibleText(line)));
  if (!list_->IsEmpty()) list_->SetSelection(0);
  sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  dontBother_ = new wxCheckBox(this, 1178, "Don't bother me with this dialog box again.");
  dontBother_->SetValue(model_.dontBother);
  sizer->Add(dontBother_, 0, wxALL, 10);
  sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(sizer);
  // A choice outside 0 to 3 falls back to the first button, so 7 checks button 0. SetValue raises
  // no radio event, hence the direct UpdateList call below.
  choices_[model_.choice >= 0 && model_.choice < 4 ? model_.choice : 0]->SetValue(true);
  choices_[3]->Enable(model_.RecentChoiceEnabled());
  UpdateList();
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
    ReadControls();
    model_.OnDoubleClick(list_->GetSelection());
    EndModal(wxID_OK);
  });
  CentreOnParent();
  // At start-up the main window was shown a moment ago: centred again where it really is.
  tellmar::ui::CentreOnParentWhenShown(*this);
}

void CGettingStartedDialog::ReadControls() {
  for (int i = 0; i < 4; ++i) {
    if (choices_[i]->GetValue()) model_.choice = i;
  }
  model_.dontBother = dontBother_->GetValue();
}

void CGettingStartedDialog::UpdateList() { list_->Enable(model_.ListEnabled()); }

int CGettingStartedDialog::Run() {
  const int shown = ShowModal();
  // Runs before the result is tested, so the check box reaches the model even when the window is
  // cancelled.
  ReadControls();
  if (shown != wxID_OK) return IDCANCEL;
  // A double-click has already taken its line.
  if (model_.recentIndex < 0) model_.OnOK(list_->GetSelection());
  return IDOK;
}
