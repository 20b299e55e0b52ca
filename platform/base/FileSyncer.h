// Flushing many files to disk at once from a few threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/File.h"

namespace tellmar {

/// Calls `work` for every index below `count`, from up to `threads` threads
/// (this one among them); each index once, in no set order.
template <class Work>
void ForEachInParallel(std::size_t count, std::size_t threads, Work work) {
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

/// Opens and flushes one file or folder (fsync): 0 or the system's error number.
int FlushPath(const std::string& path);

/// Flushes many files (or folders) to disk (fsync). Flushing file by file
/// waits for no other program's writes, as a sync of the whole file system
/// would; flushing several at once from a few threads lets the file system
/// commit them together, so that a thousand small files cost about as much
/// as a few dozen.
///
/// The flushes are asked for once every file is written: a flush while files
/// are still being made would hold up their making. Before them, one thread
/// starts the writing of every file's data in the order added, so that the
/// disk gets the writes together and the flushes mostly wait for them. A
/// file added with its descriptor is flushed through it and closed (a write
/// error the disk met shows in the flush or the close); one added by path is
/// reopened, so that its writer need not keep a descriptor open meanwhile.
class FileSyncer {
 public:
  static constexpr std::size_t kThreads = 16;

  /// Flushes `path` at the next Finish; `tag` names it among the failures.
  void Add(std::size_t tag, std::string path) { files_.push_back({tag, std::move(path), UniqueFd()}); }
  /// Flushes the file open as `fd` (written through it or another
  /// descriptor) at the next Finish, then closes it. `started`: its writing
  /// was started already (WritebackStarter).
  void Add(std::size_t tag, UniqueFd fd, bool started = false) { files_.push_back({tag, {}, std::move(fd), started}); }

  /// Flushes every file added and forgets them: the tag and the system's
  /// error number of each that failed.
  std::vector<std::pair<std::size_t, int>> Finish();

 private:
  struct File {
    std::size_t tag;
    std::string path;  // when there is no descriptor
    UniqueFd fd;
    bool started = false;
  };
  std::vector<File> files_;
};

/// Starts the writing of files' data (the head start FileSyncer gives them)
/// from a thread of its own, a few dozen files at a time as they are done,
/// while the caller goes on making the next: by the time the files are
/// flushed most of their data is on the disk already, and the caller seldom
/// waits for the starting. The files are started in the order given, as
/// FileSyncer starts them. Fewer files than one handful are started by Wait,
/// in the caller's thread: no thread is worth it for them.
class WritebackStarter {
 public:
  static constexpr std::size_t kHandful = 32;

  WritebackStarter() = default;
  ~WritebackStarter() { Wait(); }
  WritebackStarter(const WritebackStarter&) = delete;
  WritebackStarter& operator=(const WritebackStarter&) = delete;

  /// Starts `fd`'s writing by the next Wait. The descriptor must stay open
  /// until Wait returns.
  void Start(int fd);
  /// Returns once every file given is started; the thread ends.
  void Wait();

 private:
  // Hands the files gathered to the thread (started here when none can be had).
  void HandOver();
  void Run();

  std::vector<int> gathered_;  // the caller's, not yet handed over
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<int> waiting_;  // handed over, not yet taken by the thread
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tellmar
