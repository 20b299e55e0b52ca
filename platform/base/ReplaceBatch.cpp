// Replacing many files at once: temporaries written, flushed together file by file, renames, folders flushed.
#include "base/ReplaceBatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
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

// How many temporaries may stay open: half of the files the process may
// open, the other half left to the rest of it. With `raise`, the soft limit
// is raised to the hard one first.
std::size_t TemporariesToKeepOpen(bool raise) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (raise && limit.rlim_cur < limit.rlim_max) {
    struct rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // An unlimited limit is still more than a batch ever stages.
  return static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, rlim_t{1} << 30) / 2);
}

}  // namespace

ReplaceBatch::ReplaceBatch()
    : names_(std::make_unique<replace::TemporaryNames>()), writeback_(std::make_unique<WritebackStarter>()) {}

ReplaceBatch::~ReplaceBatch() { Abandon(); }

bool ReplaceBatch::MayKeepOpen() {
  // The soft limit first; only a batch that outgrows it raises it.
  while (open_ >= openLimit_ && limitLooks_ < 2) openLimit_ = TemporariesToKeepOpen(++limitLooks_ == 2);
  return open_ < openLimit_;
}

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
  Result<UniqueFd> created = replace::CreateTemporary(
      target.folder, target.name, replace::TemporaryMode(target, options), false, temporary, names_.get());
  if (!created.ok()) return created.status();
  UniqueFd fd = std::move(*created);
  Status status = WriteAll(fd.get(), bytes);
  if (!status.ok()) status = IoError("Cannot write", temporary, status.sysError());
  if (status.ok()) status = replace::TakeOverPermissions(fd.get(), temporary, target);
  // Kept open for its flush: no second opening of the file by its name.
  const bool keepOpen = status.ok() && MayKeepOpen();
  if (!keepOpen) {
    if (const int closed = fd.Close(); status.ok() && closed != 0) status = IoError("Cannot write", temporary, closed);
  }
  if (!status.ok()) {
    ::unlink(temporary.c_str());
    return status;
  }
  if (keepOpen) {
    ++open_;
    writeback_->Start(fd.get());
  }
  staged_.push_back(Staged{std::move(temporary), target.path, path, target.folder, std::move(fd)});
  stagedBytes_ += bytes.size();
  return Status::Ok();
}

bool ReplaceBatch::PutInPlace(const Staged& file, Status& status) {
  if (status.ok()) {
    // What changed since staging: a file made read-only is still kept.
    struct stat st {};
    if (::lstat(file.target.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
      status = replace::CheckReplaceable(file.shownPath, st);
  }
  if (status.ok() && ::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    status = IoError("Cannot replace", file.shownPath, errno);
  }
  if (status.ok()) return true;
  ::unlink(file.temporary.c_str());
  return false;
}

void ReplaceBatch::PutInPlaceAndSyncFolders(std::vector<Status>& statuses) {
  // One task a folder: its files renamed in the order staged (a file staged
  // twice ends as staged last), then the folder flushed. Folders apart go at
  // once: a thousand renames and dozens of flushes overlap.
  struct Task {
    std::string folder;
    std::vector<std::size_t> files;
    bool made = false;  // a folder was made in it: its entry needs the flush
    int error = 0;
  };
  std::vector<Task> tasks;
  std::unordered_map<std::string_view, std::size_t> taskOf;  // names kept in staged_ and madeIn_
  auto taskFor = [&](const std::string& folder) -> Task& {
    const auto [found, added] = taskOf.try_emplace(folder, tasks.size());
    if (added) tasks.push_back(Task{folder, {}, false, 0});
    return tasks[found->second];
  };
  for (std::size_t i = 0; i < staged_.size(); ++i) taskFor(staged_[i].folder).files.push_back(i);
  for (const std::string& parent : madeIn_) taskFor(parent).made = true;
  ForEachInParallel(tasks.size(), FileSyncer::kThreads, [&](std::size_t t) {
    Task& task = tasks[t];
    bool changed = task.made;
    for (const std::size_t file : task.files) changed = PutInPlace(staged_[file], statuses[file]) || changed;
    if (changed) task.error = FlushPath(task.folder);
  });
  // A folder that may not keep its entries fails every file it leads to:
  // those may be gone after a crash.
  for (const Task& task : tasks) {
    if (task.error == 0) continue;
    for (std::size_t file = 0; file < staged_.size(); ++file) {
      if (statuses[file].ok() && IsAtOrBelow(staged_[file].folder, task.folder)) {
        statuses[file] = IoError("Cannot write", staged_[file].shownPath, task.error);
      }
    }
  }
  madeIn_.clear();
}

std::vector<Status> ReplaceBatch::Commit() {
  std::vector<Status> statuses(staged_.size());
  // The starter lets go of the descriptors before the syncer closes them.
  writeback_->Wait();
  // Every temporary on disk before any rename: a crash then finds each
  // target old, or new and whole.
  FileSyncer syncer;
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    Staged& file = staged_[i];
    if (file.fd.valid()) {
      // Its writing was started as it was staged.
      syncer.Add(i, std::move(file.fd), true);
    } else {
      syncer.Add(i, file.temporary);
    }
  }
  open_ = 0;
  for (const auto& [i, error] : syncer.Finish()) statuses[i] = IoError("Cannot write", staged_[i].shownPath, error);
  // The renames, and the folders made, reach the disk with their folders.
  PutInPlaceAndSyncFolders(statuses);
  staged_.clear();
  stagedBytes_ = 0;
  return statuses;
}

void ReplaceBatch::Abandon() {
  writeback_->Wait();
  for (const Staged& file : staged_) ::unlink(file.temporary.c_str());
  staged_.clear();
  open_ = 0;
  stagedBytes_ = 0;
  madeIn_.clear();
}

}  // namespace tellmar
