// The shell's file operations on disk, through GIO: copy, move, rename, delete and the trash.
#include "shell/GioFileOperations.h"

#include <gio/gio.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "model/services/Prompter.h"
#include "model/services/ShellServices.h"

namespace tellmar {
namespace {

// Carries out a copy, move, rename or delete request through GIO and reports the result as an
// errno value. Execute builds a Run for each request; its Plan turns the sources and destinations
// into checked pairs before the disk is changed, then Go handles the pairs in order until one
// fails or the user stops. Transfer settles a clash with an existing target, and CopyOrMove does
// the work, going through folders by recursion. The flags stopped_ and aborted_ carry the user's
// answers back to Go, since a refused step itself returns 0.
struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using FilePtr = std::unique_ptr<GFile, ObjectUnref>;
using InfoPtr = std::unique_ptr<GFileInfo, ObjectUnref>;
using EnumeratorPtr = std::unique_ptr<GFileEnumerator, ObjectUnref>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

FilePtr FileFor(const std::string& path) { return FilePtr(g_file_new_for_path(path.c_str())); }

// Takes ownership of the error and frees it, so the caller must not use it afterwards. A null
// error or one from another domain becomes EIO, so a failure never reads as 0.
int ErrnoFrom(GError* error) {
  std::unique_ptr<GError, ErrorFree> owned(error);
  if (error == nullptr || error->domain != G_IO_ERROR) return EIO;
  switch (error->code) {
    case G_IO_ERROR_NOT_FOUND: return ENOENT;
    case G_IO_ERROR_EXISTS: return EEXIST;
    case G_IO_ERROR_IS_DIRECTORY: return EISDIR;
    case G_IO_ERROR_NOT_DIRECTORY: return ENOTDIR;
    case G_IO_ERROR_NOT_EMPTY: return ENOTEMPTY;
    case G_IO_ERROR_PERMISSION_DENIED: return EACCES;
    case G_IO_ERROR_NO_SPACE: return ENOSPC;
    case G_IO_ERROR_NOT_SUPPORTED: return ENOTSUP;
    case G_IO_ERROR_READ_ONLY: return EROFS;
    case G_IO_ERROR_CANCELLED: return ECANCELED;
    default: return EIO;
  }
}

// Links are not followed: a link to a folder counts as a link, so DeleteForGood removes the link
// and leaves the folder it points to. A file that is absent or cannot be queried gives
// G_FILE_TYPE_UNKNOWN, which Exists reads as absent.
GFileType TypeOf(GFile* file) { return g_file_query_file_type(file, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr); }

bool Exists(const std::string& path) { return TypeOf(FileFor(path).get()) != G_FILE_TYPE_UNKNOWN; }
bool IsFolder(const std::string& path) { return TypeOf(FileFor(path).get()) == G_FILE_TYPE_DIRECTORY; }

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// True when `path` is `folder` or lies below it, compared as written.
bool IsSameOrBelow(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  // The closing slash keeps siblings apart: "/a/bc" is not below "/a/b", because it does not start
  // with "/a/b/".
  const std::string prefix = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

// The names in a folder, without "." and "..".
int ListFolder(GFile* folder, std::vector<std::string>* names) {
  GError* error = nullptr;
  EnumeratorPtr children(g_file_enumerate_children(folder, G_FILE_ATTRIBUTE_STANDARD_NAME,
                                                   G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, &error));
  if (!children) return ErrnoFrom(error);
  for (;;) {
    // Null means either the end of the folder or a failure; only the error, tested after the loop,
    // tells them apart.
    InfoPtr info(g_file_enumerator_next_file(children.get(), nullptr, &error));
    if (!info) break;
    names->push_back(g_file_info_get_name(info.get()));
  }
  return error != nullptr ? ErrnoFrom(error) : 0;
}

// One operation's run: the request, the services it reports to, its outcome.
class Run {
 public:
  Run(const FileOperationRequest& request, const GioFileOperations::TargetCheck& allowed,
      const GioFileOperations::Progress& progress)
      : request_(request), allowed_(allowed), progress_(progress) {}

  FileOperationOutcome Go() {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (int error = Plan(&pairs)) return {error, false};
    for (const auto& [source, target] : pairs) {
      const int error = request_.kind == FileOperationKind::Delete ? Delete(source) : Transfer(source, target);
      // A stop reaches this line as error 0 with stopped_ set, and is reported as ECANCELED. Pairs
      // already handled are not undone.
      if (error != 0 || stopped_) return {error != 0 ? error : ECANCELED, true};
    }
    // With three sources and No answered for one, the other two are still carried out and the
    // result is error 0 with the flag true.
    return {0, aborted_};
  }

 private:
  bool Allowed(const std::string& path) const {
    // Relative and empty paths are refused; without a check installed, every absolute path passes.
    return !path.empty() && path.front() == '/' && (!allowed_ || allowed_(path));
  }

  // Which source goes where; every path checked before anything is touched.
  int Plan(std::vector<std::pair<std::string, std::string>>* pairs) const {
    const auto& sources = request_.sources;
    const auto& destinations = request_.destinations;
    const bool deleting = request_.kind == FileOperationKind::Delete;
    const bool renaming = request_.kind == FileOperationKind::Rename;
    if (sources.empty() || (!deleting && destinations.empty())) return EINVAL;
    // Pairwise means each destination is a full target path; otherwise the single destination is a
    // folder that receives every source. Copying "/a/x.txt" to "/b" targets "/b/x.txt" when "/b"
    // is a folder, but "/b" itself when nothing is there. Equal counts above one always go
    // pairwise, and a rename must be pairwise.
    const bool pairwise = !deleting && destinations.size() == sources.size() &&
                          (renaming || sources.size() > 1 || !IsFolder(destinations[0]));
    if (!deleting && !pairwise && (renaming || destinations.size() != 1)) return EINVAL;
    for (size_t i = 0; i < sources.size(); ++i) {
      const std::string& source = sources[i];
      std::string target;
      if (!deleting) target = pairwise ? destinations[i] : Join(destinations[0], BaseName(source));
      if (!Allowed(source) || (!deleting && !Allowed(target))) return EACCES;
      if (!Exists(source)) return ENOENT;
      // A folder copied or moved into itself would never end.
      if (!deleting && target != source && IsSameOrBelow(target, source)) return EINVAL;
      pairs->emplace_back(source, target);
    }
    return 0;
  }

  bool Tell(const std::string& path) {
    // Once set, stopped_ is not cleared, so every later call returns false too.
    if (progress_ && !progress_(path)) stopped_ = true;
    return !stopped_;
  }

  int Delete(const std::string& path) {
    if (!Tell(path)) return 0;
    FilePtr file = FileFor(path);
    GError* error = nullptr;
    // With undo asked for, a file the trash cannot take stays where it is.
    if (request_.flags.allowUndo) return g_file_trash(file.get(), nullptr, &error) ? 0 : ErrnoFrom(error);
    return DeleteForGood(file.get());
  }

  int DeleteForGood(GFile* file) {
    // Children go first because g_file_delete removes a folder only when it is empty. The first
    // failure ends the walk, with what was deleted before it already gone.
    if (TypeOf(file) == G_FILE_TYPE_DIRECTORY) {
      std::vector<std::string> names;
      if (int e = ListFolder(file, &names)) return e;
      for (const std::string& name : names) {
        FilePtr child(g_file_get_child(file, name.c_str()));
        if (int e = DeleteForGood(child.get())) return e;
      }
    }
    GError* error = nullptr;
    return g_file_delete(file, nullptr, &error) ? 0 : ErrnoFrom(error);
  }

  // What to do with a target that exists: 0 go on (replacing), or skip.
  enum class Collision { Replace, Skip, Stop };
  // No skips this one target and lets the run go on; Cancel also sets stopped_, which ends it in
  // Go. Both set aborted_. With noConfirmation nothing is asked and the target is replaced.
  Collision AskReplace(const std::string& target) {
    if (request_.flags.noConfirmation) return Collision::Replace;
    const std::string what = IsFolder(target) ? "folder" : "file";
    const int answer = GetPrompter().MessageBox(
        "A " + what + " named \"" + target + "\" already exists. Would you like to replace it?", "",
        MB_YESNOCANCEL | MB_ICONQUESTION, 0);
    if (answer == IDYES) return Collision::Replace;
    aborted_ = true;
    if (answer == IDCANCEL) stopped_ = true;
    return answer == IDCANCEL ? Collision::Stop : Collision::Skip;
  }

  int Transfer(const std::string& source, std::string target) {
    if (!Tell(source)) return 0;
    // Moving or renaming a path to itself succeeds with nothing done. It is tested before the
    // collision check, which would otherwise find the source as its own obstacle and fail a rename
    // with EEXIST.
    if (target == source && request_.kind != FileOperationKind::Copy) return 0;
    const bool renaming = request_.kind == FileOperationKind::Rename;
    bool replace = false;
    if (Exists(target)) {
      if (renaming) return EEXIST;
      // Copying a file onto itself makes a duplicate under a free name: "/a/b.txt" becomes "/a/b
      // (2).txt". Since that name is unused, replace stays false.
      if (request_.flags.renameOnCollision || target == source) {
        target = FreeCollisionName(target);
      } else {
        switch (AskReplace(target)) {
          case Collision::Skip: return 0;
          case Collision::Stop: return 0;
          case Collision::Replace: replace = true; break;
        }
      }
    }
    const bool moving = request_.kind != FileOperationKind::Copy;
    return CopyOrMove(source, target, moving, replace);
  }

  int CopyOrMove(const std::string& source, const std::string& target, bool moving, bool replace) {
    FilePtr from = FileFor(source);
    FilePtr to = FileFor(target);
    const bool folder = TypeOf(from.get()) == G_FILE_TYPE_DIRECTORY;
    // Overwrite is asked for only when the source is not a folder; folders are merged by
    // CopyFolder instead.
    const GFileCopyFlags flags =
        static_cast<GFileCopyFlags>(G_FILE_COPY_NOFOLLOW_SYMLINKS | (replace && !folder ? G_FILE_COPY_OVERWRITE : 0));
    GError* error = nullptr;
    // A folder whose target exists skips g_file_move, which does not merge folders, and goes on to
    // the copy and removal below.
    if (moving && !(folder && Exists(target))) {
      if (g_file_move(from.get(), to.get(), flags, nullptr, nullptr, nullptr, &error)) return 0;
      // A folder on another disk is copied, then removed.
      if (!folder || !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_RECURSE)) return ErrnoFrom(error);
      // Only a folder gets past here, so the file branch below, which passes error to GIO again,
      // is never reached with this freed pointer.
      g_error_free(error);
    }
    if (!folder) {
      // A file does not replace a folder by copying, even after a Yes: the folder and its contents
      // stay.
      if (replace && TypeOf(to.get()) == G_FILE_TYPE_DIRECTORY) return EISDIR;
      return g_file_copy(from.get(), to.get(), flags, nullptr, nullptr, nullptr, &error) ? 0 : ErrnoFrom(error);
    }
    if (int e = CopyFolder(from.get(), to.get(), target)) return e;
    return moving ? DeleteForGood(from.get()) : 0;
  }

  // A folder's tree into `to`, merging with what is there (files replaced).
  int CopyFolder(GFile* from, GFile* to, const std::string& target) {
    const GFileType existing = TypeOf(to);
    // A folder cannot merge into a file or a link. This holds at every depth, as each subfolder
    // comes through here again.
    if (existing != G_FILE_TYPE_UNKNOWN && existing != G_FILE_TYPE_DIRECTORY) return ENOTDIR;
    GError* error = nullptr;
    if (existing == G_FILE_TYPE_UNKNOWN && !g_file_make_directory(to, nullptr, &error)) return ErrnoFrom(error);
    std::vector<std::string> names;
    if (int e = ListFolder(from, &names)) return e;
    for (const std::string& name : names) {
      FilePtr child(g_file_get_child(from, name.c_str()));
      FilePtr childTarget(g_file_get_child(to, name.c_str()));
      if (!Tell(Join(target, name))) return 0;
      if (TypeOf(child.get()) == G_FILE_TYPE_DIRECTORY) {
        if (int e = CopyFolder(child.get(), childTarget.get(), Join(target, name))) return e;
        continue;
      }
      // Files inside the tree are overwritten without a question of their own; AskReplace is put
      // only for the top target.
      const auto flags = static_cast<GFileCopyFlags>(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_OVERWRITE);
      if (!g_file_copy(child.get(), childTarget.get(), flags, nullptr, nullptr, nullptr, &error))
        return ErrnoFrom(error);
    }
    return 0;
  }

  const FileOperationRequest& request_;
  const GioFileOperations::TargetCheck& allowed_;
  const GioFileOperations::Progress& progress_;
  bool aborted_ = false;
  bool stopped_ = false;
};

}  // namespace

// Numbers start at 2 and go up until a name is unused: with "b.txt" and "b (2).txt" present, the
// result is "b (3).txt". The name is only looked up, not reserved.
std::string FreeCollisionName(const std::string& path) {
  if (!Exists(path)) return path;
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // The dot must come after the first character of the name. In "/a/.profile" the slash is at 2
  // and the dot at 3, so there is no extension and the number goes at the end. A dot in a parent
  // folder fails the same test, and a folder's own name is never split.
  const bool hasExtension = dot != std::string::npos && dot > slash + 1 && !IsFolder(path);
  const std::string stem = hasExtension ? path.substr(0, dot) : path;
  const std::string extension = hasExtension ? path.substr(dot) : std::string();
  for (int n = 2;; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
    if (!Exists(candidate)) return candidate;
  }
}

FileOperationOutcome GioFileOperations::Execute(const FileOperationRequest& request) {
  const int kind = static_cast<int>(request.kind);
  // Values outside 1 to 4 must stop here, because Transfer treats whatever is not a copy as a
  // move.
  if (kind < 1 || kind > 4) return {EINVAL, false};
  // Run keeps references to the request and the callbacks, which is enough because it lives only
  // for this statement.
  return Run(request, allowed_, progress_).Go();
}

}  // namespace tellmar
