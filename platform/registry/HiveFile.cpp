#include "HiveFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/SysError.h"

namespace tellmar::registry {
namespace {

Status IoError(const std::string& what, const std::string& path, int err) {
  return Status::Error(ErrorKind::Io, what + " " + path + ": " + SystemErrorText(err), err);
}

// Owns a file descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

bool FileStamp::operator==(const FileStamp& o) const {
  if (exists != o.exists) return false;
  if (!exists) return true;
  return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
         modified.tv_nsec == o.modified.tv_nsec;
}

Result<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileStamp{};
    return IoError("Cannot examine", path, errno);
  }
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = st.st_mtim;
  return stamp;
}

Result<std::string> ReadWholeFile(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    const int err = errno;
    if (err == ENOENT) return Status::Error(ErrorKind::NotFound, "No such file " + path, err);
    return IoError("Cannot open", path, err);
  }
  std::string content;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError("Cannot read", path, errno);
    }
    if (n == 0) break;
    content.append(buf, static_cast<size_t>(n));
  }
  return content;
}

Status ReplaceFile(const std::string& path, const std::string& content) {
  std::string temp = path + ".XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));  // created with mode 0600
  if (fd.get() < 0) return IoError("Cannot create a temporary file for", path, errno);
  auto fail = [&](const char* what, int err) {
    ::unlink(temp.c_str());
    return IoError(what, path, err);
  };
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd.get(), content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("Cannot write", errno);
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so a crash leaves the old file or the whole new one.
  if (::fsync(fd.get()) != 0) return fail("Cannot write", errno);
  if (::close(fd.release()) != 0) return fail("Cannot write", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("Cannot replace", errno);
  return Status::Ok();
}

Status MakeFolders(const std::string& folder) {
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return IoError("Cannot create the folder", part, errno);
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return IoError("Cannot create the folder", folder, errno);
  if (!S_ISDIR(st.st_mode)) return IoError("Cannot create the folder", folder, ENOTDIR);
  return Status::Ok();
}

Result<std::string> SetAside(const std::string& path) {
  const std::string base = path + ".broken-" + Timestamp();
  for (int n = 1; n < 1000; ++n) {
    const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    // Never replaces an earlier broken file.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno == EINVAL && ::access(target.c_str(), F_OK) != 0) {
      // A file system without RENAME_NOREPLACE: we hold the hive's lock, so check-then-rename is safe enough.
      if (::rename(path.c_str(), target.c_str()) == 0) return target;
    }
    if (errno != EEXIST && errno != EINVAL) return IoError("Cannot rename", path, errno);
  }
  return IoError("Cannot rename", path, EEXIST);
}

Result<FileLock> FileLock::Acquire(const std::string& lockPath) {
  Fd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (fd.get() < 0) return IoError("Cannot open the lock file", lockPath, errno);
  while (::flock(fd.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return IoError("Cannot lock", lockPath, errno);
  }
  return FileLock(fd.release());
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace tellmar::registry
