// Byte streams: ISequentialStream and IStream, their records and flags, and streams over
// memory and over files.
#pragma once

#include <cstddef>
#include <string>

#include "com/Unknown.h"

struct ISequentialStream : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");

  /// Reads up to `cb` bytes into `pv`; `*pcbRead` (when given) says how many. S_OK when all
  /// `cb` were read, S_FALSE when the end came first (0 bytes at the end).
  virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
  /// Writes `cb` bytes at the current position, growing the stream as needed.
  virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;

 protected:
  ~ISequentialStream() = default;
};

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

/// What Stat reports about a stream. `pwcsName` is always NULL here.
struct STATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

// Seek origins.
inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

inline constexpr DWORD STGTY_STREAM = 2;
inline constexpr DWORD STATFLAG_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STGC_DEFAULT = 0;

// Open modes for file streams.
inline constexpr DWORD STGM_READ = 0x0;
inline constexpr DWORD STGM_WRITE = 0x1;
inline constexpr DWORD STGM_READWRITE = 0x2;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x40;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr DWORD STGM_FAILIFTHERE = 0x0;
inline constexpr DWORD STGM_CREATE = 0x1000;

struct IStream : ISequentialStream {
  using BaseInterface = ISequentialStream;
  static constexpr IID kIid = tellmar::com::GuidLiteral("{0000000C-0000-0000-C000-000000000046}");

  /// Moves the position relative to the start, the position or the end; a position before
  /// the start is refused (STG_E_INVALIDFUNCTION), one past the end is allowed.
  virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) = 0;
  /// Truncates or extends (with zero bytes) the stream; the position stays.
  virtual HRESULT SetSize(ULARGE_INTEGER libNewSize) = 0;
  /// Copies up to `cb` bytes from the position to `pstm`.
  virtual HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) = 0;
  virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
  virtual HRESULT Revert() = 0;
  /// Region locks are not offered: STG_E_INVALIDFUNCTION.
  virtual HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
  virtual HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
  /// The size, type and times of the stream.
  virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
  /// A second stream over the same bytes with a position of its own.
  virtual HRESULT Clone(IStream** ppstm) = 0;

 protected:
  ~IStream() = default;
};

inline constexpr IID IID_ISequentialStream = ISequentialStream::kIid;
inline constexpr IID IID_IStream = IStream::kIid;

namespace tellmar::com {

/// A read-write stream over a copy of `size` bytes at `data` (NULL with size 0 for an empty
/// one), positioned at its start.
HRESULT CreateMemoryStream(const void* data, std::size_t size, IStream** stream);

/// A stream over the file at `path`, positioned at its start. `mode`: STGM_READ opens an
/// existing file read-only (writes give STG_E_ACCESSDENIED); STGM_WRITE or STGM_READWRITE
/// opens it for writing; with STGM_CREATE the file is created or emptied. Failures:
/// STG_E_FILENOTFOUND, STG_E_PATHNOTFOUND, STG_E_ACCESSDENIED (also for a folder).
HRESULT CreateFileStream(const char* path, DWORD mode, IStream** stream);

/// Reads from the position to the end and appends the bytes to `*out`.
HRESULT ReadStreamToEnd(ISequentialStream* stream, std::string* out);

}  // namespace tellmar::com
