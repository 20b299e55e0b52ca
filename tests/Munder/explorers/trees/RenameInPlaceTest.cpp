// Renaming project items in place: refused names, replacing, extensions, folders and mirrors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TreeFixture.h"
#include "explorers/ProjectTreeRename.h"
#include "explorers/RenameRules.h"
#include "model/page/MunderDoc.h"

namespace {

using namespace tellmar;
using tellmar::testing::ReadAll;
namespace fs = std::filesystem;

// Runs in-place renames through EndLabelEdit and checks the result in four places: the returned
// LabelEdit, the tree, the files on disk and the project. A test adds entries, calls Show to load
// them, queues the answers to expected questions in the fake prompter and then calls Edit. Items
// are looked up by full path, so after a successful rename the next lookup has to use the new
// path.
class Rename : public tellmar::testing::TreeProject {
 protected:
  void SetUp() override {
    TreeProject::SetUp();
    hooks.settings = &project;
    // Both hooks give one extension whatever they are asked, so the expected names of new files
    // and mirrors are fixed.
    hooks.publisherExtension = [](const std::string&) { return std::string(".wml"); };
    hooks.imageExtension = [](const std::string&) { return std::string(".wbmp"); };
  }
  LabelEdit Edit(const std::string& path, const std::string& text) {
    return EndLabelEdit(items, Item(path), text, false, hooks);
  }

  RenameHooks hooks;
};

TEST_F(Rename, RefusedNamesLeaveEverythingAndEditAgain) {
  const int f = Add(0, kTypeFolderEntry, "f");
  Add(f, kTypePageEntry, "f/a.wml");
  Show();
  for (const char* name : {"..", ".", "a/b", "a:b", "x*.wml", " . "}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Edit("f/a.wml", name), LabelEdit::EditAgain);
    ASSERT_FALSE(shell.prompter.messages.empty());
    EXPECT_EQ(shell.prompter.messages.back().text, kInvalidNameMessage);
  }
  // Add writes each file's own path into it as content, so the content tells which file this was
  // before a rename.
  EXPECT_EQ(ReadAll(P("f/a.wml")), "f/a.wml");
  EXPECT_EQ(shell.prompter.messages.size(), 6u);
  EXPECT_EQ(Edit("f/a.wml", ""), LabelEdit::Ignored);
  // With the flag set, even a valid new name is ignored and the item stays where it was.
  EXPECT_EQ(EndLabelEdit(items, Item("f/a.wml"), "b.wml", true, hooks), LabelEdit::Ignored);
  EXPECT_NE(Item("f/a.wml"), 0u);
}

TEST_F(Rename, ACaseOnlyRenameAsksOnlyWhenAnotherFileHasTheName) {
  Add(0, kTypePageEntry, "index.wml");
  Add(0, kTypePageEntry, "other.wml");
  Show();
  // No other file is called Index.wml yet, so the rename goes through without a question. The test
  // needs a file system that tells upper from lower case.
  EXPECT_EQ(Edit("index.wml", "Index.wml"), LabelEdit::Accepted);
  EXPECT_TRUE(shell.prompter.messages.empty());
  EXPECT_EQ(ReadAll(P("Index.wml")), "index.wml");
  EXPECT_EQ(tree.GetItemText(Item("Index.wml")), "Index.wml");

  // other.wml -> Other.wml is a case-only rename too, but here "Other.wml" is another file.
  dir.Write("project/Other.wml", "keep me");
  // Answers are queued before the edit that asks. IDNO opens the label again and leaves both files
  // as they were.
  shell.prompter.answers = {IDNO};
  EXPECT_EQ(Edit("other.wml", "Other.wml"), LabelEdit::EditAgain);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].caption, "File exists!");
  EXPECT_EQ(ReadAll(P("Other.wml")), "keep me");
  EXPECT_EQ(ReadAll(P("other.wml")), "other.wml");
}

