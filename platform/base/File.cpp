// Files as every layer reads and writes them: a descriptor owner, whole reads and writes, atomic replacement.
#include "base/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <tuple>
#include <vector>

#include "ReplaceSteps.h"
#include "base/SysError.h"

namespace tellmar {
namespace {

// What the temporary files of a replace are called: ".NAME" + this + 8 hex digits.
constexpr std::string_view kTemporaryMark = ".tellmar-";
constexpr std::size_t kTemporaryDigits = 8;

Status Refused(const std::string& path, const std::string& why, int error) {
  return Status::Error(ErrorKind::AccessDenied, path + " " + why, error);
}

unsigned RandomDigits() {
  unsigned random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // Without the kernel's randomness the clock and the counter still keep names apart.
    static std::atomic<unsigned> counter{0};
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    random = static_cast<unsigned>(now.tv_nsec) ^ (static_cast<unsigned>(::getpid()) << 16) ^ counter++;
  }
  return random;
}

// For name "a.txt" and digits 0x2a this gives ".a.txt.tellmar-0000002a". IsTemporaryNameOf must
// accept exactly this form, zero padding and lower case included, or leftovers are no longer
// found.
std::string TemporaryName(const std::string& folder, const std::string& name, unsigned digits) {
  char text[kTemporaryDigits + 1];
  std::snprintf(text, sizeof text, "%08x", digits);
  return folder + "/." + name + std::string(kTemporaryMark) + text;
}

struct FolderCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

namespace replace {

// Only ENOENT gets a kind of its own; a refused open is still Io. The error number carries the
// difference, and HResultFromStatus looks at it first.
Status IoError(const std::string& what, const std::string& path, int error) {
  return Status::Error(error == ENOENT ? ErrorKind::NotFound : ErrorKind::Io,
                       what + " " + path + ": " + SystemErrorText(error), error);
}

// "a.txt" gives "." and "a.txt", "/a.txt" gives "/" and "a.txt", and "/d/" gives "/d" and an empty
// name, which Examine refuses.
std::pair<std::string, std::string> SplitFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A rename needs write permission on the folder only, so without this check a read-only file would
// be replaced all the same.
Status CheckReplaceable(const std::string& path, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return IoError("Cannot replace", path, EISDIR);
  if (!S_ISREG(st.st_mode)) return Refused(path, "is not a file", EACCES);
  // Read-only is read-only for everyone, the superuser included.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Refused(path, "is read-only", EACCES);
  return Status::Ok();
}

// Settles which file a replace really acts on. A missing file is no error, only exists == false,
// but a link that leads nowhere fails in realpath and is refused.
Result<Target> Examine(const std::string& path) {
  Target target;
  target.path = path;
  target.exists = ::lstat(path.c_str(), &target.st) == 0;
  if (!target.exists && errno != ENOENT) return IoError("Cannot examine", path, errno);
  if (target.exists && S_ISLNK(target.st.st_mode)) {
    // Write through a link: the link stays, its file gets the bytes.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return IoError("Cannot follow the link", path, errno);
    target.path = real.get();
    // Until here st described the link itself; the mode and owner taken over later must be those
    // of the file behind it.
    target.exists = ::stat(target.path.c_str(), &target.st) == 0;
    if (!target.exists && errno != ENOENT) return IoError("Cannot examine", target.path, errno);
  }
  if (target.exists) {
    if (Status replaceable = CheckReplaceable(path, target.st); !replaceable.ok()) return replaceable;
  }
  std::tie(target.folder, target.name) = SplitFolder(target.path);
  if (target.name.empty() || target.name == "." || target.name == "..") {
    return Status::Error(ErrorKind::Invalid, "No file name in " + path, EINVAL);
  }
  return target;
}

// Draws a random start once and then counts up, so a run of many files asks for random digits once
// instead of once a name. CreateTemporary calls Redraw when it meets a name already taken.
unsigned TemporaryNames::Next() {
  if (!drawn_) Redraw();
  return next_++;
}

void TemporaryNames::Redraw() {
  next_ = RandomDigits();
  drawn_ = true;
}

// A file that a cleaner removed between our creating and locking it is let
// go and another name taken.
Result<UniqueFd> CreateTemporary(const std::string& folder, const std::string& name, mode_t mode, bool lock,
                                 std::string& temporary, TemporaryNames* names) {
  for (int attempt = 0; attempt < 32; ++attempt) {
    temporary = TemporaryName(folder, name, names != nullptr ? names->Next() : RandomDigits());
    // O_EXCL makes the name ours or fails with EEXIST, so a file or link already there is never
    // written to.
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (!fd.valid()) {
      if (errno == EEXIST) {
        // Someone else's run of names: a fresh start leaves it.
        if (names != nullptr) names->Redraw();
        continue;
      }
      return IoError("Cannot create a temporary file for", folder + "/" + name, errno);
    }
    if (!lock) return fd;
    // Waits instead of giving up: the holder can be a cleaner in RemoveIfAbandoned, which keeps
    // the lock only for a moment.
    while (::flock(fd.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return IoError("Cannot lock", temporary, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return IoError("Cannot examine", temporary, errno);
    // A link count of 0 means a cleaner unlinked the file before the lock was ours. Writing on
    // would fill a file without a name, and the later rename would fail.
    if (st.st_nlink > 0) return fd;
  }
  return IoError("Cannot create a temporary file for", folder + "/" + name, EEXIST);
}

// The bytes meant for an existing file may be private, so the temporary starts readable by its
// owner only and gets the final mode from TakeOverPermissions. A new file has no mode to copy and
// is created with the one asked for.
mode_t TemporaryMode(const Target& target, const ReplaceOptions& options) {
  return target.exists ? 0600 : options.newFileMode;
}

Status TakeOverPermissions(int fd, const std::string& temporary, const Target& target) {
  if (!target.exists) return Status::Ok();
  if (::fchown(fd, target.st.st_uid, target.st.st_gid) != 0) {
    // Not ours to give away: the file stays the writer's.
  }
  // Must follow fchown, since a change of owner can clear the set-user-ID and set-group-ID bits.
  // The mask 07777 drops the file type bits from st_mode.
  if (::fchmod(fd, target.st.st_mode & 07777) != 0) return IoError("Cannot set the permissions of", temporary, errno);
  return Status::Ok();
}

// The lock tells a leftover from a file in use: the system drops a flock when its holder's last
// descriptor closes, also when the process dies. If it can be taken here, no replace holds it. Any
// doubt leaves the file where it is.
void RemoveIfAbandoned(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;  // a live replace is writing it
  struct stat held {};
  struct stat named {};
  if (::fstat(fd.get(), &held) != 0 || ::lstat(path.c_str(), &named) != 0) return;
  // Only the very file that is locked, never one put there under the name since.
  if (!S_ISREG(held.st_mode) || held.st_dev != named.st_dev || held.st_ino != named.st_ino) return;
  ::unlink(path.c_str());
}

// Best effort: by now the new file is in place, so a failure here is not reported as a failed
// replace.
void SyncFolder(const std::string& folder) {
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) (void)::fsync(dir.get());
}

}  // namespace replace

using replace::IoError;
using replace::SplitFolder;

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

// Gives up the number before the result is known. Linux releases a descriptor even when close
// reports an error, so a second close could hit a file opened since under the same number.
int UniqueFd::Close() {
  if (fd_ < 0) return 0;
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 ? 0 : errno;
}

// Several errors share one result, so the way back through ErrnoFromHResult is not exact: ELOOP
// becomes ERROR_PATH_NOT_FOUND and returns as ENOTDIR. Numbers not listed travel as they are:
// EEXIST (17) becomes 0x80070011 and comes back as 17.
HRESULT HResultFromErrno(int error) {
  switch (error) {
    case 0: return S_OK;
    case ENOENT: return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT: return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case EFBIG: return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    case EIO: return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    case ENOMEM: return E_OUTOFMEMORY;
    default: return HRESULT_FROM_WIN32(static_cast<LONG>(error));
  }
}

int ErrnoFromHResult(HRESULT result) {
  const auto bits = static_cast<DWORD>(result);
  // Only failures of the Win32 facility carry a system code in their low half: E_ACCESSDENIED is
  // 0x80070005 and gives EACCES. A 0 therefore does not mean success, as E_FAIL (0x80004005) gives
  // it too.
  if ((bits & 0xFFFF0000u) != 0x80070000u) return 0;
  switch (static_cast<LONG>(bits & 0xFFFFu)) {
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    case ERROR_PATH_NOT_FOUND: return ENOTDIR;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_WRITE_FAULT: return EIO;
    case ERROR_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case 14: return ENOMEM;  // E_OUTOFMEMORY
    default: return static_cast<int>(bits & 0xFFFFu);
  }
}

HRESULT HResultFromStatus(const Status& status) {
  if (status.ok()) return S_OK;
  // The error number is finer than the kind: MakeFolders reports a file in the way as Io with
  // ENOTDIR, which becomes ERROR_PATH_NOT_FOUND here and not E_FAIL.
  if (status.sysError() != 0) return HResultFromErrno(status.sysError());
  switch (status.kind()) {
    case ErrorKind::NotFound: return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case ErrorKind::AccessDenied: return E_ACCESSDENIED;
    case ErrorKind::Cancelled: return E_ABORT;
    case ErrorKind::Invalid: return E_INVALIDARG;
    case ErrorKind::Unsupported: return E_NOTIMPL;
    default: return E_FAIL;
  }
}

// On every failure bytes is left empty, never half filled. The limit is inclusive: a file of
// exactly maxBytes is read.
Status ReadWholeFileInto(const std::string& path, std::string& bytes, const ReadLimits& limits) {
  bytes.clear();
  // Non-blocking only so that opening a pipe cannot wait for a writer; it is refused below.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return IoError("Cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return IoError("Cannot examine", path, errno);
  if (S_ISDIR(st.st_mode)) return IoError("Cannot read", path, EISDIR);
  if (!S_ISREG(st.st_mode)) return Refused(path, "is not a file", EACCES);
  const auto size = static_cast<std::size_t>(st.st_size < 0 ? 0 : st.st_size);
  if (size > limits.maxBytes) return IoError("Cannot read", path, EFBIG);
  // Straight into the buffer, one byte more than measured so that the end
  // shows in the same call; the buffer's own room is reused.
  std::size_t filled = 0;
  bytes.resize(size + 1);
  for (;;) {
    // Reached when the file holds more than was measured. Files under /proc report size 0, so the
    // buffer starts at 1 byte and grows to 4097; the minimum of 4096 keeps such small starts from
    // creeping.
    if (filled == bytes.size()) bytes.resize(bytes.size() + std::max<std::size_t>(bytes.size() / 2, 4096));
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return IoError("Cannot read", path, errno);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
    // The file may have grown since it was measured.
    if (filled > limits.maxBytes) {
      bytes.clear();
      return IoError("Cannot read", path, EFBIG);
    }
  }
  // Cuts off the spare room, and also what is missing if the file shrank after it was measured.
  bytes.resize(filled);
  return Status::Ok();
}

Result<std::string> ReadWholeFile(const std::string& path, const ReadLimits& limits) {
  std::string bytes;
  if (Status read = ReadWholeFileInto(path, bytes, limits); !read.ok()) return read;
  return bytes;
}

// One write may take only part of the bytes, so the rest is offered again until none is left. The
// error text names no file, since only the descriptor is known here.
Status WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Error(ErrorKind::Io, SystemErrorText(errno), errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Status::Ok();
}

Status MakeFolders(const std::string& folder, mode_t mode) {
  if (folder.empty()) return IoError("Cannot create the folder", folder, ENOENT);
  // Starts at 1 so that the leading slash of an absolute path is not taken for a folder: "/a/b"
  // makes "/a" and then "/a/b". Folders already there keep their mode.
  for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return IoError("Cannot create the folder", part, errno);
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return IoError("Cannot create the folder", folder, errno);
  // EEXIST passed above says only that the name is taken; this is where a plain file of that name
  // is caught.
  if (!S_ISDIR(st.st_mode)) return IoError("Cannot create the folder", folder, ENOTDIR);
  return Status::Ok();
}

// Writes a temporary beside the target and renames it over, so that a reader sees the old file or
// the new one, never a mixture. On failure the target is untouched and the temporary is removed.
Status ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  Result<replace::Target> examined = replace::Examine(path);
  if (!examined.ok()) return examined.status();
  const replace::Target& target = *examined;
  RemoveStaleTemporaries(target.path);

  std::string temporary;
  Result<UniqueFd> created =
      replace::CreateTemporary(target.folder, target.name, replace::TemporaryMode(target, options), true, temporary);
  if (!created.ok()) return created.status();
  UniqueFd fd = std::move(*created);
  // The lock lives on this second descriptor until the rename, so that
  // closing the first (where a late write error shows) cannot open the file
  // to a cleaner.
  UniqueFd lock(::dup(fd.get()));
  Status status = lock.valid() ? WriteAll(fd.get(), bytes) : IoError("Cannot write", temporary, errno);
  // The data must be on disk before the rename; otherwise a crash could leave the target's name on
  // an empty or partial file.
  if (status.ok() && ::fsync(fd.get()) != 0) status = IoError("Cannot write", temporary, errno);
  if (status.ok()) status = replace::TakeOverPermissions(fd.get(), temporary, target);
  if (const int closed = fd.Close(); status.ok() && closed != 0) status = IoError("Cannot write", temporary, closed);
  // Renames to target.path, not path, so that a link keeps pointing at its file. The temporary
  // lies in the same folder, hence normally on the same file system, which rename requires.
  if (status.ok() && ::rename(temporary.c_str(), target.path.c_str()) != 0)
    status = IoError("Cannot replace", path, errno);
  if (!status.ok()) {
    ::unlink(temporary.c_str());
    return status;
  }
  // The rename itself reaches the disk with the folder.
  replace::SyncFolder(target.folder);
  return Status::Ok();
}

bool IsTemporaryNameOf(std::string_view name, std::string_view target) {
  const std::size_t prefix = 1 + target.size() + kTemporaryMark.size();
  // The exact length comes first, so the substr calls below stay in range. For "a.txt" it is 1 + 5
  // + 9 + 8 = 23.
  if (target.empty() || name.size() != prefix + kTemporaryDigits || name[0] != '.') return false;
  if (name.substr(1, target.size()) != target ||
      name.substr(1 + target.size(), kTemporaryMark.size()) != kTemporaryMark) {
    return false;
  }
  for (const char c : name.substr(prefix)) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

// Clears what interrupted replaces of this one file left behind. Failures are passed over, since a
// leftover does not hinder the next replace.
void RemoveStaleTemporaries(const std::string& path) {
  const auto [folder, name] = SplitFolder(path);
  std::unique_ptr<DIR, FolderCloser> dir(::opendir(folder.c_str()));
  if (!dir) return;
  // Names first: removing while reading the folder could skip entries.
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (IsTemporaryNameOf(entry->d_name, name)) stale.push_back(folder + "/" + entry->d_name);
  }
  for (const std::string& candidate : stale) replace::RemoveIfAbandoned(candidate);
}

}  // namespace tellmar
