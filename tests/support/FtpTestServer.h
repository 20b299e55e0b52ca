// A real FTP server on loopback for tests: started in a temporary folder, stopped at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "ChildProcess.h"

namespace tellmar::test {

/// How the test server behaves. The defaults give one user with a password
/// and no anonymous access.
struct FtpServerOptions {
  std::string user = "publisher";
  std::string password = "Secret-Pw-4d7f9a";
  bool allowAnonymous = false;
  /// Answer MLSD with "not understood", so clients must fall back to LIST.
  bool withoutMlsd = false;
  /// Off: PASV and EPSV are "not understood", so every transfer that works
  /// was made in active mode.
  bool allowPassive = false;
  /// Bytes per second for each data transfer; 0 = as fast as it goes.
  std::size_t throttleBytesPerSecond = 0;
  /// Milliseconds each upload and each new folder waits before the server
  /// acts on it; small files pass a throttle at once, this makes every one
  /// take a while.
  int uploadPauseMs = 0;
  /// A hostile server that repeats a wrong password in its refusal.
  bool echoPassword = false;
  /// Not an FTP server at all: accepts connections and never answers.
  bool silent = false;
};

/// One server process per object. The served folder (the home directory of
/// every user, "/" as the client sees it) is empty at the start and removed
/// with everything else when the object goes.
class FtpTestServer {
 public:
  explicit FtpTestServer(FtpServerOptions options = {});
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;
  ~FtpTestServer();

  /// Starts the server and waits until it accepts connections; false with
  /// the reason in Error() when it does not within a few seconds.
  bool Start();
  /// Kills the server at once, as a crash or a pulled cable would.
  void Stop();
  bool Running();

  std::uint16_t Port() const { return port_; }
  const FtpServerOptions& Options() const { return options_; }
  /// The folder on disk that clients see as "/".
  const std::filesystem::path& Root() const { return root_; }
  const std::string& Error() const { return error_; }

  /// Successful and refused logins so far, as the server counted them.
  int Logins() const;
  int FailedLogins() const;

  /// Reads the bytes of a file under Root(); false when it cannot be read.
  bool ReadServerFile(const std::filesystem::path& relative, std::string& bytes) const;

 private:
  int CountLogLines(const std::string& prefix) const;

  FtpServerOptions options_;
  std::filesystem::path folder_;  // private temporary folder of this server
  std::filesystem::path root_;
  std::filesystem::path portFile_;
  std::filesystem::path logFile_;
  ChildProcess process_;
  std::uint16_t port_ = 0;
  std::string error_;
};

}  // namespace tellmar::test
