// Replacing many files at once: temporaries written, one sync of each file system, renames, folders flushed.
#include "base/ReplaceBatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <unordered_set>
#include <utility>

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

}  // namespace

ReplaceBatch::~ReplaceBatch() { Abandon(); }

Status ReplaceBatch::MakeFolders(const std::string& path, mode_t mode) {
  const std::string folder = WithoutTrailingSlashes(path);
  if (folder.empty()) return IoError("Cannot create the folder", folder, ENOENT);
  if (folders_.count(folder) != 0) return Status::Ok();
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return IoError("Cannot create the folder", folder, ENOTDIR);
    folders_[folder].device = st.st_dev;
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
    folders_[folder].device = st.st_dev;
    return Status::Ok();
  }
  Folder& made = folders_[folder];
  made.device = folders_[parent].device;
  made.created = true;
  return Status::Ok();
}

Result<ReplaceBatch::Folder*> ReplaceBatch::FolderOf(const std::string& path) {
  const std::string folder = WithoutTrailingSlashes(path);
  if (auto known = folders_.find(folder); known != folders_.end()) return &known->second;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return IoError("Cannot create a temporary file in", folder, errno);
  if (!S_ISDIR(st.st_mode)) return IoError("Cannot create a temporary file in", folder, ENOTDIR);
  Folder& record = folders_[folder];
  record.device = st.st_dev;
  return &record;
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
  // A sync reports the write errors of its file system since it was opened:
  // opened before the first write of the round, it misses none of ours.
  if (syncFds_.count((*folder)->device) == 0) {
    syncFds_.emplace((*folder)->device, UniqueFd(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
  }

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
  staged_.push_back(Staged{std::move(temporary), target.path, path, target.folder, (*folder)->device});
  stagedBytes_ += bytes.size();
  return Status::Ok();
}

void ReplaceBatch::Flush(std::vector<Status>& statuses) {
  for (auto& [device, fd] : syncFds_) {
    if (fd.valid() && ::syncfs(fd.get()) == 0) continue;
    // The file system could not vouch for everything: each file on its own.
    for (std::size_t i = 0; i < staged_.size(); ++i) {
      if (staged_[i].device != device) continue;
      UniqueFd file(::open(staged_[i].temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
      if (!file.valid() || ::fsync(file.get()) != 0) statuses[i] = IoError("Cannot write", staged_[i].shownPath, errno);
    }
  }
}

std::vector<Status> ReplaceBatch::Commit() {
  std::vector<Status> statuses(staged_.size());
  // Every temporary on disk before any rename: a crash then finds each
  // target old, or new and whole.
  Flush(statuses);
  std::unordered_set<std::string> renamedInto;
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
      renamedInto.insert(file.folder);
    } else {
      ::unlink(file.temporary.c_str());
    }
  }
  // The renames reach the disk with their folders.
  for (const std::string& folder : renamedInto) replace::SyncFolder(folder);
  staged_.clear();
  stagedBytes_ = 0;
  syncFds_.clear();
  return statuses;
}

void ReplaceBatch::Abandon() {
  for (const Staged& file : staged_) ::unlink(file.temporary.c_str());
  staged_.clear();
  stagedBytes_ = 0;
  syncFds_.clear();
}

}  // namespace tellmar
