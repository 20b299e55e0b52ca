// Project items: kinds from Type flags, fields read from entries, and their files and folders on disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ItemsTestSupport.h"
#include "model/page/MunderDoc.h"
#include "model/project/LinkedEntries.h"
#include "model/project/ProjectFileItem.h"
#include "model/project/ProjectFolderItem.h"
#include "model/project/ProjectItemFactory.h"
#include "model/project/ProjectItemPageEntry.h"
#include "model/project/ProjectPaths.h"

namespace {

namespace fs = std::filesystem;
using items_test::ItemsProject;
using tellmar::testing::ReadAll;

// Checks how project items tie an entry in the project file to a file or folder on disk, and what
// they refuse to touch. Nearly every operation has two sides, so tests look at the disk and,
// through Value, at the saved project. Whether a path lies below the project folder decides if an
// item may be created, renamed or deleted there. Deletions go through the shell double, which
// records each request, so a test can see what would have been deleted. The first test covers the
// path check alone, without a project.
TEST(ProjectFolderBounds, OnlyPathsBelowTheFolderCount) {
  tellmar::testing::TempDir dir("bounds");
  const std::string site = dir / "site";
  fs::create_directories(site + "/sub");
  // A link inside the site that leads to the site's parent, so a path can look as if it lay inside
  // while its target does not.
  fs::create_directory_symlink(dir.Str(), site + "/up");
  struct Case {
    std::string path;
    bool inside;
  };
  // The folder is not below itself, in any spelling. The link "/up" is inside because it is an
  // entry of the site, but "/up/x" resolves to a path beside it. "siteX" shares the leading text
  // without being below it. "/new/deeper" counts although it does not exist, and a relative or
  // empty path never does.
  const std::vector<Case> cases = {
      {site + "/a.wml", true}, {site + "/sub/a.wml", true},
      {site + "/sub", true},   {site + "/new/deeper", true},
      {site + "/up", true},    {site, false},
      {site + "/", false},     {site + "/.", false},
      {site + "/..", false},   {site + "/sub/../../x", false},
      {site + "/up/x", false}, {dir / "siteX/a", false},
      {"site/a.wml", false},   {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPathInsideFolder(c.path, site), c.inside) << c.path;
  EXPECT_TRUE(IsPathInsideFolder(site + "/a", site + "/")) << "a folder given with its separator";
  EXPECT_FALSE(IsPathInsideFolder(site + "/a", "")) << "no project";

  // One check for many paths remembers each folder it looked up: the answers
  // stay those of one path at a time, in either order.
  CInsideFolderCheck forward(site);
  for (const Case& c : cases) EXPECT_EQ(forward.Contains(c.path), c.inside) << "forward " << c.path;
  // The reverse order fills the remembered folders differently, so an answer that depended on
  // earlier paths would differ from the forward run. The closing separator is tried here too.
  CInsideFolderCheck backward(site + "/");
  for (auto c = cases.rbegin(); c != cases.rend(); ++c) EXPECT_EQ(backward.Contains(c->path), c->inside) << c->path;
  // The root already ends in its separator, so adding another before comparing would miss every
  // path.
  CInsideFolderCheck root("/");
  EXPECT_TRUE(root.Contains(site + "/a.wml"));
  EXPECT_FALSE(root.Contains("/"));
}

TEST_F(ItemsProject, TheFactoryChoosesTheKindByTheTypeFlags) {
  struct Case {
    DWORD type;
    const char* kind;
    const char* contentType;
  };
  // 0x1 marks a page and 0x12 a folder. Adding 0x100 to a folder gives a device node, and 0x200 on
  // top of that gives all devices: 0x312. 0x1000 gives the flagged form of either, and 0x20, 0x40
  // and 0x2000 leave a page a page.
  const std::vector<Case> cases = {
      {0x21, "page", "text/plain"},   {0x1021, "flagged page", "text/plain"},
      {0x61, "page", "text/plain"},   {0x1, "page", "text/plain"},
      {0x2041, "page", "text/plain"}, {0x12, "folder", ""},
      {0x1012, "flagged folder", ""}, {0x112, "device node", ""},
      {0x312, "all devices", ""},
  };
  CProjectItemFactory factory;
  for (const Case& c : cases) {
    tellmar::xml::Node entry;
    int id = 0;
    // The name is built before the call sets id, which is still 0, so every round adds an "e1".
    // Entries may share a name; the id tells them apart.
    ASSERT_EQ(project.AddEntry(0, entry, id, c.type, "e" + std::to_string(id + 1)), S_OK);
    std::unique_ptr<CProjectItem> item(factory.CreateItem(project, entry, Folder()));
    ASSERT_TRUE(item) << c.kind;
    EXPECT_EQ(items_test::KindOf(*item), c.kind) << std::hex << c.type;
    EXPECT_EQ(item->GetType(), c.type) << "the entry's Type, not the kind's bits";
    EXPECT_EQ(item->GetContentType(), c.contentType);
    EXPECT_EQ(item->GetEntryId(), id);
    EXPECT_EQ(item->GetFullPath(), Folder() + "/" + item->GetName());
  }
  tellmar::xml::Node unknown;
  int id = 0;
  // 0x40 occurs above together with the page bit. Alone it names no kind, so the factory returns
  // null and callers must check for it.
  ASSERT_EQ(project.AddEntry(0, unknown, id, 0x40, "odd"), S_OK);
  EXPECT_EQ(factory.CreateItem(project, unknown, Folder()), nullptr);
}

TEST_F(ItemsProject, ItemsListedByTheProjectCarryTheirFieldsAndOwner) {
  CDeviceNodeItem node(project);
  ASSERT_TRUE(node.Create(Folder() + "/Phone", nullptr));
  ASSERT_TRUE(node.SetPlatformID("wap:1.1"));
  CProjectPageItem page(project);
  // The parent item decides which Folder element gets the entry, so the page is written under the
  // node's id.
  ASSERT_TRUE(page.Create(Folder() + "/Phone/index.wml", &node));
  page.SetLinkedPath("All Devices\\index.all");

  CProjectItemFactory factory;
  project.SetItemFactory(&factory);
  CProjectItem* raw = nullptr;
  ASSERT_EQ(project.FindFirstEntry(0, raw, Folder()), 0);
  // The listing hands over a raw pointer and the test takes ownership at once, before raw is used
  // again for the page.
  std::unique_ptr<CProjectItem> listedNode(raw);
  // Starting on another folder replaces the running enumeration. That is fine here because the
  // root's listing is not continued.
  ASSERT_EQ(project.FindFirstEntry(node.GetEntryId(), raw, listedNode->GetFullPath()), 0);
  std::unique_ptr<CProjectItem> listedPage(raw);
  project.EndEntryEnumeration();

  EXPECT_EQ(listedNode->GetPlatformID(), "wap:1.1");
  EXPECT_EQ(listedNode->GetOwner(), listedNode.get()) << "a device node owns itself";
  // A page has no platform of its own and asks its owner. The listing does not set one, so the
  // answer is unknown until SetOwner is called.
  EXPECT_EQ(listedPage->GetPlatformID(), kUnknownPlatformId) << "no owner yet";
  // listedPage is declared after listedNode and so destroyed first; the page never outlives the
  // owner it points to.
  listedPage->SetOwner(dynamic_cast<CDeviceNodeItem*>(listedNode.get()));
  EXPECT_EQ(listedPage->GetPlatformID(), "wap:1.1");
  EXPECT_FALSE(listedPage->IsInUnpublishedDeviceNode());
  EXPECT_EQ(listedPage->GetLinkedPath(), "All Devices\\index.all");
  // The stored link is relative to the project folder and uses backslashes; the absolute form
  // joins the two and turns them into slashes.
  EXPECT_EQ(listedPage->GetAbsoluteLinkedPath(), Folder() + "/All Devices/index.all");
  EXPECT_EQ(listedPage->GetProjectRelativePath(), "Phone/index.wml");
  EXPECT_EQ(listedPage->GetParentPathWithSlash(), Folder() + "/Phone/");

  // Built without an entry or a path, so this shows the answers of an item that was never
  // attached.
  CProjectFolderItem loose(project);
  EXPECT_EQ(loose.GetPlatformID(), kUnknownPlatformId);
  EXPECT_EQ(loose.GetParentPathWithSlash(), "/") << "an empty parent path";
}

TEST_F(ItemsProject, NamesWithoutExtension) {
  struct Case {
    const char* name;
    const char* stem;
  };
  for (const Case& c :
       {Case{"index.wml", "index"}, Case{"a.b.c", "a.b"}, Case{".profile", ".profile"}, Case{"README", "README"}}) {
    std::unique_ptr<CProjectItem> item = Listed(kTypePageEntry, c.name);
    // Just the last extension goes: "a.b.c" gives "a.b". A leading dot starts a name and not an
    // extension, so ".profile" stays whole.
    EXPECT_EQ(item->GetName(true), c.stem) << c.name;
    EXPECT_EQ(item->GetName(false), c.name);
  }
}

TEST_F(ItemsProject, CreateMakesFoldersAndEntriesInsideTheProjectOnly) {
  CProjectFolderItem folder(project);
  ASSERT_TRUE(folder.Create(Folder() + "/images", nullptr));
  EXPECT_TRUE(fs::is_directory(Folder() + "/images"));
  // 18 is 0x12, the folder flags in decimal. The Folder element of the same id, checked next, is
  // made by Create as well.
  EXPECT_EQ(Value("//Entry[Name='images']/Type"), "18");
  EXPECT_EQ(Value("/Project/Folder[@id=" + std::to_string(folder.GetEntryId()) + "]/@id"),
            std::to_string(folder.GetEntryId()));

  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(Folder() + "/images/a.wml", &folder));
  EXPECT_FALSE(fs::exists(Folder() + "/images/a.wml")) << "the page document makes the file";
  EXPECT_EQ(Value("/Project/Folder[@id=" + std::to_string(folder.GetEntryId()) + "]/Entry/Name"), "a.wml");

  const std::string before = ReadAll(ProjectPath());
  // These climb out directly or by way of a folder, lie elsewhere, name the project folder itself,
  // or are relative. Each must be refused before either the disk or the project is changed.
  for (const std::string& path : {Folder() + "/..", Folder() + "/../escaped", Folder() + "/a/../../escaped",
                                  std::string("/tmp/elsewhere"), Folder(), std::string("relative")}) {
    CProjectFolderItem bad(project);
    EXPECT_FALSE(bad.Create(path, nullptr)) << path;
  }
  EXPECT_FALSE(fs::exists(Folder() + "/../escaped"));
  EXPECT_EQ(ReadAll(ProjectPath()), before) << "nothing added for a refused path";

  // A folder over a file cannot be made, and no entry is added.
  dir.Write("project/plain", "x");
  CProjectFolderItem overFile(project);
  // The directory is made before the entry, so when a plain file is in the way the project file
  // stays as it was.
  EXPECT_FALSE(overFile.Create(Folder() + "/plain", nullptr));
  EXPECT_EQ(ReadAll(ProjectPath()), before);
}

TEST_F(ItemsProject, RenameMovesTheFileThenTheEntry) {
  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(Folder() + "/a.wml", nullptr));
  // Create adds the entry alone for a page, so a file to be renamed has to be written by the test.
  dir.Write("project/a.wml", "<wml/>");
  dir.Write("project/taken.wml", "keep");

