// Project files from elsewhere and disks that refuse: nothing outside the project is touched, nothing is lost.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProjectTestSupport.h"
#include "model/project/LinkedEntries.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectItemFactory.h"

namespace {

using project_test::ValueIn;
using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;
using tellmar::xml::Node;

// Every file below `folder` with its content.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  // The map is keyed by full path, so two snapshots compare equal with == whatever order the
  // directory is walked in.
  std::map<std::string, std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    // Anything that is not a regular file is recorded by a marker instead of content, so a folder
    // that appears or vanishes changes the snapshot even when it is empty.
    files[item.path().string()] = item.is_regular_file() ? ReadAll(item.path().string()) : "<folder>";
  }
  return files;
}

// The sound entry 1 stands first and its file exists on disk, so the entry under test is the
// second one enumerated. NextEntryID 3 lies past both ids in use.
std::string ProjectWithEntry(const std::string& entryXml) {
  return "<?xml version='1.0'?><Project AppVersion='1.0.0.1'><ProjectSettings><ProjectName>Hostile</ProjectName>"
         "<NextEntryID>3</NextEntryID></ProjectSettings><Folder id='0'>"
         "<Entry id='1'><Type>33</Type><Name>fine.all</Name></Entry>" +
         entryXml + "</Folder></Project>";
}

// Members are destroyed in reverse order: the project goes first, while the shell and the folder
// still exist. The path is built from dir, so dir must stay declared before it.
class ProjectSafetyTest : public ::testing::Test {
 protected:
  // The two folders are siblings, so from the project folder "../outside/victim.txt" leads to a
  // file that really exists. A rename, copy or deletion that followed such a name would therefore
  // show.
  void SetUp() override {
    dir.Write("outside/victim.txt", "keep me");
    dir.Write("project/fine.all", "<wml/>");
  }

  project_test::VersionedShell shell;
  TempDir dir{"hostile"};
  std::string path = dir / "project/Hostile.zpj";
  CProjectDocument project;
};

