// Downloads over https with libcurl: the head looked at first, the body streamed to the caller, limits and a stop.
#include "CurlNetwork.h"
#include "CurlSupport.h"
#include "HttpGet.h"

namespace tellmar::net {

namespace {

// What the three callbacks share during one transfer; each gets it as its user pointer. libcurl
// reports a refused body chunk as a write error whatever the reason, so the flags record which
// rule stopped it. The pointers refer to arguments of CurlHttpsGet, which outlive the blocking
// transfer.
struct Transfer {
  CURL* handle = nullptr;
  const HttpsHeadCheck* check = nullptr;
  const HttpsBodySink* sink = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
  std::size_t maxBytes = 0;
  HttpsDownload result;
  bool headSeen = false;
  bool tooLarge = false;
  bool sinkStopped = false;
};

// Runs for the header lines of each answer, those of redirects included; ReadHttpHeaderLine starts
// afresh at a status line, so the last answer's head is what remains.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  ReadHttpHeaderLine(std::string_view(data, n), t->result.head);
  return n;
}

// The head is complete when the first body byte arrives (or the transfer ends).
bool HeadAccepted(Transfer* t) {
  if (t->headSeen) return !t->result.declined;
  // Set before the check runs, so the caller's check is asked at most once however many chunks
  // follow.
  t->headSeen = true;
  curl_easy_getinfo(t->handle, CURLINFO_RESPONSE_CODE, &t->result.head.status);
  // The body of an error answer reaches neither check nor sink. declined stays false, so
  // CurlHttpsGet reports the status instead.
  if (t->result.head.status < 200 || t->result.head.status > 299) return false;
  if (t->check && *t->check && !(*t->check)(t->result.head)) t->result.declined = true;
  return !t->result.declined;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (!HeadAccepted(t)) return 0;
  // Tested before the sink is called, so the sink gets at most maxBytes in total. With maxBytes
  // 100 and 90 received, a chunk of 20 stops the transfer and the sink keeps its 90.
  if (t->result.received + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;
  }
  // The view points into libcurl's buffer and holds just for this call; a sink that needs the
  // bytes later must copy them. An empty sink function lets the bytes be counted and dropped.
  if (t->sink && *t->sink && !(*t->sink)(std::string_view(data, n))) {
    t->sinkStopped = true;
    return 0;
  }
  t->result.received += n;
  return n;
}

// libcurl calls this regularly, also while no data arrives, so a stop takes effect on a stalled
// connection. A result other than 0 ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancelled->load() ? 1 : 0;
}

// Takes the result over whole, so a failed download still carries its head and the count of bytes
// received.
HttpsDownload Fail(HttpsDownload result, FetchFailure failure, std::string message) {
  result.failure = failure;
  result.message = std::move(message);
  return result;
}

}  // namespace

// Blocks until the transfer ends, then picks one outcome in a fixed order: status, declined head,
// the callbacks' flags, libcurl's code. The order matters because a stop by OnBody also leaves an
// error in code.
HttpsDownload CurlHttpsGet(const std::string& url, const FetchLimits& limits, const std::string& extraCaFile,
                           const std::atomic<bool>& cancelled, const HttpsHeadCheck& check, const HttpsBodySink& sink) {
  InitCurlOnce();
  CurlHandle handle(curl_easy_init());
  if (!handle) return Fail({}, FetchFailure::Failed, "libcurl cannot be started.");
  CURL* h = handle.get();
  Transfer t;
  t.handle = h;
  t.check = &check;
  t.sink = &sink;
  t.cancelled = &cancelled;
  t.maxBytes = limits.maxBytes;
  SetGetLimits(h, url, "https", limits);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate names the host; the option above checks the chain it was issued
  // from.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!extraCaFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, extraCaFile.c_str());
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  // Progress calls are off by default in libcurl; without this line OnProgress would not run and
  // cancelled would go unread.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Tellmar");
  const CURLcode code = curl_easy_perform(h);
  // A body-less answer never reached the body callback.
  if (code == CURLE_OK) HeadAccepted(&t);
  else if (!t.headSeen) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &t.result.head.status);
  HttpsDownload result = std::move(t.result);
  const long status = result.head.status;
  // A 404 with a body ends in a write error, because OnBody refuses it, yet must be reported as
  // NotFound; so the status goes first. 0 means no answer came.
  if (status != 0 && (status < 200 || status > 299)) {
    const std::string what = url + " - the server answered " + std::to_string(status) + ".";
    if (status == 404 || status == 410) return Fail(std::move(result), FetchFailure::NotFound, what);
    if (status == 401 || status == 403) return Fail(std::move(result), FetchFailure::AccessDenied, what);
    return Fail(std::move(result), FetchFailure::HttpStatus, what);
  }
  // A head the caller declined is no failure: the result goes back with declined set and no
  // failure or message filled in.
  if (result.declined) return result;
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return Fail(std::move(result), FetchFailure::TooLarge, url + " is larger than allowed.");
  }
  if (t.sinkStopped)
    return Fail(std::move(result), FetchFailure::Failed, "The download of " + url + " could not be kept.");
  if (code == CURLE_ABORTED_BY_CALLBACK)
    return Fail(std::move(result), FetchFailure::Failed, "The download was stopped.");
  if (code == CURLE_OPERATION_TIMEDOUT)
    return Fail(std::move(result), FetchFailure::TimedOut, url + " did not answer in time.");
  if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT) {
    return Fail(std::move(result), FetchFailure::CouldNotConnect,
                url + " cannot be reached - " + curl_easy_strerror(code));
  }
  if (code != CURLE_OK) return Fail(std::move(result), FetchFailure::Failed, url + " - " + curl_easy_strerror(code));
  return result;
}

std::optional<std::int64_t> CurlParseHttpDate(const std::string& text) {
  // curl_getdate reads every HTTP date form and takes a missing zone as GMT.
  const time_t when = curl_getdate(text.c_str(), nullptr);
  // curl_getdate gives -1 for text it cannot read; other values are seconds since 1970 in UTC.
  if (when == -1) return std::nullopt;
  return static_cast<std::int64_t>(when);
}

}  // namespace tellmar::net
