// The shell's file operations on a real temporary folder, the trash redirected into it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "model/project/ProjectPaths.h"
#include "model/testing/ScopedShellServices.h"
#include "shell/GioFileOperations.h"

namespace {

namespace fs = std::filesystem;
using tellmar::GioFileOperations;
using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;

// Runs real copies, moves, renames and deletes on a temporary folder and checks both the reported
// outcome and what is left on disk. Run turns names relative to dir_ into a request and hands it
// to operations_, whose callback accepts paths inside project_; the folder next to it serves as
// forbidden ground. The tests then look at the files directly, at trash_, or at the questions
// recorded by shell_.prompter. GoogleTest builds a new fixture for every test, but the trash is
// shared by the whole process, so names trashed by one test stay visible to later ones.
class FileOperations : public ::testing::Test {
 protected:
  FileOperations() {
    // GLib reads the data folder once per process, so every test sets the
    // same one: a trash on the same disk as the files it takes.
    static TempDir data_home("xdg-data");
    TempDir* data = &data_home;
    ::setenv("XDG_DATA_HOME", data->Str().c_str(), 1);
    trash_ = data->path() / "Trash" / "files";
    fs::create_directories(project_);
  }

  // The default flag suppresses questions, so a test that wants the prompter consulted has to pass
  // its own flags, such as 0.
  FileOperationOutcome Run(FileOperationKind kind, std::vector<std::string> sources,
                           std::vector<std::string> destinations, WORD flags = FOF_NOCONFIRMATION) {
    FileOperationRequest request;
    request.kind = kind;
    for (auto& s : sources) request.sources.push_back(dir_ / s);
    for (auto& d : destinations) request.destinations.push_back(dir_ / d);
    request.flags = FileOperationFlags::FromShellFlags(flags);
    return operations_.Execute(request);
  }

  // symlink_status does not follow a link, so a link whose target is gone still counts as
  // existing.
  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(dir_ / name)); }

  FakeShell shell_;
  TempDir dir_{"fileops"};
  // Built from dir_, so it must stay declared after it: members are initialized in declaration
  // order.
  fs::path project_ = dir_.path() / "project";
  fs::path trash_;
  GioFileOperations operations_{
      [this](const std::string& path) { return IsPathInsideFolder(path, project_.string()); }};
};

TEST_F(FileOperations, DeletingWithUndoGoesToTheTrashElseForGood) {
  dir_.Write("project/a.wml", "a");
  dir_.Write("project/f/g/b.gif", "b");
  EXPECT_EQ(Run(FileOperationKind::Delete, {"project/a.wml", "project/f"}, {}, FOF_ALLOWUNDO).result, 0);
  EXPECT_FALSE(Exists("project/a.wml"));
  EXPECT_FALSE(Exists("project/f"));
  EXPECT_EQ(ReadAll((trash_ / "a.wml").string()), "a");
  EXPECT_EQ(ReadAll((trash_ / "f" / "g" / "b.gif").string()), "b");

  // Without FOF_ALLOWUNDO the folder must vanish without a copy in the trash.
  dir_.Write("project/h/c.wml", "c");
  EXPECT_EQ(Run(FileOperationKind::Delete, {"project/h"}, {}, FOF_SILENT).result, 0);
  EXPECT_FALSE(Exists("project/h"));
  EXPECT_FALSE(fs::exists(trash_ / "h"));

  EXPECT_EQ(Run(FileOperationKind::Delete, {"project/gone"}, {}).result, ENOENT);
}

