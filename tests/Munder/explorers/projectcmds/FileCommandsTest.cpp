// Adding, creating, copying and deleting project files and folders, checked on disk and in the project file.
#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "model/page/MunderDoc.h"
#include "model/project/ProjectFolderItem.h"

namespace {

using namespace tellmar;
using tellmar::testing::ReadAll;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Tests usually start with Nodes(), which gives them the device nodes All and Phone, then run
// commands through the shared context. Listing() compares the resulting project entries, while
// ReadAll() and the file system show what happened on disk.
class FileCommands : public tellmar::testing::CommandProject {};

TEST(UniqueNames, PlainAndCopyStyleSkipWhatIsOnDiskOrTaken) {
  tellmar::testing::TempDir dir{"names"};
  // The files are empty because just their names matter to the search.
  dir.Write("x.wml", "");
  dir.Write("x (2).wml", "");
  dir.Write("Copy of x.wml", "");
  const std::string folder = dir.Str();
  EXPECT_EQ(MakeUniqueFileName("y.wml", folder, false), folder + "/y.wml");
  // "x.wml" and "x (2).wml" are both on disk, so the count moves on to 3.
  EXPECT_EQ(MakeUniqueFileName("x.wml", folder, false), folder + "/x (3).wml");
  // In copy style the number goes into the prefix, "Copy (2) of", and not behind the name.
  EXPECT_EQ(MakeUniqueFileName("x.wml", folder, true), folder + "/Copy (2) of x.wml");
  EXPECT_EQ(MakeUniqueFileName("New Folder", folder, false), folder + "/New Folder");
  // An entry whose file is missing still holds its name.
  auto taken = [&](const std::string& path) { return path == folder + "/y.wml"; };
  // The predicate is given full paths. No y.wml exists on disk, so it alone pushes the name on to
  // "y (2).wml".
  EXPECT_EQ(MakeUniqueFileName("y.wml", folder, false, taken), folder + "/y (2).wml");
  // The extension is compared without regard to case. It has to be the last one and needs its dot,
  // which is why "gif" and "c.gif.txt" fail below.
  for (const char* image : {"a.BMP", "b.gif", "c.jpg", "d.jpeg", "e.wbmp", "f.PNG"}) {
    EXPECT_TRUE(IsConvertibleImage(image)) << image;
  }
  for (const char* other : {"b.wml", "gif", "c.gif.txt", "d.png.txt"}) EXPECT_FALSE(IsConvertibleImage(other)) << other;
}

TEST_F(FileCommands, AddingAPageAsksBeforeReplacingAndNoKeepsBoth) {
  Nodes();
  const std::string outside = dir.Write("in/x.wml", "new text");
  Select("Phone");
  std::string source = outside;
  // Phone has no x.wml yet, so the file is copied in without a question.
  ASSERT_NE(AddFileToProject(context, Item("Phone"), "x.wml", source, true), 0u);
  EXPECT_TRUE(shell.prompter.messages.empty());

  shell.prompter.answers = {IDNO};
  // The source is set anew before each call, so a change a call makes to the string cannot reach
  // the next one.
  source = outside;
  const TreeItem second = AddFileToProject(context, Item("Phone"), "x.wml", source, true);
  ASSERT_NE(second, 0u);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text,
            "There is already a file name \"" + P("Phone/x.wml") + "\". Would you like to replace it?");
  // No adds the file beside the old one under the next free name, and the new item becomes the
  // selection.
  EXPECT_EQ(tree.GetItemText(second), "x (2).wml");
  EXPECT_EQ(tree.GetSelection(), second);

  // Yes overwrites the file, reuses the item and has its open page read it again.
  dir.Write("in/x.wml", "newer text");
  CMunderDoc page;
  // Makes the item count as open, so that replacing its file has a page to reload.
  tree.GetItemData(Item("Phone/x.wml"))->SetOpenDocument(&page);
  shell.prompter.answers = {IDYES};
  source = outside;
  EXPECT_EQ(AddFileToProject(context, Item("Phone"), "x.wml", source, true), Item("Phone/x.wml"));
  // The page is a local object that dies before the fixture does, so the item must let go of it
  // here.
  tree.GetItemData(Item("Phone/x.wml"))->SetOpenDocument(nullptr);
  EXPECT_EQ(ReadAll(P("Phone/x.wml")), "newer text");
  EXPECT_EQ(windows.reloaded, Lines{"x.wml"});
  // Replacing reused the entry: there are still two pages after three adds.
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/x (2).wml 21", "Phone/x.wml 21"}));
}

