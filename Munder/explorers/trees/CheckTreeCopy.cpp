// A filtered copy of a project tree with optional tri-state check boxes, for picking items.
#include "explorers/CheckTreeCopy.h"

#include <strings.h>


#include "explorers/CheckStates.h"
#include "explorers/TreeWalk.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItem.h"

namespace tellmar {
namespace {

bool IsInAllDevices(const CProjectItem& item) {
  const CProjectItem* owner = item.GetOwner();
  return owner != nullptr && (owner->GetType() & kTypeAllDevices) != 0;
}

}  // namespace

void CheckTreeCopy::Fill() {
  selectionCopy_ = 0;
  listed_.clear();
  if (options_.checkListed && options_.listed != nullptr) {
    listed_.insert(options_.listed->begin(), options_.listed->end());
  }
  const bool preselect = options_.copyFromSelection && !options_.checkListed;
  if (preselect) {
    const CProjectItem* selected = source_.GetItemData(source_.GetSelection());
    selectionInAllDevices_ = selected != nullptr && IsInAllDevices(*selected);
  }
  const TreeItem root = CopyBranch(source_.GetRootItem(), 0);
  if (options_.checkBoxes && !options_.checkListed) {
    if (options_.copyFromSelection) {
      if (selectionCopy_ != 0) SetCheck(target_, selectionCopy_, CheckAction::Toggle);
    } else {
      SetCheck(target_, root, CheckAction::Toggle);
    }
  }
  target_.Expand(options_.checkBoxes ? root : target_.GetChildItem(root));
}

bool CheckTreeCopy::Skipped(const CProjectItem& item) const {
  if (options_.deviceNodeFilter != nullptr) return item.GetOwner() != options_.deviceNodeFilter;
  return !options_.includeAllDevices && IsInAllDevices(item);
}

TreeItem CheckTreeCopy::CopyBranch(TreeItem source, TreeItem parent) {
  if (source == 0) return 0;
  const CProjectItem* data = source_.GetItemData(source);
  if (data != nullptr && Skipped(*data)) return 0;
  const TreeItem copy = CopyItem(source, parent);
  for (TreeItem child = source_.GetChildItem(source); child != 0; child = source_.GetNextSiblingItem(child))
    (void)CopyBranch(child, copy);
  // Its branch is complete: its state follows its children's. The items
  // above follow when their own branches are complete, so each item's
  // children are looked at once, not once per item copied below them.
  if (options_.checkBoxes) UpdateOwnState(target_, copy);
  return copy;
}

TreeItem CheckTreeCopy::CopyItem(TreeItem source, TreeItem parent) {
  CProjectItem* data = source_.GetItemData(source);
  const TreeItem copy = target_.InsertItem(parent, source_.GetItemText(source), source_.GetItemImage(source), data);
  if (options_.checkBoxes) target_.SetCheckState(copy, kCheckUnchecked);
  if (data == nullptr) return copy;
  // The copy has no children yet and its parent's state is settled once the
  // parent's branch is complete, so checking it is setting its own box.
  if (options_.checkListed) {
    if (options_.checkBoxes && listed_.count(data) != 0) target_.SetCheckState(copy, kCheckChecked);
    return copy;
  }
  if (!options_.copyFromSelection || !options_.checkBoxes) return copy;
  const TreeItem selection = source_.GetSelection();
  const CProjectItem* selected = source_.GetItemData(selection);
  if (selectionInAllDevices_ && selected != nullptr) {
    // The selection is in the all-devices node: its linked copies are preselected.
    if (!data->IsLinked()) return copy;
    const DWORD type = selected->GetType();
    const std::string linked = data->GetAbsoluteLinkedPath();
    const std::string& path = selected->GetFullPath();
    const bool match = (type & kTypeAllDevices) != 0 ||
                       ((type & kTypeFile) != 0 && strcasecmp(linked.c_str(), path.c_str()) == 0) ||
                       ((type & kTypeContainer) != 0 && linked.compare(0, path.size(), path) == 0);
    if (match) target_.SetCheckState(copy, kCheckChecked);
  } else if (selectionCopy_ == 0 && source == selection) {
    selectionCopy_ = copy;
  }
  return copy;
}

bool CheckTreeCopy::Toggle(TreeItem item) {
  if (!options_.checkBoxes) return false;
  SetCheck(target_, item, CheckAction::Toggle);
  return true;
}

int CheckTreeCopy::CountChecked() const { return tellmar::CountChecked(target_); }

void CheckTreeCopy::Collect() {
  if (!options_.checkBoxes || options_.listed == nullptr) return;
  options_.listed->clear();
  (void)Traverse(target_, 0, [&](TreeItem h) {
    CProjectItem* data = target_.GetItemData(h);
    if (data != nullptr && target_.GetCheckState(h) == kCheckChecked) options_.listed->push_back(data);
    return true;
  }, true);
}

}  // namespace tellmar
