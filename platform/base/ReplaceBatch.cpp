// Replacing many files at once: temporaries written, flushed together file by file, renames, folders flushed.
#include "base/ReplaceBatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "FileSyncer.h"
#include "ReplaceSteps.h"

namespace tellmar {
namespace {

using replace::IoError;

struct FolderCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// "a/b/" names the folder "a/b".
std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// `path` is `folder` or lies below it.
bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  if (path.compare(0, folder.size(), folder) != 0) return false;
  return path.size() == folder.size() || path[folder.size()] == '/' || folder == "/";
}

}  // namespace

ReplaceBatch::~ReplaceBatch() { Abandon(); }

Status ReplaceBatch::MakeFolders(const std::string& path, mode_t mode) {
  const std::string folder = WithoutTrailingSlashes(path);
  if (folder.empty()) return IoError("Cannot create the folder", folder, ENOENT);
  if (folders_.count(folder) != 0) return Status::Ok();
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return IoError("Cannot create the folder", folder, ENOTDIR);
    folders_[folder];
    return Status::Ok();
  }
  if (errno != ENOENT) return IoError("Cannot create the folder", folder, errno);
  const auto [parent, name] = replace::SplitFolder(folder);
  if (Status made = MakeFolders(parent, mode); !made.ok()) return made;
  if (::mkdir(folder.c_str(), mode) != 0) {
    if (errno != EEXIST) return IoError("Cannot create the folder", folder, errno);
    // Made by someone else meanwhile: a folder like any that was there.
    if (::stat(folder.c_str(), &st) != 0) return IoError("Cannot create the folder", folder, errno);
    if (!S_ISDIR(st.st_mode)) return IoError("Cannot create the folder", folder, ENOTDIR);
    folders_[folder];
    return Status::Ok();
  }
  Folder& made = folders_[folder];
  made.created = true;
  // The new folder's name is on disk only once its parent is flushed.
  madeIn_.push_back(parent);
  return Status::Ok();
}

Result<ReplaceBatch::Folder*> ReplaceBatch::FolderOf(const std::string& path) {
  const std::string folder = WithoutTrailingSlashes(path);
  if (auto known = folders_.find(folder); known != folders_.end()) return &known->second;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return IoError("Cannot create a temporary file in", folder, errno);
  if (!S_ISDIR(st.st_mode)) return IoError("Cannot create a temporary file in", folder, ENOTDIR);
  return &folders_[folder];
}

void ReplaceBatch::RemoveStale(Folder& folder, const std::string& path, const std::string& name) {
  if (!folder.swept) {
    // One look at the folder serves every file staged into it.
    folder.swept = true;
    std::unique_ptr<DIR, FolderCloser> dir(::opendir(path.c_str()));
    if (dir) {
      constexpr std::size_t kTail = sizeof(".tellmar-00000000") - 1;
      while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view found = entry->d_name;
        if (found.size() <= kTail + 1 || found[0] != '.') continue;
        const std::string_view target = found.substr(1, found.size() - 1 - kTail);
        if (IsTemporaryNameOf(found, target)) folder.stale[std::string(target)].emplace_back(found);
      }
    }
  }
  const auto stale = folder.stale.find(name);
  if (stale == folder.stale.end()) return;
  for (const std::string& candidate : stale->second) replace::RemoveIfAbandoned(path + "/" + candidate);
  folder.stale.erase(stale);
}

Status ReplaceBatch::Stage(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  Result<replace::Target> examined = replace::Examine(path);
  if (!examined.ok()) return examined.status();
  const replace::Target& target = *examined;
  Result<Folder*> folder = FolderOf(target.folder);
  if (!folder.ok()) return folder.status();
  if (!(*folder)->created) RemoveStale(**folder, target.folder, target.name);

  std::string temporary;
  Result<UniqueFd> created =
      replace::CreateTemporary(target.folder, target.name, replace::TemporaryMode(target, options), false, temporary);
  if (!created.ok()) return created.status();
  UniqueFd fd = std::move(*created);
  Status status = WriteAll(fd.get(), bytes);
  if (!status.ok()) status = IoError("Cannot write", temporary, status.sysError());
  if (status.ok()) status = replace::TakeOverPermissions(fd.get(), temporary, target);
  if (const int closed = fd.Close(); status.ok() && closed != 0) status = IoError("Cannot write", temporary, closed);
  if (!status.ok()) {
    ::unlink(temporary.c_str());
    return status;
  }
  staged_.push_back(Staged{std::move(temporary), target.path, path, target.folder});
  stagedBytes_ += bytes.size();
  return Status::Ok();
}

void ReplaceBatch::SyncFolders(const std::vector<std::string>& renamedInto, std::vector<Status>& statuses) {
  std::vector<std::string> folders = renamedInto;
  folders.insert(folders.end(), madeIn_.begin(), madeIn_.end());
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  FileSyncer syncer;
  for (std::size_t i = 0; i < folders.size(); ++i) syncer.Add(i, folders[i]);
  // A folder that may not keep its entries fails every file it leads to:
  // those may be gone after a crash.
  for (const auto& [i, error] : syncer.Finish()) {
    for (std::size_t file = 0; file < staged_.size(); ++file) {
      if (statuses[file].ok() && IsAtOrBelow(staged_[file].folder, folders[i])) {
        statuses[file] = IoError("Cannot write", staged_[file].shownPath, error);
      }
    }
  }
  madeIn_.clear();
}

std::vector<Status> ReplaceBatch::Commit() {
  std::vector<Status> statuses(staged_.size());
  // Every temporary on disk before any rename: a crash then finds each
  // target old, or new and whole.
  FileSyncer syncer;
  for (std::size_t i = 0; i < staged_.size(); ++i) syncer.Add(i, staged_[i].temporary);
  for (const auto& [i, error] : syncer.Finish()) statuses[i] = IoError("Cannot write", staged_[i].shownPath, error);
  std::vector<std::string> renamedInto;
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    const Staged& file = staged_[i];
    if (statuses[i].ok()) {
      // What changed since staging: a file made read-only is still kept.
      struct stat st {};
      if (::lstat(file.target.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        statuses[i] = replace::CheckReplaceable(file.shownPath, st);
      }
    }
    if (statuses[i].ok() && ::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      statuses[i] = IoError("Cannot replace", file.shownPath, errno);
    }
    if (statuses[i].ok()) {
      if (renamedInto.empty() || renamedInto.back() != file.folder) renamedInto.push_back(file.folder);
    } else {
      ::unlink(file.temporary.c_str());
    }
  }
  // The renames, and the folders made, reach the disk with their folders.
  SyncFolders(renamedInto, statuses);
  staged_.clear();
  stagedBytes_ = 0;
  return statuses;
}

void ReplaceBatch::Abandon() {
  for (const Staged& file : staged_) ::unlink(file.temporary.c_str());
  staged_.clear();
  stagedBytes_ = 0;
  madeIn_.clear();
}

}  // namespace tellmar