// A project may name files outside its folder, a hostile one too: it opens,
// and whatever is done with its entries (regenerate, rename, remove with
// deletion, close) touches nothing outside the project folder.
TEST_F(ProjectSafetyTest, EntriesThatLeaveTheProjectFolderOpenAndNothingOutsideIsTouched) {
  const std::string victim = dir / "outside/victim.txt";
  // The flag says where the entry's own item lies, not where its source lies. A name that is ".",
  // empty or absent is expected to count as outside too, although it leads no higher than the
  // project folder itself, while "a/b" goes down and stays inside.
  const struct {
    std::string entry;
    bool outside;  // the entry's item lies outside the project folder
  } cases[] = {
      {"<Entry id='2'><Type>1</Type><Name>..</Name></Entry>", true},
      {"<Entry id='2'><Type>1</Type><Name>../outside/victim.txt</Name></Entry>", true},
      {"<Entry id='2'><Type>1</Type><Name>..\\outside\\victim.txt</Name></Entry>", true},
      {"<Entry id='2'><Type>1</Type><Name>" + victim + "</Name></Entry>", true},
      {"<Entry id='2'><Type>1</Type><Name>/etc/passwd</Name></Entry>", true},
      {"<Entry id='2'><Type>1</Type><Name>C:\\boot.ini</Name></Entry>", true},
      {"<Entry id='2'><Type>65</Type><Name>../outside/victim.txt</Name><LinkedPath>fine.all</LinkedPath></Entry>",
       true},
      {"<Entry id='2'><Type>18</Type><Name>..</Name></Entry>", true},
      {"<Entry id='2'><Type>18</Type><Name>.</Name></Entry>", true},
      {"<Entry id='2'><Type>18</Type><Name></Name></Entry>", true},
      {"<Entry id='2'><Type>18</Type></Entry>", true},
      {"<Entry id='2'><Type>18</Type><Name>a/b</Name></Entry>", false},
      // Linked to a source outside: it is read, the copy stays inside.
      {"<Entry id='2'><Type>65</Type><Name>a.txt</Name><LinkedPath>..\\outside\\victim.txt</LinkedPath></Entry>",
       false},
      {"<Entry id='2'><Type>65</Type><Name>a.txt</Name><LinkedPath>" + victim + "</LinkedPath></Entry>", false},
  };
  CProjectItemFactory factory;
  project.SetItemFactory(&factory);
  // One project object serves all cases, so each pass has to close it and clear the recorded
  // requests before the next begins.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    dir.Write("project/Hostile.zpj", ProjectWithEntry(c.entry));
    // Taken before the load, so that a change made merely by opening the project is caught as
    // well.
    const auto before = Snapshot(dir / "outside");
    // Opening has to succeed without an error text: such an entry is held back when something is
    // done with it, not by refusing the whole project.
    ASSERT_EQ(project.Load(path), S_OK) << project.GetLoadErrorText();
    EXPECT_EQ(project.GetLoadErrorText(), "");

    std::vector<std::unique_ptr<CProjectItem>> items;
    CProjectItem* item = nullptr;
    // A result of 0 means an item was delivered, anything else ends the loop. The raw pointer goes
    // straight into a unique_ptr, which deletes it when the vector is cleared.
    for (int end = project.FindFirstEntry(0, item, dir / "project"); end == 0;
         end = project.FindNextEntry(item, dir / "project")) {
      items.emplace_back(item);
    }
    project.EndEntryEnumeration();
    // This must be an ASSERT, because the next line indexes the second item.
    ASSERT_EQ(items.size(), 2u);
    CProjectItem& hostile = *items[1];
    EXPECT_EQ(hostile.IsOutsideProject(), c.outside) << hostile.GetFullPath();
    if ((hostile.GetType() & kTypeLinked) != 0) {
      // The copy is written to the entry's own place, so that place decides: E_ACCESSDENIED if it
      // lies outside, S_OK if only the source does. Reading "keep me" from a.txt proves that the
      // outside source was really read.
      const HRESULT copied = CopyLinkedFile(hostile);
      EXPECT_EQ(copied, c.outside ? E_ACCESSDENIED : S_OK);
      if (!c.outside) {
        EXPECT_EQ(ReadAll(dir / "project/a.txt"), "keep me");
      }
    }
    (void)hostile.Rename("renamed.txt");
    (void)hostile.Remove(TRUE, FALSE);
    // The results of Rename and Remove are discarded because either outcome is acceptable; what
    // counts is their effect. For an item outside, no file operation may have been requested. For
    // one inside, a request is legitimate and goes unchecked.
    if (c.outside) {
      EXPECT_TRUE(shell.fileOperations.requests.empty()) << "nothing outside is deleted";
    }
    // Requests left from this case would make the emptiness check of the next one fail.
    shell.fileOperations.requests.clear();
    items.clear();
    EXPECT_EQ(project.Close(), S_OK);
    // Compared only after Close, so anything written or deleted while closing is covered too.
    EXPECT_EQ(Snapshot(dir / "outside"), before);
    EXPECT_EQ(ReadAll(victim), "keep me");
    // Both cases with an outside source copy to a.txt, so the first copy must not be there to
    // satisfy the second. For the other cases the file is missing, and remove then just returns
    // false.
    std::filesystem::remove(dir / "project/a.txt");
  }
}

