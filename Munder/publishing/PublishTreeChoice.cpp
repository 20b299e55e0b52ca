// The Publish dialog's choice: a check-box copy of the project tree and the entries it hands the engine.
#include "publishing/PublishTreeChoice.h"

#include <algorithm>
#include <unordered_set>

#include "model/project/ProjectEntryTypes.h"

namespace {

bool IsAllDevices(IPublishItem* item) { return item && (item->GetType() & kTypeAllDevices) != 0; }

// The slash test keeps siblings apart: "a/b" lies below "a", but "ab" does not. The length test
// comes first so that the index is within the path.
bool IsSameOrBelow(const std::string& path, const std::string& top) {
  return path == top || (path.size() > top.size() && path.compare(0, top.size(), top) == 0 && path[top.size()] == '/');
}

}  // namespace

// A node's id doubles as its index in items_, so each Add must be matched by one push_back, before
// the children are copied.
void CPublishTreeChoice::Copy(const CPublishSourceNode& node, int parent) {
  const int id = tree_.Add(parent, node.label);
  items_.push_back(node.item);
  for (const CPublishSourceNode& child : node.children) Copy(child, id);
}

void CPublishTreeChoice::CheckLinkedTo(const std::string& path) {
  for (std::size_t node = 0; node < items_.size(); ++node) {
    IPublishItem* item = items_[node];
    if (!item || (item->GetType() & kTypeLinked) == 0) continue;
    if (IsSameOrBelow(item->GetAbsoluteLinkedPath(), path)) tree_.SetChecked(static_cast<int>(node), true);
  }
}

void CPublishTreeChoice::Init(IPublishSource& source, const std::vector<IPublishItem*>& entries, BOOL fromSelection,
                              BOOL checkListed, BOOL includeUnpublished) {
  tree_.Clear();
  items_.clear();
  const int root = tree_.Add(tellmar::ui::CheckTree::kNoNode, source.ProjectName());
  // The root has no entry, but its null keeps the later indexes in step with the tree's ids.
  items_.push_back(nullptr);
  for (const CPublishSourceNode& top : source.Roots()) {
    // Skipping the node leaves out its whole subtree.
    if (!includeUnpublished && IsAllDevices(top.item)) continue;
    Copy(top, root);
  }
  if (checkListed) {
    const std::unordered_set<IPublishItem*> listed(entries.begin(), entries.end());
    for (std::size_t node = 0; node < items_.size(); ++node) {
      IPublishItem* item = items_[node];
      if (item && item->GetPublishAction() != kPublishActionNone && listed.count(item) != 0) {
        tree_.SetChecked(static_cast<int>(node), true);
      }
    }
    // Checking the listed entries takes precedence: fromSelection is ignored even if nothing was
    // checked.
    return;
  }
  if (fromSelection) {
    if (source.RootSelected()) {
      tree_.SetChecked(root, true);
      return;
    }
    IPublishItem* selected = source.Selected();
    if (!selected) return;
    // The selected item may be missing from the copy, as when the all-devices subtree was left
    // out. The linked entries are still checked below, since that step needs only the item's path.
    const auto copy = std::find(items_.begin(), items_.end(), selected);
    if (copy != items_.end()) tree_.SetChecked(static_cast<int>(copy - items_.begin()), true);
    if (IsAllDevices(selected) || IsAllDevices(selected->GetOwner())) CheckLinkedTo(selected->GetFullPath());
    return;
  }
  tree_.SetAll(true);
}

void CPublishTreeChoice::Apply(std::vector<IPublishItem*>& entries) const {
  entries.clear();
  // Fully checked nodes can include the root, which has no entry to hand over.
  for (int node : tree_.FullyChecked()) {
    IPublishItem* item = ItemOf(node);
    if (!item) continue;
    // Any other action the entry had is overwritten; entries left unchecked keep theirs but are
    // not in the list.
    item->SetPublishAction(kPublishActionPublish);
    entries.push_back(item);
  }
}
