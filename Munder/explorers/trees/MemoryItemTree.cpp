// A tree kept in memory: the project trees' rules run headless against it.
#include "explorers/MemoryItemTree.h"

#include <algorithm>

#include "model/project/ProjectItem.h"

namespace tellmar {

// Keeps the tree as nodes owned by vectors, top_ for the top level and children below it, so
// erasing a node frees its branch. Item 0 means no item to most getters, but the top level to
// PeekChildItem, InsertItem and SortChildren. Deleting first releases the data and selection of a
// branch, then erases its node. The destructor goes the same way, so owned data is freed too.
MemoryItemTree::~MemoryItemTree() {
  while (!top_.empty()) DeleteItem(H(top_.back().get()));
}

TreeItem MemoryItemTree::GetRootItem() const { return top_.empty() ? 0 : H(top_.front().get()); }

TreeItem MemoryItemTree::PeekChildItem(TreeItem item) const {
  if (item == 0) return GetRootItem();
  const Node* node = N(item);
  return node->children.empty() ? 0 : H(node->children.front().get());
}

TreeItem MemoryItemTree::GetNextSiblingItem(TreeItem item) const {
  if (item == 0) return 0;
  Node* node = N(item);
  const auto& siblings = Siblings(node);
  // Where the item last stood, put right when the siblings have changed since.
  if (node->position >= siblings.size() || siblings[node->position].get() != node) {
    // After the first of three siblings is deleted, the second still has position 1, where the
    // third now stands. The mismatch renumbers the whole level once, so a walk need not search at
    // each step.
    for (size_t i = 0; i < siblings.size(); ++i) siblings[i]->position = i;
  }
  const size_t next = node->position + 1;
  return next < siblings.size() ? H(siblings[next].get()) : 0;
}

TreeItem MemoryItemTree::GetParentItem(TreeItem item) const { return item == 0 ? 0 : H(N(item)->parent); }

TreeItem MemoryItemTree::InsertItem(TreeItem parent, const std::string& text, int image, CProjectItem* data) {
  auto node = std::make_unique<Node>();
  node->parent = parent == 0 ? nullptr : N(parent);
  node->text = text;
  node->image = image;
  node->data = data;
  Node* raw = node.get();
  auto& siblings = parent == 0 ? top_ : N(parent)->children;
  raw->position = siblings.size();
  siblings.push_back(std::move(node));
  return H(raw);
}

// Works through the children before the node itself, and leaves the nodes in place: DeleteItem
// erases them afterwards. Data is deleted only when the tree owns it.
void MemoryItemTree::Release(Node* node) {
  for (auto& child : node->children) Release(child.get());
  if (selection_ == H(node)) selection_ = 0;
  if (ownsData_) delete node->data;
  node->data = nullptr;
}

void MemoryItemTree::DeleteItem(TreeItem item) {
  if (item == 0) return;
  Node* node = N(item);
  Release(node);
  auto& siblings = Siblings(node);
  siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](auto& n) { return n.get() == node; }));
}

CProjectItem* MemoryItemTree::GetItemData(TreeItem item) const { return item == 0 ? nullptr : N(item)->data; }
std::string MemoryItemTree::GetItemText(TreeItem item) const { return item == 0 ? "" : N(item)->text; }
void MemoryItemTree::SetItemText(TreeItem item, const std::string& text) { N(item)->text = text; }
int MemoryItemTree::GetItemImage(TreeItem item) const { return item == 0 ? -1 : N(item)->image; }
void MemoryItemTree::SetItemImage(TreeItem item, int image) { N(item)->image = image; }

// The flag lets a folder that is not yet filled show that it has something inside.
bool MemoryItemTree::ItemHasChildren(TreeItem item) const {
  return item != 0 && (N(item)->hasChildren || !N(item)->children.empty());
}
void MemoryItemTree::SetItemHasChildren(TreeItem item, bool has) { N(item)->hasChildren = has; }
bool MemoryItemTree::IsExpanded(TreeItem item) const { return item != 0 && N(item)->expanded; }

void MemoryItemTree::Expand(TreeItem item) {
  if (item == 0 || N(item)->expanded || !ItemHasChildren(item)) return;
  if (expanding_) expanding_(item);
  // Asked again because the callback may have found the folder empty and cleared the flag; such an
  // item stays closed.
  N(item)->expanded = ItemHasChildren(item);
}

void MemoryItemTree::Collapse(TreeItem item) {
  if (item != 0) N(item)->expanded = false;
}

int MemoryItemTree::GetCheckState(TreeItem item) const { return item == 0 ? kCheckNone : N(item)->check; }
void MemoryItemTree::SetCheckState(TreeItem item, int state) { N(item)->check = state; }

void MemoryItemTree::SortChildren(TreeItem parent, const std::function<bool(TreeItem, TreeItem)>& less) {
  auto& children = parent == 0 ? top_ : N(parent)->children;
  // Stored positions are not updated here; GetNextSiblingItem corrects them when it next meets a
  // wrong one.
  std::stable_sort(children.begin(), children.end(),
                   [&](const auto& a, const auto& b) { return less(H(a.get()), H(b.get())); });
}

}  // namespace tellmar