TEST_F(Rename, ReplacingRemovesTheOtherItemAndItsFile) {
  Add(0, kTypePageEntry, "a.wml");
  Add(0, kTypePageEntry, "b.wml");
  Show();
  shell.prompter.answers = {IDYES};
  // The typed "b" becomes b.wml, which is taken, so the question names the completed file and not
  // the typed text.
  EXPECT_EQ(Edit("a.wml", "b"), LabelEdit::Accepted) << "the publisher's extension is added";
  EXPECT_EQ(shell.prompter.messages.at(0).text,
            "A file named \"" + P("b.wml") + "\" already exists. Would you like to replace it?");
  EXPECT_EQ(ReadAll(P("b.wml")), "a.wml");
  EXPECT_FALSE(fs::exists(P("a.wml")));
  // The item that stood for the old b.wml has to leave the tree as well, or two items would share
  // one file.
  EXPECT_EQ(CountDataItems(tree, 0), 1);
  // The project file agrees after a reload.
  Show();
  EXPECT_EQ(CountDataItems(tree, 0), 1);
  EXPECT_NE(Item("b.wml"), 0u);
}

TEST_F(Rename, AFolderCarriesItsItemsAndTheRootRenamesTheProject) {
  const int f = Add(0, kTypeFolderEntry, "f");
  const int g = Add(f, kTypeFolderEntry, "f/g");
  Add(g, kTypeImageEntry, "f/g/i.gif");
  Show();
  EXPECT_EQ(Edit("f", "h"), LabelEdit::Accepted);
  const TreeItem image = Item("h/g/i.gif");
  ASSERT_NE(image, 0u);
  // Reading through the item's own path shows that the folder on disk and the paths of items two
  // levels down moved together.
  EXPECT_EQ(ReadAll(tree.GetItemData(image)->GetFullPath()), "f/g/i.gif");

  // The root has no project item and so no path to find it by, which is why this call does not go
  // through Edit.
  EXPECT_EQ(EndLabelEdit(items, tree.GetRootItem(), "My Site", false, hooks), LabelEdit::Accepted);
  EXPECT_EQ(project.GetProjectName(), "My Site");
  EXPECT_TRUE(fs::exists(P("Site.zpj"))) << "the project file keeps its name";
}

TEST_F(Rename, AllDevicesRenamesCarryTheLinkedMirrorsAlong) {
  AddMirrored();
  Show();
  // The id is taken before the rename and used after it to add a page, so an entry must keep its
  // id when its folder gets a new name.
  const int mirror = tree.GetItemData(Item("Nokia/f"))->GetEntryId();

  EXPECT_EQ(Edit("All/f", "g"), LabelEdit::Accepted);
  const TreeItem page = Item("Nokia/g/p.wml");
  ASSERT_NE(page, 0u) << "the mirror folder was renamed with its items";
  EXPECT_EQ(tree.GetItemData(Item("Nokia/g"))->GetLinkedPath(), "All/g");
  // The link of an item below the renamed folder has to change too, as it holds the full path from
  // the project folder.
  EXPECT_EQ(tree.GetItemData(page)->GetLinkedPath(), "All/g/p.all");
  EXPECT_TRUE(fs::is_directory(P("Nokia/g")));

  // A new mirror name already taken: the old mirror goes instead.
  Add(mirror, kTypePageEntry, "Nokia/g/q.wml");
  Show();
  ASSERT_NE(Item("Nokia/g/p.wml"), 0u);
  // Renaming p.all to q.all would turn the mirror p.wml into q.wml, a name the device's own page
  // already has.
  EXPECT_EQ(Edit("All/g/p.all", "q.all"), LabelEdit::Accepted);
  EXPECT_EQ(Item("Nokia/g/p.wml"), 0u);
  EXPECT_NE(Item("Nokia/g/q.wml"), 0u);
  EXPECT_TRUE(fs::exists(P("Nokia/g/p.wml"))) << "removed from the project only";
}

