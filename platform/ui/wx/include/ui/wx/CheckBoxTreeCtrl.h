// A tree control with tri-state check boxes, drawn from a CheckTree model.
#pragma once

#include <wx/event.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <vector>

#include "ui/CheckTree.h"

/// Sent to the control's parent (with the control's id and the node as the
/// event's int) after a click or the space bar changed the checks.
wxDECLARE_EVENT(EVT_CHECKTREE_CHANGED, wxCommandEvent);

/// Shows a CheckTree: each node an item with a check box as its state image
/// (unchecked, checked, partly checked). A click on the box or the space bar
/// on the selected item toggles the node, updates every box that changed and
/// tells the parent. Callers fill the model with Model(), then call Rebuild.
class CCheckBoxTreeCtrl : public wxTreeCtrl {
 public:
  CCheckBoxTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);

  tellmar::ui::CheckTree& Model() { return model_; }
  const tellmar::ui::CheckTree& Model() const { return model_; }
  /// Makes the items again from the model, every parent expanded.
  void Rebuild();
  /// Shows the model's states again (after the model changed from outside).
  void RefreshStates();
  /// The item of a node, and the node of an item (CheckTree::kNoNode for none).
  wxTreeItemId ItemOf(int node) const;
  int NodeOf(const wxTreeItemId& item) const;
  /// Toggles a node as a click on its box would, telling the parent.
  void ToggleNode(int node);

 private:
  tellmar::ui::CheckTree model_;
  wxImageList states_;
  std::vector<wxTreeItemId> items_;
};
