#include "registry/RegistryExchange.h"

#include "HiveXml.h"
#include "RegistryState.h"

namespace tellmar {
namespace {

using registry::KeyNode;
using registry::RegistryState;

Status CallFailed(const char* what, LONG code) {
  switch (code) {
    case ERROR_INVALID_HANDLE: return Status::Error(ErrorKind::Invalid, std::string(what) + ": not an open key");
    case ERROR_ACCESS_DENIED:
      return Status::Error(ErrorKind::AccessDenied, std::string(what) + ": the key was not opened for it");
    case ERROR_KEY_DELETED:
    case ERROR_FILE_NOT_FOUND: return Status::Error(ErrorKind::NotFound, std::string(what) + ": no such key");
    case ERROR_CANTWRITE:
      return Status::Error(ErrorKind::Io, std::string(what) + ": the hive file cannot be written");
    default: return Status::Error(ErrorKind::Internal, std::string(what) + ": error " + std::to_string(code));
  }
}

std::vector<std::string> SplitPath(std::string_view subKey) {
  std::vector<std::string> parts;
  while (!subKey.empty()) {
    const size_t cut = subKey.find('\\');
    if (cut != 0) parts.emplace_back(subKey.substr(0, cut));
    if (cut == std::string_view::npos) break;
    subKey.remove_prefix(cut + 1);
  }
  return parts;
}

}  // namespace

Result<std::string> ExportRegistryKey(HKEY key, std::string_view subKey) {
  try {
    auto& state = RegistryState::Get();
    std::lock_guard lock(state.Mutex());
    const RegistryKeyHandle* handle = state.Lookup(key);
    if (!handle) return CallFailed("Export", ERROR_INVALID_HANDLE);
    constexpr REGSAM kNeeded = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
    if ((handle->access & kNeeded) != kNeeded) {
      return CallFailed("Export", ERROR_ACCESS_DENIED);
    }
    const KeyNode* base = state.HiveOf(*handle).View().Find(handle->path);
    if (!base) return CallFailed("Export", ERROR_KEY_DELETED);
    // The path from `key` down, with each key's own spelling.
    std::vector<const KeyNode*> chain;
    const KeyNode* at = base;
    for (const std::string& part : SplitPath(subKey)) {
      at = at->FindSubkey(part);
      if (!at) return Status::Error(ErrorKind::NotFound, "Export: no key \"" + std::string(subKey) + "\"");
      chain.push_back(at);
    }
    KeyNode tree = chain.empty() ? *base : *chain.back();
    for (size_t i = chain.size(); i-- > 0;) {
      KeyNode parent(i == 0 ? std::string() : chain[i - 1]->Name());
      parent.PutSubkey(std::move(tree));
      tree = std::move(parent);
    }
    return registry::SerializeHive(tree);
  } catch (const std::bad_alloc&) {
    return Status::Error(ErrorKind::Internal, "Export: out of memory");
  }
}

Status ImportRegistryKey(HKEY key, std::string_view text) {
  try {
    auto tree = registry::ParseHive(text);
    if (!tree.ok()) return tree.status();
    auto& state = RegistryState::Get();
    std::lock_guard lock(state.Mutex());
    const RegistryKeyHandle* handle = state.Lookup(key);
    if (!handle) return CallFailed("Import", ERROR_INVALID_HANDLE);
    constexpr REGSAM kNeeded = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
    if ((handle->access & kNeeded) != kNeeded) {
      return CallFailed("Import", ERROR_ACCESS_DENIED);
    }
    const LONG rc = state.HiveOf(*handle).Update([&](KeyNode& root) -> LONG {
      KeyNode* node = root.Find(handle->path);
      if (!node) return ERROR_KEY_DELETED;
      registry::ApplyOverlay(*node, *tree);
      return ERROR_SUCCESS;
    });
    return rc == ERROR_SUCCESS ? Status::Ok() : CallFailed("Import", rc);
  } catch (const std::bad_alloc&) {
    return Status::Error(ErrorKind::Internal, "Import: out of memory");
  }
}

}  // namespace tellmar
