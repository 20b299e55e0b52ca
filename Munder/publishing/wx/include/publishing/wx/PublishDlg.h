// The Publish dialog: the project's entries in a check-box tree, Next while one is checked.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "publishing/PublishTreeChoice.h"

class CCheckBoxTreeCtrl;

class CPublishDlg : public wxDialog {
 public:
  explicit CPublishDlg(wxWindow* parent);

  /// Before ShowModal: copies `source` with the options of the run.
  void Init(IPublishSource& source, std::vector<IPublishItem*>& entries, BOOL selection, BOOL shift, BOOL back);
  /// Shows the dialog (or, with Shift, ends at once as Next would) and then
  /// hands the checked entries to the entry list, whatever the button.
  int ShowModal() override;

  CCheckBoxTreeCtrl& Tree() { return *tree_; }
  const CPublishTreeChoice& Choice() const { return choice_; }

 private:
  void UpdateNext();

  CCheckBoxTreeCtrl* tree_ = nullptr;
  CPublishTreeChoice choice_;
  std::vector<IPublishItem*>* entries_ = nullptr;
  BOOL shift_ = FALSE;
};
