// The registry's process-wide state: the three hives, the open key handles and the load problems, under one mutex.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "Hive.h"
#include "registry/Registry.h"

/// What an HKEY points at: a key named by its path from the hive's root, so
/// a handle stays meaningful when the hive is re-read from disk.
struct RegistryKeyHandle {
  int hive = 0;                   ///< index into RegistryState's hives
  std::vector<std::string> path;  ///< key names from the hive's root
  REGSAM access = 0;
};

namespace tellmar::registry {

class RegistryState {
 public:
  /// The one state of the process; never destroyed, so calls made while the
  /// program exits still find it.
  static RegistryState& Get();

  /// Every other member needs this held.
  std::mutex& Mutex() { return mutex_; }

  /// The handle behind `key` when it is a predefined or an open key, else nullptr.
  const RegistryKeyHandle* Lookup(HKEY key) const;
  HKEY Open(int hive, std::vector<std::string> path, REGSAM access);
  /// False when `key` is not an open key (predefined keys are never closed).
  bool Close(HKEY key);
  bool IsPredefined(HKEY key) const;

  Hive& HiveOf(const RegistryKeyHandle& handle) { return *hives_[static_cast<size_t>(handle.hive)]; }
  std::vector<RegistryLoadProblem>& Problems() { return problems_; }
  void Reset();

 private:
  RegistryState();

  std::mutex mutex_;
  std::vector<RegistryLoadProblem> problems_;
  std::vector<std::unique_ptr<Hive>> hives_;
  std::unordered_map<const RegistryKeyHandle*, std::unique_ptr<RegistryKeyHandle>> open_;
};

/// One call's view of a key: the registry locked for the call's length, the
/// handle resolved and its rights checked. `error` is set when the call must
/// stop (ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED, ERROR_KEY_DELETED).
class KeyCall {
 public:
  /// Needs every right of `needed` on the handle.
  explicit KeyCall(HKEY key, REGSAM needed = 0);

  RegistryState& state() { return state_; }
  const RegistryKeyHandle& handle() const { return *handle_; }
  Hive& hive() { return state_.HiveOf(*handle_); }

  /// The key in the hive's current view, or nullptr (error set) when it was deleted.
  const KeyNode* Node();
  /// Changes the key under the hive's write lock (see Hive::Update).
  LONG Change(const std::function<LONG(KeyNode&)>& change);

  LONG error = ERROR_SUCCESS;

 private:
  RegistryState& state_;
  std::lock_guard<std::mutex> lock_;
  const RegistryKeyHandle* handle_;
};

/// Runs `call` and turns an escaping exception into a registry error code:
/// nothing is thrown across the registry's edge.
template <typename F>
LONG Guarded(F&& call) noexcept {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    return ERROR_BADDB;
  }
}

}  // namespace tellmar::registry
