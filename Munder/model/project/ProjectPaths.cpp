// What a project file may name: single names inside the project folder, never a way out of it.
#include "model/project/ProjectPaths.h"

#include <filesystem>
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

std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : Normal(canonical.string());
}

}  // namespace

std::string NormalPath(const std::string& path) { return path.empty() ? path : Normal(path).string(); }

bool IsPathInsideFolder(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.empty() || path.front() != '/' || folder.front() != '/') return false;
  const std::filesystem::path normal = Normal(path);
  const std::filesystem::path normalFolder = Normal(folder);
  if (!IsBelow(normal, normalFolder, false)) return false;
  // The last component itself may be a link (it is the link that is renamed or
  // deleted); the folders above it must not lead elsewhere.
  std::filesystem::path parent = normal.parent_path();
  return IsBelow(Canonical(parent), Canonical(normalFolder), true);
}
