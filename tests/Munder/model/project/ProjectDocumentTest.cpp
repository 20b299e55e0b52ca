// The project file: created, opened, changed entry by entry, saved at once, pretty-printed on close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProjectTestSupport.h"

namespace {

using project_test::ChildNames;
using project_test::ValueIn;
using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;
using tellmar::xml::Node;

// Drives CProjectDocument against a real file in a temporary folder. A change made through the
// project is saved at once and unformatted, so tests read the file with ValueIn or ReadAll while
// the project is still open. Close then rewrites a saved project with indentation, which lets a
// test tell from the text whether a close has happened. Most tests start with CreateProject, which
// leaves the project loaded with root folder 0 and 1 as the next entry id.
class ProjectDocumentTest : public ::testing::Test {
 protected:
  // The shell's create sequence: Create, the default publishing settings, Close, Load.
  void CreateProject(const std::string& name = "Sample") {
    // A failed ASSERT in this helper returns from the helper alone; the calling test runs on with
    // whatever state was reached.
    ASSERT_EQ(project.Create(path, name), S_OK);
    ASSERT_TRUE(project.SetPublishingInfo(CPublishingInfo()));
    ASSERT_EQ(project.Close(), S_OK);
    // Loading again means the tests work on what was read from disk, not on the tree that Create
    // built.
    ASSERT_EQ(project.Load(path), S_OK) << project.GetLoadErrorText();
  }

  // Members are built in this order and destroyed in reverse: the shell stands before the project
  // exists and outlasts it, path needs dir, and the folder is still there when the project goes.
  project_test::VersionedShell shell;
  TempDir dir{"project"};
  std::string path = dir / "Sample.zpj";
  CProjectDocument project;
};

TEST_F(ProjectDocumentTest, ANewProjectHasSettingsAndTheRootFolder) {
  // The name holds an accented letter, an ampersand and angle brackets, so it survives only if it
  // is encoded and escaped on writing and undone on reading.
  ASSERT_EQ(project.Create(path, "Caf\u00e9 & <Bar>"), S_OK);
  EXPECT_TRUE(project.IsOpen());
  EXPECT_EQ(ValueIn(path, "/Project/ProjectSettings/ProjectName"), "Caf\u00e9 & <Bar>") << "on disk at once";
  // Id 0 belongs to the root folder, so entries start at 1.
  EXPECT_EQ(ValueIn(path, "/Project/ProjectSettings/NextEntryID"), "1");
  ASSERT_TRUE(project.SetPublishingInfo(CPublishingInfo()));
  ASSERT_EQ(project.Close(), S_OK);
  EXPECT_FALSE(project.IsOpen());

  const std::string text = ReadAll(path);
  // Searching backwards from position 0 can match only at the start, so this is a "begins with"
  // test.
  EXPECT_EQ(text.rfind("<?xml version=", 0), 0u) << text;
  tellmar::xml::Document doc = project_test::ParseProjectFile(path);
  Node root = doc.Root();
  EXPECT_EQ(root.Name(), "Project");
  EXPECT_EQ(root.GetAttribute("AppVersion"), "1.0.0.1213");
  EXPECT_EQ(ChildNames(root), "ProjectSettings Folder");
  // The names are compared as one joined string, so the order of the elements counts as well as
  // their presence.
  EXPECT_EQ(ChildNames(root.FirstChild()), "ProjectName NextEntryID PublishInfo");
  EXPECT_EQ(ValueIn(path, "/Project/Folder/@id"), "0");
  EXPECT_EQ(ChildNames(*doc.AsNode().SelectSingleNode("//PublishInfo")),
            "PathPublishDir FTPHost FTPPublishDir FTPUsername FTPPort PublishByFTP UseAnonymous "
            "OverwriteWithoutPrompting UseProjectPublishingInfo");
  EXPECT_EQ(ValueIn(path, "//PublishInfo/UseProjectPublishingInfo"), "true");

  ASSERT_EQ(project.Load(path), S_OK);
  EXPECT_EQ(project.GetProjectName(), "Caf\u00e9 & <Bar>");
  EXPECT_EQ(project.GetAppVersion(), "1.0.0.1213");
  // Loading also puts the project name into the process environment, where code without access to
  // the project can read it.
  EXPECT_STREQ(std::getenv("ProjectName"), "Caf\u00e9 & <Bar>");
  EXPECT_EQ(project.GetPathName(), path);
}

// A save killed between writing its temporary file and renaming it leaves
// that file beside the project; the next open takes it away.
TEST_F(ProjectDocumentTest, OpeningRemovesWhatAKilledSaveLeftBeside) {
  CreateProject();
  ASSERT_EQ(project.Close(), S_OK);
  // The leftover's name is a dot, the project's file name and a ".tellmar-" suffix. The second
  // file follows the same pattern for Other.zpj, so removal has to match the whole project name
  // and not just the suffix.
  const std::string stale = dir.Write(".Sample.zpj.tellmar-0badcafe", "half a project");
  const std::string other = dir.Write(".Other.zpj.tellmar-0badcafe", "another file's");
  ASSERT_EQ(project.Load(path), S_OK) << project.GetLoadErrorText();
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(other));
}

