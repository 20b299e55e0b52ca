/*
 * Checks names and relative paths by their text alone; both slashes separate components, so
 * "a/../b", "/a", "a//b" and "a/" are refused.
 */
#include "model/ProjectPaths.h"

bool IsSingleComponentName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the zero byte in the set.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool IsProjectRelativePath(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return false;  // a Windows drive: absolute elsewhere
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find_first_of("/\\", start);
    if (!IsSingleComponentName(path.substr(start, end == std::string::npos ? end : end - start))) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}