TEST_F(FileCommands, KindsFollowTheSourceAndAFileTargetMeansItsFolder) {
  Nodes();
  Add(Id("Phone"), kTypeFolderEntry, "Phone/f");
  Show();
  const std::string other = dir.Write("in/p.txt", "any bytes");
  const std::string text = dir.Write("in/notes", "plain");
  const std::string page = dir.Write("in/a.wml", "<wml/>");
  std::string source = page;
  ASSERT_NE(AddFileToProject(context, Item("Phone"), "a.wml", source, true), 0u);
  source = other;
  // The target is the page a.wml, so the file lands beside it as Phone/p.txt.
  ASSERT_NE(AddFileToProject(context, Item("Phone/a.wml"), "p.txt", source, true), 0u);
  // A name without extension in a node's folder takes the publisher's.
  source = text;
  ASSERT_NE(AddFileToProject(context, Item("Phone/f"), "notes", source, true), 0u);
  EXPECT_EQ(ReadAll(P("Phone/f/notes.wml")), "plain");
  EXPECT_EQ(tree.GetItemImage(Item("Phone/p.txt")), kImageOtherFile);
  // notes.wml is listed with 1, like p.txt, and not with 21 like a.wml: the kind comes from the
  // source "notes", not from the extension added to it.
  EXPECT_EQ(Listing(),
            (Lines{"All 312", "Phone 112", "Phone/f 12", "Phone/f/notes.wml 1", "Phone/a.wml 21", "Phone/p.txt 1"}));
}

TEST_F(FileCommands, AFileAlreadyInPlaceGetsAnItemWithoutACopy) {
  Nodes();
  // Puts the file on disk without a project entry.
  dir.Write("project/Phone/here.wml", "own");
  std::string source = P("Phone/here.wml");
  // Source and target are the same path, so there is nothing to replace: no question is asked and
  // the text stays as it was.
  const TreeItem h = AddFileToProject(context, Item("Phone"), "here.wml", source, true);
  ASSERT_NE(h, 0u);
  EXPECT_TRUE(shell.prompter.messages.empty());
  source = P("Phone/here.wml");
  EXPECT_EQ(AddFileToProject(context, Item("Phone"), "here.wml", source, true), h) << "reused, not added twice";
  EXPECT_EQ(ReadAll(P("Phone/here.wml")), "own");
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/here.wml 21"}));
}

TEST_F(FileCommands, AFailedAddLeavesNothingBehind) {
  Nodes();
  // The source does not exist, so the copy must fail. The checks below want a message, no file and
  // no entry.
  std::string source = dir / "missing.wml";
  EXPECT_EQ(AddFileToProject(context, Item("Phone"), "missing.wml", source, true), 0u);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Unable to add 'missing.wml' to project");
  EXPECT_FALSE(fs::exists(P("Phone/missing.wml")));
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112"}));
}

TEST_F(FileCommands, NewPagesComeFromTheTemplateUnderFreeNames) {
  Nodes();
  // In the all-devices node pages are ".all", and each gets its mirror.
  Select("All");
  ASSERT_NE(NewPage(context), 0u);
  // The mirror Phone/Untitled.wml has no file, yet its name is taken.
  for (int i = 0; i < 2; ++i) {
    Select("Phone");
    ASSERT_NE(NewPage(context), 0u);
  }
  // Each new page is offered for renaming, and the mirror is not. Since the mirror holds
  // "Untitled.wml", Phone's own pages start at 2.
  EXPECT_EQ(edited, (Lines{"Untitled.all", "Untitled (2).wml", "Untitled (3).wml"}));
  EXPECT_EQ(ReadAll(P("Phone/Untitled (2).wml")), ReadAll(shell.app.installPath + "/templates/wml11.wml"));
  EXPECT_EQ(Listing(), (Lines{"All 312", "All/Untitled.all 21", "Phone 112", "Phone/Untitled (2).wml 21",
                              "Phone/Untitled (3).wml 21", "Phone/Untitled.wml 61 -> All/Untitled.all"}));
}

