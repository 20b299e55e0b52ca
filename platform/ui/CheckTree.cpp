// A tree of labelled nodes with tri-state check boxes: a parent follows its children.
#include "ui/CheckTree.h"

#include <utility>

namespace tellmar::ui {

int CheckTree::Add(int parent, std::string label) {
  const int id = static_cast<int>(nodes_.size());
  Node node;
  node.parent = parent;
  node.label = std::move(label);
  nodes_.push_back(std::move(node));
  if (parent == kNoNode) {
    roots_.push_back(id);
  } else {
    nodes_[Index(parent)].children.push_back(id);
    // A checked parent that gains an unchecked child is no longer fully checked.
    UpdateAncestors(id);
  }
  return id;
}

void CheckTree::Clear() {
  nodes_.clear();
  roots_.clear();
}

void CheckTree::SetSubtree(int node, CheckState state) {
  nodes_[Index(node)].state = state;
  for (int child : nodes_[Index(node)].children) SetSubtree(child, state);
}

void CheckTree::UpdateAncestors(int node) {
  for (int parent = Parent(node); parent != kNoNode; parent = Parent(parent)) {
    bool all = true;
    bool none = true;
    for (int child : nodes_[Index(parent)].children) {
      const CheckState state = nodes_[Index(child)].state;
      if (state != CheckState::Checked) all = false;
      if (state != CheckState::Unchecked) none = false;
    }
    nodes_[Index(parent)].state = all ? CheckState::Checked : none ? CheckState::Unchecked : CheckState::Partial;
  }
}

void CheckTree::SetChecked(int node, bool checked) {
  SetSubtree(node, checked ? CheckState::Checked : CheckState::Unchecked);
  UpdateAncestors(node);
}

void CheckTree::Toggle(int node) { SetChecked(node, State(node) != CheckState::Checked); }

void CheckTree::SetAll(bool checked) {
  for (Node& node : nodes_) node.state = checked ? CheckState::Checked : CheckState::Unchecked;
}

bool CheckTree::AnyChecked() const {
  for (const Node& node : nodes_) {
    if (node.state == CheckState::Checked) return true;
  }
  return false;
}

std::vector<int> CheckTree::PreOrder() const {
  std::vector<int> order;
  order.reserve(nodes_.size());
  std::vector<int> pending(roots_.rbegin(), roots_.rend());
  while (!pending.empty()) {
    const int node = pending.back();
    pending.pop_back();
    order.push_back(node);
    const auto& children = nodes_[Index(node)].children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return order;
}

std::vector<int> CheckTree::FullyChecked() const {
  std::vector<int> checked;
  for (int node : PreOrder()) {
    if (State(node) == CheckState::Checked) checked.push_back(node);
  }
  return checked;
}

}  // namespace tellmar::ui
