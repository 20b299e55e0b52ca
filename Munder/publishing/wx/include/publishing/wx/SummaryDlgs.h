// The Pre-Publish and Post-Publish Summaries: the run's entries in a sortable list.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "publishing/PublishSummary.h"

class CPubListCtrl;
class CPublishingEngine;

/// The base of both summaries: the list over the dialog, a text and buttons below.
class CPublishSummaryDlg : public wxDialog {
 public:
  CPubListCtrl& List() { return *list_; }

 protected:
  CPublishSummaryDlg(wxWindow* parent, const wxString& caption, const wxString& text, BOOL checkBoxes);
  /// Lays the buttons out right of the text; call once after adding them.
  void FinishLayout(const std::vector<wxWindow*>& buttons);
  /// After the list is filled: the dialog widens, as far as the screen
  /// allows, until every column shows, and the columns then keep their
  /// proportions as it is resized.
  void ShowEveryColumn();

  CPubListCtrl* list_ = nullptr;
  wxString text_;
};

/// "Pre-Publish Summary": every chosen entry with what publishing will do;
/// Next applies the check boxes to the entries' actions.
class CPrePublishSummaryDlg : public CPublishSummaryDlg {
 public:
  explicit CPrePublishSummaryDlg(wxWindow* parent);
  void Init(const std::vector<IPublishItem*>& entries, const PlatformNameLookup& platformName);
  /// wxID_OK (Next, applied), wxID_BACKWARD or wxID_CANCEL.
  int ShowModal() override;
};

/// "Post-Publish Summary": the results, with Save Logs.
class CPostPublishSummaryDlg : public CPublishSummaryDlg {
 public:
  explicit CPostPublishSummaryDlg(wxWindow* parent);
  void Init(CPublishingEngine& engine, const std::string& projectName, const std::string& projectFolder,
            const PlatformNameLookup& platformName);
  /// Asks for a file and writes the results log to it; a failure is told.
  void SaveLogs();

 private:
  CPublishingEngine* engine_ = nullptr;
  std::string projectName_;
  std::string projectFolder_;
};
