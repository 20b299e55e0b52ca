#include "RegistryState.h"

namespace {

// The predefined keys, in the order of RegistryState's hives.
RegistryKeyHandle gRoots[3] = {{0, {}, KEY_ALL_ACCESS}, {1, {}, KEY_ALL_ACCESS}, {2, {}, KEY_ALL_ACCESS}};

}  // namespace

extern const HKEY HKEY_CLASSES_ROOT = &gRoots[0];
extern const HKEY HKEY_CURRENT_USER = &gRoots[1];
extern const HKEY HKEY_LOCAL_MACHINE = &gRoots[2];

namespace tellmar::registry {

RegistryState& RegistryState::Get() {
  static RegistryState* state = new RegistryState();
  return *state;
}

RegistryState::RegistryState() {
  hives_.push_back(std::make_unique<Hive>("HKEY_CLASSES_ROOT", false, problems_));
  hives_.push_back(std::make_unique<Hive>("HKEY_CURRENT_USER", false, problems_));
  // Only the machine hive has a seed in the install folder; the program's own
  // writes to it land in the user's overlay, so it never needs root.
  hives_.push_back(std::make_unique<Hive>("HKEY_LOCAL_MACHINE", true, problems_));
}

bool RegistryState::IsPredefined(HKEY key) const {
  return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

const RegistryKeyHandle* RegistryState::Lookup(HKEY key) const {
  if (IsPredefined(key)) return key;
  auto it = open_.find(key);
  return it == open_.end() ? nullptr : it->second.get();
}

HKEY RegistryState::Open(int hive, std::vector<std::string> path, REGSAM access) {
  auto handle = std::make_unique<RegistryKeyHandle>();
  handle->hive = hive;
  handle->path = std::move(path);
  handle->access = access;
  HKEY key = handle.get();
  open_.emplace(key, std::move(handle));
  return key;
}

bool RegistryState::Close(HKEY key) { return open_.erase(key) == 1; }

void RegistryState::Reset() {
  for (auto& hive : hives_) hive->Reset();
  problems_.clear();
}

KeyCall::KeyCall(HKEY key, REGSAM needed)
    : state_(RegistryState::Get()), lock_(state_.Mutex()), handle_(state_.Lookup(key)) {
  if (!handle_) {
    error = ERROR_INVALID_HANDLE;
  } else if ((handle_->access & needed) != needed) {
    error = ERROR_ACCESS_DENIED;
  }
}

const KeyNode* KeyCall::Node() {
  const KeyNode* node = hive().View().Find(handle_->path);
  if (!node) error = ERROR_KEY_DELETED;
  return node;
}

LONG KeyCall::Change(const std::function<LONG(KeyNode&)>& change) {
  return hive().Update([&](KeyNode& root) -> LONG {
    KeyNode* node = root.Find(handle_->path);
    return node ? change(*node) : ERROR_KEY_DELETED;
  });
}

}  // namespace tellmar::registry

namespace tellmar {

std::vector<RegistryLoadProblem> RegistryLoadProblems() {
  auto& state = registry::RegistryState::Get();
  std::lock_guard lock(state.Mutex());
  // Look at every hive, so that a damaged one is reported before anything reads it.
  for (const RegistryKeyHandle& root : gRoots) state.HiveOf(root).View();
  return state.Problems();
}

void RegistryReset() {
  auto& state = registry::RegistryState::Get();
  std::lock_guard lock(state.Mutex());
  state.Reset();
}

}  // namespace tellmar
