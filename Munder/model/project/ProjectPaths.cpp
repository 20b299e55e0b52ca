// What a project file may name: single names inside the project folder, never a way out of it.
#include "model/project/ProjectPaths.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

bool IsSingleComponentName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool IsForeignAbsolutePath(const std::string& path) {
  return (path.size() >= 2 && path[1] == ':') || path.rfind("\\\\", 0) == 0;
}

namespace {

// `path` lies below `folder` (both lexically normal, absolute); `orEqual` allows the folder itself.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& folder, bool orEqual) {
  const std::filesystem::path relative = path.lexically_relative(folder);
  if (relative.empty()) return false;
  if (relative == ".") return orEqual;
  return *relative.begin() != "..";
}

// Lexically normal, without a trailing separator (which would count as an empty last component).
std::filesystem::path Normal(const std::string& path) {
  std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

// True for a path that is lexically normal already and has no trailing
// separator: no empty, "." or ".." component. Most paths are; they are
// taken as they stand, which spares the work of taking them apart.
bool IsPlain(std::string_view path) {
  if (path.empty()) return false;
  std::size_t start = path.front() == '/' ? 1 : 0;
  if (start == path.size()) return true;  // the root
  while (true) {
    const std::size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : Normal(canonical.string());
}

}  // namespace

std::string NormalPath(const std::string& path) { return path.empty() || IsPlain(path) ? path : Normal(path).string(); }

bool IsPathInsideFolder(const std::string& path, const std::string& folder) {
  return CInsideFolderCheck(folder).Contains(path);
}

CInsideFolderCheck::CInsideFolderCheck(const std::string& folder) : folder_(folder) {
  if (folder_.empty() || folder_.front() != '/') return;
  normalFolder_ = Normal(folder_);
  folderPrefix_ = normalFolder_.string();
  if (folderPrefix_.back() != '/') folderPrefix_ += '/';
}

bool CInsideFolderCheck::Contains(const std::string& path) {
  if (normalFolder_.empty() || path.empty() || path.front() != '/') return false;
  std::string parent;
  if (IsPlain(path)) {
    if (path.size() <= folderPrefix_.size() || path.compare(0, folderPrefix_.size(), folderPrefix_) != 0) return false;
    parent = path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
  } else {
    const std::filesystem::path normal = Normal(path);
    if (!IsBelow(normal, normalFolder_, false)) return false;
    parent = normal.parent_path().string();
  }
  // The last component itself may be a link (it is the link that is renamed or
  // deleted); the folders above it must not lead elsewhere.
  if (!lastParent_ || parent != *lastParent_) {
    if (canonicalFolder_.empty()) canonicalFolder_ = Canonical(normalFolder_);
    lastParentInside_ = IsBelow(Canonical(parent), canonicalFolder_, true);
    lastParent_ = std::move(parent);
  }
  return lastParentInside_;
}
