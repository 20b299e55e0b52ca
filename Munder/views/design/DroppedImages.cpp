// Pictures dropped onto a page: which files are pictures, the reference the page uses and the mark-up that shows one.
#include "DroppedImages.h"

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "xml/Escape.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kImageExtensions[] = {".wbmp", ".png", ".gif", ".jpg", ".jpeg", ".bmp"};

// Compares the paths as text, so both must be normalised first. From /a/b, /a/b/img/x.png gives
// img/x.png and is inside; /a/c/x.png gives ../c/x.png and is not.
bool IsInside(const fs::path& folder, const fs::path& file) {
  if (folder.empty()) return false;
  const fs::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

bool SameContent(const fs::path& a, const fs::path& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  // A file that cannot be opened counts as different, so it is not reused as a copy.
  if (!first || !second) return false;
  return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

fs::path Normal(const std::string& path) {
  std::error_code error;
  // Resolves links in the part of the path that exists; on failure the path is only tidied as
  // text.
  fs::path normal = fs::weakly_canonical(fs::path(path), error);
  return error ? fs::path(path).lexically_normal() : normal;
}

}  // namespace

bool IsImageFileName(std::string_view path) {
  const std::string extension = fs::path(std::string(path)).extension().string();
  for (const char* known : kImageExtensions) {
    if (strcasecmp(extension.c_str(), known) == 0) return true;
  }
  return false;
}

std::optional<std::string> ImageReferenceForFile(const std::string& file, const std::string& pageFolder,
                                                 const std::string& projectFolder) {
  const fs::path source = Normal(file);
  const fs::path page = Normal(pageFolder);
  std::error_code error;
  if (!fs::is_regular_file(source, error)) return std::nullopt;
  const fs::path root = projectFolder.empty() ? page : Normal(projectFolder);
  // The project decides whether a copy is needed, but the reference is relative to the page: with
  // project /p and page folder /p/pages, /p/img/a.png becomes ../img/a.png.
  if (IsInside(root, source)) return source.lexically_relative(page).generic_string();

  // From outside the project: the page's folder gets its own copy.
  const std::string stem = source.stem().string(), extension = source.extension().string();
  fs::path target = page / source.filename();
  // If a.png is taken by other content, a-2.png is tried, then a-3.png. A file with the same bytes
  // is reused, so dropping a picture twice makes one copy.
  for (int n = 2; fs::exists(target, error); ++n) {
    if (SameContent(source, target)) return target.filename().string();
    target = page / (stem + "-" + std::to_string(n) + extension);
  }
  // With no copy option set, an existing target is an error and is not overwritten.
  if (!fs::copy_file(source, target, fs::copy_options::none, error)) return std::nullopt;
  return target.filename().string();
}

std::string ImageMarkup(std::string_view reference) {
  // Escaped for an attribute, so a quote or ampersand in a file name does not break the mark-up.
  return "<img alt=\"\" src=\"" + tellmar::xml::Escaped(reference, tellmar::xml::EscapeMode::Attribute) + "\"/>";
}
