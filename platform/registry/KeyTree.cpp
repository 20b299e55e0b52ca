/*
 * Implements the registry's key tree and the arithmetic that lays a user's hive over a seed.
 * Subkeys are kept sorted by CompareNames for binary search, while values stay in order of
 * insertion with valueIndex_ mapping names to places. Merge applies an overlay, deleted marks
 * included, to a seed and yields a tree without marks; Diff does the reverse and produces the
 * overlay to store. Merging a seed with a Diff taken against it must give back the same keys and
 * data, so the two have to change together.
 */
#include "KeyTree.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/Utf8.h"

namespace tellmar::registry {
namespace {

// Folds ASCII letters only; bytes of other UTF-8 characters compare as they are, so "é" and "É"
// are different names.
unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

struct NameLess {
  bool operator()(const KeyNode& k, std::string_view name) const { return CompareNames(k.Name(), name) < 0; }
};

// Collects in `out` what turns `seed` into `view`; a null `seed` means the seed lacks this key, so
// the whole of it is new. With seed A=1, B=2 and view A=1, C=3 the result is C=3 and a deleted
// mark for B.
void DiffInto(const KeyNode* seed, const KeyNode& view, KeyNode& out) {
  for (const RegValue& v : view.Values()) {
    const RegValue* old = seed ? seed->FindValue(v.name) : nullptr;
    if (!old || old->type != v.type || old->data != v.data) out.SetValue(v);
  }
  if (seed) {
    for (const RegValue& old : seed->Values()) {
      if (!view.FindValue(old.name)) out.SetValue(RegValue{old.name, 0, {}, true});
    }
  }
  for (const KeyNode& child : view.Subkeys()) {
    const KeyNode* oldChild = seed ? seed->FindSubkey(child.Name()) : nullptr;
    KeyNode diff(child.Name());
    DiffInto(oldChild, child, diff);
    // A key the seed lacks is written even when empty: it exists.
    if (!oldChild || !diff.Empty()) out.PutSubkey(std::move(diff));
  }
  if (seed) {
    // One mark on the topmost missing key is enough, since removing it takes its subkeys along.
    for (const KeyNode& oldChild : seed->Subkeys()) {
      if (view.FindSubkey(oldChild.Name())) continue;
      KeyNode gone(oldChild.Name());
      gone.deleted = true;
      out.PutSubkey(std::move(gone));
    }
  }
}

}  // namespace

// Defines the order of the subkeys, so a change here must keep it a strict order that matches
// NamesEqual. Where one name begins the other, the shorter comes first: "Soft" is less than
// "SOFTWARE".
int CompareNames(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
    const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsStorableText(std::string_view text) { return utf8::IsXmlText(text); }

// Empty parts are skipped, so leading, doubled and trailing backslashes do no harm. An empty path
// gives an empty list, which Find resolves to the starting key; nullopt means a part is too long
// or not storable.
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const size_t cut = path.find('\\');
    const std::string_view part = path.substr(0, cut);
    if (!part.empty()) {
      if (part.size() > kMaxKeyNameLength || !IsStorableText(part)) return std::nullopt;
      parts.emplace_back(part);
    }
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return parts;
}

KeyNode* KeyNode::FindSubkey(std::string_view name) {
  auto it = std::lower_bound(subkeys_.begin(), subkeys_.end(), name, NameLess{});
  return (it != subkeys_.end() && NamesEqual(it->Name(), name)) ? &*it : nullptr;
}

const KeyNode* KeyNode::FindSubkey(std::string_view name) const { return const_cast<KeyNode*>(this)->FindSubkey(name); }

// Returns the existing key untouched, with its own spelling, or inserts an empty one at the place
// the search found, which keeps the order.
KeyNode& KeyNode::AddSubkey(std::string_view name, bool* created) {
  auto it = std::lower_bound(subkeys_.begin(), subkeys_.end(), name, NameLess{});
  const bool isNew = it == subkeys_.end() || !NamesEqual(it->Name(), name);
  if (created) *created = isNew;
  if (!isNew) return *it;
  return *subkeys_.insert(it, KeyNode(std::string(name)));
}

// Unlike AddSubkey, replaces an existing key whole, including its contents and spelling.
void KeyNode::PutSubkey(KeyNode child) {
  auto it = std::lower_bound(subkeys_.begin(), subkeys_.end(), child.Name(), NameLess{});
  if (it != subkeys_.end() && NamesEqual(it->Name(), child.Name())) {
    *it = std::move(child);
  } else {
    subkeys_.insert(it, std::move(child));
  }
}

bool KeyNode::RemoveSubkey(std::string_view name) {
  auto it = std::lower_bound(subkeys_.begin(), subkeys_.end(), name, NameLess{});
  if (it == subkeys_.end() || !NamesEqual(it->Name(), name)) return false;
  subkeys_.erase(it);
  return true;
}

const RegValue* KeyNode::FindValue(std::string_view name) const {
  auto it = valueIndex_.find(name);
  return it == valueIndex_.end() ? nullptr : &values_[it->second];
}

void KeyNode::SetValue(RegValue value) {
  if (auto it = valueIndex_.find(value.name); it != valueIndex_.end()) {
    RegValue& v = values_[it->second];
    // An overwritten value keeps its place and the spelling it was first given.
    value.name = std::move(v.name);
    v = std::move(value);
    return;
  }
  // The size before the push is the place the new value will take; the name is read here because
  // the next line moves it away.
  valueIndex_.emplace(value.name, values_.size());
  values_.push_back(std::move(value));
}

bool KeyNode::RemoveValue(std::string_view name) {
  auto it = valueIndex_.find(name);
  if (it == valueIndex_.end()) return false;
  const std::size_t place = it->second;
  valueIndex_.erase(it);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(place));
  // Later values have moved down one place, so their indexes must follow: after removing place 1,
  // index 2 becomes 1.
  for (auto& [valueName, index] : valueIndex_) {
    if (index > place) --index;
  }
  return true;
}

void KeyNode::Clear() {
  values_.clear();
  valueIndex_.clear();
  subkeys_.clear();
}

const KeyNode* KeyNode::Find(const std::vector<std::string>& path) const {
  const KeyNode* node = this;
  for (const std::string& part : path) {
    node = node->FindSubkey(part);
    if (!node) return nullptr;
  }
  return node;
}

KeyNode* KeyNode::Find(const std::vector<std::string>& path) {
  return const_cast<KeyNode*>(std::as_const(*this).Find(path));
}

// Changes `target` in place. Marks are carried out and not copied, and a mark for something absent
// has no effect. An unmarked key is created even when it is empty.
void ApplyOverlay(KeyNode& target, const KeyNode& overlay) {
  for (const RegValue& v : overlay.Values()) {
    if (v.deleted) {
      target.RemoveValue(v.name);
    } else {
      target.SetValue(v);
    }
  }
  for (const KeyNode& child : overlay.Subkeys()) {
    if (child.deleted) {
      target.RemoveSubkey(child.Name());
    } else {
      ApplyOverlay(target.AddSubkey(child.Name()), child);
    }
  }
}

KeyNode Merge(const KeyNode& seed, const KeyNode& overlay) {
  KeyNode result(seed.Name());
  ApplyOverlay(result, seed);  // drops any marks a seed file may carry
  ApplyOverlay(result, overlay);
  return result;
}

KeyNode Diff(const KeyNode& seed, const KeyNode& view) {
  KeyNode out(view.Name());
  DiffInto(&seed, view, out);
  return out;
}

}  // namespace tellmar::registry