TEST_F(ProjectSafetyTest, FilesThatAreMissingBrokenOrForeignAreRefusedWithTheirReason) {
  const std::string outsideFile = dir / "outside/victim.txt";
  // In the loop beside a sound folder, entry 7 sits in folder 5 and entry 5 in folder 7, so each
  // folder contains the other. Entry 3 is no part of the chain but lies in folder 7, and of the
  // ids 3, 5 and 7 it is the lowest, so it is the one named. Ids are compared as numbers: 7 and
  // 007 collide, and the message shows the spelling found in the file.
  const struct {
    const char* what;
    const char* content;  // nullptr: no file at all
    // Matched as a part of the error text, so a case may give only the piece that matters. The
    // broken XML has its mismatched closing tag after two line breaks, hence "Line: 3.".
    const char* message;
  } cases[] = {
      {"missing", nullptr, "The file does not exist."},
      {"broken XML", "<?xml version='1.0'?>\n<Project><ProjectSettings>\n</Project>", "Line: 3."},
      {"empty", "", "Line:"},
      {"not a project", "<?xml version='1.0'?><Properties/>", "The file is not a project file."},
      {"folder inside itself",
       "<Project><ProjectSettings/><Folder id='0'/>"
       "<Folder id='1'><Entry id='1'><Type>18</Type><Name>f</Name></Entry></Folder></Project>",
       "the folder of entry 1 lies inside itself."},
      {"folders inside each other",
       "<Project><ProjectSettings/><Folder id='0'/>"
       "<Folder id='1'><Entry id='2'><Type>18</Type><Name>f</Name></Entry></Folder>"
       "<Folder id='2'><Entry id='1'><Type>18</Type><Name>g</Name></Entry></Folder></Project>",
       "lies inside itself."},
      // Named: the entry of the lowest id in such a folder, wherever it stands.
      {"a loop beside a sound folder",
       "<Project><ProjectSettings/><Folder id='0'><Entry id='1'><Type>33</Type><Name>a.wml</Name></Entry></Folder>"
       "<Folder id='5'><Entry id='7'><Type>18</Type><Name>f</Name></Entry></Folder>"
       "<Folder id='7'><Entry id='5'><Type>18</Type><Name>g</Name></Entry>"
       "<Entry id='3'><Type>33</Type><Name>b.wml</Name></Entry></Folder></Project>",
       "The project cannot be opened: the folder of entry 3 lies inside itself."},
      // The second entry 1 would otherwise hide that the first lies inside its own folder.
      {"two entries of one id",
       "<Project><ProjectSettings/><Folder id='1'><Entry id='1'><Type>18</Type><Name>f</Name></Entry></Folder>"
       "<Folder id='0'><Entry id='1'><Type>18</Type><Name>g</Name></Entry></Folder></Project>",
       "The project cannot be opened: two entries have the id 1."},
      {"two entries of one number",
       "<Project><ProjectSettings/><Folder id='0'><Entry id='7'><Type>1</Type><Name>a</Name></Entry>"
       "<Entry id='007'><Type>1</Type><Name>b</Name></Entry></Folder></Project>",
       "two entries have the id 007."},
      {"two folders of one id",
       "<Project><ProjectSettings/><Folder id='0'/><Folder id='0'><Entry id='1'><Type>1</Type><Name>a</Name>"
       "</Entry></Folder></Project>",
       "The project cannot be opened: two folders have the id 0."},
      {"a name longer than a file name",
       "<Project><ProjectSettings/><Folder id='0'><Entry id='4'><Type>1</Type><Name>"
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
       "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn</Name></Entry></Folder></Project>",
       "entry 4 has a name no file can have. A project or folder name cannot be longer than 255 bytes."},
      {"a line break in a name",
       "<Project><ProjectSettings/><Folder id='0'><Entry id='4'><Type>1</Type><Name>a&#10;b</Name></Entry>"
       "</Folder></Project>",
       "entry 4 has a name no file can have. A project or folder name cannot contain control characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case wrote; without it the case with no file would find an old one.
    std::filesystem::remove(path);
    // The test is on the pointer, so the empty string still writes a file of zero bytes, which
    // differs from having none.
    if (c.content) dir.Write("project/Hostile.zpj", c.content);
    // Taken after the case's file is written, so the comparison below shows that a refused load
    // neither changes that file nor leaves another beside it.
    const auto before = Snapshot(dir.path());
    EXPECT_TRUE(FAILED(project.Load(path)));
    EXPECT_FALSE(project.IsOpen());
    EXPECT_NE(project.GetLoadErrorText().find(c.message), std::string::npos) << project.GetLoadErrorText();
    EXPECT_EQ(Snapshot(dir.path()), before);
  }

  // An entity that would pull a file from outside the project into it.
  dir.Write("project/Hostile.zpj", "<?xml version='1.0'?><!DOCTYPE Project [<!ENTITY x SYSTEM '" + outsideFile +
                                       "'>]><Project><ProjectSettings><ProjectName>&x;</ProjectName>"
                                       "</ProjectSettings><Folder id='0'/></Project>");
  // The outside file's content must not come through by any way the user could see: neither as the
  // project name nor quoted in the error text.
  EXPECT_TRUE(FAILED(project.Load(path)));
  EXPECT_EQ(project.GetProjectName(), "");
  EXPECT_EQ(project.GetLoadErrorText().find("keep me"), std::string::npos);

  // A folder can be opened for reading on Linux but not read as a file, so this needs its own
  // reason in the error text.
  EXPECT_TRUE(FAILED(project.Load(dir / "project")));
  EXPECT_NE(project.GetLoadErrorText().find("directory"), std::string::npos) << project.GetLoadErrorText();
}

TEST_F(ProjectSafetyTest, NamesThatWouldLeaveTheFolderOrNoFileCanHaveAreNotWritten) {
  ASSERT_EQ(project.Create(path, "Safe"), S_OK);
  const std::string before = ReadAll(path);
  Node entry;
  int id = 0;
  // One byte more than the 255 a name may have.
  const std::string tooLong(256, 'n');
  // A backslash is refused like a slash because the project file uses it as its separator. The
  // last name contains CR LF, which ends a command in FTP, so what follows would be read as a
  // command of its own.
  for (const std::string name : {"..", "../x", "/etc/x", "a\\b", "", "a\nb", "ftp\r\nDELE x"}) {
    EXPECT_EQ(project.AddEntry(0, entry, id, kTypeFile, name), E_INVALIDARG) << name;
  }
  EXPECT_EQ(project.AddEntry(0, entry, id, kTypeFile, tooLong), E_INVALIDARG);
  // Refusal comes before any save: the file is the same byte for byte.
  EXPECT_EQ(ReadAll(path), before);
  // This entry supplies the id for the renames below, so nothing after it makes sense if it fails.
  ASSERT_EQ(project.AddEntry(0, entry, id, kTypeFile, "ok.gif"), S_OK);
  EXPECT_EQ(project.SetEntryName(id, "../ok.gif"), E_INVALIDARG);
  EXPECT_EQ(project.SetEntryLinkedPath(id, ""), E_INVALIDARG);
  EXPECT_EQ(project.SetEntryName(id, tooLong), E_INVALIDARG);
  EXPECT_EQ(project.SetEntryName(id, "tab\t.gif"), E_INVALIDARG);
  // The refused changes did not reach the file: the name is still the one given on adding.
  EXPECT_EQ(ValueIn(path, "//Entry/Name"), "ok.gif");
  EXPECT_EQ(ValueIn(path, "//Entry/LinkedPath"), "<none>");
  // A source may lie anywhere; a relative one is stored in the file's own form.
  EXPECT_EQ(project.SetEntryLinkedPath(id, "../shared/x.gif"), S_OK);
  EXPECT_EQ(ValueIn(path, "//Entry/LinkedPath"), "..\\shared\\x.gif");
  EXPECT_EQ(project.SetEntryLinkedPath(id, "/srv/shared/x.gif"), S_OK);
  // An absolute path keeps its forward slashes, unlike the relative one above.
  EXPECT_EQ(ValueIn(path, "//Entry/LinkedPath"), "/srv/shared/x.gif");
}

// Writes beyond `limit` bytes fail with EFBIG (and no signal) while it lives.
class FileSizeLimit {
 public:
  // The limit applies to the whole process, not just to the project file, so keep the object's
  // scope small. Only the soft limit is lowered; the hard one stays, which lets the destructor
  // raise it again without privileges.
  explicit FileSizeLimit(rlim_t limit) {
    // By default SIGXFSZ ends the process. It is ignored before the limit drops, so that an
    // oversized write returns an error instead.
    old_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  }
  // Undone in reverse: the limit is lifted first, so the default signal action is never back in
  // force while the low limit still holds.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_);
  }

 private:
  rlimit saved_{};
  void (*old_)(int) = nullptr;
};

