// The New Project wizard's pages: phone families, first simulator, the name and the folder, with the buttons its rules allow.
#include "shell/wx/NewProjectWizardDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/ProjectItemDialogs.h"
#include "model/services/ShellServices.h"
#include "ui/Prompter.h"

namespace {

// Runs four chained pages whose rules live in wizard_, while this class only moves values between
// it and the controls. Leaving a page forwards goes through OnPageChanging, which stores or checks
// the answer and can veto the move. Arriving goes through OnPageChanged, which refills the pages
// that depend on earlier answers and then sets the buttons. The simulatorPage_ member links the
// two: it is filled on arrival and handed back on leaving.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

// Returns the page and, through the reference, its sizer with the heading already in it, so that
// the caller can add controls below. The page owns the sizer once SetSizer has run.
wxWizardPageSimple* Page(wxWizard* parent, const char* heading, wxBoxSizer*& sizer) {
  auto* page = new wxWizardPageSimple(parent);
  sizer = new wxBoxSizer(wxVERTICAL);
  auto* title = new wxStaticText(page, wxID_ANY, heading);
  title->Wrap(page->FromDIP(400));
  sizer->Add(title, 0, wxBOTTOM, 12);
  page->SetSizer(sizer);
  return page;
}

}  // namespace

CNewProjectWizardDialog::CNewProjectWizardDialog(wxWindow* parent, CNewProjectWizard& wizard,
                                                 std::vector<CNewProjectWizard::Simulator> wapSimulators)
    : wxWizard(parent, wxID_ANY, "New Project Wizard"), wizard_(wizard), simulators_(std::move(wapSimulators)) {
  // Reused for all four pages: each Page call points it at the new page's sizer, so a page's
  // controls must be added before the next call.
  wxBoxSizer* s = nullptr;
  pages_[0] = Page(this, "Which phones will your project serve?", s);
  const char* families[3] = {"WAP phones which use the Openwave microbrowser.", "WAP phones made by Nokia.",
                             "I want to support all WAP phones."};
  for (int i = 0; i < 3; ++i) {
    families_[i] =
        new wxRadioButton(pages_[0], 1198 + i, families[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    s->Add(families_[i], 0, wxBOTTOM, 6);
  }
  // A stored family out of range is brought to the nearest button: 5 checks the third, -1 the
  // first.
  families_[std::clamp(wizard_.Settings().deviceFamily, 0, 2)]->SetValue(true);

  pages_[1] = Page(this, "Which simulator would you like to see?", s);
  const char* choices[3] = {
      "I want to see this simulator to start with:", "I'm not sure. I'd like Tellmar to pick a simulator for me.",
      "Don't show me any simulators right now."};
  for (int i = 0; i < 3; ++i) {
    simChoices_[i] =
        new wxRadioButton(pages_[1], 1201 + i, choices[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    s->Add(simChoices_[i], 0, wxBOTTOM, 6);
    if (i == 0) {
      // Created inside the loop so that the list sits directly under the first choice, the one it
      // belongs to.
      simList_ = new wxListBox(pages_[1], 1204, wxDefaultPosition, FromDIP(wxSize(300, 90)));
      s->Add(simList_, 0, wxEXPAND | wxLEFT | wxBOTTOM, 20);
    }
    simChoices_[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { simList_->Enable(simChoices_[0]->GetValue()); });
  }

  pages_[2] = Page(this, "What is the name of your project?", s);
  name_ = new wxTextCtrl(pages_[2], 1087, Wx(wizard_.Settings().projectName));
  s->Add(name_, 0, wxEXPAND);
  name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });

  pages_[3] = Page(this, "Where would you like to keep your project?", s);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  folder_ = new wxTextCtrl(pages_[3], 1088, "");
  auto* browse = new wxButton(pages_[3], 1205, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  row->Add(folder_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  row->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
  s->Add(row, 0, wxEXPAND);
  folder_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });
  browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    CFolderBrowser browser(GetPrompter(),
                           "Select a folder for your new project:", folder_->GetValue().utf8_string().c_str());
    // SetValue raises wxEVT_TEXT, so the handler above updates the buttons for the chosen folder.
    if (browser.Browse() == IDOK) folder_->SetValue(Wx(browser.GetFolder()));
  });

  // Three links join four pages. The last has no successor, which is what makes the wizard show
  // Finish there.
  for (int i = 0; i < 3; ++i) wxWizardPageSimple::Chain(pages_[i], pages_[i + 1]);
  // Adding the first page lets the wizard size itself for the pages that can be reached from it.
  GetPageAreaSizer()->Add(pages_[0]);
  FillSimulators();
  Bind(wxEVT_WIZARD_PAGE_CHANGED, &CNewProjectWizardDialog::OnPageChanged, this);
  Bind(wxEVT_WIZARD_PAGE_CHANGING, &CNewProjectWizardDialog::OnPageChanging, this);
}

