// The New Device Node wizard's two pages (a sorted list of platforms or devices, and the node's name) and the wizard's pages in windows.
#include "explorers/wx/DeviceNodePages.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "explorers/wx/DialogEnd.h"
#include "model/catalogue/CatalogNode.h"
#include "model/services/Prompter.h"
#include "model/support/NameChecks.h"

namespace {

constexpr const char* kTitle = "New Device Node";

// The Back, Next (or Finish) and Cancel row of a page.
wxSizer* PageButtons(wxDialog& page, const wxString& next, wxButton** nextButton, bool backEnabled) {
  // Back and Cancel are bound here because they end either page the same way. Next is left to the
  // page, which must check its own input first, and is handed out through `nextButton` so the page
  // can enable or disable it.
  auto* back = new wxButton(&page, tellmar::kWizardBack, "< &Back");
  back->Enable(backEnabled);
  *nextButton = new wxButton(&page, wxID_OK, next);
  (*nextButton)->SetDefault();
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(back);
  row->Add(*nextButton, 0, wxRIGHT, page.FromDIP(12));
  row->Add(new wxButton(&page, wxID_CANCEL, "&Cancel"));
  page.Bind(
      wxEVT_BUTTON, [&page](wxCommandEvent&) { EndDialogWith(page, tellmar::kWizardBack); }, tellmar::kWizardBack);
  page.Bind(
      wxEVT_BUTTON, [&page](wxCommandEvent&) { EndDialogWith(page, wxID_CANCEL); }, wxID_CANCEL);
  return row;
}

}  // namespace

CDeviceNodePlatformPage::CDeviceNodePlatformPage(wxWindow* parent, const std::vector<const CCatalogNode*>& entries,
                                                 const std::string& prompt, const std::string& preselect,
                                                 bool backEnabled, bool showSpecificNames)
    : wxDialog(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      entries_(entries) {
  auto* label = new wxStaticText(this, 1074, wxString::FromUTF8(prompt));
  list_ = new wxListBox(this, 1075, wxDefaultPosition, FromDIP(wxSize(320, 160)), 0, nullptr, wxLB_SINGLE | wxLB_SORT);
  for (const CCatalogNode* entry : entries_) {
    const wxString text = wxString::FromUTF8(tellmar::PlatformLineText(*entry, showSpecificNames));
    // The list sorts itself, so a line's position says nothing about its place in entries_. The
    // entry therefore travels with the line as client data, which the list does not own.
    const int line = list_->Append(text, const_cast<CCatalogNode*>(entry));
    // The match ignores case and is made against the shown text. A preselected line counts as a
    // choice, so choiceMade_ is set with it.
    if (!preselect.empty() && text.IsSameAs(wxString::FromUTF8(preselect), false)) {
      list_->SetSelection(line);
      choiceMade_ = true;
    }
  }
  wxButton* next = nullptr;
  wxSizer* buttons = PageButtons(*this, "&Next >", &next, backEnabled);
  next_ = next;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(label, 0, wxALL, FromDIP(12));
  sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(12));
  SetSizerAndFit(sizer);
  // Sets the first state of Next: disabled unless a line was preselected. It needs next_, so it
  // cannot move above PageButtons.
  OnSelect();
  // Notes that the user has acted before the list reports the selection that follows. Skip passes
  // the event on; without it the list would not react to the click or key.
  const auto userActs = [this](wxEvent& event) {
    choiceMade_ = true;
    event.Skip();
  };
  list_->Bind(wxEVT_LEFT_DOWN, userActs);
  list_->Bind(wxEVT_KEY_DOWN, userActs);
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
    // A selection reported before any click, key press or preselection is not the user's choice.
    // It is taken back, so Next stays disabled until something is picked.
    if (!choiceMade_) list_->SetSelection(wxNOT_FOUND);
    OnSelect();
  });
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
    OnSelect();
    if (chosen_ != nullptr) EndDialogWith(*this, wxID_OK);
  });
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        if (chosen_ != nullptr) EndDialogWith(*this, wxID_OK);
      },
      wxID_OK);
}

// Keeps chosen_ and the Next button in step with the list: no selected line means null and a
// disabled button. The handlers that end the page with OK test chosen_, so this must run after a
// change of selection.
void CDeviceNodePlatformPage::OnSelect() {
  const int line = list_->GetSelection();
  chosen_ = line == wxNOT_FOUND ? nullptr : static_cast<const CCatalogNode*>(list_->GetClientData(line));
  next_->Enable(chosen_ != nullptr);
}

CDeviceNodeNamePage::CDeviceNodeNamePage(wxWindow* parent, const std::string& name)
    : wxDialog(parent, wxID_ANY, kTitle) {
  auto* prompt = new wxStaticText(this, 1074, "Please choose a name for this device node in your project:");
  auto* label = new wxStaticText(this, 1077, "Name:");
  field_ = new wxTextCtrl(this, 1076, wxString::FromUTF8(name), wxDefaultPosition, FromDIP(wxSize(240, -1)));
  wxButton* finish = nullptr;
  wxSizer* buttons = PageButtons(*this, "&Finish", &finish, true);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
  row->Add(field_, 1);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(prompt, 0, wxALL, FromDIP(12));
  sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(12));
  SetSizerAndFit(sizer);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnFinish(); }, wxID_OK);
}

std::string CDeviceNodeNamePage::GetNodeName() const { return field_->GetValue().utf8_string(); }

// An empty name fails the minimum length of 1; the page then stays open with the focus back in the
// field.
void CDeviceNodeNamePage::OnFinish() {
  CDataExchange exchange;
  DDX_MinLength(&exchange, GetNodeName(), 1);
  if (exchange.m_bFailed) {
    field_->SetFocus();
    return;
  }
  EndDialogWith(*this, wxID_OK);
}

// `chosen` is written only on Next, so Back and Cancel leave the caller's earlier choice alone.
// The entry it points to belongs to the caller's list and outlives the page.
int WxDeviceNodeWizardPages::RunPlatformPage(const std::vector<const CCatalogNode*>& entries,
                                             const CCatalogNode*& chosen, const std::string& prompt,
                                             const std::string& preselect, bool backEnabled, bool showSpecificNames) {
  CDeviceNodePlatformPage page(parent_, entries, prompt, preselect, backEnabled, showSpecificNames);
  const int answer = page.ShowModal();
  if (answer == wxID_OK) chosen = page.GetChosen();
  // Translates the wx answer into the codes the wizard works with; whatever is neither OK nor
  // Back, such as closing the window, counts as Cancel.
  return answer == wxID_OK ? IDOK : answer == tellmar::kWizardBack ? tellmar::kWizardBack : IDCANCEL;
}

// `name` goes in as the field's first text and is replaced only on Finish: with "Phone" passed in,
// typing "Tablet" and pressing Back leaves "Phone".
int WxDeviceNodeWizardPages::RunNamePage(std::string& name) {
  CDeviceNodeNamePage page(parent_, name);
  const int answer = page.ShowModal();
  if (answer == wxID_OK) name = page.GetNodeName();
  return answer == wxID_OK ? IDOK : answer == tellmar::kWizardBack ? tellmar::kWizardBack : IDCANCEL;
}
