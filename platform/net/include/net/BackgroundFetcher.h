// Fetching http and https URLs on a worker thread, several at once, without ever making the caller wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/UrlFetch.h"

namespace tellmar::net {

/// Runs GETs of http and https URLs on one worker thread of its own (made at
/// the first Start), all of them at once, each within the limits given. The
/// owner starts fetches, collects the finished ones and cancels the rest from
/// its own thread; no call waits for the network. Destroying the fetcher
/// stops every transfer at once and waits only for the worker to notice.
class BackgroundFetcher {
 public:
  using Id = std::uint64_t;

  struct Finished {
    Id id = 0;
    std::string url;
    FetchResult result;
  };

  explicit BackgroundFetcher(FetchLimits limits = {});
  BackgroundFetcher(const BackgroundFetcher&) = delete;
  BackgroundFetcher& operator=(const BackgroundFetcher&) = delete;
  ~BackgroundFetcher();

  /// Starts fetching `url` (its fragment left out). A URL that is not http
  /// or https finishes at once as Unsupported. Ids are never 0.
  Id Start(const std::string& url);
  /// The limits of the fetches started from now on.
  void SetLimits(const FetchLimits& limits);
  /// Stops a fetch: it is dropped and never reported as finished.
  void Cancel(Id id);
  /// Stops every fetch not yet reported.
  void CancelAll();
  /// The fetches that ended since the last call, in the order they ended.
  std::vector<Finished> TakeFinished();
  /// Fetches started and not yet taken as finished or cancelled.
  std::size_t Outstanding() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tellmar::net
