// The tri-state check boxes of a copied project tree: toggling and the states of the parents.
#pragma once

#include "explorers/ItemTree.h"

namespace tellmar {

enum class CheckAction { Check = 0, Uncheck = 1, Toggle = 2 };

/// Checks, unchecks or toggles `item` (a partly checked item toggles to
/// checked) with its whole branch, then recomputes the states above it.
/// Nothing for no item; checking a checked (unchecking an unchecked) item
/// changes nothing.
void SetCheck(IItemTree& tree, TreeItem item, CheckAction action);

/// From `item` up to the root: an item with children is unchecked when all
/// are unchecked, checked when all are checked, else partly checked.
void UpdateParentStates(IItemTree& tree, TreeItem item);

/// The same for `item` alone (one look at its children).
void UpdateOwnState(IItemTree& tree, TreeItem item);

/// The checked items of the whole tree.
int CountChecked(const IItemTree& tree);

}  // namespace tellmar