  ASSERT_TRUE(page.Rename("b.wml"));
  EXPECT_EQ(ReadAll(Folder() + "/b.wml"), "<wml/>");
  EXPECT_FALSE(fs::exists(Folder() + "/a.wml"));
  EXPECT_EQ(page.GetFullPath(), Folder() + "/b.wml");
  EXPECT_EQ(Value("//Entry/Name"), "b.wml");

  EXPECT_FALSE(page.Rename("taken.wml")) << "an existing file is never replaced";
  EXPECT_EQ(ReadAll(Folder() + "/taken.wml"), "keep");
  // A new name must be a single path component. The backslash is refused too, since stored paths
  // use it as a separator.
  for (const char* bad : {"../out.wml", "sub/x.wml", "..", ".", "", "a\\b"}) {
    EXPECT_FALSE(page.Rename(bad)) << bad;
  }
  EXPECT_EQ(ReadAll(Folder() + "/b.wml"), "<wml/>");
  EXPECT_EQ(Value("//Entry/Name"), "b.wml");
  EXPECT_EQ(page.GetName(), "b.wml");
}

TEST_F(ItemsProject, RenamingALinkedPageMovesNoFile) {
  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(Folder() + "/linked.wml", nullptr));
  // From here the page is of the linked kind, whose file is generated from another one; renaming
  // changes the entry and leaves the old output where it is.
  page.SetType(kTypeLinkedPage);
  dir.Write("project/linked.wml", "generated");
  ASSERT_TRUE(page.Rename("other.wml"));
  EXPECT_TRUE(fs::exists(Folder() + "/linked.wml"));
  EXPECT_FALSE(fs::exists(Folder() + "/other.wml"));
  EXPECT_EQ(Value("//Entry/Name"), "other.wml");
  EXPECT_EQ(Value("//Entry/Type"), "97");
}

