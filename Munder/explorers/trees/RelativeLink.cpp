// The link from a page to another entry of its project, as the page writes it.
#include "explorers/RelativeLink.h"

#include <filesystem>

namespace tellmar {

std::string RelativeLink(const std::string& pagePath, const std::string& entryPath) {
  namespace fs = std::filesystem;
  auto slashes = [](std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    return fs::path(path).lexically_normal();
  };
  const fs::path relative = slashes(entryPath).lexically_relative(slashes(pagePath).parent_path());
  std::string link;
  for (char c : relative.generic_string()) {
    if (c == ' ') {
      link += "%20";
    } else {
      link += c;
    }
  }
  return link;
}

}  // namespace tellmar
