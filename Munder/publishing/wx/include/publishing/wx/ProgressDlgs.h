// The progress dialogs of the two passes: "Working..." while entries are verified, "Publishing..." while they are sent.
#pragma once

#include <wx/dialog.h>

#include "model/publishing/PublishMessages.h"
#include "publishing/PublishProgress.h"

class CPublishingEngine;
class wxGauge;
class wxStaticText;

/// The window a worker posts to: each message is queued to the dialog's
/// thread with its own copy of the text, and the dialog ends with OK when
/// the pass is over. The initialisation ends with the engine's DialogReady.
class CPublishProgressDlg : public wxDialog, public IPublishSink {
 public:
  /// Called on the worker thread: queues the message, never blocks.
  void Post(CPublishMessage message) override;
  const CPublishProgress& Progress() const { return progress_; }

 protected:
  CPublishProgressDlg(wxWindow* parent, const wxString& caption, CPublishingEngine& engine, PublishPass pass,
                      int total);
  /// Shows the progress after a message.
  virtual void Update() = 0;

  CPublishingEngine& engine_;
  CPublishProgress progress_;

 private:
  void OnMessage(wxThreadEvent& event);
};

/// "Working...": the entry being verified; skip or cancel.
class CVerifyingDlg : public CPublishProgressDlg {
 public:
  static constexpr int kSkipButton = 1030;
  CVerifyingDlg(wxWindow* parent, CPublishingEngine& engine);

 private:
  void Update() override;
  wxStaticText* progressText_ = nullptr;
};

/// "Publishing...": counters, a progress bar over the entries and the entry being sent.
class CPublishingDlg : public CPublishProgressDlg {
 public:
  CPublishingDlg(wxWindow* parent, CPublishingEngine& engine, int total);

 private:
  void Update() override;
  wxStaticText* mainText_ = nullptr;
  wxStaticText* fileText_ = nullptr;
  wxStaticText* succeeded_ = nullptr;
  wxStaticText* failed_ = nullptr;
  wxGauge* gauge_ = nullptr;
};
