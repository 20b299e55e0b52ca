// A tree control with tri-state check boxes, drawn from a CheckTree model.
#include "ui/wx/CheckBoxTreeCtrl.h"

#include <wx/wupdlock.h>

#include "base/VisibleText.h"
#include "ui/wx/CheckBoxes.h"

using tellmar::ui::CheckState;
using tellmar::ui::CheckTree;

// Shows a CheckTree model as tree items and sends the user's toggles back to it. Rebuild creates
// the items and must run again after nodes are added or removed; items_ then leads from node to
// item, and NodeData from item to node. A click or Space goes through ToggleNode, which changes
// the model, redraws the boxes that differ and finally sends the event.
wxDEFINE_EVENT(EVT_CHECKTREE_CHANGED, wxCommandEvent);

namespace {

constexpr int kBoxSize = 16;

class NodeData : public wxTreeItemData {
 public:
  explicit NodeData(int node) : node(node) {}
  int node;
};

}  // namespace

CCheckBoxTreeCtrl::CCheckBoxTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : wxTreeCtrl(parent, id, pos, size, style), states_(kBoxSize, kBoxSize, true, 3) {
  AddCheckBoxPictures(states_, *this);
  // The control does not take ownership of this list; states_ stays a member and must live as long
  // as the control uses it.
  SetStateImageList(&states_);
  BindCheckBoxToggling(*this, [this](const wxTreeItemId& item) {
    ToggleNode(NodeOf(item));
    // Always true, so Space is consumed even when no node is selected.
    return true;
  });
}

void CCheckBoxTreeCtrl::Rebuild() {
  // Frozen, the control lays its lines out once at the end, not at each expansion.
  wxWindowUpdateLocker frozen(this);
  DeleteAllItems();
  items_.assign(model_.Size(), wxTreeItemId());
  const wxTreeItemId root = AddRoot(wxString());
  // A parent comes before its children in this order, so its entry in items_ is already filled
  // when a child looks it up.
  for (int node : model_.PreOrder()) {
    const int parent = model_.Parent(node);
    const wxTreeItemId under = parent == CheckTree::kNoNode ? root : items_[static_cast<std::size_t>(parent)];
    items_[static_cast<std::size_t>(node)] =
        AppendItem(under, wxString::FromUTF8(tellmar::VisibleText(model_.Label(node))), -1, -1, new NodeData(node));
  }
  RefreshStates();
  // Expansion needs a second pass, because an item can only be expanded once its children exist.
  for (int node : model_.PreOrder()) {
    if (!model_.Children(node).empty()) Expand(items_[static_cast<std::size_t>(node)]);
  }
}

void CCheckBoxTreeCtrl::RefreshStates() {
  // Only the boxes that changed are drawn again: a click in a big tree changes few.
  for (std::size_t node = 0; node < items_.size(); ++node) {
    if (!items_[node].IsOk()) continue;
    // The state's number is used as the picture index, so the values of CheckState must follow the
    // order in which AddCheckBoxPictures adds its pictures.
    const int state = static_cast<int>(model_.State(static_cast<int>(node)));
    if (GetItemState(items_[node]) != state) SetItemState(items_[node], state);
  }
}

wxTreeItemId CCheckBoxTreeCtrl::ItemOf(int node) const {
  if (node < 0 || static_cast<std::size_t>(node) >= items_.size()) return wxTreeItemId();
  return items_[static_cast<std::size_t>(node)];
}

int CCheckBoxTreeCtrl::NodeOf(const wxTreeItemId& item) const {
  // An invalid item gives kNoNode, and so does the root, which carries no NodeData.
  if (!item.IsOk()) return CheckTree::kNoNode;
  const auto* data = dynamic_cast<NodeData*>(GetItemData(item));
  return data ? data->node : CheckTree::kNoNode;
}

void CCheckBoxTreeCtrl::ToggleNode(int node) {
  if (node == CheckTree::kNoNode) return;
  model_.Toggle(node);
  RefreshStates();
  // Sent after the boxes are up to date. It names only the toggled node, even if the state of
  // others changed with it.
  wxCommandEvent changed(EVT_CHECKTREE_CHANGED, GetId());
  changed.SetEventObject(this);
  changed.SetInt(node);
  ProcessWindowEvent(changed);
}
