// The network module's one export: the libcurl sessions, fetches and downloads.
#include "CurlNetwork.h"

namespace tellmar::net {
namespace {

// Puts the libcurl code behind the one INetwork object that Network() gets by looking up
// TellmarNetwork by name and calling it. CurlNetwork holds no state: each call either makes a new
// session or worker, owned by the caller, or passes its arguments on to a Curl function.
class CurlNetwork final : public INetwork {
 public:
  std::unique_ptr<IFtpConnection> NewFtpConnection(const FtpTimeouts& timeouts) override {
    return std::make_unique<CurlFtpSession>(timeouts);
  }
  std::unique_ptr<IFetchWorker> NewFetchWorker() override { return std::make_unique<CurlFetchWorker>(); }
  FetchResult Get(const std::string& url, const FetchLimits& limits) override { return CurlHttpGet(url, limits); }
  HttpsDownload HttpsGet(const std::string& url, const FetchLimits& limits, const std::string& extraCaFile,
                         const std::atomic<bool>& cancelled, const HttpsHeadCheck& check,
                         const HttpsBodySink& sink) override {
    return CurlHttpsGet(url, limits, extraCaFile, cancelled, check, sink);
  }
  std::optional<std::int64_t> ParseDate(const std::string& text) override { return CurlParseHttpDate(text); }
};

}  // namespace
}  // namespace tellmar::net

extern "C" __attribute__((visibility("default"))) tellmar::net::INetwork* TellmarNetwork() {
  // Built at the first call and shared by all later ones; the module owns it, so callers must not
  // delete it.
  static tellmar::net::CurlNetwork network;
  return &network;
}