TEST_F(ItemsProject, RenameThatCannotBeWrittenPutsTheFileBack) {
  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(Folder() + "/a.wml", nullptr));
  dir.Write("project/a.wml", "x");
  ASSERT_EQ(project.RemoveEntry(page.GetEntryId()), S_OK);  // the entry is gone: the name cannot be written
  // The file is moved first and the name written second. The second step fails here, so the move
  // has to be undone or the file and its entry would no longer match.
  EXPECT_FALSE(page.Rename("b.wml"));
  EXPECT_TRUE(fs::exists(Folder() + "/a.wml"));
  EXPECT_FALSE(fs::exists(Folder() + "/b.wml"));
}

TEST_F(ItemsProject, RemoveDeletesThroughTheShellToTheTrashUnlessShiftIsHeld) {
  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(Folder() + "/a.wml", nullptr));
  dir.Write("project/a.wml", "x");
  shell.prompter.shiftDown = true;
  ASSERT_TRUE(page.Remove(TRUE, FALSE));
  ASSERT_EQ(shell.fileOperations.requests.size(), 1u);
  // The reference points into the recorded list and is used before the next deletion is requested,
  // as a growing list may move its elements.
  const FileOperationRequest& request = shell.fileOperations.requests[0];
  EXPECT_EQ(request.kind, FileOperationKind::Delete);
  EXPECT_EQ(request.sources, std::vector<std::string>{Folder() + "/a.wml"});
  EXPECT_FALSE(request.flags.allowUndo) << "Shift held: deleted for good";
  // The second argument of Remove was FALSE, which makes the deletion silent; the later call that
  // passes TRUE is not.
  EXPECT_TRUE(request.flags.silent);
  EXPECT_TRUE(request.flags.noConfirmation);
  EXPECT_TRUE(request.flags.noConfirmMakeDir);
  EXPECT_EQ(Value("//Entry/Name"), "<none>");

  // A file already gone: the entry goes, nothing is deleted, success.
  CProjectPageItem gone(project);
  ASSERT_TRUE(gone.Create(Folder() + "/gone.wml", nullptr));
  // No file was ever written for this entry. Success without a request keeps the project usable
  // when files have been removed by other means.
  EXPECT_TRUE(gone.Remove(TRUE, TRUE));
  EXPECT_EQ(shell.fileOperations.requests.size(), 1u);

  // A failed deletion fails the removal (the entry is gone already).
  CProjectPageItem kept(project);
  ASSERT_TRUE(kept.Create(Folder() + "/kept.wml", nullptr));
  dir.Write("project/kept.wml", "x");
  shell.fileOperations.succeed = false;
  shell.prompter.shiftDown = false;
  // The entry is dropped before the file is deleted, so FALSE here does not mean that the project
  // is unchanged.
  EXPECT_FALSE(kept.Remove(TRUE, TRUE));
  ASSERT_EQ(shell.fileOperations.requests.size(), 2u);
  EXPECT_TRUE(shell.fileOperations.requests[1].flags.allowUndo);
  EXPECT_FALSE(shell.fileOperations.requests[1].flags.silent);
}