// Another project is read before the open one closes: a file that does not
// load, or a close the user declines, leaves the open project as it was.
TEST_F(ProjectDocumentTest, AnotherProjectIsTakenInOnlyOnceItHasLoadedAndTheOpenOneClosed) {
  CreateProject();
  Node entry;
  int id = 0;
  // This save leaves Sample.zpj unformatted. The check for missing indentation further down
  // depends on it, as CreateProject's own close had left the file indented.
  ASSERT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "index.all"), S_OK);
  // The elements are never closed, so parsing fails before there is a project to switch to.
  const std::string broken = dir.Write("Broken.zpj", "<?xml version=\"1.0\"?>\n<Project><ProjectSettings>");
  const std::string other = dir / "Other.zpj";
  {
    // Made by a second document that closes and goes out of scope, so nothing of it still has
    // Other.zpj open when the fixture's project loads it.
    CProjectDocument made;
    ASSERT_EQ(made.Create(other, "Other"), S_OK);
    ASSERT_EQ(made.AddEntry(0, entry, id, kTypePageEntry, "news.all"), S_OK);
    ASSERT_EQ(made.Close(), S_OK);
  }
  int closes = 0;
  // The callback answers TRUE only when the close succeeded. Both callbacks count their calls,
  // which shows when LoadInPlaceOf asks.
  const auto close = [&] {
    ++closes;
    return project.Close() == S_OK ? TRUE : FALSE;
  };
  const auto keep = [&] {
    ++closes;
    return FALSE;
  };

  // The broken file must fail without a call to close. The count of 1 after the next load proves
  // it: that one call is keep's.
  EXPECT_TRUE(FAILED(project.LoadInPlaceOf(broken, close)));
  EXPECT_NE(project.GetLoadErrorText(), "");
  // A declined close gives S_FALSE, which SUCCEEDED() accepts, so callers must compare with S_OK
  // to know that the project was switched.
  EXPECT_EQ(project.LoadInPlaceOf(other, keep), S_FALSE);
  EXPECT_EQ(closes, 1) << "asked to close only once the other project had loaded";
  // The open project is as it was, its name in the environment again.
  EXPECT_EQ(project.GetPathName(), path);
  EXPECT_TRUE(project.IsFileHeld());
  EXPECT_STREQ(std::getenv("ProjectName"), "Sample");
  // Entry 1 was added before the two attempts, so finding it shows that the tree in memory was
  // kept as well.
  ASSERT_EQ(project.FindEntry(1, entry), S_OK);
  EXPECT_EQ(ReadAll(path).find("\n  <ProjectSettings>"), std::string::npos) << "not closed";

  ASSERT_EQ(project.LoadInPlaceOf(other, close), S_OK) << project.GetLoadErrorText();
  EXPECT_EQ(closes, 2);
  // Indentation appears in the first file now, so the callback's Close did its final rewrite
  // before the switch.
  EXPECT_NE(ReadAll(path).find("\n  <ProjectSettings>"), std::string::npos) << "the first closed as a close does";
  EXPECT_EQ(project.GetPathName(), other);
  EXPECT_EQ(project.GetProjectName(), "Other");
  EXPECT_STREQ(std::getenv("ProjectName"), "Other");
  EXPECT_TRUE(project.IsFileHeld());
  ASSERT_EQ(project.FindEntry(1, entry), S_OK);
  EXPECT_EQ(project.GetValueString(entry, "Name", ""), "news.all");
  // Changes go to the project taken in, and only there.
  const std::string first = ReadAll(path);
  ASSERT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "more.all"), S_OK);
  // news.all holds id 1 in the other project, so the counter taken in with it gives 2.
  EXPECT_EQ(id, 2);
  EXPECT_NE(ReadAll(other).find("more.all"), std::string::npos);
  EXPECT_EQ(ReadAll(path), first);

  // The same file again is read as closing leaves it: closed first.
  closes = 0;
  // For the file already open the order is reversed: the callback runs before the file is read.
  // Reading first would take in the text as it was before the close rewrote it.
  ASSERT_EQ(project.LoadInPlaceOf(other,
                                  [&] {
                                    // The text is still unformatted when the callback starts, so
                                    // nothing has closed the project ahead of the question.
                                    EXPECT_EQ(ReadAll(other).find("\n  <ProjectSettings>"), std::string::npos)
                                        << "asked before it closes";
                                    return close();
                                  }),
            S_OK);
  EXPECT_EQ(closes, 1);
  ASSERT_EQ(project.FindEntry(2, entry), S_OK);
  EXPECT_EQ(project.GetValueString(entry, "Name", ""), "more.all");
}

