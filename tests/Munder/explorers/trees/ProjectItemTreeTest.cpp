// Filling a project tree from a project file, one folder level at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TreeFixture.h"
#include "explorers/ItemOrder.h"
#include "model/project/ProjectFolderItem.h"

namespace {

using namespace tellmar;

// Checks how ProjectItemTree turns project entries into tree items on demand. Add writes entries
// to the project, Reset builds the root and its first level, and the expanding handler set in the
// fixture fills a deeper folder when its children are first asked for. GetChildItem sets off that
// filling while PeekChildItem only looks, so the tests use Peek wherever a folder must stay
// unfilled.
class FilledTree : public tellmar::testing::TreeProject {
 protected:
  std::vector<std::string> Children(TreeItem parent) const {
    std::vector<std::string> labels;
    for (TreeItem h = tree.GetChildItem(parent); h != 0; h = tree.GetNextSiblingItem(h))
      labels.push_back(tree.GetItemText(h) + ":" + std::to_string(tree.GetItemImage(h)));
    return labels;
  }
};

TEST_F(FilledTree, TheRootLevelComesSortedAndFoldersFillWhenOpened) {
  const int node = Add(0, kTypeDeviceNodeEntry, "Phone");
  const int all = Add(0, kTypeAllDevicesEntry, "All Devices");
  Add(0, kTypePageEntry, "b.wml");
  Add(0, kTypeFolderEntry, "empty");
  const int images = Add(node, kTypeFolderEntry, "images");
  Add(images, kTypeImageEntry, "logo.wbmp");
  Add(node, kTypeLinkedPage, "index.wml");
  Add(all, kTypePageEntry, "index.all");

  items.Reset("Site", P(""));
  const TreeItem root = tree.GetRootItem();
  EXPECT_EQ(tree.GetItemText(root), "Site");
  EXPECT_EQ(tree.GetItemImage(root), kImageProjectRoot);
  // Entries were added as Phone, All Devices, b.wml, empty; the numbers after the colons are the
  // pictures, such as 7 for a device node and 2 for a page.
  EXPECT_EQ(Children(root), (std::vector<std::string>{"All Devices:6", "Phone:7", "empty:0", "b.wml:2"}));
  ASSERT_NE(items.GetAllDevicesNode(), nullptr);
  EXPECT_EQ(items.GetAllDevicesNode()->GetName(), "All Devices");

  // Nothing below the first level until a folder is opened or a walk
  // reaches into it; until then the expand buttons tell what holds entries.
  const TreeItem phone = tree.PeekChildItem(root) != 0 ? tree.GetNextSiblingItem(tree.PeekChildItem(root)) : 0;
  ASSERT_NE(phone, 0u);
  EXPECT_EQ(tree.GetItemText(phone), "Phone");
  EXPECT_EQ(tree.PeekChildItem(phone), 0u);
  EXPECT_TRUE(tree.ItemHasChildren(phone));
  const TreeItem empty = tree.GetNextSiblingItem(phone);
  EXPECT_FALSE(tree.ItemHasChildren(empty)) << "a folder with nothing in it has no expand button";
  // The count walks the whole tree and so fills it: four items on the first level, images and
  // index.wml under Phone, logo.wbmp in images and index.all under All Devices. The root has no
  // project item and is not counted.
  EXPECT_EQ(CountDataItems(tree, 0), 8);
  EXPECT_EQ(Children(phone), (std::vector<std::string>{"images:0", "index.wml:8"}));
  EXPECT_FALSE(tree.IsExpanded(phone)) << "filled by the walk, not opened";

  // The entry stores only the file name, so the item's path comes from the folders above it in the
  // project, not from the path given to Add.
  const TreeItem logo = Item("Phone/images/logo.wbmp");
  ASSERT_NE(logo, 0u);
  EXPECT_EQ(tree.GetItemData(logo)->GetOwner(), tree.GetItemData(phone)) << "owned by its device node";
  EXPECT_EQ(items.GetItemPath(logo), "\\Phone\\images\\logo.wbmp");
  EXPECT_EQ(items.GetItemPath(root), "\\");
}

// Publishing lists a folder's entries and may reach into the tree meanwhile
// (a linked page's source), under a factory of its own.
TEST_F(FilledTree, AFolderFillingDuringAListingLeavesTheListingAlone) {
  const int node = Add(0, kTypeDeviceNodeEntry, "Phone");
  Add(node, kTypePageEntry, "Phone/a.wml");
  Add(node, kTypePageEntry, "Phone/b.wml");
  const int other = Add(0, kTypeDeviceNodeEntry, "Ericsson");
  Add(other, kTypePageEntry, "Ericsson/c.wml");
  items.Reset("Site", P(""));
  // Ericsson sorts before Phone although it was added later, and Peek leaves both nodes unfilled.
  const TreeItem ericsson = tree.PeekChildItem(tree.GetRootItem());
  const TreeItem phone = tree.GetNextSiblingItem(ericsson);
  ASSERT_EQ(tree.GetItemText(phone), "Phone");

  std::vector<std::string> listed;
  CProjectItem* item = nullptr;
  for (int end = project.FindFirstEntry(node, item, P("Phone")); end == 0;
       end = project.FindNextEntry(item, P("Phone"))) {
    listed.push_back(item->GetName());
    // The listing hands over each item, so the loop has to delete it. The tree makes items of its
    // own when the next line fills Phone, in the middle of this listing.
    delete item;
    (void)tree.GetChildItem(phone);
  }
  project.EndEntryEnumeration();
  // If both enumerations shared one position, the listing would lose or repeat b.wml after the
  // first round.
  EXPECT_EQ(listed, (std::vector<std::string>{"a.wml", "b.wml"}));
  EXPECT_EQ(Children(phone), (std::vector<std::string>{"a.wml:2", "b.wml:2"}));

  // Ericsson is still unfilled here, so its page has to be created while the project has no
  // factory set.
  project.SetItemFactory(nullptr);
  EXPECT_EQ(Children(ericsson), (std::vector<std::string>{"c.wml:2"})) << "filled by the tree's own factory";
  project.SetItemFactory(&factory);
}

TEST_F(FilledTree, ResetStartsOverAndAnItemWithoutEntryFillsNothing) {
  Add(0, kTypePageEntry, "a.wml");
  items.Reset("Site", P(""));
  items.Reset("Renamed", P(""));
  EXPECT_EQ(tree.GetNextSiblingItem(tree.GetRootItem()), 0u) << "one root only";
  EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "Renamed");
  // The second Reset must not leave the first filling behind, or a.wml would count twice.
  EXPECT_EQ(CountDataItems(tree, 0), 1);
  const TreeItem bare = tree.InsertItem(tree.GetRootItem(), "bare", 0, nullptr);
  EXPECT_FALSE(items.Populate(bare));
}

}  // namespace
