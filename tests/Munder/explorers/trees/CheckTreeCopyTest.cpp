// Copies of the project tree for picking items: filters and preselection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeFixture.h"
#include "explorers/CheckTreeCopy.h"

namespace {

using namespace tellmar;

// Builds a mirrored project, then checks what CheckTreeCopy puts into a second tree and with which
// check states. Each test sets options, calls Copy for a fresh tree and picker, and goes on
// working with those two. The expected states read 0 for no box, 1 unchecked, 2 checked and 3 for
// a parent whose children differ.
class Picking : public tellmar::testing::TreeProject {
 protected:
  void SetUp() override {
    TreeProject::SetUp();
    const int node = AddMirrored();
    Add(node, kTypePageEntry, "Nokia/own.wml");
    Add(0, kTypePageEntry, "top.wml");
    Show();
  }
  // The labels of the copy, with the check state of each.
  std::vector<std::string> Copy(CheckTreeOptions options) {
    copy = std::make_unique<MemoryItemTree>();
    picker = std::make_unique<CheckTreeCopy>(tree, *copy, options);
    picker->Fill();
    std::vector<std::string> labels;
    (void)Traverse(
        *copy, 0,
        [&](TreeItem h) {
          labels.push_back(copy->GetItemText(h) + ":" + std::to_string(copy->GetCheckState(h)));
          return true;
        },
        true);
    return labels;
  }
  // Declared before picker: members are destroyed in reverse order, so the picker goes while the
  // tree it was given still exists.
  std::unique_ptr<MemoryItemTree> copy;
  std::unique_ptr<CheckTreeCopy> picker;
};

TEST_F(Picking, FiltersKeepTheRootAndTheWantedBranches) {
  CheckTreeOptions options;
  options.checkBoxes = false;
  options.deviceNodeFilter = tree.GetItemData(Item("Nokia"));
  EXPECT_EQ(Copy(options), (std::vector<std::string>{"Site:0", "Nokia:0", "f:0", "p.wml:0", "own.wml:0"}));
  EXPECT_FALSE(picker->Toggle(copy->GetChildItem(copy->GetRootItem()))) << "no boxes: the click is the tree's";

  options.deviceNodeFilter = nullptr;
  options.checkBoxes = true;
  // Without a selection to start from, everything starts checked.
  EXPECT_EQ(Copy(options), (std::vector<std::string>{"Site:2", "Nokia:2", "f:2", "p.wml:2", "own.wml:2", "top.wml:2"}));
}

TEST_F(Picking, ASelectionInTheAllDevicesNodePreselectsItsLinkedCopies) {
  CheckTreeOptions options;
  options.copyFromSelection = true;
  tree.SelectItem(Item("All/f/p.all"));
  EXPECT_EQ(Copy(options), (std::vector<std::string>{"Site:3", "Nokia:3", "f:2", "p.wml:2", "own.wml:1", "top.wml:1"}));
  tree.SelectItem(Item("All"));
  Copy(options);
  // Partly checked parents do not count: Nokia and Site have state 3, which leaves f and p.wml.
  EXPECT_EQ(picker->CountChecked(), 2) << "every linked item: the folder and the page";

  tree.SelectItem(Item("Nokia/own.wml"));
  EXPECT_EQ(Copy(options), (std::vector<std::string>{"Site:3", "Nokia:3", "f:1", "p.wml:1", "own.wml:2", "top.wml:1"}));
}

TEST_F(Picking, ListedItemsStartCheckedAndTheListEndsAsTheCheckedOnes) {
  std::vector<CProjectItem*> listed{tree.GetItemData(Item("top.wml"))};
  CheckTreeOptions options;
  options.listed = &listed;
  options.checkListed = true;
  EXPECT_EQ(Copy(options), (std::vector<std::string>{"Site:3", "Nokia:1", "f:1", "p.wml:1", "own.wml:1", "top.wml:2"}));
  ASSERT_TRUE(picker->Toggle(0));  // no item: nothing
  EXPECT_EQ(picker->CountChecked(), 1);
  // Toggling the unchecked Nokia node checks its whole branch.
  ASSERT_TRUE(picker->Toggle(copy->GetChildItem(copy->GetRootItem())));
  picker->Collect();
  std::vector<std::string> names;
  for (CProjectItem* item : listed) names.push_back(item->GetName());
  // Collect replaces the list in tree order, so top.wml, listed first before, now comes last and
  // only once.
  EXPECT_EQ(names, (std::vector<std::string>{"Nokia", "f", "p.wml", "own.wml", "top.wml"}));
}

}  // namespace
