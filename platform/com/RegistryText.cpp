// String values under HKEY_CLASSES_ROOT.
#include "RegistryText.h"

#include <cstring>
#include <vector>

namespace tellmar::com {
namespace {

// Reads, writes and deletes registry strings, with status codes handed back to the caller instead
// of exceptions. Reading and writing each open a key for the length of one call, and this holder
// closes it on every return path, early error returns included. Copying is disabled because two
// holders of one handle would close it twice. Deleting works by path and needs no open handle.
class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  PHKEY Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

LONG ReadRegistryString(HKEY root, const std::string& subKey, const char* valueName, std::string* out) {
  // Cleared before anything can fail, so the caller never sees old text beside an error code.
  out->clear();
  OpenKey key;
  LONG err = RegOpenKeyEx(root, subKey.c_str(), 0, KEY_QUERY_VALUE, key.Out());
  if (err != ERROR_SUCCESS) return err;
  // The size can change between asking and reading when another process writes: retry.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    err = RegQueryValueEx(key.Get(), valueName, nullptr, &type, nullptr, &size);
    if (err != ERROR_SUCCESS) return err;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_BADKEY;
    // The extra zero byte gives a value of size 0 a real buffer to read into.
    std::vector<BYTE> data(size + 1, 0);
    DWORD got = size;
    err = RegQueryValueEx(key.Get(), valueName, nullptr, &type, data.data(), &got);
    if (err == ERROR_MORE_DATA) continue;
    if (err != ERROR_SUCCESS) return err;
    // The stored size counts the terminating NUL; the text ends at the first one.
    const char* text = reinterpret_cast<const char*>(data.data());
    // The search stops at the bytes really read, so data stored without a NUL is fine too. "abc"
    // stored as four bytes gives got = 4 and a text of length 3.
    out->assign(text, ::strnlen(text, got));
    return ERROR_SUCCESS;
  }
  return ERROR_MORE_DATA;
}

LONG WriteRegistryString(HKEY root, const std::string& subKey, const char* valueName, const char* value) {
  OpenKey key;
  LONG err =
      RegCreateKeyEx(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.Out(), nullptr);
  // A null value ends here with the key created and its values untouched.
  if (err != ERROR_SUCCESS || !value) return err;
  return RegSetValueEx(key.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
}

// A backslash separates key levels, so a name holding one would reach below a single key.
bool ValidProgId(const char* id) { return id && *id && std::strchr(id, '\\') == nullptr; }

LONG DeleteRegistryTree(HKEY root, const std::string& subKey) {
  LONG err = RegDeleteTree(root, subKey.c_str());
  // Treating a missing key as success lets callers delete before writing without checking first.
  return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : err;
}

}  // namespace tellmar::com
