/*
 * Turns a registry key into hive text and lays such text back over a key. Both directions work
 * through KeyCall, which holds the registry's lock until the function returns, and both report
 * failures as a Status with the registry's error codes translated.
 */
#include "registry/RegistryExchange.h"

#include "HiveXml.h"
#include "RegistryState.h"

namespace tellmar {
namespace {

using registry::KeyNode;

Status CallFailed(const char* what, LONG code) {
  switch (code) {
    case ERROR_INVALID_HANDLE: return Status::Error(ErrorKind::Invalid, std::string(what) + ": not an open key");
    case ERROR_ACCESS_DENIED:
      return Status::Error(ErrorKind::AccessDenied, std::string(what) + ": the key was not opened for it");
    case ERROR_KEY_DELETED:
    case ERROR_FILE_NOT_FOUND: return Status::Error(ErrorKind::NotFound, std::string(what) + ": no such key");
    case ERROR_CANTWRITE: return Status::Error(ErrorKind::Io, std::string(what) + ": the hive file cannot be written");
    default: return Status::Error(ErrorKind::Internal, std::string(what) + ": error " + std::to_string(code));
  }
}

}  // namespace

Result<std::string> ExportRegistryKey(HKEY key, std::string_view subKey) {
  try {
    registry::KeyCall call(key, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS);
    // Node() sets `call.error` when the key was deleted, so a null `base` comes with a code to
    // report.
    const KeyNode* base = call.error ? nullptr : call.Node();
    if (!base) return CallFailed("Export", call.error);
    // The path from `key` down, with each key's own spelling.
    const auto parts = registry::SplitKeyPath(subKey);
    // These pointers lead into the hive's view and rely on the lock `call` holds.
    std::vector<const KeyNode*> chain;
    for (size_t i = 0; parts && i < parts->size(); ++i) {
      chain.push_back((chain.empty() ? base : chain.back())->FindSubkey((*parts)[i]));
      if (!chain.back()) break;
    }
    if (!parts || (!chain.empty() && !chain.back())) {
      return Status::Error(ErrorKind::NotFound, "Export: no key \"" + std::string(subKey) + "\"");
    }
    KeyNode tree = chain.empty() ? *base : *chain.back();
    // Wraps the copied subtree in its ancestors, innermost first, without their values or other
    // subkeys. For A, B the copy of B goes into a bare A, then A into an unnamed root.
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
    // Parsing comes before the lock and the change, so malformed text leaves the registry
    // untouched.
    auto tree = registry::ParseHive(text);
    if (!tree.ok()) return tree.status();
    registry::KeyCall call(key, KEY_SET_VALUE | KEY_CREATE_SUB_KEY);
    const LONG rc = call.error ? call.error : call.Change([&](KeyNode& node) -> LONG {
      registry::ApplyOverlay(node, *tree);
      return ERROR_SUCCESS;
    });
    return rc == ERROR_SUCCESS ? Status::Ok() : CallFailed("Import", rc);
  } catch (const std::bad_alloc&) {
    return Status::Error(ErrorKind::Internal, "Import: out of memory");
  }
}

}  // namespace tellmar
