// The windows of Save before Publishing? and the extension warning, laid out with sizers.
#include "shell/wx/QuestionDialogs.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "ui/Prompter.h"

namespace {

// The program's texts are UTF-8. Naming the encoding keeps non-ASCII letters right whatever the
// locale, and bytes that are not valid UTF-8 give an empty string.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

// An icon beside a column of texts, the whole kept to a readable width.
wxBoxSizer* IconAndTexts(wxWindow* parent, const wxArtID& icon, const std::vector<std::string>& texts) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticBitmap(parent, wxID_ANY, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)), 0,
           wxALL | wxALIGN_TOP, 10);
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (const std::string& text : texts) {
    auto* label = new wxStaticText(parent, wxID_ANY, Wx(text));
    // Wrapping fixes the label's width before the dialog is fitted. Without it a long text stays
    // on one line and the fitted window grows as wide as that line. FromDIP scales the limit with
    // the display.
    label->Wrap(parent->FromDIP(380));
    column->Add(label, 0, wxBOTTOM, 8);
  }
  row->Add(column, 1, wxTOP | wxRIGHT, 10);
  return row;
}

// The buttons in the desktop's order, as its own message boxes have them: the
// alternatives first, Cancel next to last, the affirmative answer last.
wxBoxSizer* Buttons(wxWindow* parent, const std::vector<std::pair<int, const char*>>& buttons, int defaultId) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The spacer takes all the spare width and so pushes the buttons to the right edge. It works
  // because callers add this row with wxEXPAND.
  row->AddStretchSpacer();
  for (const auto& [id, label] : buttons) {
    auto* button = new wxButton(parent, id, label);
    // Enter presses this button. When no id in the list equals defaultId, none is made the
    // default.
    if (id == defaultId) button->SetDefault();
    row->Add(button, 0, wxLEFT, 6);
  }
  return row;
}

}  // namespace

CSaveBeforePublishDialog::CSaveBeforePublishDialog(wxWindow* parent, CSaveBeforePublishDlg& model)
    : wxDialog(parent, wxID_ANY, "Save before Publishing?"), model_(model) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(IconAndTexts(this, wxART_QUESTION,
                          {"Unsaved work cannot be published. You have one or more documents open that have not "
                           "yet been saved.",
                           "Would you like your unsaved documents to be saved now?"}),
             0, wxEXPAND);
  always_ = new wxCheckBox(this, 1178, "Always save unsaved documents before publishing.");
  always_->SetValue(model_.alwaysSave);
  sizer->Add(always_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  // Yes and Cancel carry the toolkit's own ids, so wxDialog ends the modal loop for them by
  // itself, and Escape counts as Cancel.
  sizer->Add(Buttons(this, {{1175, "No"}, {wxID_CANCEL, "Cancel"}, {wxID_OK, "Yes"}}, wxID_OK), 0, wxEXPAND | wxALL,
             10);
  SetSizerAndFit(sizer);
  // 1175 is not an id the toolkit knows, so without this handler No would leave the dialog open.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(1175); }, 1175);
  CentreOnParent();
}

int CSaveBeforePublishDialog::Run() {
  const int shown = ShowModal();
  // Translates the toolkit's result to the model's button ids: wxID_OK becomes IDOK, 1175 becomes
  // kNoButton, and whatever else ends the dialog, such as Escape, becomes IDCANCEL. The model gets
  // the box's state with each answer and decides the value returned.
  const int button = shown == wxID_OK ? IDOK : shown == 1175 ? CSaveBeforePublishDlg::kNoButton : IDCANCEL;
  return model_.OnButton(button, always_->GetValue());
}

CExtensionWarningDialog::CExtensionWarningDialog(wxWindow* parent, CExtensionWarningDlg& model)
    : wxDialog(parent, wxID_ANY, CExtensionWarningDlg::kCaption), model_(model) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* question = new wxStaticText(this, wxID_ANY, CExtensionWarningDlg::kQuestion);
  question->SetFont(question->GetFont().Bold());
  sizer->Add(question, 0, wxALL, 10);
  sizer->Add(IconAndTexts(this, wxART_INFORMATION, {CExtensionWarningDlg::kAllText}), 0, wxEXPAND);
  sizer->Add(IconAndTexts(this, wxART_WARNING, {CExtensionWarningDlg::kOtherText}), 0, wxEXPAND);
  check_ = new wxCheckBox(this, 1181, CExtensionWarningDlg::kCheckText);
  check_->SetValue(model_.dontShowAgain);
  sizer->Add(check_, 0, wxALL, 10);
  // No carries wxID_CANCEL and is also the default, so Enter on it, Escape and the close box all
  // decline; the extension is kept only by an explicit Yes.
  sizer->Add(Buttons(this, {{wxID_CANCEL, "&No"}, {wxID_OK, "&Yes"}}, wxID_CANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(sizer);
  CentreOnParent();
}

int CExtensionWarningDialog::Run() {
  const int result = ShowModal() == wxID_OK ? IDOK : IDCANCEL;
  // The box is stored after either answer, so a tick counts even when the user says No. The
  // control can still be read here because ShowModal only hides the window; it is destroyed with
  // the dialog.
  model_.dontShowAgain = check_->GetValue();
  return result;
}
