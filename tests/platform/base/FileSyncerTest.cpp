#include "FileSyncer.h"

#include <gtest/gtest.h>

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
  std::vector<std::pair<std::size_t, int>> failures = syncer.Finish();
  std::sort(failures.begin(), failures.end());
  std::vector<std::pair<std::size_t, int>> expected;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].error != 0) expected.emplace_back(i, cases[i].error);
  }
  EXPECT_EQ(failures, expected);
  // Forgotten once finished.
  EXPECT_TRUE(syncer.Finish().empty());
}

}  // namespace
