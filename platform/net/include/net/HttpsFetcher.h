// Downloads over https only, with certificate checks, time and size limits, a look at the head first and a way to stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "net/UrlFetch.h"

namespace tellmar::net {

/// What the server said before the body.
struct HttpsHead {
  long status = 0;
  std::string lastModified;  ///< the Last-Modified header's text, "" when absent
  std::string expires;       ///< the Expires header's text, "" when absent
  std::optional<std::uint64_t> contentLength;
};

/// How a download ended.
struct HttpsDownload {
  HttpsHead head;
  /// The head check declined the body.
  bool declined = false;
  /// The body's bytes handed to the sink.
  std::uint64_t received = 0;
  FetchFailure failure = FetchFailure::None;
  std::string message;

  /// Every byte arrived: no failure, not declined, and as many bytes as the
  /// server announced (when it announced a length).
  bool Complete() const {
    return failure == FetchFailure::None && !declined && (!head.contentLength || received == *head.contentLength);
  }
};

/// Looks at the head (status 200 to 299 only); false declines the body.
using HttpsHeadCheck = std::function<bool(const HttpsHead&)>;
/// Takes one chunk of the body; false stops the download as failed.
using HttpsBodySink = std::function<bool(std::string_view)>;

/// The downloads the program makes of its own accord. Real one on libcurl;
/// tests use fakes.
class IHttpsFetcher {
 public:
  virtual ~IHttpsFetcher() = default;
  /// GETs `url` (https only, no redirect to anything else). A status outside
  /// 200 to 299 is a failure (HttpStatus, NotFound, AccessDenied) and the
  /// head check is not asked.
  virtual HttpsDownload Get(const std::string& url, const HttpsHeadCheck& check, const HttpsBodySink& sink) = 0;
  /// Makes a running Get end soon as failed, from any thread; later Gets fail at once.
  virtual void Cancel() = 0;
};

/// IHttpsFetcher on libcurl: https only, peer and host names verified against
/// the system's certificates (plus `extraCaFile` when given), the limits kept.
class CurlHttpsFetcher : public IHttpsFetcher {
 public:
  explicit CurlHttpsFetcher(FetchLimits limits = {}, std::string extraCaFile = {})
      : limits_(limits), extraCaFile_(std::move(extraCaFile)) {}
  HttpsDownload Get(const std::string& url, const HttpsHeadCheck& check, const HttpsBodySink& sink) override;
  void Cancel() override { cancelled_ = true; }

 private:
  FetchLimits limits_;
  std::string extraCaFile_;
  std::atomic<bool> cancelled_{false};
};

/// Takes one line of a server's head into `head`: a status line starts it
/// again; Last-Modified, Expires and Content-Length (decimal digits only,
/// within 64 bits) are kept; other lines are passed over.
void ReadHttpHeaderLine(std::string_view line, HttpsHead& head);

/// Seconds since 1 January 1970 GMT of an HTTP date ("Sun, 06 Nov 1994
/// 08:49:37 GMT" and the older forms); nothing when it cannot be read.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

}  // namespace tellmar::net
