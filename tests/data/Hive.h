// Reads a registry hive file into a tree of keys, checking its format on the way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tellmar::test {

struct HiveValue {
  std::string name;
  std::string type;  // REG_SZ, REG_EXPAND_SZ, REG_DWORD or REG_BINARY
  std::string data;  // as written: text, decimal or hex
};

struct HiveKey {
  std::string name;
  std::vector<HiveValue> values;
  std::vector<HiveKey> keys;

  /// The key at a '\'-separated path below this one; names match without case.
  const HiveKey* Key(std::string_view path) const;
  /// The value of that name (without case), or none.
  const HiveValue* Value(std::string_view name) const;
  /// A value's data, empty when the value is missing.
  std::string Text(std::string_view name) const;
};

/// The root of a hive file. Whatever breaks the hive format (a foreign
/// element, a nameless or '\'-holding key name, an unknown type, a DWORD that
/// is not decimal, bad hex, names repeated under one key) is described in
/// `problems`.
HiveKey ReadHive(const std::string& path, std::vector<std::string>& problems);

/// Case-insensitive comparison of ASCII names, as the registry compares them.
bool SameName(std::string_view a, std::string_view b);

}  // namespace tellmar::test
