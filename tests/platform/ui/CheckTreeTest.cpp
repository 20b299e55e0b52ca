// The check-box tree's rules: parents follow their children, and what counts as chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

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
  // Builds small trees of check boxes, changes them by SetChecked, Toggle, SetAll and Add, and
  // compares the state of each affected node with what its children imply. Two fixed trees serve
  // the hand-written cases, and a long random run checks the same rule on a growing tree. In both
  // structs the tree must stay the first member and each parent must precede its children, because
  // members are initialized in declaration order and each Add uses the id returned by an earlier
  // one.
  CheckTree tree;
  int root = tree.Add(CheckTree::kNoNode, "root");
  int a = tree.Add(root, "a");
  int a1 = tree.Add(a, "a1");
  int a2 = tree.Add(a, "a2");
  int b = tree.Add(root, "b");
  int other = tree.Add(CheckTree::kNoNode, "other");
};

// root
//   folder
//     sub
//       a
//       b
//     c
struct Folders {
  CheckTree tree;
  int root = tree.Add(CheckTree::kNoNode, "Site");
  int folder = tree.Add(root, "f");
  int sub = tree.Add(folder, "s");
  int a = tree.Add(sub, "a.wml");
  int b = tree.Add(sub, "b.wml");
  int c = tree.Add(folder, "c.wml");
  CheckState S(int node) const { return tree.State(node); }
  std::size_t Count() const { return tree.FullyChecked().size(); }
};

}  // namespace

TEST(CheckTreeTest, ChildrenDecideTheirParentsUpToTheRoot) {
  Folders t;
  t.tree.Toggle(t.a);
  EXPECT_EQ(t.S(t.a), CheckState::Checked);
  // One of two children is checked, so sub is partial. The folder then has a partial and an
  // unchecked child, and is partial as well.
  EXPECT_EQ(t.S(t.sub), CheckState::Partial);
  EXPECT_EQ(t.S(t.folder), CheckState::Partial) << "partly checked children count as neither";
  EXPECT_EQ(t.S(t.root), CheckState::Partial);

  t.tree.SetChecked(t.b, true);
  EXPECT_EQ(t.S(t.sub), CheckState::Checked);
  EXPECT_EQ(t.S(t.folder), CheckState::Partial);
  t.tree.SetChecked(t.c, true);
  EXPECT_EQ(t.S(t.folder), CheckState::Checked);
  EXPECT_EQ(t.S(t.root), CheckState::Checked);
  // Parents count too: three files and the three nodes above them make 6.
  EXPECT_EQ(t.Count(), 6u);

  t.tree.SetChecked(t.a, false);
  EXPECT_EQ(t.S(t.sub), CheckState::Partial);
  EXPECT_EQ(t.S(t.folder), CheckState::Partial);
  // Clearing one file takes its three ancestors off the list as well, which leaves b and c.
  EXPECT_EQ(t.Count(), 2u);
}

TEST(CheckTreeTest, APartlyCheckedNodeTogglesToCheckedWithItsBranch) {
  Folders t;
  t.tree.SetChecked(t.b, true);
  ASSERT_EQ(t.S(t.folder), CheckState::Partial);
  t.tree.Toggle(t.folder);
  for (int node : {t.folder, t.sub, t.a, t.b, t.c}) EXPECT_EQ(t.S(node), CheckState::Checked) << node;
  t.tree.Toggle(t.folder);
  for (int node : {t.folder, t.sub, t.a, t.b, t.c}) EXPECT_EQ(t.S(node), CheckState::Unchecked) << node;
  // The root was not clicked; it follows its only child.
  EXPECT_EQ(t.S(t.root), CheckState::Unchecked);
  EXPECT_EQ(t.Count(), 0u);
}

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
  // Clearing a1 has just made the root partly checked, so this click checks the branch instead of
  // clearing it.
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
  // The nodes were checked in the order other, a2, b, so the result follows the tree and not the
  // clicks. Here a is missing because a1 is unchecked, and root because a is only partial.
  EXPECT_EQ(s.tree.FullyChecked(), (std::vector<int>{s.a2, s.b, s.other}));
  s.tree.SetAll(true);
  EXPECT_EQ(s.tree.FullyChecked(), (std::vector<int>{s.root, s.a, s.a1, s.a2, s.b, s.other}));
  // A child added under a checked parent leaves it partly checked.
  const int a3 = s.tree.Add(s.a, "a3");
  EXPECT_EQ(s.tree.State(s.a), CheckState::Partial);
  EXPECT_EQ(s.tree.State(s.root), CheckState::Partial);
  EXPECT_EQ(s.tree.State(a3), CheckState::Unchecked);
}

TEST(CheckTreeTest, EveryParentAgreesWithItsChildrenAfterAnyMixOfChanges) {
  // Parents keep counts of their children's states; a mix of additions,
  // clicks and whole-tree changes must leave each parent as its children say.
  CheckTree tree;
  // The fixed seed lets the same build repeat a failing run, so the step number in the message can
  // be reached again.
  std::mt19937 random(52);
  // Relies on ids running from 0 to Size() - 1. The tree must not be empty, since the remainder by
  // zero is undefined; that is why a root is added before the loop.
  const auto pick = [&] { return static_cast<int>(random() % tree.Size()); };
  tree.Add(CheckTree::kNoNode, "root");
  for (int step = 0; step < 2000; ++step) {
    switch (random() % 6) {
      case 0:
      // Two of six steps grow the tree, and one in eight of those adds another top-level node.
      case 1: tree.Add(random() % 8 == 0 ? CheckTree::kNoNode : pick(), "n"); break;
      case 2: tree.SetChecked(pick(), random() % 2 == 0); break;
      case 3:
      case 4: tree.Toggle(pick()); break;
      default:
        // Kept rare, about one step in 300, because setting the whole tree wipes out the mixed
        // states that the other steps build up.
        if (random() % 50 == 0) tree.SetAll(random() % 2 == 0);
        break;
    }
    for (int node = 0; node < static_cast<int>(tree.Size()); ++node) {
      const std::vector<int>& children = tree.Children(node);
      // Leaves have nothing to agree with. Without this skip both counts would be 0 of 0 and each
      // leaf would be expected to be Checked.
      if (children.empty()) continue;
      const auto count = [&](CheckState state) {
        return std::count_if(children.begin(), children.end(), [&](int c) { return tree.State(c) == state; });
      };
      const auto all = static_cast<std::ptrdiff_t>(children.size());
      // Partial children add to neither count, so a single one is enough to make the parent
      // Partial.
      const CheckState expected = count(CheckState::Checked) == all     ? CheckState::Checked
                                  : count(CheckState::Unchecked) == all ? CheckState::Unchecked
                                                                        : CheckState::Partial;
      // The assertion ends the test at the first mismatch, before later steps change the tree that
      // shows it.
      ASSERT_EQ(tree.State(node), expected) << "node " << node << " after step " << step;
    }
  }
}