TEST_F(ProjectDocumentTest, EntriesAndFoldersAreWrittenAsTheyChange) {
  CreateProject();
  Node entry;
  // A value no entry can get here, so the 1 below must have come from AddEntry.
  int id = -5;
  ASSERT_EQ(project.AddEntry(0, entry, id, kTypeAllDevicesEntry, "All Devices"), S_OK);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(ValueIn(path, "/Project/ProjectSettings/NextEntryID"), "2");
  // An entry that can hold others needs a Folder element with the same id. The two are made by
  // separate calls, and the Folder is what later AddEntry calls name as parent.
  ASSERT_EQ(project.AddFolder(id), S_OK);
  int pageId = 0;
  // The first argument is the parent's id, so this entry goes into Folder 1. Ids run on across
  // folders: the page gets 2 and images gets 3.
  ASSERT_EQ(project.AddEntry(1, entry, pageId, kTypePageEntry, "index.all"), S_OK);
  EXPECT_EQ(pageId, 2);
  int folderId = 0;
  ASSERT_EQ(project.AddEntry(1, entry, folderId, kTypeFolderEntry, "images"), S_OK);
  ASSERT_EQ(project.AddFolder(folderId), S_OK);

  // Every change is in the file already, before any close.
  EXPECT_EQ(ValueIn(path, "/Project/Folder[@id='0']/Entry[@id='1']/Name"), "All Devices");
  // 786 is 0x312, the type flags written in decimal.
  EXPECT_EQ(ValueIn(path, "/Project/Folder[@id='0']/Entry[@id='1']/Type"), "786");
  EXPECT_EQ(ValueIn(path, "/Project/Folder[@id='1']/Entry[@id='2']/Name"), "index.all");
  // Folder 3 belongs to an entry inside Folder 1, yet it is written directly below Project. The
  // tree is formed by matching ids, not by nesting elements.
  EXPECT_EQ(ValueIn(path, "/Project/Folder[@id='3']/@id"), "3") << "folders are children of Project";

  ASSERT_EQ(project.SetEntryName(2, "home.all"), S_OK);
  ASSERT_EQ(project.SetEntryType(2, kTypeLinkedPage), S_OK);
  // The path is given with a slash and stored with a backslash, so code reading the element
  // directly must expect the stored form.
  ASSERT_EQ(project.SetEntryLinkedPath(2, "All Devices/start.all"), S_OK);
  Node node;
  ASSERT_EQ(project.FindEntry(1, node), S_OK);
  ASSERT_EQ(project.SetDevicePlatform(node, "~alldevices:1.0"), S_OK);
  CPublishingInfo nodeInfo;
  nodeInfo.pathPublishDir = "/srv/www";
  // With this flag off the node uses its own settings; it is written as the word "false" and must
  // come back as FALSE after the reload.
  nodeInfo.useProjectPublishingInfo = FALSE;
  EXPECT_TRUE(project.SetDevicePublishingInfo(nodeInfo, node));
  EXPECT_EQ(ValueIn(path, "//Entry[@id='2']/Name"), "home.all");
  EXPECT_EQ(ValueIn(path, "//Entry[@id='2']/Type"), "97");
  EXPECT_EQ(ValueIn(path, "//Entry[@id='2']/LinkedPath"), "All Devices\\start.all") << "stored form";
  EXPECT_EQ(ValueIn(path, "//Entry[@id='1']/DeviceInfo/PlatformID"), "~alldevices:1.0");
  EXPECT_EQ(ValueIn(path, "//Entry[@id='1']/PublishInfo/PathPublishDir"), "/srv/www");
  EXPECT_EQ(ValueIn(path, "//Entry[@id='1']/PublishInfo/UseProjectPublishingInfo"), "false");

  // A folder entry's Folder stays until it is removed on its own.
  ASSERT_EQ(project.RemoveEntry(folderId), S_OK);
  EXPECT_EQ(ValueIn(path, "//Entry[@id='3']"), "<none>");
  EXPECT_EQ(ValueIn(path, "/Project/Folder[@id='3']/@id"), "3");
  ASSERT_EQ(project.RemoveFolder(folderId), S_OK);
  EXPECT_EQ(ValueIn(path, "/Project/Folder[@id='3']/@id"), "<none>");

  // Reloaded, the project reads as it was left.
  ASSERT_EQ(project.Close(), S_OK);
  ASSERT_EQ(project.Load(path), S_OK);
  ASSERT_EQ(project.FindEntry(2, node), S_OK);
  EXPECT_EQ(project.GetValueString(node, "Name", ""), "home.all");
  CPublishingInfo reread;
  ASSERT_EQ(project.FindEntry(1, node), S_OK);
  // Read into a fresh object, so the values can come only from the reloaded entry.
  reread.Load(project, node);
  EXPECT_EQ(reread.pathPublishDir, "/srv/www");
  EXPECT_FALSE(reread.useProjectPublishingInfo);
  // Ids 1 to 3 were given out and 3 was removed again. The counter still says 4: a removed id is
  // not handed out a second time.
  EXPECT_EQ(project.GetNextEntryId(), 4);
}

