// Replacing many files at once, each whole or not at all, the flushes to disk overlapped.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/File.h"

namespace tellmar {

namespace replace {
class TemporaryNames;
}  // namespace replace
class WritebackStarter;

/// Writes many files the way ReplaceFile writes one, but without waiting for
/// the disk file by file: Stage writes each file's bytes into a temporary
/// beside it (the same ".NAME.tellmar-XXXXXXXX" names, the same refusals: a
/// file whose mode lets nobody write it is never replaced); Commit flushes
/// every staged temporary to disk, many at once from a few threads, renames
/// each over its target, then flushes each folder renamed into, and the
/// parent of each folder made, once. Only our own files are flushed, never a
/// whole file system, so no other program's writes are waited for. When
/// Commit reports a file replaced, it is on the disk. A crash or a kill at
/// any moment leaves every target its old or its whole new self; temporaries
/// left by a kill go with the next save of their file. Abandon (and the
/// destructor) removes the staged temporaries and leaves the targets as they
/// were.
///
/// MakeFolders creates folders once per batch; a folder it created holds no
/// stale temporaries and is never searched for them, a folder that was there
/// is searched once, at the first file staged into it.
///
/// Unlike ReplaceFile's, the temporaries are not locked while they wait for
/// the commit: a cleaner of another process may take one away, and that
/// file's commit then fails (ENOENT); nothing else is lost.
///
/// Each temporary stays open from its writing to its flush, as far as the
/// process may open files: up to half its limit on open files (the soft
/// limit raised to the hard one once that half is reached). Past that, a
/// temporary is closed once written and reopened for its flush.
/// The disk starts writing each temporary kept open as soon as it is staged,
/// asked from a thread of the batch's own, so that the commit's flushes
/// mostly find the data written.
///
/// One thread uses a batch at a time.
class ReplaceBatch {
 public:
  ReplaceBatch();
  ~ReplaceBatch();
  ReplaceBatch(const ReplaceBatch&) = delete;
  ReplaceBatch& operator=(const ReplaceBatch&) = delete;

  /// Creates every missing folder of `folder` with `mode` (less the umask),
  /// each at most once in the batch's life. ENOTDIR when something else is
  /// in the way.
  Status MakeFolders(const std::string& folder, mode_t mode = 0777);

  /// Writes `bytes` into a temporary file beside `path` for the next Commit.
  /// Refused as ReplaceFile refuses; on failure nothing is left behind. The
  /// folder must exist.
  Status Stage(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {});

  /// Files staged since the last Commit, and their bytes.
  std::size_t StagedFiles() const { return staged_.size(); }
  std::size_t StagedBytes() const { return stagedBytes_; }

  /// Replaces every staged file: one status per file, in the order staged.
  /// A file that became read-only, or a folder, since it was staged is kept
  /// (its temporary removed); a failed flush of a file fails that file (its
  /// target kept), a failed flush of a folder the files it leads to. The
  /// batch is empty afterwards and can stage again.
  std::vector<Status> Commit();

  /// Removes every staged temporary; the targets stay as they were.
  void Abandon();

 private:
  struct Staged {
    std::string temporary;
    std::string target;
    std::string shownPath;  // as the caller named it, for messages
    std::string folder;
    UniqueFd fd;  // the temporary, open until its flush; none past the limit
  };
  struct Folder {
    bool created = false;                                             // made by this batch: no stale temporaries in it
    bool swept = false;                                               // searched for stale temporaries already
    std::unordered_map<std::string, std::vector<std::string>> stale;  // by target name
  };

  // The folder's record, examined on first use.
  Result<Folder*> FolderOf(const std::string& folder);
  // Removes what killed replaces left for `name` in `folder`.
  void RemoveStale(Folder& folder, const std::string& path, const std::string& name);
  // Whether another temporary may stay open until the commit.
  bool MayKeepOpen();
  // Renames a flushed temporary over its target, or removes it when its
  // file failed (`status`, the rename): true when renamed.
  bool PutInPlace(const Staged& file, Status& status);
  // Renames the flushed temporaries into place folder by folder and flushes
  // each folder renamed into, and the parents of the folders made; the files
  // a failed one leads to fail.
  void PutInPlaceAndSyncFolders(std::vector<Status>& statuses);

  std::unordered_map<std::string, Folder> folders_;
  std::vector<std::string> madeIn_;  // parents of the folders made since the last commit
  std::vector<Staged> staged_;
  std::size_t stagedBytes_ = 0;
  std::unique_ptr<replace::TemporaryNames> names_;
  // Starts each kept-open temporary's writing while the next is staged.
  std::unique_ptr<WritebackStarter> writeback_;
  std::size_t open_ = 0;       // temporaries open now
  std::size_t openLimit_ = 0;  // how many may be
  int limitLooks_ = 0;         // 1: the soft limit seen, 2: raised as far as allowed
};

}  // namespace tellmar
