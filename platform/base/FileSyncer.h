// Flushing many files to disk at once from a few threads.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tellmar {

/// Flushes many files (or folders) to disk (fsync), named by path. Flushing
/// file by file waits for no other program's writes, as a sync of the whole
/// file system would; flushing several at once from a few threads lets the
/// file system commit them together, so that a thousand small files cost
/// about as much as a few dozen.
///
/// The flushes are asked for once every file is written: a flush while files
/// are still being made would hold up their making. Before them, one thread
/// starts the writing of every file's data in the order added, so that the
/// disk gets the writes together and the flushes mostly wait for them. Each file is reopened
/// for its flush, so that no descriptor stays open meanwhile; a write error
/// the disk met after the writer closed the file shows in its flush.
class FileSyncer {
 public:
  static constexpr std::size_t kThreads = 16;

  /// Flushes `path` at the next Finish; `tag` names it among the failures.
  void Add(std::size_t tag, std::string path) { paths_.emplace_back(tag, std::move(path)); }

  /// Flushes every path added and forgets them: the tag and the system's
  /// error number of each that failed.
  std::vector<std::pair<std::size_t, int>> Finish();

 private:
  std::vector<std::pair<std::size_t, std::string>> paths_;
};

}  // namespace tellmar
