// The Reg* calls over the file-backed hives.
#include "registry/Registry.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

#include "RegistryState.h"

using tellmar::registry::Guarded;
using tellmar::registry::IsStorableText;
using tellmar::registry::KeyCall;
using tellmar::registry::KeyNode;
using tellmar::registry::RegistryState;
using tellmar::registry::RegValue;

namespace {

// Counted in bytes without the NUL; RegSetValueEx refuses a longer name with
// ERROR_INVALID_PARAMETER.
constexpr size_t kMaxValueNameLength = 16383;
// Deleting keys needs a handle that may change the tree: either write right will do.
constexpr REGSAM kDeleteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

using Path = std::vector<std::string>;

// A NULL path counts as an empty one, which names the handle's own key; nothing comes back when a
// component cannot be a key name.
std::optional<Path> SplitPath(LPCSTR subKey) { return tellmar::registry::SplitKeyPath(subKey ? subKey : ""); }

// Handles hold their path from the hive's root, so a key opened below another one gets the
// parent's path followed by its own.
Path Join(const Path& a, const Path& b) {
  Path out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Reports type and size first and copies last, so a caller can ask for the size alone. For a
// REG_SZ "abc", stored as 4 bytes, a buffer of 2 gives ERROR_MORE_DATA with `*cbData` set to 4 and
// `data` untouched.
LONG CopyData(const RegValue& value, LPDWORD type, LPBYTE data, LPDWORD cbData) {
  if (type) *type = value.type;
  if (!cbData) return ERROR_SUCCESS;
  const auto size = static_cast<DWORD>(value.data.size());
  // The buffer's size has to be saved here, since the next line overwrites it with the value's
  // size.
  const DWORD room = *cbData;
  *cbData = size;
  if (!data) return ERROR_SUCCESS;
  if (room < size) return ERROR_MORE_DATA;
  if (size) std::memcpy(data, value.data.data(), size);
  return ERROR_SUCCESS;
}

// Copies `name` with its NUL into a buffer of `*cch` characters.
LONG CopyName(const std::string& name, LPSTR out, LPDWORD cch) {
  // A name of 5 characters needs `*cch` to be at least 6, and `*cch` becomes 5 on success. When
  // the buffer is too small, `*cch` keeps its old value, so the size needed is not reported;
  // RegQueryInfoKey gives it.
  if (name.size() + 1 > *cch) return ERROR_MORE_DATA;
  std::memcpy(out, name.c_str(), name.size() + 1);
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// The stored form of data given to RegSetValueEx, or nothing when the type
// is not kept or the data does not fit it.
std::optional<std::vector<BYTE>> StoredData(DWORD type, const BYTE* data, DWORD cbData) {
  // The cases below read `data` for `cbData` bytes, so a NULL pointer is accepted only with a
  // length of zero.
  if (!data && cbData) return std::nullopt;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      // The text runs to its first NUL or to the end of the data; it is kept
      // with exactly one NUL, so every read gets a terminated string.
      std::string_view text(reinterpret_cast<const char*>(data), cbData);
      // Without a NUL, find gives npos and the whole text is kept. The six bytes of "ab", NUL,
      // "cd", NUL are stored as three: "ab" and one NUL.
      text = text.substr(0, text.find('\0'));
      if (!IsStorableText(text)) return std::nullopt;
      std::vector<BYTE> out(text.begin(), text.end());
      out.push_back(0);
      return out;
    }
    case REG_DWORD:
      if (cbData != sizeof(DWORD)) return std::nullopt;
      return std::vector<BYTE>(data, data + cbData);
    // Zero bytes make a valid, empty binary value.
    case REG_BINARY: return cbData ? std::vector<BYTE>(data, data + cbData) : std::vector<BYTE>();
    default: return std::nullopt;
  }
}

}  // namespace

