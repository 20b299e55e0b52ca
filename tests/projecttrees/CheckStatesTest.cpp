// Tri-state check boxes: a branch follows its item, parents follow their children.
#include <gtest/gtest.h>

#include "TreeFixture.h"
#include "explorers/CheckStates.h"

namespace {

using namespace tellmar;
using tellmar::testing::SmallTree;

// The tree is root > folder > (sub > (a, b), c), six items with the root, and all start unchecked.
// The expected states and counts follow from this shape.
class Checks : public ::testing::Test {
 protected:
  Checks() {
    folder = t.Add(0, kTypeFolderEntry, "/p/f");
    sub = t.Add(folder, kTypeFolderEntry, "/p/f/s");
    a = t.Add(sub, kTypePageEntry, "/p/f/s/a.wml");
    b = t.Add(sub, kTypePageEntry, "/p/f/s/b.wml");
    c = t.Add(folder, kTypePageEntry, "/p/f/c.wml");
    for (TreeItem h : {t.root, folder, sub, a, b, c}) t.tree.SetCheckState(h, kCheckUnchecked);
  }
  int S(TreeItem h) const { return t.tree.GetCheckState(h); }
  SmallTree t;
  TreeItem folder, sub, a, b, c;
};

TEST_F(Checks, ChildrenDecideTheirParentsUpToTheRoot) {
  SetCheck(t.tree, a, CheckAction::Toggle);
  EXPECT_EQ(S(a), kCheckChecked);
  EXPECT_EQ(S(sub), kCheckPartly);
  // The folder holds a partly checked sub and an unchecked c; a partly checked child alone keeps
  // its parent from being unchecked.
  EXPECT_EQ(S(folder), kCheckPartly) << "partly checked children count as neither";
  EXPECT_EQ(S(t.root), kCheckPartly);

  SetCheck(t.tree, b, CheckAction::Check);
  EXPECT_EQ(S(sub), kCheckChecked);
  EXPECT_EQ(S(folder), kCheckPartly);
  SetCheck(t.tree, c, CheckAction::Check);
  EXPECT_EQ(S(folder), kCheckChecked);
  EXPECT_EQ(S(t.root), kCheckChecked);
  // All six: the three pages, sub, folder and the root, which counts although it has no project
  // item.
  EXPECT_EQ(CountChecked(t.tree), 6);

  SetCheck(t.tree, a, CheckAction::Uncheck);
  EXPECT_EQ(S(sub), kCheckPartly);
  EXPECT_EQ(S(folder), kCheckPartly);
  // Only b and c are left, as partly checked parents are not counted.
  EXPECT_EQ(CountChecked(t.tree), 2);
}

TEST_F(Checks, APartlyCheckedItemTogglesToCheckedWithItsBranch) {
  SetCheck(t.tree, b, CheckAction::Check);
  ASSERT_EQ(S(folder), kCheckPartly);
  // The first toggle fills the mixed branch, a and c included; only the second one clears it.
  SetCheck(t.tree, folder, CheckAction::Toggle);
  for (TreeItem h : {folder, sub, a, b, c}) EXPECT_EQ(S(h), kCheckChecked);
  SetCheck(t.tree, folder, CheckAction::Toggle);
  for (TreeItem h : {folder, sub, a, b, c}) EXPECT_EQ(S(h), kCheckUnchecked);
  // The folder is the root's only child, so the root follows it fully.
  EXPECT_EQ(S(t.root), kCheckUnchecked);

  SetCheck(t.tree, 0, CheckAction::Toggle);  // no item: nothing
  EXPECT_EQ(CountChecked(t.tree), 0);
}

}  // namespace
