// A copy of a project tree with tri-state check boxes, for the dialogs that pick items.
#include "explorers/wx/CheckTreeCtrl.h"

#include <wx/button.h>

#include "explorers/wx/TreeImages.h"

CCheckTreeCtrl::CCheckTreeCtrl(wxWindow* parent, wxWindowID id)
    : CBaseTreeCtrl(parent, id, false, wxBORDER_SUNKEN) {
  Bind(wxEVT_TREE_STATE_IMAGE_CLICK, [this](wxTreeEvent& event) { Toggle(Handle(event.GetItem())); });
  Bind(wxEVT_TREE_KEY_DOWN, [this](wxTreeEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE && options_.checkBoxes) {
      Toggle(Handle(GetSelection()));
    } else {
      event.Skip();
    }
  });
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
    states_.reset(CreateCheckStateImageList());
    SetStateImageList(states_.get());
  }
  copy_->Fill();
  if (options_.checkBoxes) {
    EnsureVisible(Id(Tree().GetRootItem()));
    EnableOk();
  }
}

void CCheckTreeCtrl::Toggle(tellmar::TreeItem item) {
  if (copy_ && copy_->Toggle(item)) EnableOk();
}

void CCheckTreeCtrl::EnableOk() {
  if (auto* ok = dynamic_cast<wxButton*>(GetParent()->FindWindow(wxID_OK))) ok->Enable(CountChecked() >= 1);
}