TEST_F(ItemsProject, RemovingAFolderRemovesItsFolderElementAndTheFolder) {
  CProjectFolderItem folder(project);
  ASSERT_TRUE(folder.Create(Folder() + "/images", nullptr));
  // Built while the item still has its entry, so the same element can be looked for before and
  // after the removal.
  const std::string folderQuery = "/Project/Folder[@id=" + std::to_string(folder.GetEntryId()) + "]/@id";
  ASSERT_NE(Value(folderQuery), "<none>");
  ASSERT_TRUE(folder.Remove(TRUE, FALSE));
  EXPECT_EQ(Value(folderQuery), "<none>");
  ASSERT_EQ(shell.fileOperations.requests.size(), 1u);
  EXPECT_EQ(shell.fileOperations.requests[0].sources[0], Folder() + "/images");

  // Removing again: the entry is not there, nothing else is done.
  EXPECT_FALSE(folder.Remove(TRUE, FALSE));
  EXPECT_EQ(shell.fileOperations.requests.size(), 1u);
}

TEST_F(ItemsProject, APathOutsideTheProjectIsNeverDeleted) {
  // A folder whose files lie elsewhere through a link: the link may go, never
  // what lies beyond it.
  tellmar::testing::TempDir outside("outside");
  fs::create_directory_symlink(outside.Str(), Folder() + "/linked");
  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(Folder() + "/x.wml", nullptr));
  // Attach keeps the entry but gives the item another parent path. As text, the result lies below
  // the project folder; through the link it is a file in the other directory.
  page.Attach(page.GetElement(), Folder() + "/linked");
  outside.Write("x.wml", "precious");
  EXPECT_TRUE(page.IsOutsideProject());
  // Removal still succeeds: the item can be taken out of the project, while the file beyond the
  // link gets no deletion request.
  EXPECT_TRUE(page.Remove(TRUE, FALSE)) << "the entry alone goes";
  EXPECT_EQ(Value("//Entry/Name"), "<none>");
  EXPECT_TRUE(shell.fileOperations.requests.empty());
  EXPECT_EQ(ReadAll(outside / "x.wml"), "precious");
}