// A null or unknown page counts as page 0, so callers need no check of their own.
int CNewProjectWizardDialog::PageIndex(wxWizardPage* page) const {
  for (int i = 0; i < 4; ++i) {
    if (pages_[i] == page) return i;
  }
  return 0;
}

// Runs at construction and again on each arrival at page 1, since the phone family may have
// changed in between. The result is kept because LeaveSimulators needs the same rows that the
// list's selection refers to.
void CNewProjectWizardDialog::FillSimulators() {
  simulatorPage_ = wizard_.FillSimulators(simulators_);
  simList_->Clear();
  for (const std::string& name : simulatorPage_.names) simList_->Append(Wx(name));
  simChoices_[0]->Enable(simulatorPage_.choicesEnabled);
  simChoices_[1]->Enable(simulatorPage_.choicesEnabled);
  simChoices_[wizard_.Settings().simulatorChoice]->SetValue(true);
  if (!simulatorPage_.names.empty()) simList_->SetSelection(0);
  // SetValue above raises no radio event, so the list's state is set here by hand.
  simList_->Enable(simChoices_[0]->GetValue());
}

// The name is passed for page 2 and the folder for every other page. It is called on arrival and
// on each edit, so the buttons follow the typing.
void CNewProjectWizardDialog::UpdateButtons() {
  const int page = PageIndex(GetCurrentPage());
  const std::string text = page == 2 ? name_->GetValue().utf8_string() : folder_->GetValue().utf8_string();
  const unsigned buttons = CNewProjectWizard::Buttons(page, text);
  if (wxWindow* back = FindWindow(wxID_BACKWARD)) back->Enable((buttons & kWizBack) != 0);
  // Next and Finish are one button in wxWizard, so either flag enables it.
  if (wxWindow* forward = FindWindow(wxID_FORWARD)) forward->Enable((buttons & (kWizNext | kWizFinish)) != 0);
}

void CNewProjectWizardDialog::OnPageChanged(wxWizardEvent& event) {
  const int page = PageIndex(event.GetPage());
  if (page == 1) FillSimulators();
  // ChangeValue raises no text event; the UpdateButtons call below does that work. The folder is
  // asked for afresh on each arrival, replacing what the box held before.
  if (page == 3) folder_->ChangeValue(Wx(wizard_.ProjectFolder()));
  UpdateButtons();
}

// Here GetPage is the page being left, whereas in OnPageChanged it is the one being entered.
// Finish also arrives here, as a forward move from the last page.
void CNewProjectWizardDialog::OnPageChanging(wxWizardEvent& event) {
  if (!event.GetDirection()) return;  // going back checks nothing
  switch (PageIndex(event.GetPage())) {
    case 0:
      for (int i = 0; i < 3; ++i) {
        if (families_[i]->GetValue()) wizard_.Settings().deviceFamily = i;
      }
      break;
    case 1: {
      // Starts at the last choice, no simulators, which stands if no button is checked.
      int choice = 2;
      for (int i = 0; i < 3; ++i) {
        if (simChoices_[i]->GetValue()) choice = i;
      }
      wizard_.LeaveSimulators(choice, simulatorPage_, simList_->GetSelection());
      break;
    }
    case 2:
      if (!wizard_.LeaveName(name_->GetValue().utf8_string())) {
        name_->SetFocus();
        name_->SelectAll();
        // The veto keeps the wizard on this page, with the refused name selected for retyping.
        event.Veto();
      }
      break;
    default:
      // The default case is page 3. A veto here stops the wizard from closing, so Run returns true
      // only after Finish has accepted the folder.
      if (!wizard_.Finish(folder_->GetValue().utf8_string())) {
        folder_->SetFocus();
        folder_->SelectAll();
        event.Veto();
      }
  }
}

bool CNewProjectWizardDialog::Run() { return RunWizard(pages_[0]); }
