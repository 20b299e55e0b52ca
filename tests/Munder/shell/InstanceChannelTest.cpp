// One program per user and configuration: a later start hands its command to the first over the local socket.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "shell/InstanceChannel.h"

namespace tellmar::test {
namespace {

using namespace std::chrono_literals;
using shell::CInstanceChannel;

// What the first instance received, waited for across threads.
class Received {
 public:
  // Runs on the channel's side while the test waits in WaitFor, so the list is changed under the
  // mutex before the waiting thread is woken.
  void Add(std::string command) {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
    changed_.notify_all();
  }
  // Returns a copy, taken under the lock, once count commands are there or five seconds have
  // passed. A command that never comes therefore shows up as a failed comparison and not as a
  // hanging test. Commands that arrived before the call count too, because the condition is
  // checked before waiting.
  std::vector<std::string> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return commands_.size() >= count; });
    return commands_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> commands_;
};

class InstanceChannelTest : public ::testing::Test {
 protected:
  // Closes the folder to group and others whatever mode it was created with, as InstanceFolder
  // demands of a runtime folder.
  void SetUp() override { ::chmod(folder_.Str().c_str(), 0700); }
  testing::TempDir folder_{"instance"};
};

TEST_F(InstanceChannelTest, ALaterStartHandsItsCommandToTheFirst) {
  CInstanceChannel first(folder_.Str(), "/config/a");
  ASSERT_TRUE(first.TryBecomeFirst());
  Received received;
  ASSERT_TRUE(first.Listen([&](std::string command) { received.Add(std::move(command)); }));

  CInstanceChannel second(folder_.Str(), "/config/a");
  // Both objects live in this one process, so the claim has to hold between two channels and not
  // just between two processes.
  EXPECT_FALSE(second.TryBecomeFirst());
  EXPECT_EQ(second.HandOverCommand("[open(\"/p/a b.zpj\")]", 5s), CInstanceChannel::HandOver::Delivered);
  // An empty command is still a command: it is delivered and arrives as an entry of its own.
  EXPECT_EQ(second.HandOverCommand("", 5s), CInstanceChannel::HandOver::Delivered);
  EXPECT_EQ(received.WaitFor(2), (std::vector<std::string>{"[open(\"/p/a b.zpj\")]", ""}));

  struct stat info {};
  ASSERT_EQ(::stat(first.GetSocketPath().c_str(), &info), 0);
  // The mask 077 keeps the bits for group and others. Mode 0600 gives 0 and passes; 0660 would
  // leave 060 and fail.
  EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is the user's alone";
}

TEST_F(InstanceChannelTest, AnotherConfigurationIsAnotherProgram) {
  CInstanceChannel first(folder_.Str(), "/config/a");
  ASSERT_TRUE(first.TryBecomeFirst());
  // The folder is the same, so the configuration path alone has to lead to a different claim and a
  // different socket.
  CInstanceChannel other(folder_.Str(), "/config/b");
  EXPECT_TRUE(other.TryBecomeFirst());
  EXPECT_NE(first.GetSocketPath(), other.GetSocketPath());
}

TEST_F(InstanceChannelTest, WhenTheFirstHasEndedTheLaterStartTakesItsPlace) {
  std::string stale;
  {
    // The inner block ends the first channel through its destructor, which has to give up its
    // claim for the later one to succeed.
    CInstanceChannel first(folder_.Str(), "/config/a");
    ASSERT_TRUE(first.TryBecomeFirst());
    ASSERT_TRUE(first.Listen([](std::string) {}));
    stale = first.GetSocketPath();
  }
  CInstanceChannel later(folder_.Str(), "/config/a");
  // With nobody holding the claim, the hand-over takes it instead of waiting out its two seconds.
  // BecameFirst means that the command was not delivered, so carrying it out falls to the caller.
  EXPECT_EQ(later.HandOverCommand("[open(\"/p.zpj\")]", 2s), CInstanceChannel::HandOver::BecameFirst);
  EXPECT_TRUE(later.IsFirst());
  // A socket left behind by a crash does not stop the new first from listening.
  ASSERT_TRUE(later.Listen([](std::string) {}));
}

TEST_F(InstanceChannelTest, AFirstThatDoesNotListenYetIsWaitedForThenGivenUp) {
  CInstanceChannel first(folder_.Str(), "/config/a");
  // The first holds the claim but never calls Listen, so the later one can neither take over nor
  // connect. It has to keep trying for the whole 300 ms before it reports failure.
  ASSERT_TRUE(first.TryBecomeFirst());
  CInstanceChannel later(folder_.Str(), "/config/a");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(later.HandOverCommand("[open(\"/p.zpj\")]", 300ms), CInstanceChannel::HandOver::Failed);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_EQ(later.HandOverCommand("line\nbreak", 300ms), CInstanceChannel::HandOver::Failed);
}

