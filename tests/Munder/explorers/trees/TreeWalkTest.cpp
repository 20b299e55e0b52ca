// Walking, ordering and finding in a project tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeFixture.h"
#include "explorers/ItemOrder.h"
#include "explorers/RelativeLink.h"
#include "explorers/TreeWalk.h"

namespace {

using namespace tellmar;
using tellmar::testing::SmallTree;

// Checks walking, searching, sorting and opening on small in-memory trees, then the pictures and
// relative links of items. The fixture builds Site with Phone and other below it, where Phone
// holds img with Logo.gif, and index.wml. The handles kept from Add serve as starting points and
// expected results. The later tests build their own tree or need none.
class Walk : public ::testing::Test {
 protected:
  Walk() {
    node = t.Add(0, kTypeDeviceNodeEntry, "/p/Phone");
    folder = t.Add(node, kTypeFolderEntry, "/p/Phone/img");
    logo = t.Add(folder, kTypeImageEntry, "/p/Phone/img/Logo.gif");
    page = t.Add(node, kTypePageEntry, "/p/Phone/index.wml");
    other = t.Add(0, kTypeFolderEntry, "/p/other");
  }
  std::vector<std::string> Labels(TreeItem start, bool includeStart, const std::string& stopAt = "") {
    std::vector<std::string> seen;
    last = Traverse(
        t.tree, start,
        [&](TreeItem h) {
          seen.push_back(t.tree.GetItemText(h));
          // The label is stored before the comparison, so the item that stops the walk is still
          // part of the result.
          return seen.back() != stopAt;
        },
        includeStart);
    return seen;
  }
  SmallTree t;
  TreeItem node, folder, logo, page, other;
  bool last = false;
};

TEST_F(Walk, VisitsDepthFirstAndStopsWhenAsked) {
  EXPECT_EQ(Labels(0, true), (std::vector<std::string>{"Site", "Phone", "img", "Logo.gif", "index.wml", "other"}));
  EXPECT_TRUE(last);
  EXPECT_EQ(Labels(node, false), (std::vector<std::string>{"img", "Logo.gif", "index.wml"}));
  // Returning false ends the whole walk, not just the branch: index.wml and other come later and
  // are not seen.
  EXPECT_EQ(Labels(0, false, "Logo.gif"), (std::vector<std::string>{"Phone", "img", "Logo.gif"}));
  EXPECT_FALSE(last);
  // Site carries no project item, which leaves five of the six.
  EXPECT_EQ(CountDataItems(t.tree, 0), 5);
  // The start item counts too: img itself and Logo.gif.
  EXPECT_EQ(CountDataItems(t.tree, folder), 2);

  MemoryItemTree empty;
  // The visitor would stop at once, but an empty tree gives it nothing to visit, so the walk
  // counts as finished.
  EXPECT_TRUE(Traverse(
      empty, 0, [](TreeItem) { return false; }, true));
}

TEST_F(Walk, FindsByExactPathAndFilesWithoutRegardToCase) {
  EXPECT_EQ(FindItem(t.tree, "/p/Phone/img/Logo.gif", 0, true), logo);
  EXPECT_EQ(FindItem(t.tree, "/p/phone/img/logo.gif", 0, true), 0u);
  EXPECT_EQ(FindItem(t.tree, "/p/other", t.root, false), other);
  // The item a search starts from is itself a candidate.
  EXPECT_EQ(FindItem(t.tree, "/p/Phone/index.wml", page, false), page);
  // FindFileItem ignores case in the folder part of the path as well as in the file name.
  EXPECT_EQ(FindFileItem(t.tree, t.root, "/P/PHONE/IMG/LOGO.GIF"), logo);
  EXPECT_EQ(FindFileItem(t.tree, 0, "/p/phone/img"), 0u) << "folders are not files";
}

TEST_F(Walk, ExpandingAllFillsFoldersOnTheWay) {
  const TreeItem lazy = t.Add(other, kTypeFolderEntry, "/p/other/lazy");
  int filled = 0;
  // The handler is called for other folders too and must act on lazy alone. It adds a child while
  // ExpandAll is under way, as a real project tree does when it fills a folder.
  t.tree.SetExpandingHandler([&](TreeItem h) {
    if (h != lazy) return;
    ++filled;
    t.Add(lazy, kTypeFolderEntry, "/p/other/lazy/deeper");
  });
  ExpandAll(t.tree, 0);
  // A second call for lazy would add a second "deeper" below it.
  EXPECT_EQ(filled, 1);
  const TreeItem deeper = FindItem(t.tree, "/p/other/lazy/deeper", 0, true);
  ASSERT_NE(deeper, 0u);
  EXPECT_TRUE(t.tree.IsExpanded(lazy));
  EXPECT_TRUE(t.tree.IsExpanded(t.root));
  CollapseAll(t.tree, 0);
  EXPECT_FALSE(t.tree.IsExpanded(lazy));
  EXPECT_FALSE(t.tree.IsExpanded(t.root));
}

TEST(ItemOrder, DeviceNodesThenFoldersThenFilesEachByName) {
  SmallTree t;
  // The items go in deliberately mixed, by kind as well as by name.
  for (auto [type, path] : std::vector<std::pair<DWORD, std::string>>{{kTypePageEntry, "/p/b.wml"},
                                                                      {kTypeImageEntry, "/p/C.gif"},
                                                                      {kTypeFolderEntry, "/p/z"},
                                                                      {kTypePageEntry, "/p/A.wml"},
                                                                      {kTypeDeviceNodeEntry, "/p/Nokia"},
                                                                      {kTypeAllDevicesEntry, "/p/All"},
                                                                      {kTypeDeviceNodeEntry, "/p/Ericsson"}})
    t.Add(0, type, path);
  SortProjectChildren(t.tree, t.root);
  std::vector<std::string> order;
  for (TreeItem h = t.tree.GetChildItem(t.root); h != 0; h = t.tree.GetNextSiblingItem(h))
    order.push_back(t.tree.GetItemText(h));
  // Names compare without regard to case, or C.gif would come before b.wml. Images and pages form
  // one group.
  EXPECT_EQ(order, (std::vector<std::string>{"All", "Ericsson", "Nokia", "z", "A.wml", "b.wml", "C.gif"}));
}

TEST(ItemOrder, PicturesByKind) {
  // The linked flag changes the picture of a kind: a folder with kTypeLinked gets
  // kImageLinkedFolder in place of kImageFolder.
  const std::pair<DWORD, int> cases[] = {
      {kTypeFolderEntry, kImageFolder},
      {kTypeFolderEntry | kTypeLinked, kImageLinkedFolder},
      {kTypePageEntry, kImagePage},
      {kTypeLinkedPage, kImageLinkedPage},
      {kTypeImageEntry, kImageImage},
      {kTypeLinkedImage, kImageLinkedImage},
      {kTypeFile, kImageOtherFile},
      {kTypeLinkedFile, kImageLinkedOtherFile},
      {kTypeDeviceNodeEntry, kImageDeviceNode},
      {kTypeAllDevicesEntry, kImageAllDevices},
  };
  for (auto [type, image] : cases) EXPECT_EQ(ImageForType(type), image) << std::hex << type;
}

TEST(RelativeLink, FromThePageFolderWithBlanksEscaped) {
  const struct {
    const char* entry;
    const char* link;
  } cases[] = {
      {"/project/dev/img/logo my.gif", "img/logo%20my.gif"},
      {"/project/dev/b.wml", "b.wml"},
      {"/project/x.wml", "../x.wml"},
      {"/project/dev/./sub/../c%.wml", "c%.wml"},
  };
  // Links start from the page's folder, /project/dev, so /project/x.wml needs one step up. The "."
  // and "sub/.." steps are resolved first, a blank becomes %20, and a percent sign stays as it is.
  for (const auto& c : cases) EXPECT_EQ(RelativeLink("/project/dev/a.wml", c.entry), c.link) << c.entry;
}

}  // namespace
