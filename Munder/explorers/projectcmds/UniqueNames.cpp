// Free names for new files and folders of the project, and which files count as images to convert.
#include "explorers/ProjectCommands.h"

#include <strings.h>

#include <filesystem>

#include "model/project/ProjectItem.h"
#include "model/support/PathHelpers.h"

namespace tellmar {
namespace {

// Uses symlink_status so that a link counts as taken even when its target is gone. The caller's
// test may be empty; then only the disk decides.
bool Taken(const std::string& path, const std::function<bool(const std::string&)>& taken) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
  return taken && taken(path);
}

// With base "index", extension ".wml" and n = 1, 2 this gives "Copy of index.wml", "Copy (2) of
// index.wml" in copy style, and "index.wml", "index (2).wml" otherwise.
std::string Candidate(const std::string& folder, const std::string& base, const std::string& extension, int n,
                      bool copyStyle) {
  std::string name;
  if (copyStyle) {
    // The parentheses matter: without them base and extension would be added only to the numbered
    // form.
    name = (n == 1 ? "Copy of " : "Copy (" + std::to_string(n) + ") of ") + base + extension;
  } else {
    name = n == 1 ? base + extension : base + " (" + std::to_string(n) + ")" + extension;
  }
  return JoinPath(folder, name);
}

// Returns the free name with the lowest number. Nothing is created here, so the caller must make
// the file before asking for another name.
std::string FirstFree(const std::string& folder, const std::string& base, const std::string& extension, bool copyStyle,
                      const std::function<bool(const std::string&)>& taken) {
  for (int n = 1;; ++n) {
    std::string path = Candidate(folder, base, extension, n, copyStyle);
    if (!Taken(path, taken)) return path;
  }
}

bool EndsWithNoCase(const std::string& text, const char* ending) {
  // The length test comes first because the comparison starts `length` characters before the end
  // of the text.
  const size_t length = std::char_traits<char>::length(ending);
  return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, ending) == 0;
}

}  // namespace

std::string MakeUniqueFileName(const std::string& name, const std::string& folder, bool copyStyle,
                               const std::function<bool(const std::string&)>& taken) {
  std::string first = JoinPath(folder, name);
  // A free name is returned unchanged, even in copy style; "Copy of" appears only after a clash.
  if (!Taken(first, taken)) return first;
  const std::string extension = GetFileExtension(name);
  return FirstFree(folder, name.substr(0, name.size() - extension.size()), extension, copyStyle, taken);
}

// Unlike MakeUniqueFileName, this does not try the item's own name first in copy style, so a copy
// is marked even in another folder. The short name must be the beginning of the full one, as the
// rest is cut off by length and used as the extension.
std::string MakeUniqueItemName(const CProjectItem& item, const std::string& folder, bool copyStyle,
                               const std::function<bool(const std::string&)>& taken) {
  const std::string base = item.GetName(true);
  return FirstFree(folder, base, item.GetName().substr(base.size()), copyStyle, taken);
}

// Judges by the ending alone, so "photo.JPG" counts whatever the file contains.
bool IsConvertibleImage(const std::string& path) {
  // PNG counts too: a WAP 1.1 phone shows none, so it is offered conversion like the others.
  for (const char* ending : {".bmp", ".gif", ".jpg", ".jpeg", ".png", ".wbmp"}) {
    if (EndsWithNoCase(path, ending)) return true;
  }
  return false;
}

}  // namespace tellmar
