// A stream over a file; clones share the open file and keep positions of their own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>

#include "StreamBase.h"
#include "base/File.h"

namespace tellmar::com {
namespace {

// The open file that a stream and its clones share.
using OpenFile = UniqueFd;

// Folds errno values into storage codes; those without a close match become E_FAIL.
HRESULT FromErrno(int err) {
  switch (err) {
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return STG_E_MEDIUMFULL;
    case ENOMEM: return E_OUTOFMEMORY;
    default: return E_FAIL;
  }
}

// Seconds and nanoseconds since 1970 as 100-ns steps since 1601.
FILETIME ToFileTime(const timespec& t) {
  // Seconds between the two epochs: time 0 of 1970 becomes 116444736000000000 ticks. Times before
  // 1970 come out as zero.
  constexpr ULONGLONG kEpochDifference = 11644473600ull;
  ULONGLONG ticks = 0;
  if (t.tv_sec >= 0) {
    ticks =
        (static_cast<ULONGLONG>(t.tv_sec) + kEpochDifference) * 10000000ull + static_cast<ULONGLONG>(t.tv_nsec) / 100;
  }
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Reads and writes carry explicit offsets, so the descriptor's own file position is never used.
// That is what lets clones share one open file while a seek in one leaves the others alone.
class FileStream final : public StreamBase {
 public:
  FileStream(std::shared_ptr<OpenFile> file, bool writable) : file_(std::move(file)), writable_(writable) {}

  HRESULT SetSize(ULARGE_INTEGER libNewSize) override {
    if (!writable_) return STG_E_ACCESSDENIED;
    // A larger value would turn negative when cast to the signed off_t.
    if (libNewSize.QuadPart > kMaxOffset) return STG_E_MEDIUMFULL;
    if (::ftruncate(file_->get(), static_cast<off_t>(libNewSize.QuadPart)) != 0) return FromErrno(errno);
    return S_OK;
  }

  HRESULT Commit(DWORD) override {
    // A read-only stream has nothing to flush and succeeds at once.
    if (writable_ && ::fsync(file_->get()) != 0) return STG_E_WRITEFAULT;
    return S_OK;
  }

  HRESULT Stat(STATSTG* pstatstg, DWORD) override {
    if (!pstatstg) return STG_E_INVALIDPOINTER;
    struct stat st {};
    if (::fstat(file_->get(), &st) != 0) return FromErrno(errno);
    FillStat(pstatstg, static_cast<ULONGLONG>(st.st_size), writable_ ? STGM_READWRITE : STGM_READ);
    pstatstg->mtime = ToFileTime(st.st_mtim);
    pstatstg->ctime = ToFileTime(st.st_ctim);
    pstatstg->atime = ToFileTime(st.st_atim);
    return S_OK;
  }

  HRESULT Clone(IStream** ppstm) override {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    // The clone holds a share of the open file, so it works on after the original is released. It
    // starts at the original's position and moves independently from there.
    auto clone = Make<FileStream>(file_, writable_);
    if (!clone) return E_OUTOFMEMORY;
    clone->position_ = position_;
    *ppstm = clone.Detach();
    return S_OK;
  }

 protected:
  HRESULT ReadAt(ULONGLONG offset, void* pv, ULONG cb, ULONG* got) override {
    // Subtracting from the limit, rather than adding to the offset, avoids overflow; cb has 32
    // bits, so the difference cannot go below zero.
    if (offset > kMaxOffset - cb) return STG_E_SEEKERROR;
    // pread may return less than asked, so the loop continues from *got, which must be zero on
    // entry. After an error *got still tells how many bytes arrived; at the end of the file a
    // short count is a success.
    while (*got < cb) {
      ssize_t n = ::pread(file_->get(), static_cast<BYTE*>(pv) + *got, cb - *got, static_cast<off_t>(offset + *got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return STG_E_READFAULT;
      if (n == 0) break;  // the end of the file
      *got += static_cast<ULONG>(n);
    }
    return S_OK;
  }

  HRESULT WriteAt(ULONGLONG offset, const void* pv, ULONG cb, ULONG* put) override {
    if (!writable_) return STG_E_ACCESSDENIED;
    if (offset > kMaxOffset - cb) return STG_E_MEDIUMFULL;
    // Works like the read loop: *put starts at zero and keeps the bytes already written if a later
    // step fails.
    while (*put < cb) {
      ssize_t n =
          ::pwrite(file_->get(), static_cast<const BYTE*>(pv) + *put, cb - *put, static_cast<off_t>(offset + *put));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        int err = errno;
        // A write of no bytes sets no errno, so it is counted as a full medium instead of being
        // retried forever.
        return n == 0 || err == ENOSPC || err == EDQUOT || err == EFBIG ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
      }
      *put += static_cast<ULONG>(n);
    }
    return S_OK;
  }

  HRESULT Size(ULONGLONG* size) override {
    struct stat st {};
    if (::fstat(file_->get(), &st) != 0) return FromErrno(errno);
    *size = static_cast<ULONGLONG>(st.st_size);
    return S_OK;
  }

 private:
  static constexpr ULONGLONG kMaxOffset = static_cast<ULONGLONG>(INT64_MAX);

  std::shared_ptr<OpenFile> file_;
  bool writable_;
};

}  // namespace

HRESULT CreateFileStream(const char* path, DWORD mode, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  if (!path || !*path) return STG_E_INVALIDPOINTER;
  // The low two bits hold the access mode; the value 3 names no mode and is refused.
  DWORD access = mode & 0x3;
  if (access > STGM_READWRITE) return STG_E_INVALIDFLAG;
  // Write-only access also opens the file for reading and writing, so such a stream can be read
  // too.
  bool writable = access != STGM_READ;
  // Non-blocking only so that a named pipe given as a path cannot hang the open.
  int flags = O_CLOEXEC | O_NONBLOCK | (writable ? O_RDWR : O_RDONLY);
  if (mode & STGM_CREATE) {
    // Creating truncates the file, which needs write access.
    if (!writable) return STG_E_INVALIDFLAG;
    flags |= O_CREAT | O_TRUNC;
  }
  int fd = ::open(path, flags, 0666);
  if (fd < 0) return FromErrno(errno);
  std::shared_ptr<OpenFile> file;
  try {
    // Until this succeeds nothing owns the descriptor, hence the close in the handler. Afterwards
    // the shared owner is responsible for it, and the returns below just leave.
    file = std::make_shared<OpenFile>(fd);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return E_OUTOFMEMORY;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FromErrno(errno);
  // Checked on the open descriptor rather than the path, so the file tested is the one the stream
  // will use.
  if (!S_ISREG(st.st_mode)) return STG_E_ACCESSDENIED;  // folders and devices are not streams
  auto created = Make<FileStream>(std::move(file), writable);
  if (!created) return E_OUTOFMEMORY;
  *stream = created.Detach();
  return S_OK;
}

}  // namespace tellmar::com
