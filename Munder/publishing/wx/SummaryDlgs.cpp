// The Pre-Publish and Post-Publish Summaries: the run's entries in a sortable list.
#include "publishing/wx/SummaryDlgs.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "WizardLayout.h"
#include "model/publishing/PublishingEngine.h"
#include "model/services/Prompter.h"
#include "model/services/ShellServices.h"
#include "publishing/PublishResultsLog.h"
#include "publishing/wx/PubListCtrl.h"

// Presents a run's entries in a list above a text and a row of buttons, before publishing and
// again afterwards. A derived constructor creates its buttons and passes them to FinishLayout, and
// its Init then fills the list and calls ShowEveryColumn, which needs the final column contents.
// The summary before publishing has check boxes and writes them to the entries only on Next. The
// one afterwards has none, and keeps the engine so that it can write a log on request.
CPublishSummaryDlg::CPublishSummaryDlg(wxWindow* parent, const wxString& caption, const wxString& text, BOOL checkBoxes)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      text_(text) {
  list_ = new CPubListCtrl(this, wxID_ANY, checkBoxes);
}

// The buttons appear from left to right in the order of the vector, whatever order they were
// created in. Only the text stretches, which keeps them at the right edge.
void CPublishSummaryDlg::FinishLayout(const std::vector<wxWindow*>& buttons) {
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  auto* text = new wxStaticText(this, wxID_ANY, text_);
  text->Wrap(FromDIP(360));
  bottom->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  for (wxWindow* button : buttons) bottom->Add(button, 0, wxALIGN_BOTTOM | wxLEFT, 4);
  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(list_, 1, wxEXPAND);
  LayOutWizardDialog(*this, content, bottom, wxSize(760, 380), wxSize(480, 260));
}

// Makes room in two steps: first it widens the dialog, then it narrows the destination column by
// whatever is still missing. If the columns need 900 pixels and the list has 740, the dialog grows
// by 160 and a small margin. If the screen allows only 100 of that, the destination column gives
// up the remaining 60.
void CPublishSummaryDlg::ShowEveryColumn() {
  const auto missing = [this] {
    // The list's client size is only current after a layout, so each call lays the dialog out
    // again before measuring. A positive result is the number of pixels lacking.
    Layout();
    int columns = 0;
    for (int column = 0; column < list_->GetColumnCount(); ++column) columns += list_->GetColumnWidth(column);
    return columns - list_->GetClientSize().x;
  };
  // Whole destinations make the list wider than the dialog: without more
  // room the last columns ("Misc.") would be squeezed or scrolled away.
  if (const int wanted = missing(); wanted > 0) {
    // Measures the display that holds the parent, since the dialog is centred on it, and falls
    // back to display 0 when none is found.
    const int display = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
    const wxRect screen = wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0u).GetClientArea();
    SetSize(std::min(GetSize().x + wanted + FromDIP(4), screen.width), GetSize().y);
    CentreOnParent();
  }
  // Wider than the screen: the destinations give way, cut at their ends.
  if (const int over = missing(); over > 0) {
    const int destination =
        static_cast<int>(PublishColumn::Destination) + (list_->Summary().HasCheckBoxes() != FALSE ? 1 : 0);
    // The lower limit keeps the column's heading readable. A column of 400 that is 60 over becomes
    // 340, but with a limit of 150 and 300 over it stops at 150 and the list stays wider than its
    // view.
    const int least = list_->GetTextExtent("Directory/Filename").GetWidth() + FromDIP(16);
    list_->SetColumnWidth(destination, std::max(least, list_->GetColumnWidth(destination) - over));
  }
  // Turned on last, so that the proportions come from the widths settled above and do not
  // interfere with setting them.
  list_->SetProportionalColumns(TRUE);
}

CPrePublishSummaryDlg::CPrePublishSummaryDlg(wxWindow* parent)
    : CPublishSummaryDlg(parent, "Pre-Publish Summary",
                         "These items will be affected at publish time. Verify that these actions are okay, and "
                         "click \"Next\" to publish.",
                         TRUE) {
  auto* next = new wxButton(this, wxID_OK, "&Next >");
  next->SetDefault();
  auto* back = new wxButton(this, wxID_BACKWARD, "< &Back");
  // wxDialog does not close by itself on wxID_BACKWARD as it does on OK and Cancel, so this button
  // needs its own handler.
  back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_BACKWARD); });
  FinishLayout({back, next, new wxButton(this, wxID_CANCEL, "Cancel")});
}

void CPrePublishSummaryDlg::Init(const std::vector<IPublishItem*>& entries, const PlatformNameLookup& platformName) {
  list_->Init(entries, platformName);
  ShowEveryColumn();
}

int CPrePublishSummaryDlg::ShowModal() {
  const int result = wxDialog::ShowModal();
  // Back and Cancel change no action.
  if (result == wxID_OK) list_->Apply();
  return result;
}

CPostPublishSummaryDlg::CPostPublishSummaryDlg(wxWindow* parent)
    : CPublishSummaryDlg(parent, "Post-Publish Summary",
                         "These are your publishing results. You can save this log for later review.", FALSE) {
  auto* finish = new wxButton(this, wxID_OK, "&Finish");
  finish->SetDefault();
  auto* save = new wxButton(this, wxID_SAVE, "&Save Logs");
  // SaveLogs does not end the dialog, so the user can save again or go on reading the results.
  save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveLogs(); });
  FinishLayout({finish, save});
  // There is no Cancel button here, so Escape is made to act as Finish.
  SetEscapeId(wxID_OK);
}

void CPostPublishSummaryDlg::Init(CPublishingEngine& engine, const std::string& projectName,
                                  const std::string& projectFolder, const PlatformNameLookup& platformName) {
  // Kept by pointer because SaveLogs later asks the engine for the start time and the settings;
  // the engine must outlive the dialog. The project's name and folder are copied.
  engine_ = &engine;
  projectName_ = projectName;
  projectFolder_ = projectFolder;
  list_->Init(engine.GetEntries(), platformName);
  ShowEveryColumn();
}

void CPostPublishSummaryDlg::SaveLogs() {
  if (!engine_) return;
  FileDialogRequest request;
  request.open = false;
  request.title = "Save Publishing Results as...";
  request.filter = "Log Files (*.log)|*.log|All Files (*.*)|*.*||";
  request.defaultExtension = ".log";
  request.fileName = "PublishResults.log";
  request.initialFolder = projectFolder_;
  request.promptOverwrite = true;
  request.hideReadOnly = true;
  request.pathMustExist = true;
  const auto chosen = GetPrompter().ChooseFiles(request);
  // No result or an empty one means there is no file to write, and the dialog simply stays open.
  if (!chosen || chosen->empty()) return;
  const std::string& path = chosen->front();
  // Rows() follows the list's current order, so the formatter receives the entries as the user has
  // sorted them. The settings are looked up for an entry through the callback.
  const std::string text =
      FormatResultsLog(projectName_, engine_->GetStartTime(), list_->Rows(),
                       [this](IPublishItem& entry) -> const CPublishingInfo* { return engine_->SettingsFor(entry); });
  const tellmar::Status written = WriteResultsLog(path, text);
  // A log that was not written must not look saved.
  if (!written) GetPrompter().MessageBox("Error saving " + path + ": " + written.message(), "", MB_OK | MB_ICONSTOP, 0);
}
