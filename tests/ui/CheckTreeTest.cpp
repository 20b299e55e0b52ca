// The check-box tree's rules: parents follow their children, and what counts as chosen.
#include <gtest/gtest.h>

#include "ui/CheckTree.h"

using tellmar::ui::CheckState;
using tellmar::ui::CheckTree;

namespace {

// root
//   a
//     a1
//     a2
//   b
// other
struct Sample {
  CheckTree tree;
  int root = tree.Add(CheckTree::kNoNode, "root");
  int a = tree.Add(root, "a");
  int a1 = tree.Add(a, "a1");
  int a2 = tree.Add(a, "a2");
  int b = tree.Add(root, "b");
  int other = tree.Add(CheckTree::kNoNode, "other");
};

}  // namespace

TEST(CheckTreeTest, ParentsFollowTheirChildrenThroughEveryLevel) {
  Sample s;
  s.tree.SetChecked(s.a1, true);
  EXPECT_EQ(s.tree.State(s.a), CheckState::Partial);
  EXPECT_EQ(s.tree.State(s.root), CheckState::Partial);
  EXPECT_EQ(s.tree.State(s.other), CheckState::Unchecked);

  s.tree.SetChecked(s.a2, true);
  EXPECT_EQ(s.tree.State(s.a), CheckState::Checked);
  EXPECT_EQ(s.tree.State(s.root), CheckState::Partial);
  s.tree.SetChecked(s.b, true);
  EXPECT_EQ(s.tree.State(s.root), CheckState::Checked);

  // A click on a partly checked parent checks everything below it, a
  // click on a checked one clears it.
  s.tree.SetChecked(s.a1, false);
  s.tree.Toggle(s.root);
  for (int node : {s.root, s.a, s.a1, s.a2, s.b}) EXPECT_EQ(s.tree.State(node), CheckState::Checked) << node;
  s.tree.Toggle(s.a);
  EXPECT_EQ(s.tree.State(s.a1), CheckState::Unchecked);
  EXPECT_EQ(s.tree.State(s.root), CheckState::Partial);
}

TEST(CheckTreeTest, FullyCheckedListsCheckedNodesInTreeOrderAndLeavesOutPartlyCheckedParents) {
  Sample s;
  EXPECT_FALSE(s.tree.AnyChecked());
  s.tree.SetChecked(s.other, true);
  s.tree.SetChecked(s.a2, true);
  s.tree.SetChecked(s.b, true);
  EXPECT_TRUE(s.tree.AnyChecked());
  EXPECT_EQ(s.tree.FullyChecked(), (std::vector<int>{s.a2, s.b, s.other}));
  s.tree.SetAll(true);
  EXPECT_EQ(s.tree.FullyChecked(), (std::vector<int>{s.root, s.a, s.a1, s.a2, s.b, s.other}));
  // A child added under a checked parent leaves it partly checked.
  const int a3 = s.tree.Add(s.a, "a3");
  EXPECT_EQ(s.tree.State(s.a), CheckState::Partial);
  EXPECT_EQ(s.tree.State(s.root), CheckState::Partial);
  EXPECT_EQ(s.tree.State(a3), CheckState::Unchecked);
}
