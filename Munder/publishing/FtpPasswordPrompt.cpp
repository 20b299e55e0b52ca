// The FTP password question: its text, its one rule, and the way a worker thread asks it on the user-interface thread.
#include "publishing/FtpPasswordPrompt.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "model/project/PublishingInfo.h"

std::string FtpPasswordMessage(const CPublishingInfo& settings) {
  return "Please enter password for FTP user " + settings.ftpUsername + " on host " + settings.ftpHost + " (port " +
         std::to_string(settings.ftpPort) + ").";
}

namespace {

struct PendingQuestion {
  std::mutex lock;
  std::condition_variable answered;
  bool done = false;
  bool dropped = false;
  CFtpPasswordAnswer answer;
};

}  // namespace

CFtpPasswordAnswer AskOnUiThread(const std::function<void(std::function<void()>)>& post,
                                 std::function<CFtpPasswordAnswer()> ask, const std::function<bool()>& isCancelled) {
  auto pending = std::make_shared<PendingQuestion>();
  post([pending, ask = std::move(ask)] {
    {
      std::lock_guard<std::mutex> guard(pending->lock);
      if (pending->dropped) return;
    }
    CFtpPasswordAnswer answer = ask();
    std::lock_guard<std::mutex> guard(pending->lock);
    pending->answer = std::move(answer);
    pending->done = true;
    pending->answered.notify_all();
  });
  std::unique_lock<std::mutex> guard(pending->lock);
  while (!pending->done) {
    // The cancel flag has no signal of its own: look at it now and then.
    pending->answered.wait_for(guard, std::chrono::milliseconds(50));
    if (!pending->done && isCancelled && isCancelled()) {
      pending->dropped = true;
      return {};
    }
  }
  return std::move(pending->answer);
}
