// The network module's side: the libcurl sessions, fetches and downloads behind INetwork.
#pragma once

#include <memory>

#include "NetworkModule.h"

namespace tellmar::net {

// Everything the session holds sits behind Impl, so this header itself needs no libcurl include.
class CurlFtpSession final : public IFtpConnection {
 public:
  explicit CurlFtpSession(FtpTimeouts timeouts);
  // Must be defined where Impl is complete, because impl_ deletes it there.
  ~CurlFtpSession() override;
  FtpStatus Connect(const FtpLogin& login) override;
  void Disconnect() override;
  bool IsConnected() const override;
  const std::string& HomeDirectory() const override;
  FtpStatus DirectoryExists(const std::string& path, bool& exists) override;
  FtpStatus ListDirectory(const std::string& path, FtpListing& listing) override;
  FtpStatus CreateDirectory(const std::string& path) override;
  FtpStatus CreateDirectoryPath(const std::string& path) override;
  FtpStatus UploadFile(const std::filesystem::path& localPath, const std::string& remotePath) override;
  void SetCancelCheck(std::function<bool()> cancelled) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class CurlFetchWorker final : public IFetchWorker {
 public:
  using Id = BackgroundFetcher::Id;
  using Finished = BackgroundFetcher::Finished;

  CurlFetchWorker();
  // As with CurlFtpSession, the definition belongs where State is complete.
  ~CurlFetchWorker() override;
  void Start(Id id, const std::string& url, const FetchLimits& limits) override;
  void Cancel(Id id) override;
  void CancelAll() override;
  std::vector<Finished> TakeFinished() override;
  std::size_t Outstanding() const override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Blocks the calling thread until the transfer is over, for at most about limits.total when that
// is not 0; libcurl takes 0 as no time limit.
FetchResult CurlHttpGet(const std::string& url, const FetchLimits& limits);
// cancelled is read while the transfer runs, so another thread may set it; it must stay alive
// until the call returns. Empty check or sink functions are allowed.
HttpsDownload CurlHttpsGet(const std::string& url, const FetchLimits& limits, const std::string& extraCaFile,
                           const std::atomic<bool>& cancelled, const HttpsHeadCheck& check, const HttpsBodySink& sink);
std::optional<std::int64_t> CurlParseHttpDate(const std::string& text);

}  // namespace tellmar::net
