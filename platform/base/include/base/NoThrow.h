// The edge of an interface that hands out result codes: no exception leaves through it.
#pragma once

#include <new>

#include "base/HResult.h"

namespace tellmar {

/// The result of `work()`, or E_OUTOFMEMORY for an allocation failure and
/// E_FAIL for anything else it throws.
template <class Work>
[[nodiscard]] HRESULT NoThrow(Work&& work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace tellmar
