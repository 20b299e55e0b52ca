// The progress dialogs of the two passes: "Working..." while entries are verified, "Publishing..." while they are sent.
#include "publishing/wx/ProgressDlgs.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "model/publishing/PublishingEngine.h"

namespace {

wxString Count(int value) { return wxString::Format("%d", value); }

}  // namespace

// Sets up what both passes share: the message handler and the signal to the engine. The derived
// constructors add the controls, which Update then fills from progress_.
CPublishProgressDlg::CPublishProgressDlg(wxWindow* parent, const wxString& caption, CPublishingEngine& engine,
                                         PublishPass pass, int total)
    : wxDialog(parent, wxID_ANY, caption), engine_(engine), progress_(pass, total) {
  // Bound before the engine hears DialogReady, so the handler is in place for the first message.
  Bind(wxEVT_THREAD, &CPublishProgressDlg::OnMessage, this);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    // Lets wxDialog's own initialisation handling run as well.
    event.Skip();
    // wxEVT_INIT_DIALOG comes when the dialog is about to be shown, after the derived constructor
    // has finished. Calling DialogReady from this constructor instead could bring messages before
    // the controls and the derived Update exist.
    engine_.DialogReady(this);
  });
}

void CPublishProgressDlg::Post(CPublishMessage message) {
  // The event must be on the heap: wxQueueEvent takes ownership of it and deletes it once it has
  // been handled. Unlike processing the event directly, queueing may be done from another thread.
  auto* event = new wxThreadEvent(wxEVT_THREAD);
  event->SetPayload(std::move(message));
  wxQueueEvent(this, event);
}

void CPublishProgressDlg::OnMessage(wxThreadEvent& event) {
  // Apply comes first because Update reads its texts and counts from progress_. Its result tells
  // whether this message ended the pass.
  const bool done = progress_.Apply(event.GetPayload<CPublishMessage>());
  Update();
  // EndModal is valid only while the dialog runs modally. A closing message handled outside the
  // modal loop therefore just refreshes the controls.
  if (done && IsModal()) EndModal(wxID_OK);
}

// Passes a total of 0, since this dialog shows one line of text and has no gauge or counters that
// would need the number.
CVerifyingDlg::CVerifyingDlg(wxWindow* parent, CPublishingEngine& engine)
    : CPublishProgressDlg(parent, "Working...", engine, PublishPass::Verification, 0) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(new wxStaticText(this, wxID_ANY, "Please Wait..."), 0, wxALL, 8);
  all->Add(new wxStaticText(this, wxID_ANY, "Verifying publishing information and building summary."), 0,
           wxLEFT | wxRIGHT, 8);
  // The control keeps its width as the text changes, and a text too long for it loses its middle,
  // so its start and end stay readable.
  progressText_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(320, -1)),
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
  all->Add(progressText_, 0, wxEXPAND | wxALL, 8);
  auto* skip = new wxButton(this, kSkipButton, "Skip verification - publish now");
  // Ends with a code of its own, which the caller can tell from the wxID_OK of a finished pass and
  // from Cancel.
  skip->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(kSkipButton); });
  all->Add(skip, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  all->Add(new wxButton(this, wxID_CANCEL, "Cancel - abort publishing"), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(all);
  CentreOnParent();
}

void CVerifyingDlg::Update() { progressText_->SetLabel(wxString::FromUTF8(progress_.Text())); }

CPublishingDlg::CPublishingDlg(wxWindow* parent, CPublishingEngine& engine, int total)
    : CPublishProgressDlg(parent, "Publishing...", engine, PublishPass::Publishing, total) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  const long centred = wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE;
  mainText_ = new wxStaticText(this, wxID_ANY, CPublishProgress::kPublishingText, wxDefaultPosition,
                               FromDIP(wxSize(360, -1)), centred);
  all->Add(mainText_, 0, wxEXPAND | wxALL, 8);
  // Keeps the range at 1 or more: a total of 0 gives a range of 1 and a bar that stays empty,
  // while a total of 5 gives a range of 5.
  gauge_ = new wxGauge(this, wxID_ANY, std::max(total, 1));
  all->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
  fileText_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(360, -1)), centred);
  all->Add(fileText_, 0, wxEXPAND | wxALL, 8);
  auto* counts = new wxFlexGridSizer(2, FromDIP(wxSize(16, 2)));
  counts->AddGrowableCol(0);
  // Adds one label and number pair to the two-column grid and returns the number's control, so
  // that the caller can keep those that change. The total is fixed for the pass, so its control is
  // not kept.
  const auto addCount = [&](const wxString& label, const wxString& value) {
    counts->Add(new wxStaticText(this, wxID_ANY, label));
    auto* number = new wxStaticText(this, wxID_ANY, value, wxDefaultPosition, FromDIP(wxSize(48, -1)),
                                    wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    counts->Add(number, 0, wxALIGN_RIGHT);
    return number;
  };
  addCount("Total Files: ", Count(progress_.Total()));
  succeeded_ = addCount("Successful:", Count(0));
  failed_ = addCount("Failed: ", Count(0));
  all->Add(counts, 0, wxEXPAND | wxLEFT | wxRIGHT, 24);
  all->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 8);
  SetSizerAndFit(all);
  CentreOnParent();
}

// Rewrites every changing control from progress_ whatever the message was, so no control depends
// on having seen earlier messages. With a total of 5, a Done() of 3 fills three fifths of the bar.
void CPublishingDlg::Update() {
  mainText_->SetLabel(wxString::FromUTF8(progress_.Text()));
  fileText_->SetLabel(wxString::FromUTF8(progress_.CurrentFile()));
  succeeded_->SetLabel(Count(progress_.Succeeded()));
  failed_->SetLabel(Count(progress_.Failed()));
  gauge_->SetValue(progress_.Done());
}
