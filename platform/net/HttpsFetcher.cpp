// Downloads over https through the network module, and reading what a server says in its head.
#include "net/HttpsFetcher.h"

#include <strings.h>

#include "NetworkModule.h"
#include "net/Url.h"

namespace tellmar::net {

namespace {

// Gives a view into text, without copying. The end is also freed of CR and LF, because libcurl
// hands over header lines with their line end.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

void ReadHttpHeaderLine(std::string_view line, HttpsHead& head) {
  // A new status line (after a 1xx answer) starts the head again.
  if (line.rfind("HTTP/", 0) == 0) {
    head = HttpsHead{};
    return;
  }
  const std::size_t colon = line.find(':');
  // The blank line that closes a head has no colon and is passed over here.
  if (colon == std::string_view::npos) return;
  const std::string name(line.substr(0, colon));
  const std::string_view value = Trim(line.substr(colon + 1));
  if (strcasecmp(name.c_str(), "Last-Modified") == 0) {
    head.lastModified = value;
  } else if (strcasecmp(name.c_str(), "Expires") == 0) {
    head.expires = value;
  } else if (strcasecmp(name.c_str(), "Content-Length") == 0) {
    std::uint64_t length = 0;
    bool digits = !value.empty();
    for (char c : value) {
      // The bound is the largest length for which length * 10 + 9 still fits in 64 bits, so the
      // step below cannot wrap round.
      if (c < '0' || c > '9' || length > (UINT64_MAX - 9) / 10) {
        digits = false;
        break;
      }
      length = length * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // A length that is empty, not all digits or too large is left unset, the same as if the header
    // were missing.
    if (digits) head.contentLength = length;
  }
}

HttpsDownload CurlHttpsFetcher::Get(const std::string& urlText, const HttpsHeadCheck& check,
                                    const HttpsBodySink& sink) {
  // The fragment is cut off because it is meant for the client and is not part of an HTTP request.
  const std::string url(SplitFragment(urlText).first);
  HttpsDownload result;
  if (UrlScheme(url) != "https") {
    result.failure = FetchFailure::Unsupported;
    result.message = url + " is no https URL.";
    return result;
  }
  // Tested before Network(), so a stop set beforehand does not load the module.
  if (cancelled_) {
    result.failure = FetchFailure::Failed;
    result.message = "The download was stopped.";
    return result;
  }
  Result<INetwork*> network = Network();
  if (!network.ok()) {
    result.failure = FetchFailure::Failed;
    result.message = network.status().message();
    return result;
  }
  // cancelled_ goes along with the request, so that a stop can still be seen after the test above.
  return network.value()->HttpsGet(url, limits_, extraCaFile_, cancelled_, check, sink);
}

// An empty text and a module that does not load both give nullopt, so a caller cannot tell the two
// apart.
std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Result<INetwork*> network = Network();
  if (!network.ok()) return std::nullopt;
  return network.value()->ParseDate(std::string(text));
}

}  // namespace tellmar::net