// A new project's first page is asked for by name; a file of that name in
// the node's folder (an earlier project's) keeps its bytes.
TEST_F(FileCommands, ANamedNewPageNeverReplacesAFileOfThatName) {
  Nodes();
  // The file lies in Phone's folder without an entry, so the project alone would consider the name
  // free.
  const std::string kept = dir.Write("project/Phone/default.wml", "the user's own page");
  const std::string name = "default.wml";
  const TreeItem first = NewPageFromTemplate(context, Item("Phone"), &name, false);
  ASSERT_NE(first, 0u);
  // The requested name is taken on disk, so the page moves on to the next free one instead of
  // asking to replace.
  EXPECT_EQ(tree.GetItemData(first)->GetName(), "default (2).wml");
  EXPECT_EQ(ReadAll(kept), "the user's own page");
  EXPECT_EQ(ReadAll(P("Phone/default (2).wml")), ReadAll(shell.app.installPath + "/templates/wml11.wml"));
  EXPECT_TRUE(edited.empty()) << "the name is not offered for editing";
}

TEST_F(FileCommands, NewPageOutsideADeviceNodeOrWithShiftHeld) {
  // A folder at the top level belongs to no device node, so no template can be found for a page in
  // it.
  Add(0, kTypeFolderEntry, "loose");
  Show();
  Select("loose");
  EXPECT_EQ(NewPage(context), 0u);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Unable to find template file");

  Nodes();
  Select("Phone");
  // With Shift held, NewPage() asks for existing files and inserts those instead of using a
  // template.
  shell.prompter.shiftDown = true;
  shell.prompter.fileChoices = {std::vector<std::string>{dir.Write("in/a.wml", "a"), dir.Write("in/b.gif", "b")}};
  shell.prompter.answers = {};
  EXPECT_NE(NewPage(context), 0u);
  ASSERT_EQ(shell.prompter.fileRequests.size(), 1u);
  EXPECT_EQ(shell.prompter.fileRequests[0].title, "Select File to Insert");
  // The expected start of the filter is 24 characters long: 17 for the label, 5 for the pattern
  // and the two bars.
  EXPECT_EQ(shell.prompter.fileRequests[0].filter.substr(0, 24), "WML Files (*.wml)|*.wml|");
  // It opens in the project's folder, wherever the program was started.
  EXPECT_EQ(shell.prompter.fileRequests[0].initialFolder, P(""));
  // It opens on "All Files": pictures and scripts show without changing the filter.
  std::vector<std::string> fields;
  std::stringstream filter(shell.prompter.fileRequests[0].filter);
  for (std::string field; std::getline(filter, field, '|');) fields.push_back(field);
  // The filter alternates labels and patterns, so entry n, counted from 0, has its label in field
  // 2n: index 1 means field 2.
  const size_t opensOn = 2 * static_cast<size_t>(shell.prompter.fileRequests[0].filterIndex);
  // Stops the test before an index beyond the last field is read.
  ASSERT_LT(opensOn, fields.size());
  EXPECT_EQ(fields[opensOn], "All Files (*.*)");
  EXPECT_TRUE(fs::exists(P("Phone/a.wml")));
}

TEST_F(FileCommands, NewFoldersAreFreeAndMirroredFromTheAllDevicesNode) {
  Nodes();
  EXPECT_EQ(static_cast<CProjectItem*>(items.GetAllDevicesNode()), tree.GetItemData(Item("All")))
      << "renames find the new node";
  Select("All");
  ASSERT_NE(NewFolder(context), 0u);
  Select("All/New Folder");
  ASSERT_NE(NewFolder(context), 0u) << "a folder selected holds the new one";
  Select("Phone");
  // The mirror of All's folder already holds the name "New Folder" in Phone, so this one gets a 2.
  ASSERT_NE(NewFolder(context), 0u);
  EXPECT_TRUE(fs::is_directory(P("Phone/New Folder (2)")));
  // The nested folder is mirrored too, below its mirrored parent. Phone's own folder shows 12 and
  // no source, where the mirrors show 52.
  EXPECT_EQ(Listing(),
            (Lines{"All 312", "All/New Folder 12", "All/New Folder/New Folder 12", "Phone 112",
                   "Phone/New Folder 52 -> All/New Folder",
                   "Phone/New Folder/New Folder 52 -> All/New Folder/New Folder", "Phone/New Folder (2) 12"}));
}

