// The module's counts of live objects and server locks.
#include <atomic>

#include "com/ComObject.h"

namespace tellmar::com {
namespace {
std::atomic<ULONG> gObjects{0};
std::atomic<ULONG> gLocks{0};
}  // namespace

ULONG ModuleObjectCount() { return gObjects.load(); }
ULONG ModuleLockCount() { return gLocks.load(); }
void ModuleLock() { ++gLocks; }
void ModuleUnlock() {
  // An unbalanced unlock must not wrap the count and keep the module "in use" for good.
  ULONG n = gLocks.load();
  while (n > 0 && !gLocks.compare_exchange_weak(n, n - 1)) {
  }
}

namespace detail {
void ModuleObjectCreated() { ++gObjects; }
void ModuleObjectDestroyed() { --gObjects; }
}  // namespace detail

}  // namespace tellmar::com
