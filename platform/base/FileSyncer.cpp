// Flushing many files to disk at once from a few threads.
#include "FileSyncer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace tellmar {
namespace {

UniqueFd OpenForFlush(const std::string& path) {
  return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
}

// Asks the disk to start writing a file's data and returns at once. Only a
// head start for the flush after it, which reports any failure: a folder
// (EINVAL) or a file system without it loses nothing.
void StartWriteback(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

}  // namespace

int FlushPath(const std::string& path) {
  UniqueFd fd = OpenForFlush(path);
  if (!fd.valid()) return errno;
  return ::fsync(fd.get()) == 0 ? 0 : errno;
}

std::vector<std::pair<std::size_t, int>> FileSyncer::Finish() {
  if (files_.empty()) return {};
  // Every file's data on its way first, from one thread in the order the
  // files were added (the order they were made in, close together on the
  // disk): the disk gets their writes together, merged where they touch,
  // and most flushes then only wait for what is already under way. On a
  // journalling file system one commit then holds most of the files; flushes
  // begun while the writes are still being started commit a few files each,
  // which measured slower there. Started from many threads the writes reach
  // the disk shuffled, which measured slower too.
  for (const File& file : files_) {
    if (file.started) continue;
    if (file.fd.valid()) {
      StartWriteback(file.fd.get());
    } else if (UniqueFd fd = OpenForFlush(file.path); fd.valid()) {
      StartWriteback(fd.get());
    }
  }
  std::vector<std::pair<std::size_t, int>> failures;
  std::mutex failuresMutex;
  ForEachInParallel(files_.size(), kThreads, [&](std::size_t i) {
    File& file = files_[i];
    int error = 0;
    if (file.fd.valid()) {
      error = ::fsync(file.fd.get()) == 0 ? 0 : errno;
      if (const int closed = file.fd.Close(); error == 0) error = closed;
    } else {
      error = FlushPath(file.path);
    }
    if (error != 0) {
      std::lock_guard<std::mutex> lock(failuresMutex);
      failures.emplace_back(file.tag, error);
    }
  });
  files_.clear();
  return failures;
}

void WritebackStarter::Start(int fd) {
  gathered_.push_back(fd);
  // One wake-up of the thread a handful: one for each file costs the caller
  // more than the starting it hands over.
  if (gathered_.size() >= kHandful) HandOver();
}

void WritebackStarter::HandOver() {
  if (!thread_.joinable()) {
    stopping_ = false;
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      for (const int fd : gathered_) StartWriteback(fd);
      gathered_.clear();
      return;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.insert(waiting_.end(), gathered_.begin(), gathered_.end());
  }
  gathered_.clear();
  wake_.notify_one();
}

void WritebackStarter::Wait() {
  if (!thread_.joinable()) {
    for (const int fd : gathered_) StartWriteback(fd);
    gathered_.clear();
    return;
  }
  if (!gathered_.empty()) HandOver();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  thread_ = std::thread();
}

void WritebackStarter::Run() {
  std::vector<int> taken;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and all asked are done
    taken.swap(waiting_);
    lock.unlock();
    for (const int fd : taken) StartWriteback(fd);
    taken.clear();
    lock.lock();
  }
}

}  // namespace tellmar
