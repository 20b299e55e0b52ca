// Names and paths of project entries: single names, foreign paths, and what lies inside the project folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// True for a name that stays inside the folder it is joined to: not empty,
/// not "." or "..", without '/', '\' or a NUL character.
bool IsSingleComponentName(const std::string& name);

/// True for a path absolute on the system a project was made on that means
/// nothing here: a drive (C:\Shared\logo.gif) or a network share
/// (\\server\x). Such a path names no file on this machine.
bool IsForeignAbsolutePath(const std::string& path);

/// `path` with "." and ".." components resolved by its text alone, without a
/// trailing '/' (the root stays "/"); "" stays "".
std::string NormalPath(const std::string& path);

/// True when `path` (absolute, native) names something strictly inside
/// `folder`: its components, symbolic links of the folders above it resolved,
/// lead into `folder` and it is not `folder` itself. False for a relative
/// path, a path that climbs out with "..", and an empty folder.
bool IsPathInsideFolder(const std::string& path, const std::string& folder);

/// IsPathInsideFolder for many paths under one folder in a row, such as the
/// entries of folders being listed: the folder, and each folder the paths
/// lie in, is looked up on disk once, not once per path. It keeps what it
/// looked up, so it serves one batch of paths, not a whole run.
class CInsideFolderCheck {
 public:
  explicit CInsideFolderCheck(const std::string& folder);
  const std::string& GetFolder() const { return folder_; }
  /// IsPathInsideFolder(path, GetFolder()).
  bool Contains(const std::string& path);

 private:
  std::string folder_;
  std::filesystem::path normalFolder_;
  std::string folderPrefix_;  // the normal folder with one '/' at its end
  std::filesystem::path canonicalFolder_;
  std::optional<std::string> lastParent_;  // the folder of the last path, and whether it leads inside
  bool lastParentInside_ = false;
};
