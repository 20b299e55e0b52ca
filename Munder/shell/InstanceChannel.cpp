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

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tellmar::shell {

namespace {

// Lets the first process for a folder and key hold a file lock and listen on a Unix socket, while
// later ones send it a one-line command. HandOverCommand tries TrySend and TryBecomeFirst in turn
// until one succeeds or the time is up. Listen needs the lock and starts a thread that runs Serve,
// which owns the client sockets and calls deliver on that thread. The destructor wakes the thread
// through an eventfd and joins it before closing the descriptors they share.
constexpr char kReceipt[] = "ok\n";
// Clients heard at a time; a new one pushes the oldest out.
constexpr std::size_t kMaxClients = 8;

// Stable across builds and runs, unlike std::hash.
std::uint64_t Fnv1a(const std::string& text) {
  // Two starts meet only if they derive the same file names from the key, so a changed constant
  // would hide a program that is already running from a newer one.
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  // lstat does not follow a link, so a symbolic link fails the directory test even if it leads to
  // a proper folder.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // No group or other bits may be set: mode 0700 passes, while 0750 leaves 050 and is refused.
  return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

void SetTimeouts(int fd, int seconds) {
  // The limit holds for each single call, not the whole exchange. A call that runs out returns -1,
  // which WriteAll and ReadLine report as failure.
  timeval limit{seconds, 0};
  (void)::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  (void)::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
    // program. A send may also take only part of the data, hence the loop.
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
  CInstanceCommandBuffer line;
  char buffer[4096];
  while (line.GetState() == CInstanceCommandBuffer::State::Incomplete) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    (void)line.Add(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  if (line.GetState() != CInstanceCommandBuffer::State::Complete) return std::nullopt;
  return line.Command();
}

// A client being heard: its socket, the moment it must have sent its
// command by, and what it has sent so far.
struct Client {
  int fd = -1;
  std::chrono::steady_clock::time_point deadline;
  CInstanceCommandBuffer command;
};

bool IsSameUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // The kernel supplies these credentials, so the client cannot choose the user id it shows.
  return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Reads what the client has sent; true while it may send more.
bool ReadClient(Client& client, const std::function<void(std::string)>& deliver) {
  char buffer[4096];
  while (true) {
    const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    // Nothing more to read for now keeps the client; any other error drops it.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (n == 0) return false;
    switch (client.command.Add(std::string_view(buffer, static_cast<std::size_t>(n)))) {
      case CInstanceCommandBuffer::State::Incomplete: continue;
      case CInstanceCommandBuffer::State::Refused: return false;
      case CInstanceCommandBuffer::State::Complete:
        // The receipt goes out after deliver returns, so a sender that reads it knows the command
        // has been handed on.
        deliver(client.command.Command());
        (void)::send(client.fd, kReceipt, sizeof kReceipt - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        return false;
    }
  }
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path needs room for its terminating null, so one that exactly fills sun_path is refused
  // rather than cut short.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

// Complete and Refused are final: later bytes change nothing, and whatever follows the first line
// break is dropped.
CInstanceCommandBuffer::State CInstanceCommandBuffer::Add(std::string_view bytes) {
  if (state_ != State::Incomplete) return state_;
  const std::size_t end = bytes.find('\n');
  const std::string_view line = bytes.substr(0, end);
  // text_ never grows past the limit, so the subtraction cannot wrap. With a limit of 10 and 7
  // bytes held, 3 more fit and 4 are refused.
  if (line.size() > kMaxInstanceCommand - text_.size()) {
    text_.clear();
    state_ = State::Refused;
    return state_;
  }
  text_.append(line);
  if (end != std::string_view::npos) state_ = State::Complete;
  return state_;
}

std::optional<std::string> InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/' && IsPrivateFolder(runtime)) return std::string(runtime);
  const std::string folder = "/tmp/tellmar-" + std::to_string(::geteuid());
  // A folder left by an earlier run is fine here; the check below then makes sure that it belongs
  // to this user and is closed to others.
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
    // The write makes stopFd_ readable, which ends the poll in Serve even when it waits without a
    // timeout.
    const std::uint64_t one = 1;
    (void)!::write(stopFd_, &one, sizeof one);
    listener_.join();
  }
  if (stopFd_ >= 0) ::close(stopFd_);
  // The socket file is removed while the lock is still held. With the lock released first, a new
  // instance could bind its own socket and then lose it to this unlink.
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
  // The lock belongs to the open descriptor and ends with the process, even after a crash, so a
  // lock file left on disk blocks nobody.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
  return true;
}

bool CInstanceChannel::Listen(std::function<void(std::string)> deliver, std::chrono::milliseconds clientLimit) {
  if (lockFd_ < 0 || listenFd_ >= 0) return false;
  sockaddr_un address{};
  if (!FillAddress(socketPath_, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Whatever socket is left there belongs to an instance that has ended: the lock is ours.
  ::unlink(socketPath_.c_str());
  // The mask makes bind create the socket file for its owner only. It applies to the whole
  // process, so it is put back at once.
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
  // The thread starts last because Serve reads listenFd_ and stopFd_ without a lock.
  listener_ = std::thread([this, deliver = std::move(deliver), clientLimit] { Serve(deliver, clientLimit); });
  return true;
}

void CInstanceChannel::Serve(const std::function<void(std::string)>& deliver, std::chrono::milliseconds clientLimit) {
  using Clock = std::chrono::steady_clock;
  std::vector<Client> clients;  // the oldest first, so the first deadline comes first
  std::vector<pollfd> watched;
  const auto drop = [&clients](std::size_t i) {
    ::close(clients[i].fd);
    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
  };
  while (true) {
    const auto now = Clock::now();
    while (!clients.empty() && clients.front().deadline <= now) drop(0);
    int timeout = -1;
    if (!clients.empty()) {
      // Rounded up, so 0.4 ms left waits 1 ms instead of polling with 0 in a busy loop.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(clients.front().deadline - now);
      timeout = static_cast<int>(std::max<std::int64_t>(1, left.count()));
    }
    watched.assign({{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}});
    for (const Client& client : clients) watched.push_back({client.fd, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Stopping comes before reading, so commands that arrive together with the stop are not
    // delivered.
    if (watched[1].revents) break;
    // Clients first, from the last, so that dropping one moves none not yet read.
    for (std::size_t i = clients.size(); i-- > 0;) {
      // The listener and the stop descriptor take the first two places, so clients[i] is watched
      // at 2 + i.
      const short events = watched[2 + i].revents;
      if (events == 0) continue;
      if (!(events & POLLIN) || !ReadClient(clients[i], deliver)) drop(i);
    }
    if (!(watched[0].revents & POLLIN)) continue;
    // Takes every waiting connection; the non-blocking accept ends the loop when none is left.
    while (true) {
      const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (connection < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (!IsSameUser(connection)) {
        ::close(connection);
        continue;
      }
      if (clients.size() >= kMaxClients) drop(0);
      clients.push_back({connection, Clock::now() + clientLimit, {}});
    }
  }
  for (const Client& client : clients) ::close(client.fd);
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
    // ReadLine strips the line break, so it is put back before the comparison.
    delivered = receipt && *receipt + "\n" == kReceipt;
  }
  ::close(fd);
  return delivered;
}

CInstanceChannel::HandOver CInstanceChannel::HandOverCommand(const std::string& command,
                                                             std::chrono::milliseconds limit) {
  // A line break inside the command would cut it short at the receiver, and one over the limit
  // would be refused there.
  if (command.find('\n') != std::string::npos || command.size() > kMaxInstanceCommand) return HandOver::Failed;
  sockaddr_un address{};
  if (!FillAddress(socketPath_, address)) return HandOver::Failed;  // no first can listen there either
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (TrySend(command)) return HandOver::Delivered;
    // Reached when no one took the command. If another process holds the lock but does not listen
    // yet, both attempts fail and are repeated every 50 ms. Even a limit of zero gets one round.
    if (TryBecomeFirst()) return HandOver::BecameFirst;
    if (std::chrono::steady_clock::now() >= deadline) return HandOver::Failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace tellmar::shell
