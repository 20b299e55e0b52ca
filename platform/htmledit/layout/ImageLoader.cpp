// Where pictures may come from, and their cache.
#include "ImageLoader.h"

#include <sys/stat.h>

#include <filesystem>

#include "base/File.h"

namespace tellmar::htmledit {

namespace {

namespace fs = std::filesystem;

// Maps a picture source to a canonical path inside an allowed folder, then decodes the file and
// caches the result. Load asks Resolve for the path on every call, before it looks at the cache,
// so a cached picture is still subject to the current folders. Resolve uses the folders and base
// stored by SetFolders and SetBase, and gives nothing until at least one existing folder is set.
std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// %XX escapes of a URL path.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto hex = [](char c) {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // Both digits must be present and valid, otherwise the percent sign is kept as it is. "%41"
    // gives 4 * 16 + 1 = 65, the letter A.
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A file URL or path as a local path; "" for other schemes.
std::string LocalPath(std::string_view ref) {
  std::string s(ref);
  for (char& c : s) {
    if (c == '\\') c = '/';  // stored data written on Windows
  }
  const std::size_t colon = s.find(':');
  const std::size_t slash = s.find('/');
  // A colon counts as the end of a scheme only before the first slash, so "a/b:c.png" is a path,
  // while "C:/x.png" has the scheme "c" and is refused.
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
    std::string scheme = s.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "file") return {};
    std::string rest = s.substr(colon + 1);
    if (rest.starts_with("//")) {
      rest = rest.substr(2);
      const std::size_t pathStart = rest.find('/');
      const std::string host = rest.substr(0, pathStart);
      if (!host.empty() && host != "localhost") return {};
      rest = pathStart == std::string::npos ? std::string("/") : rest.substr(pathStart);
    }
    s = rest;
  }
  // The query and fragment are cut before unescaping, so an escaped "%3F" stays part of the file
  // name.
  const std::size_t cut = s.find_first_of("?#");
  if (cut != std::string::npos) s.resize(cut);
  return Unescape(s);
}

}  // namespace

bool ImageLoader::SetFolders(std::vector<std::string> folders) {
  std::vector<std::string> allowed;
  for (const std::string& f : folders) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(f, ec);
    // A folder that cannot be canonicalised, such as a missing one, is dropped without an error.
    if (!ec) allowed.push_back(WithSlash(canonical.string()));
  }
  if (allowed == folders_) return false;
  folders_ = std::move(allowed);
  cache_.clear();
  return true;
}

void ImageLoader::SetBase(std::string_view href) {
  const std::string path = LocalPath(href);
  if (path.empty() || path[0] != '/') {
    base_.clear();
    return;
  }
  // A base that names a file stands for its folder: "/a/b/page.html" gives "/a/b/". Whether it
  // lies in an allowed folder is not checked here, because Resolve tests the final path.
  base_ = path.back() == '/' ? path : fs::path(path).parent_path().string() + "/";
}

std::string ImageLoader::Resolve(std::string_view src) const {
  std::string_view s = src;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
  if (s.empty() || s.find('$') != std::string_view::npos || folders_.empty()) return {};
  std::string path = LocalPath(s);
  if (path.empty()) return {};
  if (path[0] != '/') path = (base_.empty() ? folders_.front() : base_) + path;
  std::error_code ec;
  // Resolves ".." and links before the folder test, so the test sees where the file really lies. A
  // path that does not exist sets ec.
  const std::string canonical = fs::canonical(path, ec).string();
  if (ec || !fs::is_regular_file(canonical, ec)) return {};
  for (const std::string& folder : folders_) {
    // The folder's trailing slash matters: without it "/a/pages" would also match
    // "/a/pages2/x.png".
    if (canonical.starts_with(folder)) return canonical;
  }
  return {};
}

std::shared_ptr<DecodedImage> ImageLoader::Load(std::string_view src) {
  const std::string path = Resolve(src);
  if (path.empty()) return nullptr;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || st.st_size < 0 || static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
    return nullptr;
  }
  // Modification time in nanoseconds plus the size; a different sum makes the file be read and
  // decoded again.
  const long long stamp = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size;
  if (auto it = cache_.find(path); it != cache_.end() && it->second.stamp == stamp) return it->second.image;
  // The limit is passed again because the file may have grown since stat.
  auto data = ReadWholeFile(path, {.maxBytes = kMaxFileBytes});
  auto image = data.ok() ? DecodeImage(*data) : nullptr;
  // Failures are stored too, as null, so a broken file is not decoded again until its stamp
  // changes.
  cache_[path] = {stamp, image};
  return image;
}

}  // namespace tellmar::htmledit
