// What memory and file streams share: copying to another stream, seek arithmetic and the
// members that do nothing for them.
#pragma once

#include "com/ComObject.h"
#include "com/Stream.h"

namespace tellmar::com {

class StreamBase : public ComObject<IStream> {
 public:
  HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                 ULARGE_INTEGER* pcbWritten) override;
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

 protected:
  /// The position a Seek from `current` in a stream of size `end` lands on.
  static HRESULT NewPosition(ULONGLONG current, ULONGLONG end, LARGE_INTEGER move, DWORD origin,
                             ULONGLONG* position);
  /// A Stat record for a stream of `size` bytes, without a name.
  static void FillStat(STATSTG* stat, ULONGLONG size, DWORD mode);
};

}  // namespace tellmar::com
