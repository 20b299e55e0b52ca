/*
 * Checks that a batch writes new contents aside as temporaries next to their targets and swaps
 * them in only at Commit. Each test fills a TempDir, stages writes, commits, and compares
 * statuses, contents and the listing from Tree, where a forgotten temporary shows up as an extra
 * name. Commit answers with one status for each file staged with success, in staging order. One
 * file's failure leaves the others to go ahead, and a batch that is abandoned or destroyed leaves
 * its targets untouched.
 */
#include "base/ReplaceBatch.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileMode.h"
#include "TempDir.h"

using tellmar::testing::ModeOf;
using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;

namespace {

namespace fs = std::filesystem;

// Every name below `folder`, relative to it, sorted.
std::vector<std::string> Tree(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().lexically_relative(folder).string());
  }
  // The iterator's order is unspecified, so the lists expected below hold only for sorted names.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(ReplaceBatch, NothingChangesUntilTheCommitThenEveryFileIsReplacedLikeReplaceFile) {
  TempDir dir("batch");
  const std::string page = dir.Write("site/page.wml", "old page");
  ::chmod(page.c_str(), 0640);
  // The link gives page.wml a second name, so the test can stage the same file twice, once
  // directly and once through it.
  fs::create_symlink(page, dir / "site/link.wml");
  dir.Write("site/.page.wml.tellmar-0123abcd", "left by a killed save");

  tellmar::ReplaceBatch batch;
  ASSERT_TRUE(batch.MakeFolders(dir / "site/new/deeper/").ok());
  ASSERT_TRUE(batch.MakeFolders(dir / "site/new/deeper").ok());
  ASSERT_TRUE(batch.Stage(dir / "site/new/deeper/a.wml", "a").ok());
  ASSERT_TRUE(batch.Stage(page, "new page").ok());
  // The length is spelled out because a plain literal would end at the NUL, after 7 of the 12
  // bytes.
  ASSERT_TRUE(batch.Stage(dir / "site/link.wml", std::string("through\0link", 12)).ok());
  EXPECT_EQ(batch.StagedFiles(), 3u);
  // 1 byte for "a", 8 for "new page" and 12 for the text staged through the link make 21; the
  // write that a later one supersedes still counts.
  EXPECT_EQ(batch.StagedBytes(), 21u);
  // Staged, not yet in place; the killed save's leftover is gone.
  EXPECT_EQ(ReadAll(page), "old page");
  EXPECT_FALSE(fs::exists(dir / "site/new/deeper/a.wml"));
  EXPECT_FALSE(fs::exists(dir / "site/.page.wml.tellmar-0123abcd"));

  const std::vector<tellmar::Status> statuses = batch.Commit();
  ASSERT_EQ(statuses.size(), 3u);
  for (const tellmar::Status& status : statuses) EXPECT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(ReadAll(page), std::string("through\0link", 12)) << "the later write of the same file wins";
  // The temporary is a new file, so the 0640 set above survives only if the batch carries the
  // target's mode over.
  EXPECT_EQ(ModeOf(page), 0640u);
  EXPECT_TRUE(fs::is_symlink(dir / "site/link.wml"));
  EXPECT_EQ(ReadAll(dir / "site/new/deeper/a.wml"), "a");
  EXPECT_EQ(Tree(dir / "site"),
            (std::vector<std::string>{"link.wml", "new", "new/deeper", "new/deeper/a.wml", "page.wml"}));
  EXPECT_EQ(batch.StagedFiles(), 0u);
}

// The read-only rule holds at both ends: a file protected before it is
// staged is refused, one protected while it waits is kept at the commit.
TEST(ReplaceBatch, ProtectedFilesAreKeptAndAFailureLeavesNoTemporary) {
  TempDir dir("batchkeep");
  const std::string locked = dir.Write("locked.wml", "locked");
  ::chmod(locked.c_str(), 0444);
  const std::string later = dir.Write("later.wml", "protected later");
  const std::string plain = dir.Write("plain.wml", "plain");
  dir.Write("file", "in the way");

  tellmar::ReplaceBatch batch;
  // A rename needs write permission on the folder, not on the file it replaces, so mode 0444 alone
  // would not stop one.
  EXPECT_EQ(batch.Stage(locked, "x").sysError(), EACCES);
  EXPECT_EQ(batch.Stage(dir / "missing/a.wml", "x").sysError(), ENOENT);
  EXPECT_EQ(batch.MakeFolders(dir / "file/sub").sysError(), ENOTDIR);
  ASSERT_TRUE(batch.Stage(later, "new").ok());
  ASSERT_TRUE(batch.Stage(plain, "new").ok());
  ::chmod(later.c_str(), 0444);

  const std::vector<tellmar::Status> statuses = batch.Commit();
  // Only the two accepted files have a status; the refused calls above take no place in the list,
  // so index 0 is later.wml and 1 is plain.wml.
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0].sysError(), EACCES);
  EXPECT_TRUE(statuses[1].ok());
  EXPECT_EQ(ReadAll(locked), "locked");
  EXPECT_EQ(ReadAll(later), "protected later");
  EXPECT_EQ(ReadAll(plain), "new");
  EXPECT_EQ(Tree(dir.Str()), (std::vector<std::string>{"file", "later.wml", "locked.wml", "plain.wml"}));
}

