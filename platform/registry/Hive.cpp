#include "Hive.h"

#include "HiveXml.h"
#include "base/AppPaths.h"

namespace tellmar::registry {

const std::string& Hive::FilePath() {
  Resolve();
  return filePath_;
}

void Hive::Reset() {
  resolved_ = false;
  seed_ = KeyNode();
  view_ = KeyNode();
  loadedText_.reset();
  stamp_ = FileStamp{};
  writeBlocked_ = false;
}

void Hive::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  const std::string folder = ConfigFolder();
  filePath_ = folder + "/" + name_ + ".xml";
  lockPath_ = folder + "/" + name_ + ".lock";
  if (withSeed_) {
    seedPath_ = InstallFolder() + "/registry/" + name_ + ".xml";
    LoadSeed();
  }
  view_ = seed_;
}

void Hive::LoadSeed() {
  auto text = ReadWholeFile(seedPath_);
  if (!text.ok()) {
    // An install without a seed simply has an empty machine hive.
    if (text.status().kind() != ErrorKind::NotFound) problems_.push_back({seedPath_, text.status().message(), ""});
    return;
  }
  auto tree = ParseHive(*text);
  if (!tree.ok()) {
    // The seed belongs to the install folder: reported, never moved.
    problems_.push_back({seedPath_, tree.status().message(), ""});
    return;
  }
  seed_ = Merge(KeyNode(), *tree);
}

const KeyNode& Hive::View() {
  Resolve();
  auto stamp = StampOf(filePath_);
  if (stamp.ok() && !(*stamp == stamp_)) {
    // Load under the lock, so that a damaged file is dealt with by one program only.
    auto lock = FileLock::Acquire(lockPath_);
    Reload();
  }
  return view_;
}

void Hive::Reload() {
  auto stamp = StampOf(filePath_);
  if (!stamp.ok()) return;  // keep what we have; the next call tries again
  if (!stamp->exists) {
    view_ = seed_;
    loadedText_.reset();
    stamp_ = *stamp;
    writeBlocked_ = false;
    return;
  }
  // What a save killed half-way left beside the hive goes (we hold the lock).
  RemoveStaleTemporaries(filePath_);
  auto text = ReadWholeFile(filePath_);
  if (!text.ok()) {
    if (text.status().kind() == ErrorKind::NotFound) return Reload();  // replaced just now
    return Damaged(text.status().message(), *stamp);
  }
  if (loadedText_ && *text == *loadedText_) {
    stamp_ = *stamp;
    return;
  }
  auto tree = ParseHive(*text);
  if (!tree.ok()) return Damaged(tree.status().message(), *stamp);
  view_ = Merge(seed_, *tree);
  loadedText_ = std::move(*text);
  stamp_ = *stamp;
  writeBlocked_ = false;
}

void Hive::Damaged(const std::string& message, const FileStamp& stamp) {
  view_ = seed_;
  loadedText_.reset();
  auto kept = SetAside(filePath_);
  if (kept.ok()) {
    problems_.push_back({filePath_, message, *kept});
    stamp_ = FileStamp{};
    writeBlocked_ = false;
    return;
  }
  // The broken file stays where it is and must not be written over: writes
  // are refused until it is repaired or removed.
  problems_.push_back({filePath_, message + " (the file could not be set aside: " + kept.status().message() + ")", ""});
  stamp_ = stamp;
  writeBlocked_ = true;
}

LONG Hive::Update(const std::function<LONG(KeyNode&)>& change) {
  Resolve();
  if (!MakeFolders(filePath_.substr(0, filePath_.rfind('/')), 0700).ok()) return ERROR_CANTWRITE;
  auto lock = FileLock::Acquire(lockPath_);
  if (!lock.ok()) return ERROR_CANTWRITE;
  Reload();
  if (writeBlocked_) return ERROR_CANTWRITE;

  KeyNode work = view_;
  const LONG result = change(work);
  if (result != ERROR_SUCCESS || work == view_) return result;
  std::string text = SerializeHive(Diff(seed_, work));
  if (!ReplaceHiveFile(filePath_, text).ok()) return ERROR_CANTWRITE;
  view_ = std::move(work);
  loadedText_ = std::move(text);
  if (auto stamp = StampOf(filePath_); stamp.ok()) stamp_ = *stamp;
  return ERROR_SUCCESS;
}

}  // namespace tellmar::registry