TEST_F(FileOperations, NothingOutsideTheAllowedFolderIsTouched) {
  dir_.Write("outside/keep.txt", "keep");
  dir_.Write("project/a.wml", "a");
  // A path through this link starts with the project folder in its text but names a file outside
  // it, so comparing path prefixes alone would let it pass.
  fs::create_directory_symlink(dir_ / "outside", project_ / "link");
  struct Case {
    FileOperationKind kind;
    std::vector<std::string> sources, destinations;
  };
  // The second case puts a permitted source before a forbidden one; since a.wml must survive, the
  // whole request has to be refused before anything is deleted. The last case shows that the
  // project folder itself is refused as well.
  const Case cases[] = {
      {FileOperationKind::Delete, {"outside/keep.txt"}, {}},
      {FileOperationKind::Delete, {"project/a.wml", "project/../outside"}, {}},
      {FileOperationKind::Delete, {"project/link/keep.txt"}, {}},
      {FileOperationKind::Copy, {"project/a.wml"}, {"outside"}},
      {FileOperationKind::Move, {"project/a.wml"}, {"project/link/a.wml"}},
      {FileOperationKind::Rename, {"outside/keep.txt"}, {"project/keep.txt"}},
      {FileOperationKind::Delete, {"project"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sources[0]);
    EXPECT_EQ(Run(c.kind, c.sources, c.destinations).result, EACCES);
  }
  EXPECT_EQ(ReadAll(dir_ / "outside/keep.txt"), "keep");
  EXPECT_EQ(ReadAll(dir_ / "project/a.wml"), "a");
  EXPECT_FALSE(Exists("outside/a.wml"));
}

TEST_F(FileOperations, CopiesAndMovesGoIntoAFolderOrOneToOne) {
  dir_.Write("project/a.wml", "a");
  dir_.Write("project/f/x.gif", "x");
  fs::create_directories(project_ / "into");
  // Two sources with one existing folder as destination: both land inside it under their own
  // names.
  EXPECT_EQ(Run(FileOperationKind::Copy, {"project/a.wml", "project/f"}, {"project/into"}).result, 0);
  EXPECT_EQ(ReadAll(dir_ / "project/into/a.wml"), "a");
  EXPECT_EQ(ReadAll(dir_ / "project/into/f/x.gif"), "x");
  EXPECT_TRUE(Exists("project/a.wml"));

  // With as many destinations as sources they are paired by position, so a.wml becomes b.wml and f
  // becomes g.
  EXPECT_EQ(Run(FileOperationKind::Move, {"project/a.wml", "project/f"}, {"project/b.wml", "project/g"}).result, 0);
  EXPECT_EQ(ReadAll(dir_ / "project/b.wml"), "a");
  EXPECT_EQ(ReadAll(dir_ / "project/g/x.gif"), "x");
  EXPECT_FALSE(Exists("project/a.wml"));
  EXPECT_FALSE(Exists("project/f"));

  // Into itself would never end.
  EXPECT_EQ(Run(FileOperationKind::Copy, {"project/g"}, {"project/g/sub"}).result, EINVAL);
}

TEST_F(FileOperations, AnExistingTargetIsReplacedRenamedOrAskedAbout) {
  dir_.Write("project/a.wml", "new");
  dir_.Write("project/b.wml", "old");
  // Asked: No keeps the target and marks the operation aborted.
  shell_.prompter.answers = {IDNO};
  FileOperationOutcome outcome = Run(FileOperationKind::Copy, {"project/a.wml"}, {"project/b.wml"}, 0);
  // A declined question is no error: the result stays 0, and only the aborted flag tells that the
  // copy was not made.
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.aborted);
  EXPECT_EQ(ReadAll(dir_ / "project/b.wml"), "old");
  ASSERT_EQ(shell_.prompter.messages.size(), 1u);
  EXPECT_NE(shell_.prompter.messages[0].text.find("b.wml\" already exists"), std::string::npos);

  // The colliding copy gets a numbered name and b.wml stays "old", which leaves the target in
  // place for the Yes answer below.
  EXPECT_EQ(Run(FileOperationKind::Copy, {"project/a.wml"}, {"project/b.wml"}, FOF_RENAMEONCOLLISION).result, 0);
  EXPECT_EQ(ReadAll(dir_ / "project/b (2).wml"), "new");
  EXPECT_EQ(ReadAll(dir_ / "project/b.wml"), "old");

  shell_.prompter.answers = {IDYES};
  EXPECT_EQ(Run(FileOperationKind::Copy, {"project/a.wml"}, {"project/b.wml"}, 0).result, 0);
  EXPECT_EQ(ReadAll(dir_ / "project/b.wml"), "new");
}

TEST_F(FileOperations, ARenameNeverReplacesAnotherFile) {
  // A change of case only is another name on this disk: Index.wml must survive.
  dir_.Write("project/index.wml", "lower");
  dir_.Write("project/Index.wml", "upper");
  // Run passes FOF_NOCONFIRMATION here, and even that does not permit a rename to replace an
  // existing file.
  EXPECT_EQ(Run(FileOperationKind::Rename, {"project/index.wml"}, {"project/Index.wml"}).result, EEXIST);
  EXPECT_EQ(ReadAll(dir_ / "project/Index.wml"), "upper");
  EXPECT_EQ(Run(FileOperationKind::Rename, {"project/index.wml"}, {"project/Home.wml"}).result, 0);
  EXPECT_EQ(ReadAll(dir_ / "project/Home.wml"), "lower");
}

TEST_F(FileOperations, ProgressSeesEachPathAndCanStop) {
  dir_.Write("project/f/a", "a");
  dir_.Write("project/f/b", "b");
  fs::create_directories(project_ / "into");
  std::vector<std::string> seen;
  operations_.SetProgress([&](const std::string& path) {
    seen.push_back(path);
    // The first path makes the size 1 and returns true; the second makes it 2 and returns false,
    // which stops the copy.
    return seen.size() < 2;
  });
  const FileOperationOutcome outcome = Run(FileOperationKind::Copy, {"project/f"}, {"project/into"});
  EXPECT_TRUE(outcome.aborted);
  // Unlike a No to the replace question, a stop from the progress callback also gives a nonzero
  // result.
  EXPECT_EQ(outcome.result, ECANCELED);
  ASSERT_EQ(seen.size(), 2u);
  // The folder is reported before its contents. The second path is not compared, because directory
  // order is not fixed.
  EXPECT_EQ(seen[0], dir_ / "project/f");
}

}  // namespace
