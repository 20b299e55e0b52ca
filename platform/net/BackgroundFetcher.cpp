// Background GETs handed on to the network module, loaded at the first fetch; without it every fetch ends at once
// with the reason.
#include "net/BackgroundFetcher.h"

#include <algorithm>

#include "NetworkModule.h"

namespace tellmar::net {

struct BackgroundFetcher::State {
  FetchLimits limits;
  std::unique_ptr<IFetchWorker> worker;  // made at the first Start
  // Without the module: the fetches started, each already ended.
  Id nextId = 1;
  std::vector<Finished> failed;
};

BackgroundFetcher::BackgroundFetcher(FetchLimits limits) : state_(std::make_unique<State>()) {
  state_->limits = limits;
}

BackgroundFetcher::~BackgroundFetcher() = default;

BackgroundFetcher::Id BackgroundFetcher::Start(const std::string& url) {
  State& s = *state_;
  if (!s.worker) {
    Result<INetwork*> network = Network();
    if (!network.ok()) {
      const Id id = s.nextId++;
      s.failed.push_back({id, url, FetchResult::Error(FetchFailure::Failed, network.status().message())});
      return id;
    }
    s.worker = network.value()->NewFetchWorker(s.limits);
  }
  return s.worker->Start(url);
}

void BackgroundFetcher::SetLimits(const FetchLimits& limits) {
  state_->limits = limits;
  if (state_->worker) state_->worker->SetLimits(limits);
}

void BackgroundFetcher::Cancel(Id id) {
  if (state_->worker) state_->worker->Cancel(id);
  std::erase_if(state_->failed, [id](const Finished& f) { return f.id == id; });
}

void BackgroundFetcher::CancelAll() {
  if (state_->worker) state_->worker->CancelAll();
  state_->failed.clear();
}

std::vector<BackgroundFetcher::Finished> BackgroundFetcher::TakeFinished() {
  std::vector<Finished> taken;
  taken.swap(state_->failed);
  if (state_->worker) {
    std::vector<Finished> done = state_->worker->TakeFinished();
    taken.insert(taken.end(), std::make_move_iterator(done.begin()), std::make_move_iterator(done.end()));
  }
  return taken;
}

std::size_t BackgroundFetcher::Outstanding() const {
  return state_->failed.size() + (state_->worker ? state_->worker->Outstanding() : 0);
}

}  // namespace tellmar::net
