// A copy of a project tree with tri-state check boxes, for the dialogs that pick items.
#include "explorers/wx/CheckTreeCtrl.h"

#include <wx/button.h>

#include "ui/wx/CheckBoxes.h"

// Shows a copy of another tree and ties the OK button of its parent window to the check boxes.
// Init must run before FillFromSource and Toggle, which do nothing without the copy object it
// makes.
CCheckTreeCtrl::CCheckTreeCtrl(wxWindow* parent, wxWindowID id) : CBaseTreeCtrl(parent, id, false, wxBORDER_SUNKEN) {
  BindCheckBoxToggling(*this, [this](const wxTreeItemId& item) { return Toggle(Handle(item)); });
}

CCheckTreeCtrl::~CCheckTreeCtrl() { Collect(); }

void CCheckTreeCtrl::Init(const tellmar::IItemTree& source, wxImageList* sourceImages,
                          tellmar::CheckTreeOptions options) {
  options_ = options;
  SetImageList(sourceImages);
  copy_ = std::make_unique<tellmar::CheckTreeCopy>(source, Tree(), options);
}

void CCheckTreeCtrl::FillFromSource() {
  if (!copy_) return;
  if (options_.checkBoxes) {
    // The size of the item pictures.
    states_ = std::make_unique<wxImageList>(16, 16, true, 3);
    AddCheckBoxPictures(*states_, *this);
    // This must precede Fill: the tree adapter drops check states while no state image list is
    // set. The control does not own the list, so states_ keeps it alive.
    SetStateImageList(states_.get());
  }
  copy_->Fill();
  if (options_.checkBoxes) {
    EnsureVisible(Id(Tree().GetRootItem()));
    EnableOk();
  }
}

bool CCheckTreeCtrl::Toggle(tellmar::TreeItem item) {
  if (!copy_ || !copy_->Toggle(item)) return false;
  EnableOk();
  return true;
}

void CCheckTreeCtrl::EnableOk() {
  // With no item checked, OK is disabled.
  if (auto* ok = dynamic_cast<wxButton*>(GetParent()->FindWindow(wxID_OK))) ok->Enable(CountChecked() >= 1);
}
