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

// Opens and flushes one file or folder: 0 or the system's error number.
int FlushPath(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.valid()) return errno;
  return ::fsync(fd.get()) == 0 ? 0 : errno;
}

}  // namespace

std::vector<std::pair<std::size_t, int>> FileSyncer::Finish() {
  std::vector<std::pair<std::size_t, int>> failures;
  std::mutex failuresMutex;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < paths_.size(); i = next++) {
      if (const int error = FlushPath(paths_[i].second); error != 0) {
        std::lock_guard<std::mutex> lock(failuresMutex);
        failures.emplace_back(paths_[i].first, error);
      }
    }
  };
  std::vector<std::thread> workers;
  const std::size_t threads = std::min(kThreads, paths_.size());
  for (std::size_t i = 1; i < threads; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are, and this one, do it all
    }
  }
  work();
  for (std::thread& worker : workers) worker.join();
  paths_.clear();
  return failures;
}

}  // namespace tellmar
