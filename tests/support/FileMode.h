// The permission bits of a file, for tests that check what a write kept or set.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace tellmar::testing {

/// The mode bits of `path` (07777); the test fails when it cannot be read.
inline mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

}  // namespace tellmar::testing