// A client of the same user that connects and then says nothing, or sends a
// byte now and then and never ends its line.
int Connect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address field is a short array of fixed size. The bounded print cannot write past it and
  // ends the text with a null byte.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  timeval limit{10, 0};  // the test never waits for ever
  (void)::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

TEST_F(InstanceChannelTest, SlowClientsDoNotKeepAHandOverWaiting) {
  CInstanceChannel first(folder_.Str(), "/config/a");
  ASSERT_TRUE(first.TryBecomeFirst());
  Received received;
  ASSERT_TRUE(first.Listen([&](std::string command) { received.Add(std::move(command)); }));

  // Both clients connect before the real hand-over, so a listener that served one connection to
  // its end before the next would be stuck on the silent one.
  const int silent = Connect(first.GetSocketPath());
  const int trickling = Connect(first.GetSocketPath());
  ASSERT_GE(silent, 0);
  ASSERT_GE(trickling, 0);
  std::atomic<bool> stop{false};
  // A byte every 100 ms keeps this connection active, so a limit on idle time alone would not end
  // it; the time for the whole command has to be limited. MSG_NOSIGNAL turns writing to a closed
  // socket into an error, where SIGPIPE would end the test program.
  std::thread trickle([&] {
    while (!stop && ::send(trickling, "x", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(100ms);
  });

  CInstanceChannel second(folder_.Str(), "/config/a");
  EXPECT_EQ(second.HandOverCommand("[open(\"/p.zpj\")]", 4s), CInstanceChannel::HandOver::Delivered);
  EXPECT_EQ(received.WaitFor(1), (std::vector<std::string>{"[open(\"/p.zpj\")]"}));

  // Their time up, both are let go without a command.
  char byte = 0;
  // A result of 0 means that the other end closed the connection. Running into the ten-second
  // receive limit gives -1 instead, so the two cannot be confused.
  EXPECT_EQ(::recv(silent, &byte, 1, 0), 0) << "the silent client was not let go";
  // Set before the join, which would otherwise wait for as long as the sends succeed.
  stop = true;
  trickle.join();
  EXPECT_EQ(::recv(trickling, &byte, 1, 0), 0) << "the trickling client was not let go";
  // One command is already there, so this returns at once. The count shows that the unfinished run
  // of x was not passed on as a command.
  EXPECT_EQ(received.WaitFor(1).size(), 1u);
  ::close(silent);
  ::close(trickling);
}

TEST(InstanceCommandBuffer, TakesOneLineInPiecesAndRefusesAnEndlessOne) {
  using State = shell::CInstanceCommandBuffer::State;
  shell::CInstanceCommandBuffer pieces;
  EXPECT_EQ(pieces.Add("[open(\"/a"), State::Incomplete);
  EXPECT_EQ(pieces.Add(""), State::Incomplete);
  // The line break completes the command and "more" behind it is dropped. Later pieces change
  // neither the state nor the text.
  EXPECT_EQ(pieces.Add(" b.zpj\")]\nmore"), State::Complete);
  EXPECT_EQ(pieces.Add("after\n"), State::Complete);
  EXPECT_EQ(pieces.Command(), "[open(\"/a b.zpj\")]");

  shell::CInstanceCommandBuffer endless;
  const std::string chunk(4096, 'x');
  State state = State::Incomplete;
  // The bound on sent ends the loop even if the buffer never refuses. The last possible chunk
  // starts at or below the limit, so a refusal is due by the time the total has passed it.
  for (std::size_t sent = 0; state == State::Incomplete && sent <= shell::kMaxInstanceCommand; sent += chunk.size()) {
    state = endless.Add(chunk);
  }
  EXPECT_EQ(state, State::Refused);
  // Refusal is final: a line break that comes afterwards does not turn the oversized text into a
  // command.
  EXPECT_EQ(endless.Add("\n"), State::Refused);
}

TEST(InstanceFolder, ARuntimeFolderOthersMayEnterIsNotUsed) {
  testing::TempDir open("runtime");
  ::chmod(open.Str().c_str(), 0755);
  testing::ScopedEnvironment environment;
  environment.Set("XDG_RUNTIME_DIR", open.Str());
  const auto folder = shell::InstanceFolder();
  ASSERT_TRUE(folder.has_value());
  // Mode 0755 lets others enter the folder, so a different one is returned, and the check below
  // requires that one to be closed to them.
  EXPECT_NE(*folder, open.Str());
  struct stat info {};
  ASSERT_EQ(::stat(folder->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u);

  ::chmod(open.Str().c_str(), 0700);
  // The same folder is accepted once its mode is 0700, which shows that the mode caused the
  // refusal and not the path.
  EXPECT_EQ(shell::InstanceFolder(), open.Str());
}

}  // namespace
}  // namespace tellmar::test
