// Background GETs: one worker thread drives every transfer through a libcurl multi handle.
#include "CurlNetwork.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "HttpGet.h"
#include "net/Url.h"

namespace tellmar::net {

namespace {

struct Job {
  CurlFetchWorker::Id id = 0;
  std::string url;
  FetchLimits limits;
};

// Must stay at one address while curl works on it, because PrepareHttpGet is handed a reference to
// `body`; a std::map node gives that. `handle` is declared last, so it is destroyed first, before
// the body.
struct Transfer {
  CurlFetchWorker::Id id = 0;
  std::string url;
  HttpBody body;
  CurlHandle handle;
};

struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

}  // namespace

struct CurlFetchWorker::State {
  // Set in Start before the worker thread exists and not replaced while it runs, so Run reads it
  // without the mutex.
  std::unique_ptr<CURLM, MultiCleanup> multi;
  std::thread worker;

  std::mutex mutex;  // guards everything below
  bool stop = false;
  std::set<Id> live;  // started, neither taken as finished nor cancelled
  std::vector<Job> queued;
  std::vector<Id> cancelled;
  std::vector<Finished> finished;

  // curl_multi_wakeup is the one multi call libcurl allows from another thread. A wake sent while
  // the worker is not polling makes its next poll return at once, so none is lost.
  void Wake() {
    if (multi) curl_multi_wakeup(multi.get());
  }
  void Run();
};

void CurlFetchWorker::State::Run() {
  CURLM* m = multi.get();
  std::map<CURL*, Transfer> running;
  for (;;) {
    std::vector<Job> starting;
    std::vector<Id> stopping;
    {
      std::lock_guard lock(mutex);
      if (stop) break;
      // Both lists are taken under one lock and worked off without it, so callers never wait for
      // the network.
      starting.swap(queued);
      stopping.swap(cancelled);
    }
    // Stops go before starts, so an id cancelled and started again between two rounds loses only
    // its old transfer. Ids cancelled while still queued are not in `running` and are skipped.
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
      // Keyed by the easy handle because curl_multi_info_read names a finished transfer by it.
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
      // The result is read before the handle is removed, since removal invalidates `message`.
      FetchResult result = HttpGetResult(h, message->data.result, it->second.body, it->second.url);
      curl_multi_remove_handle(m, h);
      {
        std::lock_guard lock(mutex);
        // An id cancelled during the transfer has left `live`, and its result is dropped here.
        if (live.count(it->second.id) != 0) finished.push_back({it->second.id, it->second.url, std::move(result)});
      }
      running.erase(it);
    }
    // Sleeps until a socket wants attention, a timeout of libcurl's is due, or the owner wakes it.
    curl_multi_poll(m, nullptr, 0, 1000, nullptr);
  }
  // Handles must leave the multi handle before `running` frees them.
  for (auto& [h, t] : running) curl_multi_remove_handle(m, h);
}

CurlFetchWorker::CurlFetchWorker() : state_(std::make_unique<State>()) {}

CurlFetchWorker::~CurlFetchWorker() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  if (state_->worker.joinable()) {
    // Without this the join could wait out the rest of a poll, up to 1000 ms.
    state_->Wake();
    state_->worker.join();
  }
}

void CurlFetchWorker::Start(Id id, const std::string& url, const FetchLimits& limits) {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  s.live.insert(id);
  const std::string scheme = UrlScheme(url);
  if (scheme != "http" && scheme != "https") {
    s.finished.push_back({id, url, FetchResult::Error(FetchFailure::Unsupported, url + " is no http or https URL.")});
    return;
  }
  // The first web job starts the thread. If curl_multi_init fails, no thread is made and the next
  // Start tries again.
  if (!s.worker.joinable()) {
    InitCurlOnce();
    s.multi.reset(curl_multi_init());
    if (!s.multi) {
      s.finished.push_back({id, url, FetchResult::Error(FetchFailure::Failed, "libcurl cannot be started.")});
      return;
    }
    s.worker = std::thread([&s] { s.Run(); });
  }
  s.queued.push_back({id, url, limits});
  lock.unlock();
  s.Wake();
}

void CurlFetchWorker::Cancel(Id id) {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    if (s.live.erase(id) == 0) return;
    std::erase_if(s.finished, [id](const Finished& f) { return f.id == id; });
    std::erase_if(s.queued, [id](const Job& j) { return j.id == id; });
    s.cancelled.push_back(id);
  }
  s.Wake();
}

void CurlFetchWorker::CancelAll() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    // Copied before `live` is cleared, as the worker needs the ids to find the running transfers.
    s.cancelled.insert(s.cancelled.end(), s.live.begin(), s.live.end());
    s.live.clear();
    s.finished.clear();
    s.queued.clear();
  }
  s.Wake();
}

std::vector<CurlFetchWorker::Finished> CurlFetchWorker::TakeFinished() {
  State& s = *state_;
  std::lock_guard lock(s.mutex);
  std::vector<Finished> taken;
  taken.swap(s.finished);
  for (const Finished& f : taken) s.live.erase(f.id);
  return taken;
}

// Counts results not yet taken too: with three started and one finished it gives 3, and 2 after
// TakeFinished.
std::size_t CurlFetchWorker::Outstanding() const {
  std::lock_guard lock(state_->mutex);
  return state_->live.size();
}

}  // namespace tellmar::net
