// An FTP session over one kept-alive connection: log in, remote folders, fresh listings, binary uploads.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "net/FtpListing.h"
#include "net/FtpStatus.h"

namespace tellmar::net {

/// Where to log in and as whom.
struct FtpLogin {
  std::string host;
  std::uint16_t port = 21;
  std::string user;
  /// Secret: sent to the server only, never put into a message.
  std::string password;

  /// An anonymous login: user "anonymous" with an e-mail address as password.
  static FtpLogin Anonymous(std::string host, std::uint16_t port, std::string email) {
    return FtpLogin{std::move(host), port, "anonymous", std::move(email)};
  }
};

/// Limits that keep every call bounded. All of them are always applied.
struct FtpTimeouts {
  /// Reaching the server and logging in.
  std::chrono::milliseconds connect{30'000};
  /// Waiting for any single reply of the server, and for its data connection.
  std::chrono::milliseconds response{60'000};
  /// One whole call (a listing, an upload) at most.
  std::chrono::milliseconds transfer{30 * 60'000};
  /// A transfer slower than this many bytes per second for `lowSpeedTime`
  /// counts as stalled and fails as timed out.
  std::size_t lowSpeedBytesPerSecond = 1;
  std::chrono::seconds lowSpeedTime{60};
};

/// One FTP session: a login kept open across calls (the connection is reused
/// as long as it lives, and re-opened with the same login if the server closed
/// it). Binary transfers, active mode. Remote paths are '/'-separated; a path
/// that does not begin with '/' is taken relative to the home directory.
/// Path components are sent as given; names with a line break or another
/// control character are refused before anything is sent.
///
/// A session belongs to one thread at a time. Every call is bounded by the
/// timeouts and can be stopped through the cancel check.
class FtpSession {
 public:
  explicit FtpSession(FtpTimeouts timeouts = {});
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;
  ~FtpSession();

  /// Logs in, closing any connection open before. On success the home
  /// directory is known.
  FtpStatus Connect(const FtpLogin& login);
  /// Closes the connection and forgets the login.
  void Disconnect();
  bool IsConnected() const;
  /// The server's current directory right after login ("/" when the server
  /// does not say).
  const std::string& HomeDirectory() const;

  /// Whether `path` is a directory the server lets us change into.
  FtpStatus DirectoryExists(const std::string& path, bool& exists);
  /// Reads the directory afresh; a missing directory gives `exists` false and
  /// no error.
  FtpStatus ListDirectory(const std::string& path, FtpListing& listing);
  /// Creates the last level of `path`; its parent must exist. An existing
  /// directory is success.
  FtpStatus CreateDirectory(const std::string& path);
  /// Creates every missing level of `path`. An existing directory is success.
  FtpStatus CreateDirectoryPath(const std::string& path);
  /// Sends a local file to `remotePath` in binary, replacing a file there.
  /// The remote directory must exist (NotFound otherwise).
  FtpStatus UploadFile(const std::filesystem::path& localPath, const std::string& remotePath);

  /// Asked often during every call; returning true stops the call, which
  /// then fails as Cancelled. Empty: never cancelled.
  void SetCancelCheck(std::function<bool()> cancelled);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tellmar::net
