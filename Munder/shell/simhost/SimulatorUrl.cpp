// How the simulator host bar turns a URL a simulator asks for into a project path, and images into MIME types.
#include "simhost/SimulatorUrl.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "net/Url.h"

namespace tellmar::simhost {
namespace {

// "." and ".." resolved lexically; a ".." above the root stays at the root.
std::string Canonicalise(const std::string& path) {
  std::vector<std::string_view> segments;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string out;
  for (const std::string_view segment : segments) {
    out += '/';
    out += segment;
  }
  if (out.empty() || (path.size() > 1 && path.back() == '/')) out += '/';
  return out;
}

// Only the path is decoded: a query or fragment stays as it is.
std::string Unescape(const std::string& path) {
  const std::size_t end = std::min({path.find('?'), path.find('#'), path.size()});
  return tellmar::net::PercentDecode(std::string_view(path).substr(0, end)) + path.substr(end);
}

}  // namespace

std::string ResolveSimulatorUrl(std::string_view newUrl, std::string_view currentUrl) {
  std::string path(newUrl);
  if (path.empty() || path[0] != '/') {
    const std::size_t slash = currentUrl.rfind('/');
    const std::string head =
        slash == std::string_view::npos ? std::string("/") : std::string(currentUrl.substr(0, slash));
    path = head + "/" + path;
  }
  std::replace(path.begin(), path.end(), '\\', '/');
  return Unescape(Canonicalise(path));
}

}  // namespace tellmar::simhost

std::string GetMimeTypeFromExtension(std::string_view path) {
  auto endsWith = [path](std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    const std::string_view tail = path.substr(path.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  if (endsWith(".bmp")) return "image/bmp";
  if (endsWith(".gif")) return "image/gif";
  if (endsWith(".jpg") || endsWith(".jpeg")) return "image/jpg";
  if (endsWith(".wbmp")) return "image/vnd.wap.wbmp";
  return {};
}
