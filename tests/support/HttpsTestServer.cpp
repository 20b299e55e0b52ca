// The loopback HTTPS test server: a certificate for 127.0.0.1 made with openssl, and the python3 server that uses it.
#include "HttpsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace tellmar::test {

namespace {

// mkdtemp replaces the six X's in place, so it gets a writable copy with its own terminating null
// and not the string itself. An empty TELLMAR_TEST_TMP counts as unset. On failure the path is
// empty, which Start() turns into an error.
fs::path MakeFolder() {
  const char* base = std::getenv("TELLMAR_TEST_TMP");
  std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "https-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return {};
  return fs::path(buf.data());
}

// A successful connect proves that something listens on the port. The connection is closed at once
// with nothing sent, so the server must bear a client that leaves before any TLS handshake.
bool Accepts(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

HttpsTestServer::HttpsTestServer() : folder_(MakeFolder()) {}

// The child goes first, because the files it was started with lie in the folder. The error_code
// overload keeps a failed removal from throwing out of the destructor.
HttpsTestServer::~HttpsTestServer() {
  process_.Stop();
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

// The text goes to a second file that is then renamed over the first, so a server reading
// meanwhile finds the old response or the new one, never half of one. The unnamed stream is closed
// at the end of its statement, before the rename.
void HttpsTestServer::SetResponse(const std::string& raw) {
  std::ofstream((folder_ / "response.tmp").string(), std::ios::binary) << raw;
  fs::rename(folder_ / "response.tmp", folder_ / "response");
}

bool HttpsTestServer::Start() {
  if (folder_.empty()) {
    error_ = "no temporary folder";
    return false;
  }
  // Gives the server a valid answer before the test scripts one. It also replaces any response set
  // before Start(), so tests call SetResponse() afterwards.
  SetResponse("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
  ChildProcess openssl;
  // The certificate is self-signed, so the client can trust this very file. The address stands in
  // subjectAltName because clients match an IP address there, and -nodes leaves the key without a
  // passphrase that would need a prompt.
  const std::vector<std::string> make = {TELLMAR_TEST_OPENSSL,
                                         "req",
                                         "-x509",
                                         "-newkey",
                                         "ec",
                                         "-pkeyopt",
                                         "ec_paramgen_curve:prime256v1",
                                         "-nodes",
                                         "-days",
                                         "1",
                                         "-subj",
                                         "/CN=127.0.0.1",
                                         "-addext",
                                         "subjectAltName=IP:127.0.0.1",
                                         "-keyout",
                                         (folder_ / "key.pem").string(),
                                         "-out",
                                         CertificateFile()};
  if (!openssl.Start(make) || openssl.Wait(std::chrono::seconds(30)) != std::optional<int>(0)) {
    error_ = "openssl could not make a test certificate";
    return false;
  }
  const fs::path portFile = folder_ / "port";
  if (!process_.Start({TELLMAR_TEST_PYTHON, TELLMAR_HTTPS_SERVER_SCRIPT, "--cert", CertificateFile(), "--key",
                       (folder_ / "key.pem").string(), "--response", (folder_ / "response").string(), "--port-file",
                       portFile.string()})) {
    error_ = "python3 could not be started";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    // A server that has already ended is reported at once, without using up the 15 seconds.
    if (!process_.Running()) {
      error_ = "the HTTPS test server ended at start";
      return false;
    }
    // The file is opened anew each round, as it may be missing or incomplete at first. A number
    // counts only if it fits a port, since the cast would turn 65536 into 0, and if a connection
    // to it succeeds.
    std::ifstream in(portFile);
    int port = 0;
    if (in >> port && port > 0 && port < 65536 && Accepts(static_cast<std::uint16_t>(port))) {
      port_ = static_cast<std::uint16_t>(port);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  error_ = "the HTTPS test server did not accept connections in time";
  process_.Stop();
  return false;
}

}  // namespace tellmar::test
