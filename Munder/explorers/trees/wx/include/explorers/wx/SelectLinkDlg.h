// The "Select a Link..." dialog: a link target from the page's device node, or any file.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>

#include "explorers/ItemTree.h"
#include "ui/wx/DialogPlacement.h"

class CCheckTreeCtrl;
class CProjectItem;
class wxImageList;
class wxTextCtrl;
class wxTreeEvent;

/// Lets the user pick a link for `page`: an entry of the page's own device
/// node (the link relative to the page) or a chosen file (a file URL).
class CSelectLinkDlg : public wxDialog {
 public:
  explicit CSelectLinkDlg(wxWindow* parent);

  /// Copies `projectTree` (only the page's device node), keeps `link` and
  /// selects the entry it names, if any.
  void Init(const tellmar::IItemTree& projectTree, wxImageList* images, CProjectItem* page, const std::string& link);
  /// The link after OK.
  const std::string& GetLink() const { return link_; }

  CCheckTreeCtrl* Tree() { return tree_; }
  wxTextCtrl* LinkField() { return field_; }

  /// The handlers, reachable for tests.
  void OnChooseFile();
  void OnOk();

 private:
  std::string LinkOf(tellmar::TreeItem item) const;
  void OnSelChanged(wxTreeEvent& event);

  CCheckTreeCtrl* tree_ = nullptr;
  wxTextCtrl* field_ = nullptr;
  CProjectItem* page_ = nullptr;
  std::string link_;
  // Last, so the placement is saved while the controls still stand.
  std::unique_ptr<tellmar::ui::CDialogPlacement> placement_;
};
