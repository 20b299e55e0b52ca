// The progress dialogs' state as the workers' messages move it, and the password question across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "model/project/PublishingInfo.h"
#include "publishing/FtpPasswordPrompt.h"
#include "publishing/PublishProgress.h"

namespace {

CPublishMessage Msg(UINT message, int count = 0, std::string text = {}) { return {message, count, std::move(text)}; }

}  // namespace

TEST(PublishProgressTest, ThePublishingDialogCountsNamesTheFileAndKeepsTheConnectingTextUntilACounterMoves) {
  CPublishProgress progress(PublishPass::Publishing, 3);
  EXPECT_EQ(progress.Text(), CPublishProgress::kPublishingText);
  struct Step {
    CPublishMessage message;
    std::string text;
    std::string file;
    int succeeded, failed, done;
  };
  const std::string publishing = CPublishProgress::kPublishingText;
  // One progress object goes through the steps in order, so each row expects the sum of those
  // before it. Sending changes the file name but leaves the connecting text; the first counter
  // message brings the publishing text back. After one success and one failure, done is 1 + 1 = 2.
  const Step steps[] = {
      {Msg(WM_PUBLISH_CONNECTING, 0, "ftp.example.org"), "Connecting to FTP Server ftp.example.org ...", "", 0, 0, 0},
      {Msg(WM_PUBLISH_SENDING, 0, "index.wml"), "Connecting to FTP Server ftp.example.org ...", "index.wml", 0, 0, 0},
      {Msg(WM_PUBLISH_SUCCEEDED, 1), publishing, "index.wml", 1, 0, 1},
      {Msg(WM_PUBLISH_SENDING, 1, "logo.wbmp"), publishing, "logo.wbmp", 1, 0, 1},
      {Msg(WM_PUBLISH_FAILED, 1), publishing, "logo.wbmp", 1, 1, 2},
      {Msg(WM_PUBLISH_VERIFYING, 0, "x"), publishing, "x", 1, 1, 2},
  };
  for (const Step& step : steps) {
    // Apply returns true for the message that ends the run, which the call after the loop checks.
    EXPECT_FALSE(progress.Apply(step.message));
    EXPECT_EQ(progress.Text(), step.text);
    EXPECT_EQ(progress.CurrentFile(), step.file);
    EXPECT_EQ(progress.Succeeded(), step.succeeded);
    EXPECT_EQ(progress.Failed(), step.failed);
    EXPECT_EQ(progress.Done(), step.done);
  }
  EXPECT_TRUE(progress.Apply(Msg(WM_PUBLISH_DONE)));
  EXPECT_TRUE(progress.Finished());
}

TEST(PublishProgressTest, TheVerifyingDialogShowsTheEntryOrTheHostAndNoCounts) {
  CPublishProgress progress(PublishPass::Verification, 0);
  EXPECT_EQ(progress.Text(), "");
  progress.Apply(Msg(WM_PUBLISH_VERIFYING, 0, "news.wml"));
  EXPECT_EQ(progress.Text(), "Verifying: news.wml ...");
  progress.Apply(Msg(WM_PUBLISH_CONNECTING, 0, "10.0.0.1"));
  EXPECT_EQ(progress.Text(), "Connecting to FTP Server 10.0.0.1 ...");
  // The message carries 4, yet both counters stay at 0 in the verification pass.
  progress.Apply(Msg(WM_PUBLISH_SUCCEEDED, 4));
  EXPECT_EQ(progress.Succeeded(), 0);
  EXPECT_EQ(progress.Done(), 0);
}

TEST(FtpPasswordPromptTest, TheMessageNamesUserHostAndPortAndAnEmptyPasswordIsRefused) {
  CPublishingInfo info;
  info.ftpUsername = "web";
  info.ftpHost = "ftp.example.org";
  info.ftpPort = 2121;
  EXPECT_EQ(FtpPasswordMessage(info), "Please enter password for FTP user web on host ftp.example.org (port 2121).");
  // Just the empty string is refused; a single blank is accepted, so the text is not trimmed
  // first.
  EXPECT_FALSE(IsAcceptablePassword(""));
  EXPECT_TRUE(IsAcceptablePassword(" "));
}

namespace {

// A user-interface thread: runs the calls queued to it, one after another.
class UiThread {
 public:
  UiThread() : thread_([this] { Run(); }) {}
  ~UiThread() {
    // An empty function is the stop signal. It goes to the back of the queue, so calls queued
    // earlier still run before the join returns.
    Queue({});
    thread_.join();
  }
  void Queue(std::function<void()> call) {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.push_back(std::move(call));
    changed_.notify_all();
  }
  std::thread::id Id() const { return thread_.get_id(); }

 private:
  void Run() {
    for (;;) {
      std::function<void()> call;
      {
        std::unique_lock<std::mutex> guard(lock_);
        // The condition is checked before sleeping and after each wake-up, so a call queued before
        // the thread got here is not missed and a spurious wake-up does no harm.
        changed_.wait(guard, [this] { return !calls_.empty(); });
        call = std::move(calls_.front());
        calls_.pop_front();
      }
      // The lock is released by now. A call may therefore queue another one without deadlocking on
      // the mutex, which is not recursive.
      if (!call) return;
      call();
    }
  }
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> calls_;
  // Declared last because members are built in this order: Run starts at once and uses the lock,
  // the condition and the queue.
  std::thread thread_;
};

}  // namespace

TEST(FtpPasswordPromptTest, TheQuestionIsAskedOnTheUserInterfaceThreadAndItsAnswerReachesTheWorker) {
  UiThread ui;
  std::thread::id askedOn;
  // The test's own thread plays the worker and waits here. The three callables queue a call to the
  // other thread, ask the question there and tell whether the run was cancelled.
  const CFtpPasswordAnswer answer = AskOnUiThread([&](std::function<void()> call) { ui.Queue(std::move(call)); },
                                                  [&] {
                                                    askedOn = std::this_thread::get_id();
                                                    return CFtpPasswordAnswer{true, "pw", true};
                                                  },
                                                  [] { return false; });
  EXPECT_EQ(askedOn, ui.Id());
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.password, "pw");
  EXPECT_TRUE(answer.savePassword);
}

TEST(FtpPasswordPromptTest, ACancelWhileTheUserInterfaceThreadIsBusyEndsTheWaitAndTheQuestionIsNeverShown) {
  // The user-interface thread is held (as while it waits for the worker to
  // end) until the worker has given up.
  std::function<void()> queued;
  // Atomic because the canceller writes it while this thread may be reading it.
  std::atomic<bool> cancelled{false};
  std::thread canceller([&] { cancelled = true; });
  bool asked = false;
  // The call is stored and not run, so no answer can arrive; the wait can end just through the
  // cancel check.
  const CFtpPasswordAnswer answer = AskOnUiThread([&](std::function<void()> call) { queued = std::move(call); },
                                                  [&] {
                                                    asked = true;
                                                    return CFtpPasswordAnswer{true, "pw", false};
                                                  },
                                                  [&] { return cancelled.load(); });
  canceller.join();
  EXPECT_FALSE(answer.ok);
  // Calling an empty std::function would throw, so the test stops here if nothing was queued.
  ASSERT_TRUE(queued);
  // AskOnUiThread has already returned, so what the queued call reads must not live on that call's
  // stack. It finds the question given up and asks nothing.
  queued();  // the user-interface thread comes round to it late
  EXPECT_FALSE(asked);
}
