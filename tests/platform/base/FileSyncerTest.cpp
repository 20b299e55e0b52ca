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

}  // namespace
