// A tree of labelled nodes with tri-state check boxes: a parent follows its children.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tellmar::ui {

/// A node's check box.
enum class CheckState { Unchecked = 0, Checked = 1, Partial = 2 };

/// The model of a check-box tree. Nodes are numbered in the order they are
/// added; a node with children is checked when all of them are, unchecked
/// when none is, and partly checked otherwise. A node without children holds
/// its own state.
class CheckTree {
 public:
  static constexpr int kNoNode = -1;

  /// Adds an unchecked node under `parent` (kNoNode: a root); its number.
  int Add(int parent, std::string label);
  void Clear();

  std::size_t Size() const { return nodes_.size(); }
  const std::vector<int>& Roots() const { return roots_; }
  const std::vector<int>& Children(int node) const { return nodes_[Index(node)].children; }
  int Parent(int node) const { return nodes_[Index(node)].parent; }
  const std::string& Label(int node) const { return nodes_[Index(node)].label; }
  CheckState State(int node) const { return nodes_[Index(node)].state; }

  /// Checks or unchecks the node and everything below it; its ancestors follow.
  void SetChecked(int node, bool checked);
  /// A click on the node's box: a checked node becomes unchecked, any other checked.
  void Toggle(int node);
  void SetAll(bool checked);

  /// True while at least one node is checked.
  bool AnyChecked() const;
  /// Every checked node, parents before their children, siblings in order.
  std::vector<int> FullyChecked() const;
  /// Every node in that order.
  std::vector<int> PreOrder() const;

 private:
  struct Node {
    int parent = kNoNode;
    std::string label;
    CheckState state = CheckState::Unchecked;
    std::vector<int> children;
    int checked = 0;    // children checked
    int unchecked = 0;  // children unchecked
  };
  std::size_t Index(int node) const { return static_cast<std::size_t>(node); }
  void Count(int node, CheckState state, int delta);
  /// Gives the node a state, its children being all in that state too.
  void SetState(int node, CheckState state);
  void SetSubtree(int node, CheckState state);
  /// The node's state from its children's, then its ancestors' as far as
  /// one changes.
  void Refresh(int node);

  std::vector<Node> nodes_;
  std::vector<int> roots_;
};

}  // namespace tellmar::ui