TEST(ReplaceBatch, AnAbandonedBatchLeavesEveryTargetAsItWas) {
  TempDir dir("batchgone");
  const std::string page = dir.Write("page.wml", "old");
  {
    tellmar::ReplaceBatch batch;
    ASSERT_TRUE(batch.Stage(page, "new").ok());
    ASSERT_TRUE(batch.Stage(dir / "added.wml", "new").ok());
    batch.Abandon();
    // Abandon empties the batch but does not end it: Commit has nothing to report, and the Stage
    // after it works as on a new batch.
    EXPECT_TRUE(batch.Commit().empty());
    // Nothing commits this one, so the destructor at the closing brace has to drop its temporary.
    ASSERT_TRUE(batch.Stage(page, "staged, then the batch goes").ok());
  }
  EXPECT_EQ(ReadAll(page), "old");
  EXPECT_EQ(Tree(dir.Str()), std::vector<std::string>{"page.wml"});
}

// A temporary that cannot be flushed fails its file alone: its target stays
// as it was, the others are replaced.
TEST(ReplaceBatch, AFileThatCannotBeFlushedKeepsItsTarget) {
  TempDir dir("batchflush");
  const std::string kept = dir.Write("kept.wml", "old");
  const std::string replaced = dir.Write("replaced.wml", "old");

  tellmar::ReplaceBatch batch;
  ASSERT_TRUE(batch.Stage(kept, "new").ok());
  ASSERT_TRUE(batch.Stage(replaced, "new").ok());
  // The temporary goes before the commit can flush it.
  for (const auto& entry : fs::directory_iterator(dir.Str())) {
    // This relies on the temporary lying in the target's folder under this name pattern. If the
    // naming changes, nothing is removed and the ENOENT expected below does not appear.
    if (entry.path().filename().string().starts_with(".kept.wml.tellmar-")) fs::remove(entry.path());
  }

  const std::vector<tellmar::Status> statuses = batch.Commit();
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0].sysError(), ENOENT);
  EXPECT_NE(statuses[0].message().find("kept.wml"), std::string::npos) << statuses[0].message();
  EXPECT_TRUE(statuses[1].ok());
  EXPECT_EQ(ReadAll(kept), "old");
  EXPECT_EQ(ReadAll(replaced), "new");
  EXPECT_EQ(Tree(dir.Str()), (std::vector<std::string>{"kept.wml", "replaced.wml"}));
}

// Many more files than the process may open at once: each temporary that
// cannot stay open until its flush is closed and reopened, and every file
// is replaced whole. With room under the hard limit the soft one is raised
// instead. In a child process, whose limits go with it.
TEST(ReplaceBatch, MoreFilesThanTheProcessMayOpenAreAllReplaced) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct rlimit original {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
  constexpr rlim_t kLow = 40;
  ASSERT_GT(original.rlim_max, kLow);
  for (const rlim_t hard : {kLow, original.rlim_max}) {
    TempDir dir("batchmany");
    const std::string kept = dir.Write("site/kept.wml", "old");
    auto publish = [&] {
      const struct rlimit low { kLow, hard };
      // The exit code tells the parent which step failed: 2 for setting the limit, 3 for staging,
      // 4 for the commit, 5 for contents or listing, 6 for the final limit.
      if (::setrlimit(RLIMIT_NOFILE, &low) != 0) std::_Exit(2);
      tellmar::ReplaceBatch batch;
      constexpr int kFiles = 300;
      for (int i = 0; i < kFiles; ++i) {
        const std::string folder = dir / ("site/f" + std::to_string(i % 3));
        const std::string name = folder + "/" + std::to_string(i) + ".wml";
        // Each file holds its own path, so contents that land in the wrong file are noticed.
        if (!batch.MakeFolders(folder).ok() || !batch.Stage(name, name).ok()) std::_Exit(3);
      }
      if (!batch.Stage(kept, "new").ok()) std::_Exit(3);
      for (const tellmar::Status& status : batch.Commit()) {
        if (!status.ok()) std::_Exit(4);
      }
      for (int i = 0; i < kFiles; ++i) {
        const std::string name = dir / ("site/f" + std::to_string(i % 3) + "/" + std::to_string(i) + ".wml");
        if (ReadAll(name) != name) std::_Exit(5);
      }
      // 300 files, the folders f0, f1 and f2, and kept.wml make 304 names.
      if (ReadAll(kept) != "new" || Tree(dir / "site").size() != kFiles + 4) std::_Exit(5);
      struct rlimit now {};
      ::getrlimit(RLIMIT_NOFILE, &now);
      // The soft limit must end equal to the hard one: unchanged at 40 in the first round, raised
      // all the way in the second.
      std::_Exit(now.rlim_cur == hard ? 0 : 6);
    };
    EXPECT_EXIT(publish(), ::testing::ExitedWithCode(0), "") << "hard limit " << hard;
  }
}
