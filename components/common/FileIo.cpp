// Whole-file reads and replacements through a temporary file in the same folder.
#include "components/FileIo.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <random>
#include <utility>

namespace tellmar::components {

namespace {

// System error codes the base layer does not list.
constexpr LONG kErrorDiskFull = 112;
constexpr LONG kErrorFileTooLarge = 223;

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  /// Closes now and reports the result: a delayed write error may only show here.
  int Close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// A name for the temporary file that no other writer picks: hidden, beside the target.
std::string TemporaryName(const std::string& folder, const std::string& name) {
  static std::atomic<unsigned> counter{0};
  std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    seed ^= std::random_device()();
  } catch (...) {
    // The clock and the counter still keep names apart.
  }
  std::mt19937_64 random(seed ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter.fetch_add(1));
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
  return folder + "." + name + suffix;
}

HRESULT WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return HResultFromErrno(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return S_OK;
}

}  // namespace

HRESULT HResultFromErrno(int err) {
  switch (err) {
    case 0: return E_FAIL;  // a failure whatever errno says
    case ENOENT: return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case ENOSPC: case EDQUOT: return HRESULT_FROM_WIN32(kErrorDiskFull);
    case EFBIG: return HRESULT_FROM_WIN32(kErrorFileTooLarge);
    case EIO: return HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    case ENOMEM: return E_OUTOFMEMORY;
    default: return E_FAIL;
  }
}

HRESULT ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string* bytes) {
  if (!bytes) return E_POINTER;
  bytes->clear();
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below anyway.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return HResultFromErrno(errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return HResultFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return HRESULT_FROM_WIN32(kErrorFileTooLarge);
  try {
    bytes->resize(static_cast<std::size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  std::size_t done = 0;
  while (done < bytes->size()) {
    ssize_t n = ::read(fd.Get(), bytes->data() + done, bytes->size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes->clear();
      return HResultFromErrno(errno);
    }
    if (n == 0) break;  // the file shrank meanwhile: what is there is the content
    done += static_cast<std::size_t>(n);
  }
  bytes->resize(done);
  return S_OK;
}

HRESULT ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  std::string target = path;
  struct stat st {};
  bool exists = ::lstat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return HResultFromErrno(errno);
  if (exists && S_ISLNK(st.st_mode)) {
    // Replace the file the link names and keep the link.
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    if (!real) return HResultFromErrno(errno);
    target = real.get();
    if (::lstat(target.c_str(), &st) != 0) return HResultFromErrno(errno);
  }
  if (exists && !S_ISREG(st.st_mode)) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);

  std::string::size_type slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return E_INVALIDARG;

  std::string temporary;
  int raw = -1;
  for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
    temporary = TemporaryName(folder, name);
    raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw < 0 && errno == ENOENT) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);  // the folder is missing
    if (raw < 0 && errno != EEXIST) return HResultFromErrno(errno);
  }
  if (raw < 0) return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  Descriptor fd(raw);

  HRESULT hr = S_OK;
  if (exists && ::fchmod(fd.Get(), st.st_mode & 07777) != 0) hr = HResultFromErrno(errno);
  if (SUCCEEDED(hr)) hr = WriteAll(fd.Get(), bytes);
  if (SUCCEEDED(hr) && ::fsync(fd.Get()) != 0) hr = HResultFromErrno(errno);
  if (SUCCEEDED(hr) && fd.Close() != 0) hr = HResultFromErrno(errno);
  if (SUCCEEDED(hr) && ::rename(temporary.c_str(), target.c_str()) != 0) hr = HResultFromErrno(errno);
  if (FAILED(hr)) ::unlink(temporary.c_str());
  return hr;
}

}  // namespace tellmar::components
