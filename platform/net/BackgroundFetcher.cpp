// Background fetches: one worker thread drives every transfer through a libcurl multi handle, another reads local files.
#include "net/BackgroundFetcher.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "HttpGet.h"
#include "net/Url.h"

namespace tellmar::net {

namespace {

struct Job {
  BackgroundFetcher::Id id = 0;
  std::string url;
  FetchLimits limits;
  std::string path;  // of a local file
};

struct Transfer {
  BackgroundFetcher::Id id = 0;
  std::string url;
  HttpBody body;
  CurlHandle handle;
};

struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

}  // namespace

struct BackgroundFetcher::State {
  std::unique_ptr<CURLM, MultiCleanup> multi;
  std::thread worker;
  std::thread reader;  // local files: a slow disk must not hold up the network, nor the other way round

  std::mutex mutex;  // guards everything below
  FetchLimits limits;
  bool stop = false;
  Id nextId = 1;
  std::set<Id> live;  // started, neither taken as finished nor cancelled
  std::vector<Job> queued;
  std::vector<Job> files;  // local reads not begun
  std::condition_variable filesQueued;
  std::vector<Id> cancelled;
  std::vector<Finished> finished;

  void Wake() {
    if (multi) curl_multi_wakeup(multi.get());
  }
  void Run();
  void ReadFiles();
  Id StartWeb(const std::string& url, const FetchLimits& limits);
  Id StartFile(const std::string& url, const std::string& path, const FetchLimits& limits);
};

void BackgroundFetcher::State::Run() {
  CURLM* m = multi.get();
  std::map<CURL*, Transfer> running;
  for (;;) {
    std::vector<Job> starting;
    std::vector<Id> stopping;
    {
      std::lock_guard lock(mutex);
      if (stop) break;
      starting.swap(queued);
      stopping.swap(cancelled);
    }
    for (const Id id : stopping) {
      const auto it = std::find_if(running.begin(), running.end(), [id](const auto& t) { return t.second.id == id; });
      if (it == running.end()) continue;
      curl_multi_remove_handle(m, it->first);
      running.erase(it);
    }
    for (Job& job : starting) {
      CurlHandle handle(curl_easy_init());
      if (!handle) {
        std::lock_guard lock(mutex);
        finished.push_back({job.id, job.url, FetchResult::Error(FetchFailure::Failed, "libcurl cannot be started.")});
        continue;
      }
      CURL* h = handle.get();
      Transfer& t = running[h];
      t.id = job.id;
      t.url = std::move(job.url);
      t.handle = std::move(handle);
      PrepareHttpGet(h, t.url, job.limits, t.body);
      curl_multi_add_handle(m, h);
    }
    int active = 0;
    curl_multi_perform(m, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* h = message->easy_handle;
      const auto it = running.find(h);
      if (it == running.end()) continue;
      FetchResult result = HttpGetResult(h, message->data.result, it->second.body, it->second.url);
      curl_multi_remove_handle(m, h);
      {
        std::lock_guard lock(mutex);
        if (live.count(it->second.id) != 0) finished.push_back({it->second.id, it->second.url, std::move(result)});
      }
      running.erase(it);
    }
    // Sleeps until a socket wants attention, a timeout of libcurl's is due, or the owner wakes it.
    curl_multi_poll(m, nullptr, 0, 1000, nullptr);
  }
  for (auto& [h, t] : running) curl_multi_remove_handle(m, h);
}

void BackgroundFetcher::State::ReadFiles() {
  std::unique_lock lock(mutex);
  for (;;) {
    filesQueued.wait(lock, [this] { return stop || !files.empty(); });
    if (stop) return;
    Job job = std::move(files.front());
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
  if (state_->worker.joinable()) {
    state_->Wake();
    state_->worker.join();
  }
  if (state_->reader.joinable()) {
    state_->filesQueued.notify_all();
    state_->reader.join();
  }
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
  const std::string url(SplitFragment(urlText).first);
  const std::string scheme = UrlScheme(url);
  if (scheme == "http" || scheme == "https") return state_->StartWeb(url, limits);
  if (scheme == "file" || scheme.empty()) {
    if (const std::optional<std::string> path = LocalPathFromUrl(url)) return state_->StartFile(url, *path, limits);
  }
  std::lock_guard lock(state_->mutex);
  const Id id = state_->nextId++;
  state_->live.insert(id);
  state_->finished.push_back({id, url, FetchUrl(url, limits)});  // refused without any reading
  return id;
}

BackgroundFetcher::Id BackgroundFetcher::State::StartWeb(const std::string& url, const FetchLimits& jobLimits) {
  std::unique_lock lock(mutex);
  const Id id = nextId++;
  live.insert(id);
  if (!worker.joinable()) {
    InitCurlOnce();
    multi.reset(curl_multi_init());
    if (!multi) {
      finished.push_back({id, url, FetchResult::Error(FetchFailure::Failed, "libcurl cannot be started.")});
      return id;
    }
    worker = std::thread([this] { Run(); });
  }
  queued.push_back({id, url, jobLimits, std::string()});
  lock.unlock();
  Wake();
  return id;
}

BackgroundFetcher::Id BackgroundFetcher::State::StartFile(const std::string& url, const std::string& path,
                                                          const FetchLimits& jobLimits) {
  std::unique_lock lock(mutex);
  const Id id = nextId++;
  live.insert(id);
  if (!reader.joinable()) reader = std::thread([this] { ReadFiles(); });
  files.push_back({id, url, jobLimits, path});
  lock.unlock();
  filesQueued.notify_one();
  return id;
}

void BackgroundFetcher::SetLimits(const FetchLimits& limits) {
  std::lock_guard lock(state_->mutex);
  state_->limits = limits;
}

void BackgroundFetcher::Cancel(Id id) {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    if (s.live.erase(id) == 0) return;
    std::erase_if(s.finished, [id](const Finished& f) { return f.id == id; });
    std::erase_if(s.queued, [id](const Job& j) { return j.id == id; });
    std::erase_if(s.files, [id](const Job& j) { return j.id == id; });
    s.cancelled.push_back(id);
  }
  s.Wake();
}

void BackgroundFetcher::CancelAll() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.cancelled.insert(s.cancelled.end(), s.live.begin(), s.live.end());
    s.live.clear();
    s.finished.clear();
    s.queued.clear();
    s.files.clear();
  }
  s.Wake();
}

std::vector<BackgroundFetcher::Finished> BackgroundFetcher::TakeFinished() {
  State& s = *state_;
  std::lock_guard lock(s.mutex);
  std::vector<Finished> taken;
  taken.swap(s.finished);
  for (const Finished& f : taken) s.live.erase(f.id);
  return taken;
}

std::size_t BackgroundFetcher::Outstanding() const {
  std::lock_guard lock(state_->mutex);
  return state_->live.size();
}

}  // namespace tellmar::net