TEST_F(ProjectDocumentTest, MissingThingsChangeNothing) {
  CreateProject();
  // The whole text is kept, so a rewrite that altered even the layout would show at the end of the
  // test.
  const std::string before = ReadAll(path);
  Node entry;
  int id = 77;
  // There is no Folder 9. The out parameter keeps its 77 and the counter stays at 1, so a refused
  // entry uses up no id.
  EXPECT_EQ(project.AddEntry(9, entry, id, kTypePageEntry, "a.all"), S_FALSE);
  EXPECT_EQ(id, 77);
  EXPECT_EQ(project.GetNextEntryId(), 1);
  EXPECT_EQ(project.FindEntry(4, entry), S_FALSE);
  EXPECT_EQ(project.FindFolder(4, entry), S_FALSE);
  EXPECT_EQ(project.RemoveEntry(4), S_FALSE);
  EXPECT_EQ(project.RemoveFolder(4), S_FALSE);
  EXPECT_EQ(project.SetEntryName(4, "x"), S_FALSE);
  // A null node is an error and gives E_FAIL, while an id that is not found gives S_FALSE, which
  // counts as success for SUCCEEDED().
  EXPECT_EQ(project.SetDevicePlatform(Node(), "wap:1.1"), E_FAIL);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_FALSE(project.IsModified());

  CProjectDocument none;
  EXPECT_EQ(none.Close(), S_OK) << "closing with no project does nothing";
  // Without a project the answer is OLE_E_BLANK, so callers can tell "nothing open" from "no such
  // entry".
  EXPECT_EQ(none.FindEntry(1, entry), OLE_E_BLANK);
  EXPECT_EQ(none.GetProjectName(), "");
}

