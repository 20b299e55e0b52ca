// A tree of labelled nodes with tri-state check boxes: a parent follows its children.
#include "ui/CheckTree.h"

#include <utility>

namespace tellmar::ui {

// Keeps nodes in one array, where a node's id is its index, so ids hold until Clear. A node stores
// its state and how many of its children are checked and unchecked; a new child is entered in its
// parent's count as unchecked. SetChecked sends a state down through the subtree, then corrects
// the parent's counts and lets Refresh carry the change upwards. The counts must match the
// children's real states, because Refresh trusts them without looking at the children.
int CheckTree::Add(int parent, std::string label) {
  const int id = static_cast<int>(nodes_.size());
  Node node;
  node.parent = parent;
  node.label = std::move(label);
  nodes_.push_back(std::move(node));
  if (parent == kNoNode) {
    roots_.push_back(id);
  } else {
    Node& above = nodes_[Index(parent)];
    above.children.push_back(id);
    ++above.unchecked;
    // A checked parent that gains an unchecked child is no longer fully checked.
    Refresh(parent);
  }
  return id;
}

void CheckTree::Clear() {
  nodes_.clear();
  roots_.clear();
}

// A partial child is in neither count, which is enough to keep its parent partial too.
void CheckTree::Count(int node, CheckState state, int delta) {
  Node& counted = nodes_[Index(node)];
  if (state == CheckState::Checked) counted.checked += delta;
  if (state == CheckState::Unchecked) counted.unchecked += delta;
}

// Fills the counts as if the children already had this state, so the caller must give it to them
// as well, as SetSubtree and SetAll do.
void CheckTree::SetState(int node, CheckState state) {
  Node& changed = nodes_[Index(node)];
  const int children = static_cast<int>(changed.children.size());
  changed.state = state;
  changed.checked = state == CheckState::Checked ? children : 0;
  changed.unchecked = state == CheckState::Unchecked ? children : 0;
}

void CheckTree::SetSubtree(int node, CheckState state) {
  SetState(node, state);
  for (int child : nodes_[Index(node)].children) SetSubtree(child, state);
}

void CheckTree::Refresh(int node) {
  // Each node counts its checked and unchecked children, so a change costs
  // a step per ancestor whose state it changes, not a look at every sibling.
  while (node != kNoNode) {
    Node& current = nodes_[Index(node)];
    const int children = static_cast<int>(current.children.size());
    // A leaf has no children to follow and keeps the state it was given.
    if (children == 0) return;
    const CheckState before = current.state;
    // With three children, 3 checked gives Checked, 3 unchecked gives Unchecked, and 2 checked
    // with 1 unchecked gives Partial.
    const CheckState after = current.checked == children     ? CheckState::Checked
                             : current.unchecked == children ? CheckState::Unchecked
                                                             : CheckState::Partial;
    // The parent's counts depend on this node's state alone, so nothing further up can change.
    if (after == before) return;
    current.state = after;
    node = current.parent;
    if (node == kNoNode) return;
    Count(node, before, -1);
    Count(node, after, +1);
  }
}

void CheckTree::SetChecked(int node, bool checked) {
  // Read before SetSubtree overwrites it; the parent's counts still hold the old state, which must
  // be taken out below.
  const CheckState before = State(node);
  const CheckState after = checked ? CheckState::Checked : CheckState::Unchecked;
  SetSubtree(node, after);
  const int parent = Parent(node);
  if (parent == kNoNode) return;
  Count(parent, before, -1);
  Count(parent, after, +1);
  Refresh(parent);
}

// A partial node becomes checked, not unchecked.
void CheckTree::Toggle(int node) { SetChecked(node, State(node) != CheckState::Checked); }

// Needs no Refresh, since parents and children all end in the same state.
void CheckTree::SetAll(bool checked) {
  for (std::size_t node = 0; node < nodes_.size(); ++node) {
    SetState(static_cast<int>(node), checked ? CheckState::Checked : CheckState::Unchecked);
  }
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
  // The stack is popped from the back, so roots and children go in reversed to come out in the
  // order they were added.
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

// A checked parent is listed, followed by its checked descendants; partial nodes are left out but
// their checked children are not.
std::vector<int> CheckTree::FullyChecked() const {
  std::vector<int> checked;
  for (int node : PreOrder()) {
    if (State(node) == CheckState::Checked) checked.push_back(node);
  }
  return checked;
}

}  // namespace tellmar::ui
