// The small tree interface the project trees' rules are written against (wxTreeCtrl or in memory).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "base/WinTypes.h"

class CProjectItem;

namespace tellmar {

/// A tree item; 0 is no item.
using TreeItem = std::uintptr_t;

/// Check states kept on an item: 0 none, then unchecked, checked, partly checked.
inline constexpr int kCheckNone = 0;
inline constexpr int kCheckUnchecked = 1;
inline constexpr int kCheckChecked = 2;
inline constexpr int kCheckPartly = 3;

/// What the project trees need of a tree control. Items carry a project item
/// (the root none); whether the tree owns them is the implementation's word.
class IItemTree {
 public:
  virtual ~IItemTree() = default;

  /// The first top-level item, or 0.
  virtual TreeItem GetRootItem() const = 0;
  /// The first child of `item` (0: the first top-level item). An item that
  /// has children but holds none yet is filled first through the filler,
  /// so every walk sees the whole project however little of it is open.
  TreeItem GetChildItem(TreeItem item) const;
  /// The first child as the tree holds it now, filling nothing.
  virtual TreeItem PeekChildItem(TreeItem item) const = 0;
  virtual TreeItem GetNextSiblingItem(TreeItem item) const = 0;
  virtual TreeItem GetParentItem(TreeItem item) const = 0;

  /// Appends an item under `parent` (0: a top-level item).
  virtual TreeItem InsertItem(TreeItem parent, const std::string& text, int image, CProjectItem* data) = 0;
  virtual void DeleteItem(TreeItem item) = 0;

  virtual CProjectItem* GetItemData(TreeItem item) const = 0;
  virtual std::string GetItemText(TreeItem item) const = 0;
  virtual void SetItemText(TreeItem item, const std::string& text) = 0;
  virtual int GetItemImage(TreeItem item) const = 0;
  /// Sets the item's picture, selected or not.
  virtual void SetItemImage(TreeItem item, int image) = 0;

  virtual bool ItemHasChildren(TreeItem item) const = 0;
  virtual void SetItemHasChildren(TreeItem item, bool has) = 0;
  virtual bool IsExpanded(TreeItem item) const = 0;
  virtual void Expand(TreeItem item) = 0;
  virtual void Collapse(TreeItem item) = 0;

  virtual TreeItem GetSelection() const = 0;
  virtual void SelectItem(TreeItem item) = 0;

  virtual int GetCheckState(TreeItem item) const = 0;
  virtual void SetCheckState(TreeItem item, int state) = 0;

  /// Orders `parent`'s children; `less` compares two items.
  virtual void SortChildren(TreeItem parent, const std::function<bool(TreeItem, TreeItem)>& less) = 0;

  /// What fills an item not filled yet (nothing: no item is filled).
  void SetFiller(std::function<void(TreeItem)> filler) { filler_ = std::move(filler); }

 private:
  std::function<void(TreeItem)> filler_;
  mutable bool filling_ = false;
};

}  // namespace tellmar
