// Background fetches: web GETs are handed on to the network module (loaded at the first one; without it each ends
// at once with the reason), local files are read on a thread of their own.
#include "net/BackgroundFetcher.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "NetworkModule.h"
#include "net/Url.h"
#include "net/UrlFetch.h"

namespace tellmar::net {

namespace {

struct FileJob {
  BackgroundFetcher::Id id = 0;
  std::string url;
  std::string path;
  FetchLimits limits;
};

}  // namespace

// The fetcher hands out every id itself, so web fetches, file reads and refusals never share one.
struct BackgroundFetcher::State {
  std::unique_ptr<IFetchWorker> web;  // made at the first web fetch
  std::thread reader;                 // local files: a slow disk must not hold up the network, nor the other way round

  std::mutex mutex;  // guards everything below
  FetchLimits limits;
  bool stop = false;
  Id nextId = 1;
  std::set<Id> live;           // file reads and refusals started, neither taken as finished nor cancelled
  std::vector<FileJob> files;  // local reads not begun
  std::condition_variable filesQueued;
  std::vector<Finished> finished;  // of file reads and refusals

  Id NewId(bool tracked) {
    std::lock_guard lock(mutex);
    const Id id = nextId++;
    if (tracked) live.insert(id);
    return id;
  }
  void Finish(Id id, std::string url, FetchResult result) {
    std::lock_guard lock(mutex);
    if (live.count(id) != 0) finished.push_back({id, std::move(url), std::move(result)});
  }
  void ReadFiles();
};

void BackgroundFetcher::State::ReadFiles() {
  std::unique_lock lock(mutex);
  for (;;) {
    filesQueued.wait(lock, [this] { return stop || !files.empty(); });
    if (stop) return;
    FileJob job = std::move(files.front());
    files.erase(files.begin());
    lock.unlock();
    FetchResult result = ReadLocalFile(job.path, job.limits.maxBytes);
    lock.lock();
    if (live.count(job.id) != 0) finished.push_back({job.id, std::move(job.url), std::move(result)});
  }
}

BackgroundFetcher::BackgroundFetcher(FetchLimits limits) : state_(std::make_unique<State>()) {
  state_->limits = limits;
}

BackgroundFetcher::~BackgroundFetcher() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  if (state_->reader.joinable()) {
    state_->filesQueued.notify_all();
    state_->reader.join();
  }
  state_->web.reset();  // stops every transfer at once
}

BackgroundFetcher::Id BackgroundFetcher::Start(const std::string& url) {
  FetchLimits limits;
  {
    std::lock_guard lock(state_->mutex);
    limits = state_->limits;
  }
  return Start(url, limits);
}

BackgroundFetcher::Id BackgroundFetcher::Start(const std::string& urlText, const FetchLimits& limits) {
  State& s = *state_;
  const std::string url(SplitFragment(urlText).first);
  const std::string scheme = UrlScheme(url);
  if (scheme == "http" || scheme == "https") {
    if (!s.web) {
      Result<INetwork*> network = Network();
      if (!network.ok()) {
        const Id id = s.NewId(true);
        s.Finish(id, url, FetchResult::Error(FetchFailure::Failed, network.status().message()));
        return id;
      }
      s.web = network.value()->NewFetchWorker();
    }
    const Id id = s.NewId(false);
    s.web->Start(id, url, limits);
    return id;
  }
  if (scheme == "file" || scheme.empty()) {
    if (const std::optional<std::string> path = LocalPathFromUrl(url)) {
      const Id id = s.NewId(true);
      {
        std::lock_guard lock(s.mutex);
        if (!s.reader.joinable()) s.reader = std::thread([&s] { s.ReadFiles(); });
        s.files.push_back({id, url, *path, limits});
      }
      s.filesQueued.notify_one();
      return id;
    }
  }
  const Id id = s.NewId(true);
  s.Finish(id, url, FetchUrl(url, limits));  // refused without any reading
  return id;
}

void BackgroundFetcher::SetLimits(const FetchLimits& limits) {
  std::lock_guard lock(state_->mutex);
  state_->limits = limits;
}

void BackgroundFetcher::Cancel(Id id) {
  State& s = *state_;
  if (s.web) s.web->Cancel(id);
  std::lock_guard lock(s.mutex);
  if (s.live.erase(id) == 0) return;
  std::erase_if(s.finished, [id](const Finished& f) { return f.id == id; });
  std::erase_if(s.files, [id](const FileJob& j) { return j.id == id; });
}

void BackgroundFetcher::CancelAll() {
  State& s = *state_;
  if (s.web) s.web->CancelAll();
  std::lock_guard lock(s.mutex);
  s.live.clear();
  s.finished.clear();
  s.files.clear();
}

std::vector<BackgroundFetcher::Finished> BackgroundFetcher::TakeFinished() {
  State& s = *state_;
  std::vector<Finished> taken;
  {
    std::lock_guard lock(s.mutex);
    taken.swap(s.finished);
    for (const Finished& f : taken) s.live.erase(f.id);
  }
  if (s.web) {
    std::vector<Finished> done = s.web->TakeFinished();
    taken.insert(taken.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));
  }
  return taken;
}

std::size_t BackgroundFetcher::Outstanding() const {
  std::size_t count = 0;
  {
    std::lock_guard lock(state_->mutex);
    count = state_->live.size();
  }
  return count + (state_->web ? state_->web->Outstanding() : 0);
}

}  // namespace tellmar::net
