#include "FileSyncer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"

using tellmar::testing::TempDir;

namespace {

namespace fs = std::filesystem;

// More files than threads, so that every thread flushes several; the
// failures come back tagged, whatever thread met them.
TEST(FileSyncer, FlushesEveryPathFromSeveralThreadsAndTagsEachFailure) {
  TempDir dir("syncer");
  struct Case {
    std::string path;
    int error;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 100; ++i) cases.push_back({dir.Write("site/f" + std::to_string(i) + ".wml", "x"), 0});
  cases.push_back({dir / "site", 0});
  cases.push_back({dir / "missing.wml", ENOENT});
  fs::create_symlink(dir / "site/f0.wml", dir / "link.wml");
  cases.push_back({dir / "link.wml", ELOOP});  // never followed out of the folder
  cases.push_back({dir / "site/f1.wml", 0});   // the same file twice

  tellmar::FileSyncer syncer;
  for (std::size_t i = 0; i < cases.size(); ++i) syncer.Add(i, cases[i].path);
  // Files handed over open: flushed through their descriptors, whatever
  // their names are now; a pipe cannot be flushed.
  const std::string open = dir.Write("open.wml", "x");
  syncer.Add(cases.size(), tellmar::UniqueFd(::open(open.c_str(), O_WRONLY | O_CLOEXEC)));
  fs::remove(open);
  int pipe[2] = {-1, -1};
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  tellmar::UniqueFd writeEnd(pipe[1]);
  syncer.Add(cases.size() + 1, tellmar::UniqueFd(pipe[0]));
  std::vector<std::pair<std::size_t, int>> failures = syncer.Finish();
  std::sort(failures.begin(), failures.end());
  std::vector<std::pair<std::size_t, int>> expected;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].error != 0) expected.emplace_back(i, cases[i].error);
  }
  expected.emplace_back(cases.size() + 1, EINVAL);
  EXPECT_EQ(failures, expected);
  // Forgotten once finished.
  EXPECT_TRUE(syncer.Finish().empty());
}

// Files started while more are written, in two runs (the thread ends at each
// wait and comes again): the starter leaves every descriptor open for the
// flush, and the flush of a file already started still flushes and closes it.
TEST(WritebackStarter, StartsFilesAsTheyComeAndLeavesThemOpenForTheirFlush) {
  TempDir dir("starter");
  tellmar::WritebackStarter starter;
  starter.Wait();  // nothing asked: nothing to wait for
  tellmar::FileSyncer syncer;
  std::vector<int> fds;
  for (int run = 0; run < 2; ++run) {
    for (int i = 0; i < 200; ++i) {
      const std::string path = dir / ("f" + std::to_string(run) + "-" + std::to_string(i));
      tellmar::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
      ASSERT_TRUE(fd.valid());
      ASSERT_EQ(::write(fd.get(), path.data(), path.size()), static_cast<ssize_t>(path.size()));
      starter.Start(fd.get());
      fds.push_back(fd.get());
      syncer.Add(fds.size(), std::move(fd), true);
    }
    starter.Wait();
  }
  for (const int fd : fds) EXPECT_NE(::fcntl(fd, F_GETFD), -1) << fd;
  EXPECT_TRUE(syncer.Finish().empty());
  for (const int fd : fds) EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << fd;
  for (int run = 0; run < 2; ++run) {
    for (int i = 0; i < 200; ++i) {
      const std::string path = dir / ("f" + std::to_string(run) + "-" + std::to_string(i));
      EXPECT_EQ(fs::file_size(path), path.size());
    }
  }
}

}  // namespace
