// A loopback HTTPS server for tests, with a certificate made at start: every request gets one scripted raw response.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "ChildProcess.h"

namespace tellmar::test {

class HttpsTestServer {
 public:
  HttpsTestServer();
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  /// Makes the certificate (openssl) and starts the server; the reason in Error() when not.
  bool Start();
  /// What every request gets from now on: the status line, headers and body as sent.
  void SetResponse(const std::string& raw);
  std::uint16_t Port() const { return port_; }
  /// The certificate the client must trust.
  std::string CertificateFile() const { return (folder_ / "cert.pem").string(); }
  const std::string& Error() const { return error_; }

 private:
  std::filesystem::path folder_;
  ChildProcess process_;
  std::uint16_t port_ = 0;
  std::string error_;
};

}  // namespace tellmar::test
