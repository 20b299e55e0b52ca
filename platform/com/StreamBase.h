// What memory and file streams share: the position, reading, writing and seeking on top of
// their positioned reads and writes, copying to another stream, and the members that do
// nothing for them.
#pragma once

#include "com/ComObject.h"
#include "com/Stream.h"

namespace tellmar::com {

class StreamBase : public ComObject<IStream> {
 public:
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
  HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
  HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override;
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

 protected:
  /// Reads up to `cb` bytes at `offset`; `*got` says how many (fewer only at the end).
  virtual HRESULT ReadAt(ULONGLONG offset, void* pv, ULONG cb, ULONG* got) = 0;
  /// Writes `cb` bytes at `offset`, growing the stream; `*put` says how many were written.
  virtual HRESULT WriteAt(ULONGLONG offset, const void* pv, ULONG cb, ULONG* put) = 0;
  /// The stream's size now.
  virtual HRESULT Size(ULONGLONG* size) = 0;

  /// A Stat record for a stream of `size` bytes, without a name.
  static void FillStat(STATSTG* stat, ULONGLONG size, DWORD mode);

  ULONGLONG position_ = 0;
};

}  // namespace tellmar::com
