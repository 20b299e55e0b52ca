// One running program per user and configuration: a second start hands its command to the first over a local socket.
#include "shell/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tellmar::shell {

namespace {

constexpr std::size_t kMaxCommand = 64 * 1024;
constexpr char kReceipt[] = "ok\n";

// Stable across builds and runs, unlike std::hash.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

void SetTimeouts(int fd, int seconds) {
  timeval limit{seconds, 0};
  (void)::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  (void)::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// One line, without its line break; nothing when the peer ends early, sends
// too much or is too slow.
std::optional<std::string> ReadLine(int fd) {
  std::string line;
  char buffer[4096];
  while (line.size() <= kMaxCommand) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    line.append(buffer, static_cast<std::size_t>(n));
    const std::size_t end = line.find('\n');
    if (end != std::string::npos) return line.substr(0, end);
  }
  return std::nullopt;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::optional<std::string> InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/' && IsPrivateFolder(runtime)) return std::string(runtime);
  const std::string folder = "/tmp/tellmar-" + std::to_string(::geteuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  if (!IsPrivateFolder(folder)) return std::nullopt;
  return folder;
}

CInstanceChannel::CInstanceChannel(std::string folder, const std::string& key) {
  char name[64];
  std::snprintf(name, sizeof name, "/tellmar-%016llx", static_cast<unsigned long long>(Fnv1a(key)));
  socketPath_ = folder + name + ".sock";
  lockPath_ = folder + name + ".lock";
}

CInstanceChannel::~CInstanceChannel() {
  if (listener_.joinable()) {
    const std::uint64_t one = 1;
    (void)!::write(stopFd_, &one, sizeof one);
    listener_.join();
  }
  if (stopFd_ >= 0) ::close(stopFd_);
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) ::close(lockFd_);
}

bool CInstanceChannel::TryBecomeFirst() {
  if (lockFd_ >= 0) return true;
  const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
  return true;
}

bool CInstanceChannel::Listen(std::function<void(std::string)> deliver) {
  if (lockFd_ < 0 || listenFd_ >= 0) return false;
  sockaddr_un address{};
  if (!FillAddress(socketPath_, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Whatever socket is left there belongs to an instance that has ended: the lock is ours.
  ::unlink(socketPath_.c_str());
  const mode_t oldMask = ::umask(077);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::umask(oldMask);
  if (!bound || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  stopFd_ = ::eventfd(0, EFD_CLOEXEC);
  if (stopFd_ < 0) {
    ::close(fd);
    ::unlink(socketPath_.c_str());
    return false;
  }
  listenFd_ = fd;
  listener_ = std::thread([this, deliver = std::move(deliver)]() mutable { Serve(std::move(deliver)); });
  return true;
}

void CInstanceChannel::Serve(std::function<void(std::string)> deliver) {
  pollfd watched[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
  while (true) {
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents) return;
    if (!(watched[0].revents & POLLIN)) continue;
    const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection, deliver);
    ::close(connection);
  }
}

void CInstanceChannel::Answer(int connection, const std::function<void(std::string)>& deliver) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) return;
  SetTimeouts(connection, 2);
  std::optional<std::string> command = ReadLine(connection);
  if (!command) return;
  deliver(std::move(*command));
  (void)WriteAll(connection, kReceipt, sizeof kReceipt - 1);
}

bool CInstanceChannel::TrySend(const std::string& command) {
  sockaddr_un address{};
  if (!FillAddress(socketPath_, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  SetTimeouts(fd, 5);
  bool delivered = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string line = command + "\n";
    std::optional<std::string> receipt;
    if (WriteAll(fd, line.data(), line.size())) receipt = ReadLine(fd);
    delivered = receipt && *receipt + "\n" == kReceipt;
  }
  ::close(fd);
  return delivered;
}

CInstanceChannel::HandOver CInstanceChannel::HandOverCommand(const std::string& command,
                                                             std::chrono::milliseconds limit) {
  if (command.find('\n') != std::string::npos || command.size() > kMaxCommand) return HandOver::Failed;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (TrySend(command)) return HandOver::Delivered;
    if (TryBecomeFirst()) return HandOver::BecameFirst;
    if (std::chrono::steady_clock::now() >= deadline) return HandOver::Failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace tellmar::shell
