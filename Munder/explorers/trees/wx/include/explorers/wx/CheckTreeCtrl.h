// A copy of a project tree with tri-state check boxes, for the dialogs that pick items.
#pragma once

#include <memory>

#include "explorers/CheckTreeCopy.h"
#include "explorers/wx/BaseTreeCtrl.h"

/// The copy's control: a click on a box or Space toggles it, and the
/// parent dialog's OK button is enabled while anything is checked. The
/// boxes are those of every check-box tree.
class CCheckTreeCtrl : public CBaseTreeCtrl {
 public:
  CCheckTreeCtrl(wxWindow* parent, wxWindowID id);
  ~CCheckTreeCtrl() override;

  /// The source and what to copy; before FillFromSource.
  void Init(const tellmar::IItemTree& source, wxImageList* sourceImages, tellmar::CheckTreeOptions options);
  void FillFromSource();
  [[nodiscard]] int CountChecked() const { return copy_ ? copy_->CountChecked() : 0; }
  /// Leaves the checked items in the options' list (as on closing).
  void Collect() {
    if (copy_) copy_->Collect();
  }

 private:
  /// False without check boxes.
  bool Toggle(tellmar::TreeItem item);
  void EnableOk();

  tellmar::CheckTreeOptions options_;
  std::unique_ptr<tellmar::CheckTreeCopy> copy_;
  std::unique_ptr<wxImageList> states_;
};
