// A filtered copy of a project tree with optional tri-state check boxes, for picking items.
#include "explorers/CheckTreeCopy.h"

#include <strings.h>

#include "explorers/TreeWalk.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"

namespace tellmar {
namespace {

// Copies a project tree into a target tree without the filtered branches and, when check boxes are
// on, keeps a parallel model of them in checks_. A node number from checks_ is also the index into
// items_, and nodes_ leads from a copied item back to its node. CopyBranch works depth first and
// lets Preselect mark nodes on the way. States change in checks_ first and reach the target
// through ShowChecks; Collect finally writes the fully checked items to the caller's list.
bool IsInAllDevices(const CProjectItem& item) {
  const CProjectItem* owner = item.GetOwner();
  return owner != nullptr && (owner->GetType() & kTypeAllDevices) != 0;
}

int BoxState(ui::CheckState state) {
  switch (state) {
    case ui::CheckState::Checked: return kCheckChecked;
    case ui::CheckState::Partial: return kCheckPartly;
    case ui::CheckState::Unchecked: break;
  }
  return kCheckUnchecked;
}

}  // namespace

void CheckTreeCopy::Fill() {
  selectionCopy_ = 0;
  listed_.clear();
  checks_.Clear();
  items_.clear();
  nodes_.clear();
  // The caller's list is both input and output: it is copied into a set for quick lookup here, and
  // Collect overwrites it later.
  if (options_.checkListed && options_.listed != nullptr) {
    listed_.insert(options_.listed->begin(), options_.listed->end());
  }
  // A given list takes precedence over the source tree's selection.
  const bool preselect = options_.copyFromSelection && !options_.checkListed;
  if (preselect) {
    const CProjectItem* selected = source_.GetItemData(source_.GetSelection());
    // Must be known before CopyBranch runs, because Preselect chooses its rule by it.
    selectionInAllDevices_ = selected != nullptr && IsInAllDevices(*selected);
  }
  const TreeItem root = CopyBranch(source_.GetRootItem(), 0, ui::CheckTree::kNoNode);
  if (options_.checkBoxes) {
    if (!options_.checkListed) {
      // Without copyFromSelection the root's box is toggled. Otherwise it is the copy of the
      // selected item, and if that was filtered out or handled by the linked-copy rule,
      // selectionCopy_ is still 0, no node is found and nothing is toggled.
      const TreeItem first = options_.copyFromSelection ? selectionCopy_ : root;
      if (const auto found = nodes_.find(first); found != nodes_.end()) checks_.Toggle(found->second);
    }
    ShowChecks();
  }
  target_.Expand(options_.checkBoxes ? root : target_.GetChildItem(root));
}

bool CheckTreeCopy::Skipped(const CProjectItem& item) const {
  // A device filter decides alone; includeAllDevices then has no effect.
  if (options_.deviceNodeFilter != nullptr) return item.GetOwner() != options_.deviceNodeFilter;
  return !options_.includeAllDevices && IsInAllDevices(item);
}

TreeItem CheckTreeCopy::CopyBranch(TreeItem source, TreeItem parent, int parentNode) {
  if (source == 0) return 0;
  CProjectItem* data = source_.GetItemData(source);
  // Returning before the child loop drops the whole branch, not just this item.
  if (data != nullptr && Skipped(*data)) return 0;
  const std::string text = source_.GetItemText(source);
  const TreeItem copy = target_.InsertItem(parent, text, source_.GetItemImage(source), data);
  int node = ui::CheckTree::kNoNode;
  if (options_.checkBoxes) {
    // The parent's node already exists, since a branch is added before its children. The item must
    // be appended for every node added, or the indices of items_ and checks_ drift apart.
    node = checks_.Add(parentNode, text);
    items_.push_back(copy);
    nodes_.emplace(copy, node);
  }
  if (data != nullptr && options_.checkBoxes) Preselect(source, copy, node, *data);
  for (TreeItem child = source_.GetChildItem(source); child != 0; child = source_.GetNextSiblingItem(child))
    (void)CopyBranch(child, copy, node);
  return copy;
}

void CheckTreeCopy::Preselect(TreeItem source, TreeItem copy, int node, const CProjectItem& data) {
  // The copy has no children yet: checking it checks its own box, and the
  // children it gets next decide its state again.
  if (options_.checkListed) {
    if (listed_.count(&data) != 0) checks_.SetChecked(node, true);
    return;
  }
  if (!options_.copyFromSelection) return;
  const TreeItem selection = source_.GetSelection();
  const CProjectItem* selected = source_.GetItemData(selection);
  if (selectionInAllDevices_ && selected != nullptr) {
    // The selection is in the all-devices node: its linked copies are preselected.
    if (!data.IsLinked()) return;
    const DWORD type = selected->GetType();
    const std::string linked = data.GetAbsoluteLinkedPath();
    const std::string& path = selected->GetFullPath();
    // A selected all-devices node matches every linked item. A file must equal the linked path,
    // ignoring case. A container only has to be its beginning: "Panels" matches "Panels/Main"
    // because the first 6 characters agree.
    const bool match = (type & kTypeAllDevices) != 0 ||
                       ((type & kTypeFile) != 0 && strcasecmp(linked.c_str(), path.c_str()) == 0) ||
                       ((type & kTypeContainer) != 0 && linked.compare(0, path.size(), path) == 0);
    if (match) checks_.SetChecked(node, true);
  } else if (selectionCopy_ == 0 && source == selection) {
    // Only remembered here; Fill toggles it once the whole branch has been copied.
    selectionCopy_ = copy;
  }
}

bool CheckTreeCopy::Toggle(TreeItem item) {
  if (!options_.checkBoxes) return false;
  if (const auto found = nodes_.find(item); found != nodes_.end()) {
    checks_.Toggle(found->second);
    ShowChecks();
  }
  // The result tells whether the tree has check boxes, so it is true even for an item without a
  // node.
  return true;
}

void CheckTreeCopy::ShowChecks() {
  // Only the boxes that changed are set: a click in a big tree changes few.
  for (std::size_t node = 0; node < items_.size(); ++node) {
    const int state = BoxState(checks_.State(static_cast<int>(node)));
    if (target_.GetCheckState(items_[node]) != state) target_.SetCheckState(items_[node], state);
  }
}

int CheckTreeCopy::CountChecked() const { return static_cast<int>(checks_.FullyChecked().size()); }

void CheckTreeCopy::Collect() {
  // Without check boxes there is no choice to report, and the caller's list stays as it was.
  if (!options_.checkBoxes || options_.listed == nullptr) return;
  options_.listed->clear();
  for (int node : checks_.FullyChecked()) {
    CProjectItem* data = target_.GetItemData(items_[static_cast<std::size_t>(node)]);
    // Items without project data are left out, so the list can be shorter than CountChecked says.
    if (data != nullptr) options_.listed->push_back(data);
  }
}

}  // namespace tellmar
