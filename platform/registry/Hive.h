// One hive as the process holds it: its file, the machine seed under it, and the lock that guards writes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HiveFile.h"
#include "KeyTree.h"
#include "base/WinTypes.h"
#include "registry/RegistryHives.h"

namespace tellmar::registry {

/// A hive file "<ConfigFolder()>/<name>.xml", optionally laid over a read-only
/// seed "<InstallFolder()>/registry/<name>.xml". Not thread-safe: the caller
/// serialises every call (the registry's one mutex).
class Hive {
 public:
  Hive(std::string name, bool withSeed, std::vector<RegistryLoadProblem>& problems)
      : name_(std::move(name)), withSeed_(withSeed), problems_(problems) {}
  Hive(const Hive&) = delete;

  /// The tree readers see, first brought up to date when the file changed on disk.
  const KeyNode& View();

  /// Runs `change` on the freshest tree under the writers' lock: the file is
  /// re-read first, so a change made meanwhile by another program is kept.
  /// The file is written when `change` returns ERROR_SUCCESS and altered the
  /// tree. Gives `change`'s result, or ERROR_CANTWRITE when the file cannot
  /// be locked or written (the tree is then left as it was).
  LONG Update(const std::function<LONG(KeyNode&)>& change);

  /// Drops everything loaded; the next call finds the files again.
  void Reset();

  const std::string& FilePath();

 private:
  void Resolve();
  void LoadSeed();
  void Reload();
  void Damaged(const std::string& message, const FileStamp& stamp);

  std::string name_;
  bool withSeed_;
  std::vector<RegistryLoadProblem>& problems_;

  bool resolved_ = false;
  std::string filePath_, lockPath_, seedPath_;
  KeyNode seed_;
  KeyNode view_;
  std::optional<std::string> loadedText_;  // the file text `view_` was built from; none: no file
  FileStamp stamp_;                        // the file `view_` was built from
  bool writeBlocked_ = false;              // a damaged file that could not be set aside
};

}  // namespace tellmar::registry
