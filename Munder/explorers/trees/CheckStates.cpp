// The tri-state check boxes of a copied project tree: toggling and the states of the parents.
#include "explorers/CheckStates.h"

#include "explorers/TreeWalk.h"

namespace tellmar {

// Keeps tri-state marks consistent in a tree: SetCheck gives an item and everything below it one
// state, then has the ancestors recomputed. UpdateOwnState looks only at direct children, so
// UpdateParentStates must work from the bottom up, each level relying on the one below being
// settled.
void SetCheck(IItemTree& tree, TreeItem item, CheckAction action) {
  if (item == 0) return;
  const int current = tree.GetCheckState(item);
  int state = current;
  switch (action) {
    case CheckAction::Check:
      // An item already in the wanted state ends the call, leaving its descendants and ancestors
      // untouched.
      if (current == kCheckChecked) return;
      state = kCheckChecked;
      break;
    case CheckAction::Uncheck:
      if (current == kCheckUnchecked) return;
      state = kCheckUnchecked;
      break;
    case CheckAction::Toggle:
      // A partly checked item toggles to checked, so a second toggle is needed to clear it.
      if (current == kCheckUnchecked || current == kCheckPartly) state = kCheckChecked;
      if (current == kCheckChecked) state = kCheckUnchecked;
      break;
  }
  tree.SetCheckState(item, state);
  (void)Traverse(tree, item, [&](TreeItem h) {
    tree.SetCheckState(h, state);
    return true;
  }, false);
  UpdateParentStates(tree, tree.GetParentItem(item));
}

void UpdateParentStates(IItemTree& tree, TreeItem item) {
  for (; item != 0; item = tree.GetParentItem(item)) UpdateOwnState(tree, item);
}

void UpdateOwnState(IItemTree& tree, TreeItem item) {
  int children = 0, checked = 0, unchecked = 0;
  for (TreeItem child = tree.GetChildItem(item); child != 0; child = tree.GetNextSiblingItem(child)) {
    ++children;
    const int state = tree.GetCheckState(child);
    if (state == kCheckChecked) ++checked;
    if (state == kCheckUnchecked) ++unchecked;
  }
  // A leaf has nothing to derive a state from and keeps its own.
  if (children == 0) return;
  // A partly checked child counts in neither total: with two checked and one partly checked, 2 of
  // 3 gives partly.
  tree.SetCheckState(item, unchecked == children ? kCheckUnchecked
                           : checked == children ? kCheckChecked
                                                 : kCheckPartly);
}

int CountChecked(const IItemTree& tree) {
  int count = 0;
  // The tree may have several top-level items, so the root's siblings are walked too.
  for (TreeItem top = tree.GetRootItem(); top != 0; top = tree.GetNextSiblingItem(top)) {
    (void)Traverse(tree, top, [&](TreeItem h) {
      if (tree.GetCheckState(h) == kCheckChecked) ++count;
      return true;
    }, true);
  }
  return count;
}

}  // namespace tellmar
