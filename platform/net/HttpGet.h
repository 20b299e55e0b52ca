// One HTTP GET on a libcurl easy handle, set up and judged the same way whether it runs alone or beside others.
#pragma once

#include <string>

#include "CurlSupport.h"
#include "net/UrlFetch.h"

namespace tellmar::net {

/// The body of a GET as it arrives, cut off at the limit.
struct HttpBody {
  std::string bytes;
  std::size_t limit = 0;
  bool overflow = false;
};

/// The options every GET shares: `url` over the `protocols` libcurl may use
/// (redirects included), with the limits' redirects, times and size.
void SetGetLimits(CURL* handle, const std::string& url, const char* protocols, const FetchLimits& limits);

/// Sets `handle` up to GET `url` (http or https, no fragment) within
/// `limits`, writing into `body`, which must outlive the transfer.
void PrepareHttpGet(CURL* handle, const std::string& url, const FetchLimits& limits, HttpBody& body);

/// What a finished transfer of PrepareHttpGet gives: the body, or why not.
FetchResult HttpGetResult(CURL* handle, CURLcode code, HttpBody& body, const std::string& url);

}  // namespace tellmar::net
