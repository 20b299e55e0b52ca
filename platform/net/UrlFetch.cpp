// Fetching URLs: the scheme policy, bounded reads of local files, and HTTP GET through the network module.
#include "net/UrlFetch.h"

#include <cerrno>
#include <cstring>

#include "NetworkModule.h"
#include "base/File.h"
#include "net/Url.h"

namespace tellmar::net {

// Routes a URL by its scheme: FetchUrl sends http and https to HttpGet, turns file URLs and
// absolute paths into a local path for ReadLocalFile, and refuses the rest. HttpGet drops the
// fragment, gets the network module through Network() and hands the request on. Refusals and load
// failures come back as a FetchResult with a failure kind, so callers test ok() before using the
// body.
FetchResult HttpGet(std::string_view urlText, const FetchLimits& limits) {
  const std::string url(SplitFragment(urlText).first);
  const std::string scheme = UrlScheme(url);
  // HttpGet can be called without FetchUrl, so it checks the scheme itself, before Network() would
  // load the module.
  if (scheme != "http" && scheme != "https") {
    return FetchResult::Error(FetchFailure::Unsupported, url + " is no http or https URL.");
  }
  Result<INetwork*> network = Network();
  if (!network.ok()) return FetchResult::Error(FetchFailure::Failed, network.status().message());
  return network.value()->Get(url, limits);
}

FetchResult ReadLocalFile(const std::string& path, std::size_t maxBytes) {
  auto read = ReadWholeFile(path, {.maxBytes = maxBytes});
  if (read.ok()) return FetchResult::Ok(std::move(*read), "", path);
  const int err = read.status().sysError();
  if (err == EFBIG) return FetchResult::Error(FetchFailure::TooLarge, path + " is larger than allowed.");
  if (err == EIO) return FetchResult::Error(FetchFailure::Failed, "Error reading " + path + " - " + std::strerror(err));
  // A folder, a pipe or a device is no file to fetch.
  const FetchFailure failure = err == ENOENT || err == ENOTDIR ? FetchFailure::NotFound : FetchFailure::AccessDenied;
  // An error without a system code is worded as EACCES, matching the AccessDenied kind chosen
  // above.
  return FetchResult::Error(failure, "Error opening " + path + " - " + std::strerror(err != 0 ? err : EACCES));
}

FetchResult FetchUrl(std::string_view url, const FetchLimits& limits) {
  if (url.empty()) return FetchResult::Error(FetchFailure::BadUrl, "No URL was given.");
  const std::string scheme = UrlScheme(url);
  if (scheme == "http" || scheme == "https") return HttpGet(url, limits);
  // A URL without a scheme may still be an absolute path; LocalPathFromUrl refuses the relative
  // ones.
  if (scheme == "file" || scheme.empty()) {
    const std::optional<std::string> path = LocalPathFromUrl(url);
    if (!path) return FetchResult::Error(FetchFailure::BadUrl, std::string(url) + " names no local file.");
    return ReadLocalFile(*path, limits.maxBytes);
  }
  return FetchResult::Error(FetchFailure::Unsupported, "The scheme \"" + scheme + "\" is not fetched.");
}

}  // namespace tellmar::net
