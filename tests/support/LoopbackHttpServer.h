// A small HTTP server on 127.0.0.1 for fetch tests: canned answers, stalls and big bodies.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace tellmar::testing {

/// What the server does with a request for one path.
struct HttpAnswer {
  int status = 200;
  std::string headers;  ///< extra header lines, each ending in "\r\n"
  std::string body;
  bool contentLength = true;  ///< false: the body ends when the connection closes
  bool stall = false;         ///< send nothing and keep the connection open until the server stops
};

/// An answer that never comes: the connection is held open and silent.
inline HttpAnswer StalledAnswer() {
  HttpAnswer a;
  a.stall = true;
  return a;
}

/// An answer of `status` with `body`.
inline HttpAnswer Answer(int status, std::string body = {}) {
  HttpAnswer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

/// Holds a handler's answer back until the test opens it: the handler calls
/// Wait. Opened when it goes, so that a server never waits past its test.
class AnswerGate {
 public:
  AnswerGate() : opened_(promise_.get_future().share()) {}
  AnswerGate(const AnswerGate&) = delete;
  AnswerGate& operator=(const AnswerGate&) = delete;
  ~AnswerGate() { Open(); }
  void Open() {
    if (!open_.exchange(true)) promise_.set_value();
  }
  void Wait() const { opened_.wait(); }

 private:
  std::promise<void> promise_;
  std::shared_future<void> opened_;
  std::atomic<bool> open_{false};
};

/// Answers one connection at a time in a thread of its own, each request by
/// the handler's answer for its path. Stops (and closes stalled connections)
/// when destroyed.
class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpAnswer(const std::string& path)>;

  explicit LoopbackHttpServer(Handler handler);
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
  ~LoopbackHttpServer();

  /// "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path) const;
  /// Requests seen so far.
  int Requests() const { return requests_; }

 private:
  void Run();
  void Serve(int fd);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace tellmar::testing
