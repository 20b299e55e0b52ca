// A stream over bytes in memory; clones share the bytes and keep positions of their own.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "StreamBase.h"

namespace tellmar::com {
namespace {

using Bytes = std::vector<BYTE>;

// The bytes live in one shared vector that grows on demand. A write or resize through one clone is
// visible through the others, while each clone has its own position.
class MemoryStream final : public StreamBase {
 public:
  explicit MemoryStream(std::shared_ptr<Bytes> bytes) : bytes_(std::move(bytes)) {}

  HRESULT SetSize(ULARGE_INTEGER libNewSize) override {
    // Beyond max_size, resize throws length_error, which the handler below does not catch.
    if (libNewSize.QuadPart > bytes_->max_size()) return STG_E_MEDIUMFULL;
    try {
      // Growing appends zeros. Shrinking moves no stream's position, so one may end up past the
      // end, where reads return nothing.
      bytes_->resize(libNewSize.QuadPart);
    } catch (const std::bad_alloc&) {
      return STG_E_MEDIUMFULL;
    }
    return S_OK;
  }

  HRESULT Stat(STATSTG* pstatstg, DWORD) override {
    if (!pstatstg) return STG_E_INVALIDPOINTER;
    FillStat(pstatstg, bytes_->size(), STGM_READWRITE);
    return S_OK;
  }

  HRESULT Clone(IStream** ppstm) override {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    auto clone = Make<MemoryStream>(bytes_);
    if (!clone) return E_OUTOFMEMORY;
    // The clone starts where the original stands; later seeks are independent.
    clone->position_ = position_;
    *ppstm = clone.Detach();
    return S_OK;
  }

 protected:
  HRESULT ReadAt(ULONGLONG offset, void* pv, ULONG cb, ULONG* got) override {
    ULONGLONG size = bytes_->size();
    // Testing the offset first avoids unsigned wrap past the end. With 10 bytes held and 5 asked
    // for, offset 8 yields 2 and offset 12 yields 0.
    ULONGLONG available = offset < size ? size - offset : 0;
    *got = static_cast<ULONG>(available < cb ? available : cb);
    if (*got) std::memcpy(pv, bytes_->data() + offset, *got);
    return S_OK;
  }

  HRESULT WriteAt(ULONGLONG offset, const void* pv, ULONG cb, ULONG* put) override {
    ULONGLONG end = offset + cb;
    if (end > bytes_->max_size()) return STG_E_MEDIUMFULL;
    try {
      // Writing inside the existing bytes never shrinks them. If growing fails, the old content is
      // unchanged, because the copy comes afterwards.
      if (end > bytes_->size()) bytes_->resize(end);  // a gap after a seek past the end is zeros
    } catch (const std::bad_alloc&) {
      return STG_E_MEDIUMFULL;
    }
    std::memcpy(bytes_->data() + offset, pv, cb);
    *put = cb;
    return S_OK;
  }

  HRESULT Size(ULONGLONG* size) override {
    *size = bytes_->size();
    return S_OK;
  }

 private:
  std::shared_ptr<Bytes> bytes_;
};

}  // namespace

// Copies the data, so the caller may free its buffer at once. Null data is accepted only with size
// zero, which gives an empty stream.
HRESULT CreateMemoryStream(const void* data, std::size_t size, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  if (!data && size) return E_INVALIDARG;
  // Both the shared vector and the copy can throw; exceptions must not leave through an HRESULT
  // interface.
  try {
    auto bytes = std::make_shared<Bytes>();
    if (size) bytes->assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    auto created = Make<MemoryStream>(std::move(bytes));
    if (!created) return E_OUTOFMEMORY;
    *stream = created.Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace tellmar::com