// Files outside the project folder, named by an absolute path or one that
// climbs out: they are opened, copied from, linked to, and a page opened
// from one is saved; they are never renamed, made or deleted.
TEST_F(ItemsProject, OutsideItemsAreUsedButNeverChanged) {
  const std::string logo = dir.Write("shared/logo.gif", "GIF89a");
  const std::string page =
      dir.Write("shared/news.wml", "<?xml version=\"1.0\"?>\n<wml><card><p>old</p></card></wml>\n");
  auto absolute = Listed(kTypeFile, "x");
  ASSERT_EQ(project.SetEntryName(absolute->GetEntryId(), "y"), S_OK);
  // Entries as a project file made elsewhere holds them.
  tellmar::xml::Node logoEntry, pageEntry;
  ASSERT_EQ(project.FindEntry(absolute->GetEntryId(), logoEntry), S_OK);
  // Writes the element's text directly, so the path gets in as a project file from elsewhere would
  // hold it, whatever SetEntryName does with such names.
  ASSERT_EQ(project.SetValueString(logoEntry, "Name", logo), S_OK);
  auto news = Listed(kTypePageEntry, "news.wml");
  ASSERT_EQ(project.FindEntry(news->GetEntryId(), pageEntry), S_OK);
  // Read from the project folder, this climbs one level and goes down into "shared", where the
  // page was written above.
  ASSERT_EQ(project.SetValueString(pageEntry, "Name", "..\\shared\\news.wml"), S_OK);
  CProjectItemFactory factory;
  std::unique_ptr<CProjectItem> logoItem(factory.CreateItem(project, logoEntry, Folder()));
  std::unique_ptr<CProjectItem> pageItem(factory.CreateItem(project, pageEntry, Folder()));
  ASSERT_TRUE(logoItem && pageItem);
  EXPECT_EQ(logoItem->GetFullPath(), logo);
  EXPECT_EQ(logoItem->GetName(), "logo.gif");
  EXPECT_EQ(pageItem->GetFullPath(), page) << "read with '/' and the climb resolved";
  EXPECT_EQ(pageItem->GetName(), "news.wml");
  EXPECT_TRUE(logoItem->IsOutsideProject());
  // There is no path relative to the project for a file outside it, so the full path is returned
  // and callers must not simply join it to the folder.
  EXPECT_EQ(logoItem->GetProjectRelativePath(), logo);

  // Copied from, and linked to.
  auto& logoFile = dynamic_cast<CProjectFileItem&>(*logoItem);
  // The source may be outside, as the limit applies to the target, which is in the project folder
  // here.
  EXPECT_TRUE(logoFile.CopyTo(Folder() + "/logo.gif", FALSE));
  EXPECT_EQ(ReadAll(Folder() + "/logo.gif"), "GIF89a");
  auto linked = Listed(kTypeLinkedFile, "copy.gif");
  linked->SetLinkedPath("../shared/logo.gif");
  EXPECT_EQ(linked->GetAbsoluteLinkedPath(), logo);
  // Brings the linked file's content to the item's own path inside the project; the source is just
  // read.
  EXPECT_EQ(CopyLinkedFile(*linked), S_OK);
  EXPECT_EQ(ReadAll(Folder() + "/copy.gif"), "GIF89a");

  // Opened and saved as a page.
  CMunderDoc doc;
  CProjectItemPageEntry entry(*pageItem);
  ASSERT_TRUE(doc.OpenEntry(&entry, page)) << ::testing::PrintToString(shell.prompter.messages.size());
  std::string markup;
  doc.GetMarkup(markup);
  // The replacement relies on "old" being in the markup; if the page had failed to load, replace
  // would throw and end the test.
  markup.replace(markup.find("old"), 3, "new");
  ASSERT_TRUE(doc.SetMarkup(markup, nullptr, kMarkupEdit, FALSE));
  EXPECT_TRUE(doc.Save());
  // The XML declaration and the final line break come back as they were, so saving alters just the
  // edited text.
  EXPECT_EQ(ReadAll(page), "<?xml version=\"1.0\"?>\n<wml><card><p>new</p></card></wml>\n");
  doc.OnCloseDocument();

  // Never renamed, made or deleted: removing drops the entry alone.
  EXPECT_FALSE(logoItem->Rename("renamed.gif"));
  EXPECT_EQ(logoFile.OpenExisting(), 0) << "an existing file may be opened";
  // Closed before the file is removed, so that the next open starts afresh and has to make the
  // file.
  logoFile.CloseFile();
  std::filesystem::remove(logo);
  EXPECT_EQ(logoFile.OpenOrCreate(), EACCES) << "but not made";
  EXPECT_FALSE(fs::exists(logo));
  EXPECT_TRUE(pageItem->Remove(TRUE, FALSE));
  EXPECT_TRUE(shell.fileOperations.requests.empty());
  EXPECT_TRUE(fs::exists(page));
}

