// A second program for the registry tests: writes COUNT numbered values under one user key.
#include <cstdlib>
#include <string>

#include "registry/Registry.h"

// Usage: registry_test_writer KEY PREFIX COUNT. Exits 0 when every write succeeded.
int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int count = std::atoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, argv[1], 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS) {
      return 1;
    }
    const std::string name = std::string(argv[2]) + std::to_string(i);
    const DWORD value = static_cast<DWORD>(i);
    const LONG rc = RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return 1;
  }
  return 0;
}
