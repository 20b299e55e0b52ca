// The project item tree and the Project tab's tree on wxTreeCtrl: lazy filling, pictures, rename in place.
#include "explorers/wx/ProjectTreeCtrl.h"

#include "explorers/wx/TreeImages.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectItem.h"

using tellmar::LabelEdit;
using tellmar::TreeItem;

CProjectItemTreeCtrl::CProjectItemTreeCtrl(wxWindow* parent, wxWindowID id, CProjectDocument& project, long style)
    : CBaseTreeCtrl(parent, id, true, style), images_(CreateTreeImageList()), items_(Tree(), project) {
  SetImageList(images_.get());
  Bind(wxEVT_TREE_ITEM_EXPANDING, &CProjectItemTreeCtrl::OnItemExpanding, this);
}

CProjectItemTreeCtrl::~CProjectItemTreeCtrl() {
  // The items' project items go before the project they belong to.
  DeleteAllItems();
}

void CProjectItemTreeCtrl::OnItemExpanding(wxTreeEvent& event) {
  items_.OnItemExpanding(Handle(event.GetItem()));
  event.Skip();
}

CProjectTreeCtrl::CProjectTreeCtrl(wxWindow* parent, wxWindowID id, CProjectDocument& project,
                                   tellmar::RenameHooks hooks)
    : CProjectItemTreeCtrl(parent, id, project, wxTR_EDIT_LABELS), hooks_(std::move(hooks)) {
  Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CProjectTreeCtrl::OnBeginLabelEdit, this);
  Bind(wxEVT_TREE_END_LABEL_EDIT, &CProjectTreeCtrl::OnEndLabelEdit, this);
  Bind(wxEVT_TREE_ITEM_ACTIVATED, &CProjectTreeCtrl::OnActivated, this);
}

void CProjectTreeCtrl::OnBeginLabelEdit(wxTreeEvent& event) {
  const CProjectItem* item = Tree().GetItemData(Handle(event.GetItem()));
  if (item != nullptr && (item->GetType() & (kTypeAllDevices | kTypeLinked)) != 0) event.Veto();
}

void CProjectTreeCtrl::OnEndLabelEdit(wxTreeEvent& event) {
  const wxTreeItemId id = event.GetItem();
  const LabelEdit result =
      EndLabelEdit(Items(), Handle(id), event.GetLabel().utf8_string(), event.IsEditCancelled(), hooks_);
  if (result == LabelEdit::Ignored) return;
  // The rename set the label itself (it may have added an extension); the
  // edit control must not put the typed text back.
  if (result == LabelEdit::Accepted && Tree().GetItemData(Handle(id)) == nullptr) {
    Tree().SetItemText(Handle(id), event.GetLabel().utf8_string());
  }
  event.Veto();
  if (result == LabelEdit::EditAgain) {
    CallAfter([this, id] {
      if (id.IsOk()) EditLabel(id);
    });
  }
}

void CProjectTreeCtrl::OnActivated(wxTreeEvent& event) {
  const TreeItem item = Handle(event.GetItem());
  const CProjectItem* data = Tree().GetItemData(item);
  if (onOpen && data != nullptr && (data->GetType() & kTypeFile) != 0) onOpen(item);
}
