// Walks over a project tree: depth-first visits, counting, expanding all and finding by path.
#pragma once

#include <functional>
#include <string>

#include "explorers/ItemTree.h"

namespace tellmar {

/// Visits `start` (0: the first top-level item) when `includeStart`, then
/// its children depth first in sibling order: each child, its own children,
/// then its next sibling. `visit` answering false stops the whole walk.
/// True when the walk was not stopped (also when there is no item).
bool Traverse(const IItemTree& tree, TreeItem start, const std::function<bool(TreeItem)>& visit, bool includeStart);

/// The items with a project item in `item`'s branch, `item` included; 0
/// counts the whole tree.
int CountDataItems(const IItemTree& tree, TreeItem item);

/// Whether `item`'s branch (0: the whole tree) holds an item with a project
/// item: CountDataItems(...) > 0, stopping at the first.
bool HasDataItem(const IItemTree& tree, TreeItem item);

/// Expands (collapses) `item` and every item below it that has children;
/// 0 is the whole tree. Expanding fills folders not filled yet.
void ExpandAll(IItemTree& tree, TreeItem item);
void CollapseAll(IItemTree& tree, TreeItem item);

/// The item whose project item's full path is `path` exactly. The search
/// starts at the root's first child when `start` is 0 and `fromRoot`, or
/// when `start` is the root; else at `start`. It walks siblings in order, a
/// container searched below before its next sibling; an item without a
/// project item ends the search. 0 when nothing matches.
TreeItem FindItem(const IItemTree& tree, const std::string& path, TreeItem start, bool fromRoot);

/// The same walk for files only, comparing without regard to case.
TreeItem FindFileItem(const IItemTree& tree, TreeItem start, const std::string& path);

}  // namespace tellmar
