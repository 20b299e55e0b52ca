/*
 * Runs a Python FTP server script as a child process for tests. The constructor makes a private
 * folder holding the served root, the port file and the login log; Start turns the options into
 * script arguments, launches the script and polls until the port it wrote to the file accepts a
 * connection. From then on the log file is the source of the login counts, and served files are
 * read straight from disk. The destructor stops the process before it removes the folder, so the
 * server is no longer using it.
 */
#include "FtpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace tellmar::test {

namespace fs = std::filesystem;

namespace {

constexpr auto kStartLimit = std::chrono::seconds(15);

// Tests keep their files under the build's test folder when ctest runs them,
// so nothing lands in the user's /tmp.
fs::path TempBase() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("TELLMAR_TEST_TMP"); dir && *dir) return dir;
  return fs::temp_directory_path();
}

fs::path MakeUniqueFolder(const fs::path& base) {
  std::error_code ec;
  // The error is ignored here because mkdtemp fails in turn when the base is missing, and the
  // empty path returned then makes Start report it.
  fs::create_directories(base, ec);
  std::string pattern = (base / "ftp-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  // mkdtemp replaces the X characters in place, so it needs a writable buffer with a terminating
  // NUL.
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return {};
  return fs::path(buf.data());
}

bool Accepts(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

FtpTestServer::FtpTestServer(FtpServerOptions options) : options_(std::move(options)) {
  folder_ = MakeUniqueFolder(TempBase());
  root_ = folder_ / "root";
  portFile_ = folder_ / "port";
  logFile_ = folder_ / "logins.log";
  std::error_code ec;
  fs::create_directories(root_, ec);
}

FtpTestServer::~FtpTestServer() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

bool FtpTestServer::Start() {
  if (folder_.empty()) {
    error_ = "could not create a temporary folder under " + TempBase().string();
    return false;
  }
  std::vector<std::string> argv = {TELLMAR_TEST_PYTHON, TELLMAR_FTP_SERVER_SCRIPT, "--root", root_.string(),
                                   "--port-file",       portFile_.string(),        "--log",  logFile_.string()};
  // A silent server gets none of the other options, as it never speaks FTP.
  if (options_.silent) {
    argv.push_back("--silent");
  } else {
    if (!options_.user.empty()) {
      argv.insert(argv.end(), {"--user", options_.user, "--password", options_.password});
    }
    if (options_.allowAnonymous) argv.push_back("--anonymous");
    if (options_.withoutMlsd) argv.push_back("--no-mlsd");
    if (options_.allowPassive) argv.push_back("--passive");
    if (options_.echoPassword) argv.push_back("--echo-password");
    if (options_.throttleBytesPerSecond > 0) {
      argv.insert(argv.end(), {"--throttle", std::to_string(options_.throttleBytesPerSecond)});
    }
    if (options_.uploadPauseMs > 0) {
      // The script is given seconds: 250 ms becomes "0.250000".
      argv.insert(argv.end(), {"--upload-pause", std::to_string(options_.uploadPauseMs / 1000.0)});
    }
  }
  if (!process_.Start(argv)) {
    error_ = std::string("could not start ") + TELLMAR_TEST_PYTHON;
    return false;
  }

  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Noticing an early exit here saves waiting out the full 15 seconds.
    if (!process_.Running()) {
      error_ = "the FTP test server ended at start (is python3-pyftpdlib installed?)";
      return false;
    }
    // The file is opened anew on each round; until it holds a number in the valid port range, the
    // loop sleeps and tries again. Even then a connection has to succeed before the server counts
    // as started.
    std::ifstream in(portFile_);
    int port = 0;
    if (in >> port && port > 0 && port < 65536) {
      port_ = static_cast<std::uint16_t>(port);
      if (Accepts(port_)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  error_ = "the FTP test server did not accept connections in time";
  Stop();
  return false;
}

void FtpTestServer::Stop() { process_.Stop(); }

bool FtpTestServer::Running() { return process_.Running(); }

int FtpTestServer::CountLogLines(const std::string& prefix) const {
  std::ifstream in(logFile_);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    // With position 0, rfind tests only the start of the line, so a prefix further along does not
    // count.
    if (line.rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

int FtpTestServer::Logins() const { return CountLogLines("login "); }

int FtpTestServer::FailedLogins() const { return CountLogLines("failed "); }

bool FtpTestServer::ReadServerFile(const fs::path& relative, std::string& bytes) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  // An empty file inserts nothing and sets the fail bit on out, but str() is still empty, so the
  // result is true with no bytes.
  out << in.rdbuf();
  bytes = out.str();
  return true;
}

}  // namespace tellmar::test