TEST_F(ProjectSafetyTest, AFailedSaveKeepsTheProjectOpenAndTheFileAsItWas) {
  ASSERT_EQ(project.Create(path, "Full disk"), S_OK);
  const std::string before = ReadAll(path);
  Node entry;
  int id = 0;
  {
    // The limit is exactly the present size, so the old content would fit but the file grown by
    // one entry does not.
    FileSizeLimit limit(before.size());
    // The return value speaks only for the change in memory. The failed save shows in the message
    // and in IsModified.
    EXPECT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "index.all"), S_OK) << "the change itself is made";
    ASSERT_EQ(shell.prompter.messages.size(), 1u);
    EXPECT_EQ(shell.prompter.messages[0].text, "Error saving project file - File too large");
    EXPECT_EQ(shell.prompter.messages[0].flags, MB_OK);
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(ReadAll(path), before) << "the file on disk is whole and unchanged";

    // Yes to the save question: the save fails again, so closing must not go on.
    shell.prompter.answers = {IDYES};
    // False tells the caller to stop what it was about to do, here because the wanted save did not
    // succeed.
    EXPECT_FALSE(project.SaveModified());
    EXPECT_TRUE(FAILED(project.Close()));
    EXPECT_TRUE(project.IsOpen()) << "a close that would lose the change does not happen";
    EXPECT_TRUE(project.IsFileHeld());
    EXPECT_EQ(ReadAll(path), before);
    // A save that fails halfway has to clean up after itself, or each attempt would leave a file
    // in the user's folder.
    for (const auto& name : std::filesystem::directory_iterator(dir / "project")) {
      EXPECT_EQ(name.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file left";
    }
  }
  // With room again, the change reaches the file.
  ASSERT_EQ(project.Close(), S_OK);
  EXPECT_EQ(ValueIn(path, "//Entry[@id='1']/Name"), "index.all");
}

