// Fetching http and https URLs and local files on worker threads, several at once, without ever making the caller wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/UrlFetch.h"

namespace tellmar::net {

/// Runs GETs of http and https URLs on one worker thread of its own (made at
/// the first such Start), all of them at once, each within the limits given,
/// and reads local files ("file:" URLs and absolute paths, as FetchUrl does)
/// one after the other on another. The owner starts fetches, collects the
/// finished ones and cancels the rest from its own thread; no call waits for
/// the network or the disk. Destroying the fetcher stops every transfer at
/// once and waits only for the workers to notice (and for a file read under
/// way, which is bounded by its size limit, to end).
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

  /// Starts fetching `url` (its fragment left out) within the fetcher's
  /// limits. A URL FetchUrl refuses without reading (another scheme, a
  /// relative path) finishes at once with its failure. Ids are never 0.
  Id Start(const std::string& url);
  /// As Start, within `limits` instead of the fetcher's.
  Id Start(const std::string& url, const FetchLimits& limits);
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
