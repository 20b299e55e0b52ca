// A user profile in memory for the dialog and news tests.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/ProfileStore.h"

namespace tellmar::test {

// Keeps strings, integers and binary values in three separate maps keyed by section and entry, so
// a value written as one type is not found by another type's getter. Keys compare
// case-sensitively. The maps are public, so a test can check whether an entry was written at all.
class MemoryProfile : public tellmar::ui::IProfileStore {
 public:
  std::string GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) override {
    auto it = strings.find({section, entry});
    // A null default reads as an empty string, because std::string cannot be built from null.
    return it != strings.end() ? it->second : (defaultValue ? defaultValue : "");
  }
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) override {
    auto it = ints.find({section, entry});
    // A negative value wraps: a stored -1 comes back as 4294967295.
    return static_cast<UINT>(it != ints.end() ? it->second : defaultValue);
  }
  BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>* data) override {
    auto it = binaries.find({section, entry});
    if (it == binaries.end()) {
      // Emptied on a miss so that no bytes from an earlier read remain.
      data->clear();
      return FALSE;
    }
    *data = it->second;
    return TRUE;
  }
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) override {
    // Null deletes the entry, so later reads give their default; an empty string is stored and
    // overrides it.
    if (value) strings[{section, entry}] = value;
    else strings.erase({section, entry});
    return TRUE;
  }
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) override {
    ints[{section, entry}] = value;
    return TRUE;
  }
  BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) override {
    // Copies the bytes and replaces the old value whole, whatever its length.
    binaries[{section, entry}] = std::vector<BYTE>(data, data + bytes);
    return TRUE;
  }

  using Key = std::pair<std::string, std::string>;
  std::map<Key, std::string> strings;
  std::map<Key, int> ints;
  std::map<Key, std::vector<BYTE>> binaries;
};

}  // namespace tellmar::test