// Renaming another file over this one needs write permission on the folder only, so a save by
// replacement would succeed despite mode 0444 unless the file's own permission is respected.
TEST_F(ProjectSafetyTest, AProtectedProjectFileIsNeverReplaced) {
  ASSERT_EQ(project.Create(path, "Protected"), S_OK);
  const std::string before = ReadAll(path);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  Node entry;
  int id = 0;
  EXPECT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "index.all"), S_OK);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text,
            "Error saving project file - Permission denied\n\n"
            "This could be caused by your project file being set to 'Read-only'.");
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_TRUE(project.IsModified());
  ::chmod(path.c_str(), 0644);
  // The change was kept in memory, so closing saves it now that the file is writable again.
  ASSERT_EQ(project.Close(), S_OK);
  EXPECT_EQ(ValueIn(path, "//Entry[@id='1']/Name"), "index.all");
}

TEST_F(ProjectSafetyTest, NoToTheSaveQuestionGivesTheUnsavedChangeUp) {
  ASSERT_EQ(project.Create(path, "Full disk"), S_OK);
  const std::string before = ReadAll(path);
  {
    FileSizeLimit limit(before.size());
    Node entry;
    int id = 0;
    ASSERT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "index.all"), S_OK);
    // With No the answer is true although nothing was saved: the result means that the caller may
    // go on, not that the file is up to date.
    shell.prompter.answers = {IDNO};
    EXPECT_TRUE(project.SaveModified());
    // Closed while the limit still holds, so success here also shows that no larger file was
    // attempted.
    EXPECT_EQ(project.Close(), S_OK);
  }
  EXPECT_FALSE(project.IsOpen());
  EXPECT_EQ(ReadAll(path), before) << "neither the change nor a pretty-printed copy of it was written";
}

TEST_F(ProjectSafetyTest, TheFileIsHeldAndMarkedInUseWhileTheProjectIsOpen) {
  // Each link in /proc/self/fd names the file behind an open descriptor. If that file has been
  // replaced, the link ends in " (deleted)" and no longer equals the path, so a handle on the old
  // file does not count as holding the new one.
  auto heldByUs = [&] {
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      // The error_code overload keeps read_symlink from throwing when a descriptor cannot be read.
      std::error_code ec;
      if (std::filesystem::read_symlink(fd.path(), ec) == std::filesystem::path(path)) return true;
    }
    return false;
  };
  // A flock lock belongs to the open file, not to the process, so a second open in this same
  // process meets it just as another program would.
  auto lockedByOthers = [&] {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes a held lock fail with EWOULDBLOCK instead of waiting forever. If the lock is
    // obtained, closing the descriptor gives it up again.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
  };
  ASSERT_EQ(project.Create(path, "Held"), S_OK);
  EXPECT_TRUE(project.IsFileHeld());
  EXPECT_TRUE(heldByUs());
  Node entry;
  int id = 0;
  ASSERT_EQ(project.AddEntry(0, entry, id, kTypePageEntry, "index.all"), S_OK);
  EXPECT_TRUE(heldByUs()) << "the new file is held after a save";
  // The lock must follow the file across a save too, not only the descriptor.
  EXPECT_TRUE(lockedByOthers());
  ASSERT_EQ(project.Close(), S_OK);
  EXPECT_FALSE(project.IsFileHeld());
  EXPECT_FALSE(heldByUs());
  EXPECT_FALSE(lockedByOthers());
  // Opening an existing file has to hold it just as creating one does.
  ASSERT_EQ(project.Load(path), S_OK);
  EXPECT_TRUE(heldByUs());
}

}  // namespace