TEST_F(ItemsProject, CopyToWritesAWholeCopyInsideTheProject) {
  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(Folder() + "/a.wml", nullptr));
  dir.Write("project/a.wml", "source");
  dir.Write("project/b.wml", "old");

  // TRUE asks to fail if the target exists, yet a copy onto itself succeeds: there is nothing to
  // do, and opening the target for writing first could empty the source.
  EXPECT_TRUE(page.CopyTo(Folder() + "/a.wml", TRUE)) << "its own file";
  EXPECT_TRUE(page.CopyTo(Folder() + "/./a.wml", TRUE)) << "the same file by another name";
  // The existing file keeps its content because of the TRUE; the same copy with FALSE replaces it.
  EXPECT_FALSE(page.CopyTo(Folder() + "/b.wml", TRUE));
  EXPECT_EQ(ReadAll(Folder() + "/b.wml"), "old");
  EXPECT_TRUE(page.CopyTo(Folder() + "/b.wml", FALSE));
  EXPECT_EQ(ReadAll(Folder() + "/b.wml"), "source");
  EXPECT_TRUE(page.CopyTo(Folder() + "/c.wml", TRUE));
  EXPECT_EQ(ReadAll(Folder() + "/c.wml"), "source");
  EXPECT_FALSE(page.CopyTo(dir / "outside.wml", FALSE));
  EXPECT_FALSE(fs::exists(dir / "outside.wml"));
  // Missing directories in the target are not made, so a caller has to create them first.
  EXPECT_FALSE(page.CopyTo(Folder() + "/missing/c.wml", FALSE));

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
  // A copy is written under a temporary name first. None may be left behind, neither by the copies
  // that worked nor by those refused.
  for (const std::string& name : names) EXPECT_EQ(name.find(".tellmar-copy"), std::string::npos) << name;
}