// Needs no right on `key` itself; the rights asked for are stored in the new handle and checked by
// later calls. An unusable path is reported as a missing key, where RegCreateKeyEx calls it a bad
// parameter.
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM access, PHKEY result) {
  return Guarded([&]() -> LONG {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyCall call(key);
    if (call.error) return call.error;
    const KeyNode* base = call.Node();
    if (!base) return call.error;
    const auto path = SplitPath(subKey);
    if (!path || !base->Find(*path)) return ERROR_FILE_NOT_FOUND;
    *result = call.state().Open(call.handle().hive, Join(call.handle().path, *path), access);
    return ERROR_SUCCESS;
  });
}

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR /*className*/, DWORD /*options*/, REGSAM access,
                    void* /*security*/, PHKEY result, LPDWORD disposition) {
  return Guarded([&]() -> LONG {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto path = SplitPath(subKey);
    if (reserved || !path) return ERROR_INVALID_PARAMETER;
    KeyCall call(key);
    if (call.error) return call.error;
    const KeyNode* base = call.Node();
    if (!base) return call.error;
    bool created = false;
    // A key that exists is simply opened, so KEY_CREATE_SUB_KEY is demanded only when something
    // has to be added.
    if (!base->Find(*path)) {
      if (!(call.handle().access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
      const LONG rc = call.Change([&](KeyNode& node) -> LONG {
        KeyNode* at = &node;
        // Walks down from the handle's key and adds each missing level. For A, B, C with only A
        // present, B and C are made and `created` ends up true; it stays false if all levels turn
        // out to exist by now.
        for (const std::string& part : *path) {
          bool isNew = false;
          at = &at->AddSubkey(part, &isNew);
          created = created || isNew;
        }
        return ERROR_SUCCESS;
      });
      if (rc != ERROR_SUCCESS) return rc;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = call.state().Open(call.handle().hive, Join(call.handle().path, *path), access);
    return ERROR_SUCCESS;
  });
}

LONG RegCloseKey(HKEY key) {
  return Guarded([&]() -> LONG {
    // Takes the mutex directly instead of through KeyCall, as closing needs neither rights nor a
    // key that still exists. A handle whose key was deleted can therefore still be closed.
    auto& state = RegistryState::Get();
    std::lock_guard lock(state.Mutex());
    // Predefined keys are not in the table of open handles, so Close would not find them; closing
    // one succeeds and changes nothing.
    if (state.IsPredefined(key)) return ERROR_SUCCESS;
    return state.Close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  });
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD cbData) {
  return Guarded([&]() -> LONG {
    if (reserved || (data && !cbData)) return ERROR_INVALID_PARAMETER;
    KeyCall call(key, KEY_QUERY_VALUE);
    if (call.error) return call.error;
    const KeyNode* node = call.Node();
    if (!node) return call.error;
    const RegValue* value = node->FindValue(valueName ? valueName : "");
    if (!value) return ERROR_FILE_NOT_FOUND;
    return CopyData(*value, type, data, cbData);
  });
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD cbData) {
  return Guarded([&]() -> LONG {
    const std::string name = valueName ? valueName : "";
    // The data is checked and converted before KeyCall takes the registry's lock, so bad arguments
    // are reported ahead of a bad handle.
    auto stored = StoredData(type, data, cbData);
    if (reserved || !stored || name.size() > kMaxValueNameLength || !IsStorableText(name)) {
      return ERROR_INVALID_PARAMETER;
    }
    KeyCall call(key, KEY_SET_VALUE);
    if (call.error) return call.error;
    // A hive's root holds keys only, as its file does.
    if (call.handle().path.empty()) return ERROR_ACCESS_DENIED;
    // No Node() call is needed first: Change looks the key up itself and gives ERROR_KEY_DELETED
    // when it is gone.
    return call.Change([&](KeyNode& node) -> LONG {
      // Moves the bytes out of `stored`, so this callback can serve one run only.
      node.SetValue(RegValue{name, type, std::move(*stored), false});
      return ERROR_SUCCESS;
    });
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD cchName, LPDWORD reserved, LPSTR className,
                  LPDWORD cchClass, void* /*lastWriteTime: not kept*/) {
  return Guarded([&]() -> LONG {
    if (!name || !cchName || reserved) return ERROR_INVALID_PARAMETER;
    KeyCall call(key, KEY_ENUMERATE_SUB_KEYS);
    if (call.error) return call.error;
    const KeyNode* node = call.Node();
    if (!node) return call.error;
    // Each call locks and looks up the key anew, so adding or deleting subkeys between calls
    // shifts what an index means.
    if (index >= node->Subkeys().size()) return ERROR_NO_MORE_ITEMS;
    const LONG rc = CopyName(node->Subkeys()[index].Name(), name, cchName);
    // Class names are not kept, so an empty one is reported; the NUL is written only if the buffer
    // has room for it.
    if (rc == ERROR_SUCCESS && className && cchClass) {
      if (*cchClass) className[0] = '\0';
      *cchClass = 0;
    }
    return rc;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD cchValueName, LPDWORD reserved, LPDWORD type,
                  LPBYTE data, LPDWORD cbData) {
  return Guarded([&]() -> LONG {
    if (!valueName || !cchValueName || reserved || (data && !cbData)) return ERROR_INVALID_PARAMETER;
    KeyCall call(key, KEY_QUERY_VALUE);
    if (call.error) return call.error;
    const KeyNode* node = call.Node();
    if (!node) return call.error;
    if (index >= node->Values().size()) return ERROR_NO_MORE_ITEMS;
    const RegValue& value = node->Values()[index];
    const LONG rc = CopyName(value.name, valueName, cchValueName);
    // The data is looked at only after the name has fitted. If the data then does not fit, the
    // name is already copied and `*cchValueName` already holds its length instead of the buffer
    // size.
    return rc == ERROR_SUCCESS ? CopyData(value, type, data, cbData) : rc;
  });
}

LONG RegQueryInfoKey(HKEY key, LPDWORD subKeys, LPDWORD maxSubKeyLen, LPDWORD values, LPDWORD maxValueNameLen,
                     LPDWORD maxValueLen) {
  return Guarded([&]() -> LONG {
    KeyCall call(key, KEY_QUERY_VALUE);
    if (call.error) return call.error;
    const KeyNode* node = call.Node();
    if (!node) return call.error;
    // Name lengths leave out the NUL while data sizes of strings include it: a value "Mode"
    // holding "on" counts as 4 and 3. Callers add one to the name lengths for their buffers. An
    // empty key gives zeros.
    size_t longestKey = 0, longestName = 0, longestData = 0;
    for (const KeyNode& child : node->Subkeys()) longestKey = std::max(longestKey, child.Name().size());
    for (const RegValue& value : node->Values()) {
      longestName = std::max(longestName, value.name.size());
      longestData = std::max(longestData, value.data.size());
    }
    if (subKeys) *subKeys = static_cast<DWORD>(node->Subkeys().size());
    if (maxSubKeyLen) *maxSubKeyLen = static_cast<DWORD>(longestKey);
    if (values) *values = static_cast<DWORD>(node->Values().size());
    if (maxValueNameLen) *maxValueNameLen = static_cast<DWORD>(longestName);
    if (maxValueLen) *maxValueLen = static_cast<DWORD>(longestData);
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValue(HKEY key, LPCSTR valueName) {
  return Guarded([&]() -> LONG {
    const std::string name = valueName ? valueName : "";
    KeyCall call(key, KEY_SET_VALUE);
    if (call.error) return call.error;
    const KeyNode* node = call.Node();
    if (!node) return call.error;
    // A missing value is reported from the view, without starting a change; the callback still
    // checks RemoveValue's result on the tree it is given.
    if (!node->FindValue(name)) return ERROR_FILE_NOT_FOUND;
    return call.Change([&](KeyNode& at) { return at.RemoveValue(name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; });
  });
}

namespace {

// Deletes the key at `path` below the handle's key; with `leavesOnly` a key
// that has subkeys is refused.
LONG DeleteSubkey(HKEY key, LPCSTR subKey, bool leavesOnly) {
  const auto path = SplitPath(subKey);
  if (!path) return ERROR_FILE_NOT_FOUND;
  KeyCall call(key);
  // KeyCall's own check demands every right it is given, but here one of the two is enough. The
  // error test must come first, because handle() dereferences a null pointer for an unknown key.
  if (!call.error && !(call.handle().access & kDeleteRights)) call.error = ERROR_ACCESS_DENIED;
  if (call.error) return call.error;
  const KeyNode* node = call.Node();
  if (!node) return call.error;
  // The key itself stays, emptied of values and subkeys, so the handle remains usable.
  if (path->empty()) {
    // Only RegDeleteTree has this form: everything below the key goes.
    return call.Change([&](KeyNode& at) {
      at.Clear();
      return ERROR_SUCCESS;
    });
  }
  if (!node->Find(*path)) return ERROR_FILE_NOT_FOUND;
  // The path is not empty here, so there is a last name to split off: A, B, C gives the parent A,
  // B and the victim C.
  const Path parentPath(path->begin(), path->end() - 1);
  return call.Change([&](KeyNode& at) -> LONG {
    KeyNode* parent = at.Find(parentPath);
    const KeyNode* victim = parent ? parent->FindSubkey(path->back()) : nullptr;
    if (!victim) return ERROR_FILE_NOT_FOUND;
    // Only subkeys block the deletion; the victim's values go with it. Testing inside the callback
    // ties the answer to the very tree being changed.
    if (leavesOnly && !victim->Subkeys().empty()) return ERROR_ACCESS_DENIED;
    // `victim` points into the parent's subkeys and must not be used after this.
    parent->RemoveSubkey(path->back());
    return ERROR_SUCCESS;
  });
}

}  // namespace

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
  return Guarded([&]() -> LONG {
    const auto path = SplitPath(subKey);
    // NULL, an empty string and separators alone all split to an empty path, which DeleteSubkey
    // would take as an order to clear the whole key.
    if (path && path->empty()) return ERROR_INVALID_PARAMETER;  // never the key itself
    return DeleteSubkey(key, subKey, true);
  });
}

LONG RegDeleteTree(HKEY key, LPCSTR subKey) {
  return Guarded([&]() -> LONG { return DeleteSubkey(key, subKey, false); });
}
