// Stream members shared by memory and file streams, and reading a stream to its end.
#include "StreamBase.h"

#include <limits>

namespace tellmar::com {

// Keeps a stream position on top of reads and writes at explicit offsets, and copies or drains
// streams through fixed 16384-byte buffers. Read and Write advance the shared position by the
// bytes actually moved, even when the call fails part-way, while a failed Seek leaves it alone.
// CopyTo goes through Read, so it starts at the current position and moves it. Nothing here locks
// the position.
HRESULT StreamBase::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) {
  if (pcbRead) pcbRead->QuadPart = 0;
  if (pcbWritten) pcbWritten->QuadPart = 0;
  if (!pstm) return STG_E_INVALIDPOINTER;
  BYTE chunk[16384];
  ULONGLONG left = cb.QuadPart;
  while (left > 0) {
    // Capped at the buffer size, so the narrowing cast loses nothing: 20000 bytes go as 16384 and
    // then 3616.
    ULONG want = static_cast<ULONG>(left < sizeof chunk ? left : sizeof chunk);
    ULONG got = 0;
    HRESULT hr = Read(chunk, want, &got);
    if (FAILED(hr)) return hr;
    // Counted before the write, so after a failed write the read total can exceed the written one.
    if (pcbRead) pcbRead->QuadPart += got;
    if (got == 0) break;
    ULONG put = 0;
    hr = pstm->Write(chunk, got, &put);
    if (pcbWritten) pcbWritten->QuadPart += put;
    if (FAILED(hr)) return hr;
    if (put != got) return STG_E_MEDIUMFULL;
    left -= got;
    // ReadAt falls short only at the end, so another read would find nothing.
    if (got < want) break;
  }
  return S_OK;
}

HRESULT StreamBase::Read(void* pv, ULONG cb, ULONG* pcbRead) {
  if (pcbRead) *pcbRead = 0;
  if (!pv && cb) return STG_E_INVALIDPOINTER;
  ULONG got = 0;
  // A request for zero bytes succeeds without reaching ReadAt, which lets the buffer be null.
  HRESULT hr = cb ? ReadAt(position_, pv, cb, &got) : S_OK;
  position_ += got;
  if (pcbRead) *pcbRead = got;
  if (FAILED(hr)) return hr;
  // S_FALSE marks a short read, and it still passes SUCCEEDED.
  return got == cb ? S_OK : S_FALSE;
}

HRESULT StreamBase::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
  if (pcbWritten) *pcbWritten = 0;
  if (!pv && cb) return STG_E_INVALIDPOINTER;
  if (cb == 0) return S_OK;
  ULONG put = 0;
  HRESULT hr = WriteAt(position_, pv, cb, &put);
  position_ += put;
  if (pcbWritten) *pcbWritten = put;
  return hr;
}

// There is no upper check against the size, so the position may go past the end. Moving by -10
// from position 4 is refused and the position stays 4.
HRESULT StreamBase::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* plibNewPosition) {
  ULONGLONG base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = position_; break;
    case STREAM_SEEK_END:
      if (HRESULT hr = Size(&base); FAILED(hr)) return hr;
      break;
    default: return STG_E_INVALIDFUNCTION;
  }
  constexpr ULONGLONG kMax = static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max());
  if (move.QuadPart < 0) {
    // Negated as unsigned because the lowest LONGLONG has no positive counterpart.
    ULONGLONG back = 0 - static_cast<ULONGLONG>(move.QuadPart);
    if (back > base) return STG_E_INVALIDFUNCTION;  // before the start
    position_ = base - back;
  } else {
    ULONGLONG forward = static_cast<ULONGLONG>(move.QuadPart);
    // Subtracting from the limit avoids the wrap-around that adding first could cause, and keeps
    // positions within the signed range.
    if (base > kMax || forward > kMax - base) return STG_E_SEEKERROR;
    position_ = base + forward;
  }
  if (plibNewPosition) plibNewPosition->QuadPart = position_;
  return S_OK;
}

void StreamBase::FillStat(STATSTG* stat, ULONGLONG size, DWORD mode) {
  *stat = STATSTG{};
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = size;
  stat->grfMode = mode;
}

// Appends to the text already in out, and keeps what was gathered when a later read fails.
HRESULT ReadStreamToEnd(ISequentialStream* stream, std::string* out) {
  if (!stream || !out) return E_POINTER;
  char chunk[16384];
  for (;;) {
    ULONG got = 0;
    HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr)) return hr;
    out->append(chunk, got);
    if (got == 0) return S_OK;  // a short read is not the end for every stream
  }
}

}  // namespace tellmar::com