// Entries and folders are found by id without walking the file; whatever
// changed the file (the project's own operations, an element added or taken
// away through the DOM itself, another file loaded), the answer is the
// element the file holds now, the first of its id.
TEST_F(ProjectDocumentTest, EntriesAreFoundByIdWhateverChangedTheFile) {
  CreateProject();
  Node entry, found;
  int a = 0, b = 0;
  ASSERT_EQ(project.AddEntry(0, entry, a, kTypeFolderEntry, "a"), S_OK);
  ASSERT_EQ(project.AddFolder(a), S_OK);
  // Looking ids up between the changes matters: an answer remembered from here would be out of
  // date after the removals below.
  ASSERT_EQ(project.FindEntry(a, found), S_OK);
  EXPECT_EQ(found, entry);
  ASSERT_EQ(project.AddEntry(a, entry, b, kTypePageEntry, "b.all"), S_OK);
  ASSERT_EQ(project.FindEntry(b, found), S_OK);
  EXPECT_EQ(found, entry);
  ASSERT_EQ(project.FindFolder(a, found), S_OK);
  EXPECT_EQ(found.GetAttribute("id"), std::to_string(a));

  ASSERT_EQ(project.RemoveEntry(b), S_OK);
  EXPECT_EQ(project.FindEntry(b, found), S_FALSE);
  ASSERT_EQ(project.RemoveFolder(a), S_OK);
  EXPECT_EQ(project.FindFolder(a, found), S_FALSE);

  // Through the DOM, behind the project's back.
  Node root = project.GetRootElement();
  auto folder0 = root.SelectSingleNode("Folder[@id='0']");
  // Two checks are needed, as a query can succeed and still match nothing, which gives a null
  // node.
  ASSERT_TRUE(folder0.ok() && !folder0->IsNull());
  Node added;
  ASSERT_EQ(project.AddChild(*folder0, tellmar::xml::NodeType::Element, "Entry", added), S_OK);
  // The element is in the tree before it has an id. Noticing added elements is not enough: the
  // lookup must also see an attribute set afterwards.
  ASSERT_TRUE(added.SetAttribute("id", "40").ok());
  ASSERT_EQ(project.FindEntry(40, found), S_OK);
  EXPECT_EQ(found, added);
  // Removed through the parent node, so none of the project's own removal code runs, and the
  // lookup must still answer S_FALSE.
  ASSERT_TRUE(folder0->RemoveChild(added).ok());
  EXPECT_EQ(project.FindEntry(40, found), S_FALSE);

  // Another file: nothing of the first is answered.
  ASSERT_EQ(project.Close(), S_OK);
  // Id 1 exists in both files under different names and id 2 only in the first, so an answer left
  // over from the first file would show either way.
  dir.Write("Other.zpj",
            "<?xml version='1.0'?><Project><ProjectSettings/><Folder id='0'>"
            "<Entry id='1'><Type>1</Type><Name>first</Name></Entry>"
            "<Entry id='90'><Type>1</Type><Name>second</Name></Entry></Folder></Project>");
  ASSERT_EQ(project.Load(dir / "Other.zpj"), S_OK);
  ASSERT_EQ(project.FindEntry(1, found), S_OK);
  EXPECT_EQ(project.GetValueString(found, "Name", ""), "first");
  ASSERT_EQ(project.FindEntry(90, found), S_OK);
  EXPECT_EQ(project.GetValueString(found, "Name", ""), "second");
  EXPECT_EQ(project.FindEntry(b, found), S_FALSE);
}

TEST_F(ProjectDocumentTest, IdsAreReadFromTheirLeadingDigits) {
  CreateProject();
  auto element = [&](const std::string& xml) {
    auto doc = tellmar::xml::Document::Parse(xml);
    EXPECT_TRUE(doc.ok());
    return doc->Root();
  };
  int id = 42;
  // Without an id attribute the result is S_FALSE and the variable keeps its 42. An attribute
  // without digits, as in the 'abc' case below, is S_OK with 0.
  EXPECT_EQ(project.GetElementId(element("<Entry/>"), id), S_FALSE);
  EXPECT_EQ(id, 42);
  const struct {
    const char* xml;
    int id;
  } cases[] = {
      {"<Entry id='12abc'/>", 12}, {"<Entry id='abc'/>", 0}, {"<Entry id=' 7'/>", 7}, {"<Entry id='-3'/>", -3}};
  for (const auto& c : cases) {
    // Parsing skips leading blanks, takes a sign and stops at the first character that is not a
    // digit: "12abc" gives 12 and " 7" gives 7.
    EXPECT_EQ(project.GetElementId(element(c.xml), id), S_OK) << c.xml;
    EXPECT_EQ(id, c.id) << c.xml;
  }
}