// Only a file of the all-devices node that is not an image, leaving ".all"
// (case ignored) under another name, brings the warning; No edits again.
TEST_F(Rename, TheExtensionWarningGuardsAllDevicesPagesLeavingAll) {
  const int node = AddMirrored();
  Show();
  const int allId = tree.GetItemData(Item("All"))->GetEntryId();
  Add(allId, kTypeImageEntry, "All/i.gif");
  Add(allId, kTypePageEntry, "All/x.wml");
  Add(node, kTypePageEntry, "Nokia/n.wml");
  Show();
  int asked = 0;
  // Returning false stands for No; the counter shows whether the question came at all.
  hooks.confirmExtension = [&] {
    ++asked;
    return false;
  };
  struct Case {
    const char* path;
    const char* name;
    bool warned;
  };
  // The cases run in order on one tree. The refused first one leaves p.all in place for the fifth,
  // which makes it q.ALL, and the last moves it to All/g.
  for (const Case& c :
       {Case{"All/f/p.all", "q.wml", true}, Case{"All/i.gif", "j.png", false}, Case{"Nokia/n.wml", "m.xyz", false},
        Case{"All/x.wml", "X.wml", false}, Case{"All/f/p.all", "q.ALL", false}, Case{"All/f", "g", false}}) {
    SCOPED_TRACE(std::string(c.path) + " -> " + c.name);
    asked = 0;
    const std::string folder = std::filesystem::path(c.path).parent_path().string();
    const std::string renamed = folder + "/" + c.name;
    EXPECT_EQ(Edit(c.path, c.name), c.warned ? LabelEdit::EditAgain : LabelEdit::Accepted);
    EXPECT_EQ(asked, c.warned ? 1 : 0);
    // A warned rename leaves the old path and creates no new one; an accepted rename does the
    // opposite.
    EXPECT_EQ(fs::exists(P(c.path)), c.warned);
    EXPECT_EQ(fs::exists(P(renamed)), !c.warned);
  }
  // Yes keeps the other extension.
  hooks.confirmExtension = [&] { return ++asked > 0; };
  EXPECT_EQ(Edit("All/g/q.ALL", "r.wml"), LabelEdit::Accepted);
  // The content is still the page's first path, after the renames to q.ALL, of the folder to g,
  // and to r.wml.
  EXPECT_EQ(ReadAll(P("All/g/r.wml")), "All/f/p.all");
}

// What a rename replaces has its pages closed before its file goes (a kept
// page leaves everything as it was); open pages of renamed items follow them.
TEST_F(Rename, OpenPagesCloseBeforeTheirFileIsReplacedAndFollowRenames) {
  const int f = Add(0, kTypeFolderEntry, "f");
  Add(f, kTypePageEntry, "f/a.wml");
  Add(f, kTypePageEntry, "f/b.wml");
  Show();
  std::vector<std::string> closed;
  bool keep = true;
  // Receives the item about to be replaced. True means its pages are closed and the file may go;
  // false stops the rename.
  hooks.closePages = [&](TreeItem h) {
    const std::string path = tree.GetItemData(h)->GetFullPath();
    closed.push_back(path);
    EXPECT_TRUE(fs::exists(path)) << "closed before the file is deleted";
    return !keep;
  };
  shell.prompter.answers = {IDYES};
  EXPECT_EQ(Edit("f/a.wml", "b.wml"), LabelEdit::EditAgain);
  // Only the item being replaced is asked to close, not the one being renamed.
  EXPECT_EQ(closed, (std::vector<std::string>{P("f/b.wml")}));
  EXPECT_EQ(ReadAll(P("f/b.wml")), "f/b.wml");
  EXPECT_EQ(ReadAll(P("f/a.wml")), "f/a.wml");
  EXPECT_NE(Item("f/b.wml"), 0u);

  CMunderDoc page;
  // This pointer is used across both renames below, which relies on a rename keeping the same
  // project item object.
  CProjectItem* a = tree.GetItemData(Item("f/a.wml"));
  a->SetOpenDocument(&page);
  page.SetPathName(a->GetFullPath(), false);
  keep = false;
  shell.prompter.answers = {IDYES};
  EXPECT_EQ(Edit("f/a.wml", "b.wml"), LabelEdit::Accepted);
  // One call for the kept attempt and one for this one.
  EXPECT_EQ(closed.size(), 2u);
  EXPECT_EQ(ReadAll(P("f/b.wml")), "f/a.wml");
  EXPECT_EQ(page.GetPathName(), P("f/b.wml"));
  // A folder's rename carries the open pages below it.
  EXPECT_EQ(Edit("f", "g"), LabelEdit::Accepted);
  EXPECT_EQ(page.GetPathName(), P("g/b.wml"));
  // The page is a local object and dies before TearDown deletes the tree's items, so the item must
  // let go of it first.
  a->SetOpenDocument(nullptr);
}

}  // namespace