TEST_F(FileCommands, CopiesKeepTheirKindAndTakeCopyOfNames) {
  Nodes();
  Add(Id("Phone"), kTypeImageEntry, "Phone/i.wbmp");
  Add(Id("Phone"), kTypePageEntry, "Phone/x.wml");
  Show();
  for (int i = 0; i < 2; ++i) {
    // The original is selected again in each round, so the second copy is "Copy (2) of x.wml" and
    // not a copy of the first copy.
    Select("Phone/x.wml");
    ASSERT_NE(CopyItem(context), 0u);
  }
  Select("Phone/i.wbmp");
  const TreeItem image = CopyItem(context);
  ASSERT_NE(image, 0u);
  EXPECT_EQ(tree.GetItemImage(image), kImageImage);
  EXPECT_EQ(edited, (Lines{"Copy of x.wml", "Copy (2) of x.wml", "Copy of i.wbmp"}));
  // Add() writes an entry's path into its file, so the copy must hold the original's path and not
  // its own.
  EXPECT_EQ(ReadAll(P("Phone/Copy (2) of x.wml")), "Phone/x.wml");
  // Copies are listed with the numbers of their originals, 21 for the pages and 2001 for the
  // images.
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/Copy (2) of x.wml 21", "Phone/Copy of i.wbmp 2001",
                              "Phone/Copy of x.wml 21", "Phone/i.wbmp 2001", "Phone/x.wml 21"}));
}

TEST_F(FileCommands, DeletingAsksAndTouchesTheDiskOnlyWhenTold) {
  Nodes();
  const int f = Add(Id("Phone"), kTypeFolderEntry, "Phone/f");
  Add(f, kTypePageEntry, "Phone/f/a.wml");
  Add(Id("Phone"), kTypePageEntry, "Phone/b.wml");
  Show();
  Select("Phone/b.wml");
  EXPECT_FALSE(DeleteSelection(context)) << "cancelled";
  ASSERT_EQ(dialogs.deleteAsked.size(), 1u);
  EXPECT_EQ(dialogs.deleteAsked[0], std::make_pair(DWORD{kTypePageEntry}, std::string("b.wml")));

  // The first answer removes the page from the project alone; the second removes the folder from
  // the disk as well.
  dialogs.deleteAnswers = {{true, false}, {true, true}};
  Select("Phone/b.wml");
  EXPECT_TRUE(DeleteSelection(context));
  EXPECT_TRUE(fs::exists(P("Phone/b.wml"))) << "only dropped from the project";
  Select("Phone/f");
  EXPECT_TRUE(DeleteSelection(context));
  // A single request also proves that dropping b.wml did not reach the file system.
  ASSERT_EQ(shell.fileOperations.requests.size(), 1u) << "the folder goes through the shell's delete";
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112"}));

  Select("All");
  EXPECT_FALSE(DeleteSelection(context)) << "the all-devices node stays";
}

TEST_F(FileCommands, AnOpenPageAsksToSaveWhenItsFileSurvives) {
  Nodes();
  Add(Id("Phone"), kTypePageEntry, "Phone/a.wml");
  Add(Id("Phone"), kTypePageEntry, "Phone/b.wml");
  Show();
  for (const char* name : {"Phone/a.wml", "Phone/b.wml"}) {
    // The pages have to be open, or deleting their entries would have no window to close. A result
    // of 0 means that the page opened.
    ASSERT_EQ(dynamic_cast<CProjectFileItem*>(tree.GetItemData(Item(name)))->OpenExisting(), 0);
  }
  // Cancel in the page's save question keeps page and entry.
  windows.keepOpen = true;
  dialogs.deleteAnswers = {{true, false}};
  Select("Phone/a.wml");
  EXPECT_FALSE(DeleteSelection(context));
  EXPECT_NE(Item("Phone/a.wml"), 0u);

  windows.keepOpen = false;
  dialogs.deleteAnswers = {{true, false}, {true, true}};
  Select("Phone/a.wml");
  EXPECT_TRUE(DeleteSelection(context));
  Select("Phone/b.wml");
  EXPECT_TRUE(DeleteSelection(context));
  using Close = std::pair<std::string, bool>;
  // The flag says whether the page may ask to save: true for a.wml, whose file stays, and false
  // for b.wml, whose file goes. a.wml appears twice because the refused attempt is recorded too.
  EXPECT_EQ(windows.closed, (std::vector<Close>{{"a.wml", true}, {"a.wml", true}, {"b.wml", false}}));
  // Removing without the question (as a rename's replace does) closes the page too.
  Add(Id("Phone"), kTypePageEntry, "Phone/c.wml");
  Show();
  ASSERT_EQ(dynamic_cast<CProjectFileItem*>(tree.GetItemData(Item("Phone/c.wml")))->OpenExisting(), 0);
  // Nothing is queued in the delete dialog, since DeleteItems() does not ask here. The file stays
  // on disk, so the page is closed with its save question.
  EXPECT_TRUE(DeleteItems(context, Item("Phone/c.wml"), false, false));
  EXPECT_EQ(windows.closed.back(), Close("c.wml", true));
}

