// Splitting, joining and completing paths; file extensions and image kinds.
#include "model/support/PathHelpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/services/ShellServices.h"

namespace {

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of other
// UTF-8 characters stay as they are.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The size test must come first: for a text shorter than the suffix the unsigned subtraction
  // would wrap and compare would throw.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string GetPathTail(const std::string& path, char separator) {
  const auto at = path.rfind(separator);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string GetPathHead(const std::string& path, char separator) {
  const auto at = path.rfind(separator);
  std::string head = at == std::string::npos ? std::string() : path.substr(0, at);
  // The head is never empty: "/a/b" gives "/a", while "/a" and "a" both give "/".
  return head.empty() ? std::string(1, separator) : head;
}

std::string JoinPath(const std::string& a, const std::string& b, char separator) {
  if (b.empty()) return a;
  if (a.empty()) return b;
  // A separator is added only when neither side brings one; "a/" and "b" give "a/b".
  if (a.back() != separator && b.front() != separator) return a + separator + b;
  return a + b;
}

BOOL IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string MakeProjectPath(const std::string& path) {
  if (IsAbsolutePath(path)) return path;
  IApplication* app = GetTellmarApp();
  // Without an application or an open project folder the relative path comes back unchanged.
  const std::string folder = app ? app->GetProjectPath(true) : std::string();
  return folder.empty() ? path : JoinPath(folder, path, '/');
}

std::string& ToBackslashes(std::string& path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string ToNativeSeparators(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string GetFileExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return {};
  const auto separator = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder name, so "a.b/c" has no extension. The
  // result includes the dot: "x.png" gives ".png".
  if (separator != std::string::npos && dot < separator) return {};
  return path.substr(dot);
}

std::string StripExtension(const std::string& path) {
  // The extension is the tail of the path, so cutting off its length is enough; without one,
  // nothing is cut.
  return path.substr(0, path.size() - GetFileExtension(path).size());
}

std::string GetShellPath(const std::string& path) {
  if (!IsAbsolutePath(path)) return path;
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists and normalizes the rest, so the
  // file need not exist yet. On an error the path is returned as it was given.
  auto canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : canonical.string();
}

BOOL IsImageFileName(const std::string& name) {
  const std::string lower = Lowered(name);
  for (const char* ext : {".jpeg", ".wbmp", ".jpg", ".gif", ".bmp", ".png"}) {
    if (EndsWith(lower, ext)) return TRUE;
  }
  return FALSE;
}

// Expects the leading dot, as GetFileExtension returns it, in upper or lower case; an unknown
// extension gives empty text.
std::string GetImageTypeName(const std::string& extension) {
  const std::string ext = Lowered(extension);
  if (ext == ".jpeg" || ext == ".jpg") return "JPEG (JPG)";
  if (ext == ".wbmp") return "Wireless Bitmap (WBMP)";
  if (ext == ".gif") return "Graphics Interchange Format (GIF)";
  if (ext == ".bmp") return "Bitmap (BMP)";
  if (ext == ".png") return "Portable Network Graphics (PNG)";
  return {};
}
