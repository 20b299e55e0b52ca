// Commands on entries whose folders were never opened: a walk that reaches a folder fills it once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandFixture.h"

namespace {

using namespace tellmar;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Phone/f holds a.wml and b.wml; only the first level is shown.
class UnopenedFolders : public tellmar::testing::CommandProject {
 protected:
  void SetUp() override {
    CommandProject::SetUp();
    Nodes();
    const int f = Add(Id("Phone"), kTypeFolderEntry, "Phone/f");
    Add(f, kTypePageEntry, "Phone/f/a.wml");
    Add(f, kTypePageEntry, "Phone/f/b.wml");
    items.Reset("Site", P(""));
    phone = tree.GetNextSiblingItem(tree.PeekChildItem(tree.GetRootItem()));
    ASSERT_EQ(tree.GetItemText(phone), "Phone");
    ASSERT_EQ(tree.PeekChildItem(phone), 0u) << "not filled yet";
  }
  // The labels under `parent` as the tree holds them, filling nothing.
  Lines Held(TreeItem parent) const {
    Lines labels;
    for (TreeItem h = tree.PeekChildItem(parent); h != 0; h = tree.GetNextSiblingItem(h))
      labels.push_back(tree.GetItemText(h));
    return labels;
  }
  TreeItem phone = 0;
};

TEST_F(UnopenedFolders, FindingAnEntryFillsTheFoldersOnItsWayOnce) {
  const TreeItem a = Select("Phone/f/a.wml");
  ASSERT_NE(a, 0u);
  EXPECT_EQ(tree.GetSelection(), a);
  const TreeItem f = tree.GetParentItem(a);
  EXPECT_EQ(Held(phone), Lines{"f"});
  EXPECT_EQ(Held(f), (Lines{"a.wml", "b.wml"}));
  EXPECT_FALSE(tree.IsExpanded(phone)) << "filled, not opened";
  // Reached again, opened, walked over: nothing is added twice.
  EXPECT_EQ(Item("Phone/f/b.wml"), tree.GetNextSiblingItem(a));
  tree.Expand(phone);
  tree.Expand(f);
  EXPECT_EQ(CountDataItems(tree, 0), 5);
  EXPECT_EQ(Held(f), (Lines{"a.wml", "b.wml"}));
}

TEST_F(UnopenedFolders, DeleteRenameAndDropInFoldersNeverOpened) {
  // Deleting a folder that was never filled closes and drops what it holds.
  ASSERT_EQ(dynamic_cast<CProjectFileItem*>(tree.GetItemData(Item("Phone/f/a.wml")))->OpenExisting(), 0);
  items.Reset("Site", P(""));
  const TreeItem f = FindItem(tree, P("Phone/f"), 0, true);
  ASSERT_NE(f, 0u);
  tree.SelectItem(f);
  dialogs.deleteAnswers = {{true, false}};
  EXPECT_TRUE(DeleteSelection(context));
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112"}));

  // A rename of an entry reached by its path.
  const int g = Add(Id("Phone"), kTypeFolderEntry, "Phone/g");
  Add(g, kTypePageEntry, "Phone/g/a.wml");
  items.Reset("Site", P(""));
  const RenameHooks hooks = CommandRenameHooks(&project, [this] { return context; });
  EXPECT_EQ(EndLabelEdit(items, Item("Phone/g/a.wml"), "c.wml", false, hooks), LabelEdit::Accepted);
  EXPECT_TRUE(fs::exists(P("Phone/g/c.wml")));
  EXPECT_EQ(Held(tree.GetParentItem(Item("Phone/g/c.wml"))), Lines{"c.wml"});

  // A file dropped on a folder that holds entries but was never filled.
  items.Reset("Site", P(""));
  const TreeItem folder = FindItem(tree, P("Phone/g"), 0, true);
  ASSERT_NE(folder, 0u);
  ASSERT_EQ(tree.PeekChildItem(folder), 0u);
  std::string source = dir.Write("in/x.wml", "dropped");
  ASSERT_NE(AddFileToProject(context, folder, "x.wml", source, true), 0u);
  EXPECT_EQ(Held(folder), (Lines{"c.wml", "x.wml"}));
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/g 12", "Phone/g/c.wml 21", "Phone/g/x.wml 21"}));
}

}  // namespace
