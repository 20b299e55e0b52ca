// Flushing many files to disk at once from a few threads.
#include "FileSyncer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/File.h"

namespace tellmar {
namespace {

UniqueFd OpenForFlush(const std::string& path) {
  return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
}

// Asks the disk to start writing a file's data and returns at once. Only a
// head start for the flush after it, which reports any failure: a folder
// (EINVAL) or a file system without it loses nothing.
void StartWriteback(const std::string& path) {
  if (UniqueFd fd = OpenForFlush(path); fd.valid()) ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Opens and flushes one file or folder: 0 or the system's error number.
int FlushPath(const std::string& path) {
  UniqueFd fd = OpenForFlush(path);
  if (!fd.valid()) return errno;
  return ::fsync(fd.get()) == 0 ? 0 : errno;
}

// Calls `work` for every index below `count`, from up to `threads` threads.
template <class Work>
void InParallel(std::size_t count, std::size_t threads, Work work) {
  std::atomic<std::size_t> next{0};
  auto loop = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> workers;
  for (std::size_t i = 1; i < std::min(threads, count); ++i) {
    try {
      workers.emplace_back(loop);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are, and this one, do it all
    }
  }
  loop();
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

std::vector<std::pair<std::size_t, int>> FileSyncer::Finish() {
  // Every file's data on its way first, from one thread in the order the
  // files were added (the order they were made in, close together on the
  // disk): the disk gets their writes together, merged where they touch,
  // and most flushes then only wait for what is already under way (on a
  // journalling file system one commit holds most of the files). Started
  // from many threads the writes reach the disk shuffled, which measured
  // slower.
  for (const auto& [tag, path] : paths_) StartWriteback(path);
  std::vector<std::pair<std::size_t, int>> failures;
  std::mutex failuresMutex;
  InParallel(paths_.size(), kThreads, [&](std::size_t i) {
    if (const int error = FlushPath(paths_[i].second); error != 0) {
      std::lock_guard<std::mutex> lock(failuresMutex);
      failures.emplace_back(paths_[i].first, error);
    }
  });
  paths_.clear();
  return failures;
}

}  // namespace tellmar
