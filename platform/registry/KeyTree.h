// The in-memory tree of one hive: keys and values with case-insensitive, case-preserving names.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/WinTypes.h"

namespace tellmar::registry {

/// Orders names as the registry does: ASCII letters compare as upper case,
/// every other byte as itself. Negative, zero or positive.
int CompareNames(std::string_view a, std::string_view b);
inline bool NamesEqual(std::string_view a, std::string_view b) { return CompareNames(a, b) == 0; }

/// CompareNames as an ordering for sorted containers, looked up by any string.
struct NameOrder {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNames(a, b) < 0; }
};

/// True when `text` can be stored in a hive file and read back unchanged:
/// valid UTF-8 without control characters other than tab, line feed and
/// carriage return.
bool IsStorableText(std::string_view text);

/// The longest key name, in bytes.
inline constexpr size_t kMaxKeyNameLength = 255;

/// The key names of a path given to the Reg* calls, split at ''; empty
/// components (a leading, trailing or doubled '') are skipped. Nothing when
/// a component cannot be a key's name (too long, not storable).
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view path);

/// One value. `data` is held in its stored form: strings as UTF-8 with the
/// terminating NUL, REG_DWORD as four little-endian bytes, REG_BINARY as is.
struct RegValue {
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
  bool deleted = false;  ///< only in an overlay: hides the seed's value of this name

  bool operator==(const RegValue&) const = default;
};

/// One key: its values in the order they were first set, its subkeys in
/// name order. A plain value type; copying copies the whole subtree.
class KeyNode {
 public:
  KeyNode() = default;
  explicit KeyNode(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  bool operator==(const KeyNode&) const = default;
  bool Empty() const { return values_.empty() && subkeys_.empty(); }

  /// Only in an overlay: this key hides the seed's key of the same name and
  /// everything below it.
  bool deleted = false;

  const std::vector<KeyNode>& Subkeys() const { return subkeys_; }
  KeyNode* FindSubkey(std::string_view name);
  const KeyNode* FindSubkey(std::string_view name) const;
  /// The subkey of that name, created (empty) when there is none.
  KeyNode& AddSubkey(std::string_view name, bool* created = nullptr);
  /// Puts `child` in place of any subkey of its name.
  void PutSubkey(KeyNode child);
  bool RemoveSubkey(std::string_view name);

  const std::vector<RegValue>& Values() const { return values_; }
  const RegValue* FindValue(std::string_view name) const;
  /// Sets a value; a value that exists keeps its place and its name's case.
  void SetValue(RegValue value);
  bool RemoveValue(std::string_view name);

  /// Drops every value and subkey.
  void Clear();

  /// The key at `path` below this one, or nullptr.
  const KeyNode* Find(const std::vector<std::string>& path) const;
  KeyNode* Find(const std::vector<std::string>& path);

 private:
  std::string name_;
  std::vector<RegValue> values_;
  // Each value's place in values_, by name: keys may hold tens of thousands.
  std::map<std::string, std::size_t, NameOrder> valueIndex_;
  std::vector<KeyNode> subkeys_;  // sorted by CompareNames
};

/// Lays `overlay` onto `target`: values and keys are added or replaced, and
/// those marked deleted are removed from `target`.
void ApplyOverlay(KeyNode& target, const KeyNode& overlay);

/// The tree readers see: `overlay` laid over `seed`.
KeyNode Merge(const KeyNode& seed, const KeyNode& overlay);

/// The smallest overlay that turns `seed` into `view`: changed and new values
/// and keys, and deleted marks for what `view` no longer has.
KeyNode Diff(const KeyNode& seed, const KeyNode& view);

}  // namespace tellmar::registry
