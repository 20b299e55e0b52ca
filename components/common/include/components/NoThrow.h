// The edge of a component's interface: no exception leaves through it.
#pragma once

#include <new>

#include "base/HResult.h"

namespace tellmar::components {

/// The result of `work()`, or E_OUTOFMEMORY / E_FAIL for what it throws.
template <class Work>
HRESULT NoThrow(Work&& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace tellmar::components
