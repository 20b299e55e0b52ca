// The small tree interface's one shared rule: a folder is filled when a walk first reaches into it.
#include "explorers/ItemTree.h"

namespace tellmar {

TreeItem IItemTree::GetChildItem(TreeItem item) const {
  TreeItem child = PeekChildItem(item);
  if (child != 0 || item == 0 || !filler_ || filling_ || !ItemHasChildren(item)) return child;
  // While a folder fills, the filler sees the tree as it is.
  filling_ = true;
  filler_(item);
  filling_ = false;
  return PeekChildItem(item);
}

}  // namespace tellmar
