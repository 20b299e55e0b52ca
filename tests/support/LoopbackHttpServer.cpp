// The loopback HTTP server of the fetch tests.
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace tellmar::testing {

namespace {

// send may take only part of the data, so the loop goes on from the bytes already sent.
// MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE would end the test
// program.
void SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the client went away (a size limit, a timeout)
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

// Port 0 lets the kernel pick a free port, which getsockname then reads back for Url(). The thread
// starts last, when the listener and port are set; the handler runs on that thread, not the
// test's.
LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener_, 8);
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Run(); });
}

// The loops look at stop_ at least every 20 ms while they wait in poll. Joining before the close
// keeps Run() from using a closed descriptor, but a handler that never returns would block here.
LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Run() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Serve(fd);
    ::close(fd);
  }
}

void LoopbackHttpServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // Counted before the handler runs, so Requests() already includes a request whose answer is
  // being held back.
  ++requests_;
  // Takes the text between the first two spaces: in "GET /a HTTP/1.1" start is 4 and the next
  // space is at 6, which gives "/a".
  const std::size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  const HttpAnswer answer = handler_(path);
  if (answer.stall) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) return;  // the client gave up
    }
    return;
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " Answer\r\n" + answer.headers;
  // Without the length the client learns the end of the body from the close that Run() makes after
  // Serve() returns.
  if (answer.contentLength) head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  SendAll(fd, head + answer.body);
}

}  // namespace tellmar::testing