TEST_F(ItemsProject, AnOpenFileKeepsASecondOpenOut) {
  CProjectPageItem page(project);
  ASSERT_TRUE(page.Create(Folder() + "/a.wml", nullptr));
  // Create made no file, so opening an existing one fails; OpenOrCreate below then makes it.
  EXPECT_EQ(page.OpenExisting(), ENOENT);
  EXPECT_FALSE(page.IsOpen());
  ASSERT_EQ(page.OpenOrCreate(), 0);
  EXPECT_TRUE(page.IsOpen());
  EXPECT_TRUE(fs::exists(Folder() + "/a.wml"));
  ASSERT_GE(page.GetFile(), 0);

  CProjectPageItem again(project);
  again.Attach(page.GetElement(), Folder());
  // Two items for one path compete even within one process. The second gets EWOULDBLOCK at once
  // instead of waiting.
  EXPECT_EQ(again.OpenOrCreate(), EWOULDBLOCK);
  EXPECT_FALSE(again.IsOpen());
  // Closing gives up the hold on the file, which is why the second item can open it two lines
  // further down.
  page.CloseFile();
  EXPECT_EQ(page.GetFile(), -1);
  EXPECT_EQ(again.OpenExisting(), 0);

  CProjectPageItem outside(project);
  // The entry's name joined to the project's parent folder gives a path outside, so making the
  // file is refused with EACCES.
  outside.Attach(page.GetElement(), dir.Str());
  ASSERT_EQ(outside.GetFullPath(), dir / "a.wml");
  EXPECT_EQ(outside.OpenOrCreate(), EACCES);
  EXPECT_FALSE(fs::exists(dir / "a.wml"));
}

TEST_F(ItemsProject, DeviceNodeSettingsAreWrittenToItsEntry) {
  CDeviceNodeItem node(project);
  ASSERT_TRUE(node.Create(Folder() + "/Phone", nullptr));
  ASSERT_TRUE(node.SetPlatformID("wap:1.1|nokia:1.0"));
  CPublishingInfo info;
  info.pathPublishDir = "/srv/site";
  // Settings are written straight to the node's entry, so Value finds them without a save or
  // close.
  ASSERT_TRUE(node.SetPublishingInfo(info));
  EXPECT_EQ(Value("//Entry/DeviceInfo/PlatformID"), "wap:1.1|nokia:1.0");
  EXPECT_EQ(Value("//Entry/PublishInfo/PathPublishDir"), "/srv/site");

  CUnpublishedDeviceNodeItem all(project);
  ASSERT_TRUE(all.Create(Folder() + "/All Devices", nullptr));
  EXPECT_EQ(all.GetType(), kTypeAllDevicesEntry);
  CProjectPageItem page(project);
  // The page takes this answer from its owner, so it has to be set although the page itself was
  // never created in the project.
  page.SetOwner(&all);
  EXPECT_TRUE(page.IsInUnpublishedDeviceNode());
}

}  // namespace
