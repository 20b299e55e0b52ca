// The rules of renaming a project item in place: allowed names, their messages, replacing.
#pragma once

#include <string>

namespace tellmar {

/// The message for a name the rename refuses.
extern const char* const kInvalidNameMessage;

/// True for a name a file or folder of the project may take: not empty, none
/// of \ / * " | < > : or a NUL, and not made only of dots and blanks ("."
/// and ".." would name the folder itself or the one above it).
bool IsAllowedItemName(const std::string& name);

/// The extension of `path`: from its last '.' after the last '/' or '\',
/// empty without one.
std::string ExtensionOf(const std::string& path);

/// True when `newName` differs from `oldName` in case only (or not at all).
bool IsSameName(const std::string& oldName, const std::string& newName);

/// Whether renaming `oldPath` to `newPath` must first ask to replace what is
/// there: something exists at `newPath` on disk or in the tree
/// (`itemAtNewPath`). A change of case only asks as well when a different
/// file of the new name is there, since this disk tells the two apart.
bool NeedsReplaceQuestion(const std::string& oldPath, const std::string& newPath, const std::string& oldName,
                          const std::string& newName, bool itemAtNewPath);

/// The title and text of the question that asks to replace `newPath`.
std::string ReplaceQuestionTitle(bool folder);
std::string ReplaceQuestionText(bool folder, const std::string& newPath);

/// The path of the mirror in device node `nodePath` of the item at `path`
/// inside the all-devices node `allDevicesPath`. Folders keep their name;
/// an image takes `imageExtension`; another file keeps its extension unless
/// it has none or ".all", when it takes `publisherExtension`.
std::string MirrorPath(const std::string& path, bool folder, bool image, const std::string& allDevicesPath,
                       const std::string& nodePath, const std::string& imageExtension,
                       const std::string& publisherExtension);

}  // namespace tellmar
