// Fetching the bytes behind a URL: local files and http(s), always within time and size limits.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tellmar::net {

/// Limits every fetch keeps. The defaults suit phone decks and pictures.
struct FetchLimits {
  /// Reaching the server.
  std::chrono::milliseconds connect{5'000};
  /// The whole fetch, redirects included.
  std::chrono::milliseconds total{15'000};
  /// Bytes of the body (or the file) at most.
  std::size_t maxBytes = 1u << 20;
  /// Redirects followed (to http and https only).
  int maxRedirects = 5;
};

enum class FetchFailure {
  None = 0,
  BadUrl,           ///< not a URL we can fetch: relative, empty, a file on another host
  Unsupported,      ///< a scheme other than http, https and file
  NotFound,         ///< no such file, or the server answered 404 or 410
  AccessDenied,     ///< the file cannot be read, is no plain file, or the server refused (401, 403)
  TooLarge,         ///< more bytes than the limit allows
  TimedOut,         ///< the server did not answer or finish within the limits
  CouldNotConnect,  ///< the host cannot be found or reached
  HttpStatus,       ///< any other status of 400 and above
  Failed,           ///< anything else the transfer reported
};

/// The bytes and type of a fetched resource, or why there are none.
class [[nodiscard]] FetchResult {
 public:
  static FetchResult Ok(std::string body, std::string contentType, std::string finalUrl, long status = 0) {
    FetchResult r;
    r.status_ = status;
    r.body_ = std::move(body);
    r.contentType_ = std::move(contentType);
    r.finalUrl_ = std::move(finalUrl);
    return r;
  }
  static FetchResult Error(FetchFailure failure, std::string message, long status = 0) {
    FetchResult r;
    r.failure_ = failure;
    r.message_ = std::move(message);
    r.status_ = status;
    return r;
  }

  bool ok() const { return failure_ == FetchFailure::None; }
  explicit operator bool() const { return ok(); }
  FetchFailure failure() const { return failure_; }
  const std::string& message() const { return message_; }
  /// The HTTP status of the last answer (0 for files and failures before one).
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  std::string& body() { return body_; }
  /// The server's Content-Type ("" for files and when the server gave none).
  const std::string& contentType() const { return contentType_; }
  /// The URL the bytes came from after redirects.
  const std::string& finalUrl() const { return finalUrl_; }

 private:
  FetchFailure failure_ = FetchFailure::None;
  std::string message_;
  long status_ = 0;
  std::string body_;
  std::string contentType_;
  std::string finalUrl_;
};

/// GETs an http or https URL, blocking until the whole body has arrived or a
/// limit is reached. Redirects are followed to http and https only.
FetchResult HttpGet(std::string_view url, const FetchLimits& limits = {});

/// Reads a local file whole: plain files only (no devices, pipes or folders),
/// at most `maxBytes`.
FetchResult ReadLocalFile(const std::string& path, std::size_t maxBytes);

/// Fetches a URL: "http:" and "https:" over the network; "file:" URLs and
/// absolute paths from the disk. Every other scheme and every relative path
/// is refused. A fragment ("#card") is never part of what is fetched.
FetchResult FetchUrl(std::string_view url, const FetchLimits& limits = {});

}  // namespace tellmar::net