TEST_F(ProjectDocumentTest, NewIdsNeverMeetIdsInUse) {
  // The file built below uses ids 5 and 7, so the lowest free id past them is 8. A missing counter
  // or one at 3 is raised to 8, while a counter at 20 is kept although 8 to 19 are unused.
  const struct {
    const char* what;
    const char* settings;
    int expected;
  } cases[] = {
      {"counter missing", "<ProjectName>P</ProjectName>", 8},
      {"counter stale", "<ProjectName>P</ProjectName><NextEntryID>3</NextEntryID>", 8},
      {"counter ahead", "<ProjectName>P</ProjectName><NextEntryID>20</NextEntryID>", 20},
  };
  // Each round closes the project before the next one overwrites the same file and loads it again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("Sample.zpj", std::string("<?xml version='1.0'?><Project><ProjectSettings>") + c.settings +
                                "</ProjectSettings><Folder id='0'><Entry id='5'><Type>18</Type><Name>f</Name>"
                                "</Entry></Folder><Folder id='5'><Entry id='7'><Type>1</Type><Name>a</Name>"
                                "</Entry></Folder></Project>");
    ASSERT_EQ(project.Load(path), S_OK) << project.GetLoadErrorText();
    Node entry;
    int id = 0;
    ASSERT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "new.all"), S_OK);
    EXPECT_EQ(id, c.expected);
    EXPECT_EQ(project.GetNextEntryId(), c.expected + 1);
    ASSERT_EQ(project.Close(), S_OK);
  }
}

TEST_F(ProjectDocumentTest, IdsThatWouldPassTheLargestIntAreRefused) {
  // The largest id in use, or a counter there, once made the next id wrap.
  const char* files[] = {
      "<NextEntryID>2</NextEntryID></ProjectSettings><Folder id='0'><Entry id='2147483646'>",
      "<NextEntryID>2147483647</NextEntryID></ProjectSettings><Folder id='0'><Entry id='1'>",
  };
  // In the first file the largest id is 2147483646, so the next is 2147483647, the last an int can
  // hold. In the second the counter already stands there. Both can give exactly one more id.
  for (const char* file : files) {
    SCOPED_TRACE(file);
    dir.Write("Sample.zpj", std::string("<?xml version='1.0'?><Project><ProjectSettings>") + file +
                                "<Type>1</Type><Name>a</Name></Entry></Folder></Project>");
    ASSERT_EQ(project.Load(path), S_OK) << project.GetLoadErrorText();
    Node entry;
    int id = 0;
    ASSERT_EQ(project.AddEntry(0, entry, id, kTypeFile, "last.gif"), S_OK);
    EXPECT_EQ(id, 2147483647);
    const std::string saved = ReadAll(path);
    // The refusal has to come before anything is changed, since a change would be saved at once.
    EXPECT_EQ(project.AddEntry(0, entry, id, kTypeFile, "more.gif"), HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS));
    EXPECT_EQ(ReadAll(path), saved) << "nothing added";
    ASSERT_EQ(project.Close(), S_OK);
    // Read again, the project still has no id to give.
    ASSERT_EQ(project.Load(path), S_OK);
    // The entry with the largest id is in the file now, so the limit is found again from the file
    // and not from a remembered state.
    EXPECT_EQ(project.AllocateEntryId(), CProjectDocument::kNoEntryId);
    ASSERT_EQ(project.Close(), S_OK);
  }
}

TEST_F(ProjectDocumentTest, ClosingRewritesTheFilePrettyPrintedOnlyAfterASave) {
  CreateProject();
  Node entry;
  int id = 0;
  ASSERT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "index.all"), S_OK);
  // Kept for two uses: to show that saves are unformatted, and as the content put back for the
  // read-only part below.
  const std::string plain = ReadAll(path);
  EXPECT_EQ(plain.find("\n  <ProjectSettings>"), std::string::npos) << "saves are unformatted";
  ASSERT_EQ(project.Close(), S_OK);
  const std::string printed = ReadAll(path);
  EXPECT_NE(printed.find("\n  <ProjectSettings>\n    <ProjectName>Sample</ProjectName>\n"), std::string::npos)
      << printed;
  // 33 is 0x21, the page entry's flags in decimal; each level is indented by two more blanks.
  EXPECT_NE(printed.find("\n    <Entry id=\"1\">\n      <Type>33</Type>\n"), std::string::npos) << printed;

  // Printed, it loads to the same project.
  ASSERT_EQ(project.Load(path), S_OK);
  ASSERT_EQ(project.FindEntry(1, entry), S_OK);
  EXPECT_EQ(project.GetValueString(entry, "Name", ""), "index.all");
  EXPECT_EQ(project.GetNextEntryId(), 2);
  ASSERT_EQ(project.Close(), S_OK);

  // A project only read is not written again, even after another was saved.
  const std::string other = dir / "Other.zpj";
  // A second document saves and closes here, so a record of "something was saved" shared between
  // documents would wrongly make the next close rewrite Sample.zpj.
  CProjectDocument second;
  ASSERT_EQ(second.Create(other, "Other"), S_OK);
  ASSERT_EQ(second.Close(), S_OK);
  const std::string unformatted = plain;
  // Unformatted text is put back on purpose: any rewrite on close would indent it, so equal text
  // proves that none took place.
  dir.Write("Sample.zpj", unformatted);
  ASSERT_EQ(project.Load(path), S_OK);
  (void)project.GetPublishingInfo();
  (void)project.ReadSimulatorLayout();
  ASSERT_EQ(project.Close(), S_OK);
  EXPECT_EQ(ReadAll(path), unformatted);
}

