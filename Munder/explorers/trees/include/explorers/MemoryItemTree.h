// A tree kept in memory: the project trees' rules run headless against it.
#pragma once

#include <memory>
#include <vector>

#include "explorers/ItemTree.h"

namespace tellmar {

/// An in-memory IItemTree. With `ownsData` the tree deletes an item's
/// project item with the tree item, as the project tree does.
class MemoryItemTree : public IItemTree {
 public:
  explicit MemoryItemTree(bool ownsData = false) : ownsData_(ownsData) {}
  ~MemoryItemTree() override;
  MemoryItemTree(const MemoryItemTree&) = delete;
  MemoryItemTree& operator=(const MemoryItemTree&) = delete;

  /// Called when a collapsed item is expanded, before it opens (the
  /// place where a folder fills itself).
  void SetExpandingHandler(std::function<void(TreeItem)> handler) { expanding_ = std::move(handler); }

  TreeItem GetRootItem() const override;
  TreeItem PeekChildItem(TreeItem item) const override;
  TreeItem GetNextSiblingItem(TreeItem item) const override;
  TreeItem GetParentItem(TreeItem item) const override;
  TreeItem InsertItem(TreeItem parent, const std::string& text, int image, CProjectItem* data) override;
  void DeleteItem(TreeItem item) override;
  CProjectItem* GetItemData(TreeItem item) const override;
  std::string GetItemText(TreeItem item) const override;
  void SetItemText(TreeItem item, const std::string& text) override;
  int GetItemImage(TreeItem item) const override;
  void SetItemImage(TreeItem item, int image) override;
  bool ItemHasChildren(TreeItem item) const override;
  void SetItemHasChildren(TreeItem item, bool has) override;
  bool IsExpanded(TreeItem item) const override;
  void Expand(TreeItem item) override;
  void Collapse(TreeItem item) override;
  TreeItem GetSelection() const override { return selection_; }
  void SelectItem(TreeItem item) override { selection_ = item; }
  int GetCheckState(TreeItem item) const override;
  void SetCheckState(TreeItem item, int state) override;
  void SortChildren(TreeItem parent, const std::function<bool(TreeItem, TreeItem)>& less) override;

 private:
  struct Node {
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::string text;
    int image = 0;
    CProjectItem* data = nullptr;
    bool hasChildren = false;
    bool expanded = false;
    int check = kCheckNone;
    mutable size_t position = 0;  // among its siblings, when last looked at
  };
  static Node* N(TreeItem item) { return reinterpret_cast<Node*>(item); }
  static TreeItem H(const Node* node) { return reinterpret_cast<TreeItem>(node); }
  std::vector<std::unique_ptr<Node>>& Siblings(Node* node) { return node->parent ? node->parent->children : top_; }
  const std::vector<std::unique_ptr<Node>>& Siblings(const Node* node) const {
    return node->parent ? node->parent->children : top_;
  }
  void Release(Node* node);

  bool ownsData_;
  std::vector<std::unique_ptr<Node>> top_;
  TreeItem selection_ = 0;
  std::function<void(TreeItem)> expanding_;
};

}  // namespace tellmar