// The explorer's rename closes the page of what it replaces through the
// commands' page windows before anything is deleted; Cancel in its save
// question keeps both files and entries.
TEST_F(FileCommands, ARenameClosesThePageItReplaces) {
  Nodes();
  Add(Id("Phone"), kTypePageEntry, "Phone/a.wml");
  Add(Id("Phone"), kTypePageEntry, "Phone/b.wml");
  Show();
  ASSERT_EQ(dynamic_cast<CProjectFileItem*>(tree.GetItemData(Item("Phone/b.wml")))->OpenExisting(), 0);
  // The lambda hands out the context when a hook asks for it, so the hooks work with its state at
  // that moment.
  const RenameHooks hooks = CommandRenameHooks(&project, [this] { return context; });
  windows.keepOpen = true;
  // Yes answers the question about replacing b.wml. The refusal then comes from the page that
  // stays open, and the edit has to be repeated.
  shell.prompter.answers = {IDYES};
  EXPECT_EQ(EndLabelEdit(items, Item("Phone/a.wml"), "b.wml", false, hooks), LabelEdit::EditAgain);
  EXPECT_EQ(ReadAll(P("Phone/b.wml")), "Phone/b.wml");
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/a.wml 21", "Phone/b.wml 21"}));

  ASSERT_EQ(dynamic_cast<CProjectFileItem*>(tree.GetItemData(Item("Phone/b.wml")))->OpenExisting(), 0);
  windows.keepOpen = false;
  shell.prompter.answers = {IDYES};
  EXPECT_EQ(EndLabelEdit(items, Item("Phone/a.wml"), "b.wml", false, hooks), LabelEdit::Accepted);
  using Close = std::pair<std::string, bool>;
  EXPECT_EQ(windows.closed, (std::vector<Close>{{"b.wml", true}, {"b.wml", true}}));
  // Files start out holding their own paths, so "Phone/a.wml" in b.wml proves that a.wml was moved
  // over it.
  EXPECT_EQ(ReadAll(P("Phone/b.wml")), "Phone/a.wml");
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/b.wml 21"}));
}

TEST_F(FileCommands, AnItemOutsideTheProjectIsOnlyDropped) {
  Nodes();
  // A folder of the project that is a link to a folder elsewhere.
  const std::string outside = dir.Write("elsewhere/keep.wml", "mine");
  // keep.wml is reached by a path inside the project, but the file itself lies outside the
  // project's folder.
  fs::create_directory_symlink(dir / "elsewhere", P("Phone/ext"));
  tellmar::xml::Node entry;
  int folder = 0;
  int id = 0;
  // These entries are made straight in the project, so the file behind the link keeps its own
  // text, "mine", for the check at the end.
  ASSERT_EQ(project.AddEntry(Id("Phone"), entry, folder, kTypeFolderEntry, "ext"), S_OK);
  ASSERT_EQ(project.AddFolder(folder), S_OK);
  // The id returned for the folder entry is the parent here, so the folder has to be added first.
  ASSERT_EQ(project.AddEntry(folder, entry, id, kTypePageEntry, "keep.wml"), S_OK);
  Show();
  Select("Phone/ext/keep.wml");
  // The answer asks for deletion on disk too. The entry goes, but the file is left alone because
  // it really lies outside the project.
  dialogs.deleteAnswers = {{true, true}};
  EXPECT_TRUE(DeleteSelection(context));
  EXPECT_EQ(ReadAll(outside), "mine");
  EXPECT_TRUE(shell.fileOperations.requests.empty());
  EXPECT_EQ(Listing(), (Lines{"All 312", "Phone 112", "Phone/ext 12"}));
}

}  // namespace