TEST_F(ProjectDocumentTest, ListingAFolderPassesOverEntriesOfUnknownKind) {
  // Entry 2 has type 4096, which is 0x1000 and names no kind of item. It stands between two good
  // entries, so the listing has to step over it and not end there.
  dir.Write("Sample.zpj",
            "<?xml version='1.0'?><Project><ProjectSettings><NextEntryID>5</NextEntryID></ProjectSettings>"
            "<Folder id='0'><Entry id='1'><Type>33</Type><Name>a.all</Name></Entry>"
            "<Entry id='2'><Type>4096</Type><Name>odd</Name></Entry>"
            "<Entry id='3'><Type>18</Type><Name>f</Name></Entry></Folder>"
            "<Folder id='3'><Entry id='4'><Type>1</Type><Name>b.gif</Name></Entry></Folder></Project>");
  ASSERT_EQ(project.Load(path), S_OK);
  project_test::RecordingItemFactory factory;
  // The listing has its items made by this factory, so it must be set before the first
  // FindFirstEntry.
  project.SetItemFactory(&factory);
  CProjectItem* item = nullptr;
  // 0 means an item was delivered, anything else that there are no more; at the end the pointer is
  // null as well.
  int more = project.FindFirstEntry(0, item, "/p");
  while (more == 0) {
    EXPECT_NE(item, nullptr);
    more = project.FindNextEntry(item, "/p");
  }
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(factory.made, (std::vector<std::string>{"/p/a.all", "/p/f"}));
  EXPECT_EQ(project.FindFirstEntry(3, item, "/p/f"), 0);
  // A folder that does not exist reads like an empty one, so the result alone does not tell the
  // two apart.
  EXPECT_EQ(project.FindFirstEntry(8, item, "/p/x"), 1) << "no such folder";
  project.EndEntryEnumeration();
  // Ending the enumeration drops its position, so a further call finds nothing instead of going
  // on.
  EXPECT_EQ(project.FindNextEntry(item, "/p"), 1);
}

TEST_F(ProjectDocumentTest, SaveAllSavesWithoutAskingAndOtherwiseTheUserChooses) {
  CreateProject();
  ASSERT_EQ(project.SetNextEntryId(9), S_OK);  // modified, written by the next save
  ASSERT_TRUE(project.IsModified());

  shell.prompter.answers = {IDCANCEL};
  // FALSE means the user cancelled: the caller must give up what it was about to do, and the
  // change stays pending.
  EXPECT_FALSE(project.SaveModified());
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Save changes to Sample?");
  // The mask leaves the button set alone, so an icon or default button in the flags does not
  // matter.
  EXPECT_EQ(shell.prompter.messages[0].flags & MB_TYPEMASK, MB_YESNOCANCEL);
  EXPECT_TRUE(project.IsModified());

  shell.projectExplorer.saving = true;
  EXPECT_TRUE(project.SaveModified());
  // Still the one message from the cancelled question, so this save went ahead without a second
  // prompt.
  EXPECT_EQ(shell.prompter.messages.size(), 1u) << "not asked during Save All";
  EXPECT_FALSE(project.IsModified());
  EXPECT_EQ(ValueIn(path, "//NextEntryID"), "9");
  EXPECT_TRUE(project.SaveModified()) << "nothing to save";
}

}  // namespace
