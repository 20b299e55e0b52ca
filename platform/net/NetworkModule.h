// What the network layer does with libcurl, in a module of its own loaded at the first transfer: a program that
// never publishes over FTP nor fetches over http does not load libcurl and the libraries it brings.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "net/BackgroundFetcher.h"
#include "net/FtpSession.h"
#include "net/HttpsFetcher.h"

namespace tellmar::net {

/// An FTP session of the module; `FtpSession` hands its calls on.
class IFtpConnection {
 public:
  virtual ~IFtpConnection() = default;
  virtual FtpStatus Connect(const FtpLogin& login) = 0;
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;
  virtual const std::string& HomeDirectory() const = 0;
  virtual FtpStatus DirectoryExists(const std::string& path, bool& exists) = 0;
  virtual FtpStatus ListDirectory(const std::string& path, FtpListing& listing) = 0;
  virtual FtpStatus CreateDirectory(const std::string& path) = 0;
  virtual FtpStatus CreateDirectoryPath(const std::string& path) = 0;
  virtual FtpStatus UploadFile(const std::filesystem::path& localPath, const std::string& remotePath) = 0;
  virtual void SetCancelCheck(std::function<bool()> cancelled) = 0;
};

/// The background web fetches of the module; `BackgroundFetcher` hands its http and https fetches on, each under
/// an id of its own choosing.
class IFetchWorker {
 public:
  virtual ~IFetchWorker() = default;
  /// Starts a GET of `url` (http or https, without fragment) within `limits`.
  virtual void Start(BackgroundFetcher::Id id, const std::string& url, const FetchLimits& limits) = 0;
  virtual void Cancel(BackgroundFetcher::Id id) = 0;
  virtual void CancelAll() = 0;
  virtual std::vector<BackgroundFetcher::Finished> TakeFinished() = 0;
  virtual std::size_t Outstanding() const = 0;
};

/// The module's one object.
class INetwork {
 public:
  virtual std::unique_ptr<IFtpConnection> NewFtpConnection(const FtpTimeouts& timeouts) = 0;
  virtual std::unique_ptr<IFetchWorker> NewFetchWorker() = 0;
  /// `HttpGet` of an http or https URL without fragment.
  virtual FetchResult Get(const std::string& url, const FetchLimits& limits) = 0;
  /// `CurlHttpsFetcher::Get` of an https URL without fragment.
  virtual HttpsDownload HttpsGet(const std::string& url, const FetchLimits& limits, const std::string& extraCaFile,
                                 const std::atomic<bool>& cancelled, const HttpsHeadCheck& check,
                                 const HttpsBodySink& sink) = 0;
  virtual std::optional<std::int64_t> ParseDate(const std::string& text) = 0;

 protected:
  ~INetwork() = default;
};

/// The module's file in the install folder and the one name it exports.
inline constexpr char kNetworkModule[] = "libtellmar_network.so";
inline constexpr char kNetworkEntry[] = "TellmarNetwork";
using NetworkEntry = INetwork* (*)();

/// The network of the install folder's module, loaded at the first call; the error names the file and why it
/// did not load.
Result<INetwork*> Network();

}  // namespace tellmar::net
