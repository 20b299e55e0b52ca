// What a remote directory holds, as read from the server at one moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tellmar::net {

enum class FtpEntryKind { File, Directory, Other };

/// One entry of a remote directory. "." and ".." are never listed.
struct FtpEntry {
  std::string name;
  FtpEntryKind kind = FtpEntryKind::Other;
  std::uint64_t size = 0;
  /// Last modification, UTC; absent when the server did not say.
  std::optional<std::chrono::sys_seconds> modified;
};

/// A fresh listing of one remote directory; nothing is cached between calls.
struct FtpListing {
  bool exists = false;  ///< false: the directory is not there (entries empty)
  std::vector<FtpEntry> entries;

  /// The entry with exactly this name (case-sensitive), or null.
  const FtpEntry* Find(const std::string& name) const {
    for (const auto& e : entries) {
      if (e.name == name) return &e;
    }
    return nullptr;
  }
};

}  // namespace tellmar::net
