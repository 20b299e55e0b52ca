// HTTP GET with libcurl: one easy handle set up and judged the same way whether it runs alone or beside others.
#include "HttpGet.h"
#include "CurlNetwork.h"

namespace tellmar::net {

namespace {

// Copies one chunk of the body, which libcurl may call for many times in a transfer. The limit is
// checked before the append, so the stored bytes stay within it: with a limit of 100 and 90 bytes
// held, a chunk of 20 is refused whole and 90 remain. A return other than n makes libcurl end with
// a write error, so overflow keeps the real reason for HttpGetResult.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<HttpBody*>(user);
  const std::size_t n = size * count;
  if (body->bytes.size() + n > body->limit) {
    body->overflow = true;
    return 0;  // stops the transfer
  }
  body->bytes.append(data, n);
  return n;
}

// Serves transfers that libcurl itself ended with an error. CURLE_FILESIZE_EXCEEDED comes from
// CURLOPT_MAXFILESIZE_LARGE, while the cut made by AppendBody is reported before this function is
// reached. Codes without a case, such as too many redirects, become Failed with libcurl's own
// text.
FetchResult TransferError(CURLcode code, const std::string& url) {
  const std::string text = curl_easy_strerror(code);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return FetchResult::Error(FetchFailure::TimedOut, url + " did not answer in time.");
    case CURLE_FILESIZE_EXCEEDED: return FetchResult::Error(FetchFailure::TooLarge, url + " is larger than allowed.");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return FetchResult::Error(FetchFailure::CouldNotConnect, url + " cannot be reached - " + text);
    case CURLE_UNSUPPORTED_PROTOCOL: return FetchResult::Error(FetchFailure::Unsupported, url + " - " + text);
    case CURLE_URL_MALFORMAT: return FetchResult::Error(FetchFailure::BadUrl, url + " - " + text);
    default: return FetchResult::Error(FetchFailure::Failed, url + " - " + text);
  }
}

}  // namespace

void SetGetLimits(CURL* h, const std::string& url, const char* protocols, const FetchLimits& limits) {
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its timeouts, which would be a hazard in a program with
  // several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
  // Redirects get the same protocol list as the first URL, so an https-only transfer cannot be led
  // on to http.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  // Lets libcurl refuse an answer whose announced length is too large before the body is read. The
  // write callbacks count bytes as well, because a server need not announce a length.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
}

void PrepareHttpGet(CURL* h, const std::string& url, const FetchLimits& limits, HttpBody& body) {
  body.limit = limits.maxBytes;
  SetGetLimits(h, url, "http,https", limits);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Tellmar");
}

// Call this while the handle still exists, since status, type and final URL are read from it. On
// success the bytes are moved out of body.
FetchResult HttpGetResult(CURL* h, CURLcode code, HttpBody& body, const std::string& url) {
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // Comes before the code check: the stop in AppendBody shows up in code as a plain write error,
  // which would otherwise be reported as Failed.
  if (body.overflow) return FetchResult::Error(FetchFailure::TooLarge, url + " is larger than allowed.", status);
  if (code != CURLE_OK) return TransferError(code, url);
  // libcurl returns CURLE_OK for a 404 or 500 too, as CURLOPT_FAILONERROR is not set, so the
  // status has to be judged here.
  if (status >= 400) {
    const std::string what = url + " - the server answered " + std::to_string(status) + ".";
    if (status == 404 || status == 410) return FetchResult::Error(FetchFailure::NotFound, what, status);
    if (status == 401 || status == 403) return FetchResult::Error(FetchFailure::AccessDenied, what, status);
    return FetchResult::Error(FetchFailure::HttpStatus, what, status);
  }
  const char* type = nullptr;
  curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
  const char* final = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &final);
  // type is null when the answer had no Content-Type. Both strings belong to the handle and end
  // with it.
  return FetchResult::Ok(std::move(body.bytes), type ? type : "", final ? final : url, status);
}

FetchResult CurlHttpGet(const std::string& url, const FetchLimits& limits) {
  InitCurlOnce();
  CurlHandle handle(curl_easy_init());
  if (!handle) return FetchResult::Error(FetchFailure::Failed, "libcurl cannot be started.");
  HttpBody body;
  PrepareHttpGet(handle.get(), url, limits, body);
  const CURLcode code = curl_easy_perform(handle.get());
  return HttpGetResult(handle.get(), code, body, url);
}

}  // namespace tellmar::net
