// A filtered copy of a project tree with optional tri-state check boxes, for picking items.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "explorers/ItemTree.h"
#include "ui/CheckTree.h"

class CProjectItem;

namespace tellmar {

/// What the copy holds and which items start checked.
struct CheckTreeOptions {
  /// Items to check at the start (with `checkListed`); after Collect, the
  /// checked items. Not owned; may be null.
  std::vector<CProjectItem*>* listed = nullptr;
  bool copyFromSelection = false;  ///< preselect from the source's selection
  bool checkListed = false;        ///< preselect the listed items
  bool checkBoxes = true;
  bool includeAllDevices = false;            ///< copy the all-devices node's branch too
  CProjectItem* deviceNodeFilter = nullptr;  ///< copy only this device node's branch
};

/// Copies `source` into `target` (which must not own its items' data: the
/// project items stay the source's) and keeps the check states in a
/// check tree whose states the target's boxes show.
class CheckTreeCopy {
 public:
  CheckTreeCopy(const IItemTree& source, IItemTree& target, CheckTreeOptions options)
      : source_(source), target_(target), options_(options) {}

  /// Builds the copy: the root always, every branch the filter lets
  /// through, with the preselection applied (without listed items: the
  /// source's selection, or else everything). The root (with check boxes)
  /// or its first child (without) is expanded.
  void Fill();

  /// A click on an item's box or Space on it: toggles it. False without
  /// check boxes (the key or click is the tree's).
  bool Toggle(TreeItem item);

  int CountChecked() const;

  /// With check boxes and a list: the list becomes the checked items'
  /// project items, the root's first.
  void Collect();

  /// The copy of the source's selected item, or 0.
  TreeItem SelectionCopy() const { return selectionCopy_; }

 private:
  TreeItem CopyBranch(TreeItem source, TreeItem parent, int parentNode);
  /// Checks the copy of `source` (node `node`) when the options preselect it.
  void Preselect(TreeItem source, TreeItem copy, int node, const CProjectItem& data);
  bool Skipped(const CProjectItem& item) const;
  /// Gives every box of the target its node's state.
  void ShowChecks();

  const IItemTree& source_;
  IItemTree& target_;
  CheckTreeOptions options_;
  TreeItem selectionCopy_ = 0;
  bool selectionInAllDevices_ = false;
  std::unordered_set<const CProjectItem*> listed_;  // the listed items, looked up per copied item
  ui::CheckTree checks_;                            // with check boxes: a node per copied item
  std::vector<TreeItem> items_;                     // the copied item of each node
  std::unordered_map<TreeItem, int> nodes_;         // the node of each copied item
};

}  // namespace tellmar
