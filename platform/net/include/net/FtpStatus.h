// The outcome of an FTP call: success, or which kind of failure with the text to show.
#pragma once

#include <string>
#include <utility>

namespace tellmar::net {

/// Which kind of failure, so that callers can tell a refused login from a
/// lost connection or a server that stopped answering.
enum class FtpFailure {
  None = 0,
  InvalidArgument,  ///< a name with a line break or control character, no open session, a bad host
  LocalFile,        ///< the local file to upload cannot be read
  CouldNotConnect,  ///< no connection to the host could be made at all
  LoginRefused,     ///< the server refused the user name and password
  ConnectionLost,   ///< the connection broke while the session was open
  TimedOut,         ///< the server did not answer, or a transfer stalled, within its limit
  NotFound,         ///< the remote folder of the request does not exist
  Refused,          ///< the server refused a command (no permission, disk full, ...)
  Cancelled,        ///< the caller's cancel check said stop
  Internal,         ///< anything else the library reported
};

/// Success, or a failure with its kind, a message for the user and the
/// server's reply code when the server gave one. Messages carry the server's
/// own reply or the library's text; they never contain the password.
class [[nodiscard]] FtpStatus {
 public:
  FtpStatus() = default;
  static FtpStatus Ok() { return {}; }
  static FtpStatus Error(FtpFailure failure, std::string message, int replyCode = 0) {
    FtpStatus s;
    s.failure_ = failure;
    s.message_ = std::move(message);
    s.replyCode_ = replyCode;
    return s;
  }

  bool ok() const { return failure_ == FtpFailure::None; }
  explicit operator bool() const { return ok(); }
  FtpFailure failure() const { return failure_; }
  const std::string& message() const { return message_; }
  /// The three-digit code of the server's last reply (530, 550, ...), or 0.
  int replyCode() const { return replyCode_; }

 private:
  FtpFailure failure_ = FtpFailure::None;
  std::string message_;
  int replyCode_ = 0;
};

}  // namespace tellmar::net
