// One running program per user and configuration: a second start hands its command to the first over a local socket.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tellmar::shell {

/// The longest command a client may send, its line break not counted.
inline constexpr std::size_t kMaxInstanceCommand = 64 * 1024;

/// The bytes one client of the channel has sent, until they make a command:
/// the text before the first line break.
class CInstanceCommandBuffer {
 public:
  enum class State { Incomplete, Complete, Refused };
  /// Adds what arrived. Complete once a line break came, Refused when the
  /// line grew past kMaxInstanceCommand; either state stays.
  State Add(std::string_view bytes);
  State GetState() const { return state_; }
  /// With Complete: the command, without its line break.
  const std::string& Command() const { return text_; }

 private:
  std::string text_;
  State state_ = State::Incomplete;
};

/// The folder for the channel's socket and lock: $XDG_RUNTIME_DIR, else
/// /tmp/tellmar-<uid>, made when missing. Nothing when the folder is not
/// this user's own or others may enter it.
std::optional<std::string> InstanceFolder();

/// The first start of the program takes the channel's lock and listens on a
/// Unix socket beside it; a later start (same user, same configuration
/// folder) finds the lock taken, sends its command line to the socket and
/// ends. Only processes of the same user are heard: the folder is private
/// and each peer's user id is checked. A command is one line of text.
class CInstanceChannel {
 public:
  /// `key` tells programs apart that must not share an instance (the
  /// configuration folder they use).
  CInstanceChannel(std::string folder, const std::string& key);
  /// Stops listening; the first instance removes its socket.
  ~CInstanceChannel();
  CInstanceChannel(const CInstanceChannel&) = delete;
  CInstanceChannel& operator=(const CInstanceChannel&) = delete;

  /// Takes the lock: true when no other instance runs (this one is first).
  bool TryBecomeFirst();
  bool IsFirst() const { return lockFd_ >= 0; }

  /// First instance: listens on a thread of its own and hands every command
  /// received to `deliver` on that thread. False when the socket could not
  /// be made. The thread waits on every client at once: each must send its
  /// command within `clientLimit` of connecting, and at most a few are
  /// heard at a time (a new one pushes out the oldest), so no client can
  /// keep another from being heard.
  bool Listen(std::function<void(std::string)> deliver,
              std::chrono::milliseconds clientLimit = std::chrono::seconds(2));

  enum class HandOver { Delivered, BecameFirst, Failed };
  /// Later instance: sends `command` (no line break in it) to the first and
  /// waits for its receipt. While the first is still starting, tries again
  /// until `limit`; when the first has ended meanwhile, takes its place
  /// (BecameFirst). Failed when nobody answered in time.
  HandOver HandOverCommand(const std::string& command, std::chrono::milliseconds limit);

  const std::string& GetSocketPath() const { return socketPath_; }

 private:
  void Serve(const std::function<void(std::string)>& deliver, std::chrono::milliseconds clientLimit);
  bool TrySend(const std::string& command);

  std::string socketPath_;
  std::string lockPath_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  int stopFd_ = -1;  // an eventfd that wakes the listener to end it
  std::thread listener_;
};

}  // namespace tellmar::shell
