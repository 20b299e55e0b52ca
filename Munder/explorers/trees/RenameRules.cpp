// The rules of renaming a project item in place: allowed names, their messages, replacing.
#include "explorers/RenameRules.h"

#include <strings.h>
#include <sys/stat.h>

namespace tellmar {

// Holds the checks and path rules of a rename; they read the disk but change nothing. Names
// compare without regard to case and whole paths compare exactly, which tells a change of case
// from no change.
const char* const kInvalidNameMessage =
    "A file or folder name cannot contain any of the following characters:\n\n\t\\ / * \" | < > :";

bool IsAllowedItemName(const std::string& name) {
  // The length 9 is needed to take the closing NUL into the set; without it the string would end
  // at the colon.
  if (name.find_first_of(std::string("\\/*\"|<>:\0", 9)) != std::string::npos) return false;
  // Refuses an empty name and names made only of dots and spaces, such as "..".
  return name.find_first_not_of(". ") != std::string::npos;
}

std::string ExtensionOf(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t separator = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: "a.b/c" has no extension.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return "";
  return path.substr(dot);
}

bool IsSameName(const std::string& oldName, const std::string& newName) {
  return strcasecmp(oldName.c_str(), newName.c_str()) == 0;
}

bool NeedsReplaceQuestion(const std::string& oldPath, const std::string& newPath, const std::string& oldName,
                          const std::string& newName, bool itemAtNewPath) {
  struct stat target {};
  const bool onDisk = ::lstat(newPath.c_str(), &target) == 0;
  if (!IsSameName(oldName, newName)) return onDisk || itemAtNewPath;
  if (oldPath == newPath) return false;
  // A change of case: the same file on a disk that ignores case, else another one.
  struct stat source {};
  // Renaming "Page" to "page" on a disk that ignores case finds one device and inode for both
  // paths, so nothing would be replaced.
  const bool sameFile = onDisk && ::lstat(oldPath.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
                        source.st_ino == target.st_ino;
  return (onDisk && !sameFile) || itemAtNewPath;
}

std::string ReplaceQuestionTitle(bool folder) { return folder ? "Folder exists!" : "File exists!"; }

std::string ReplaceQuestionText(bool folder, const std::string& newPath) {
  return std::string(folder ? "A folder" : "A file") + " named \"" + newPath +
         "\" already exists. Would you like to replace it?";
}

std::string MirrorPath(const std::string& path, bool folder, bool image, const std::string& allDevicesPath,
                       const std::string& nodePath, const std::string& imageExtension,
                       const std::string& publisherExtension) {
  // A path no longer than the all-devices path leaves nothing to append, so the mirror starts as
  // the node path itself.
  const std::string rest = path.size() > allDevicesPath.size() ? path.substr(allDevicesPath.size()) : "";
  std::string mirror = nodePath;
  if (!rest.empty() && rest.front() != '/' && (mirror.empty() || mirror.back() != '/')) mirror += '/';
  mirror += rest;
  if (folder) return mirror;
  const std::string extension = ExtensionOf(mirror);
  mirror.resize(mirror.size() - extension.size());
  if (image) return mirror + imageExtension;
  // With "/p/All" mirrored to "/p/Dev" and publisher extension ".htm", "/p/All/x/a.all" becomes
  // "/p/Dev/x/a.htm", while "a.css" keeps its own extension.
  const bool keep = !extension.empty() && strcasecmp(extension.c_str(), ".all") != 0;
  return mirror + (keep ? extension : publisherExtension);
}

}  // namespace tellmar
