// Splitting, joining and completing paths; file extensions and image kinds.
//
// Paths are native inside ('/' between components, an absolute path begins
// with '/'). Stored data written on Windows may hold '\': ToNativeSeparators
// converts it on read and ToBackslashes gives the stored form back.
#pragma once

#include <string>

#include "base/WinTypes.h"

/// The text after the last `separator`; the whole path when it holds none;
/// empty when the path ends with one.
std::string GetPathTail(const std::string& path, char separator = '/');
/// The text before the last `separator`; the separator itself when that text
/// would be empty (no separator at all, or only a leading one).
std::string GetPathHead(const std::string& path, char separator = '/');
/// `a` then `b`, with `separator` put between them only when `a` is not
/// empty, does not end with it and `b` does not start with it (both kept when
/// `a` ends and `b` starts with one); `a` alone when `b` is empty.
std::string JoinPath(const std::string& a, const std::string& b, char separator = '/');
/// True when the path begins with '/'.
BOOL IsAbsolutePath(const std::string& path);
/// An absolute path unchanged; otherwise joined to the open project's folder;
/// unchanged when no project is open.
std::string MakeProjectPath(const std::string& path);
/// Every '/' of `path` becomes '\' (the stored form); changes and returns it.
std::string& ToBackslashes(std::string& path);
/// Every '\' becomes '/' (stored data to a native path).
std::string ToNativeSeparators(std::string path);
/// From the last '.' to the end, when that dot comes after the last '/' or
/// '\'; otherwise empty.
std::string GetFileExtension(const std::string& path);
/// The path less its extension (as GetFileExtension finds it).
std::string StripExtension(const std::string& path);
/// The path with its longest existing leading part in canonical form (links
/// resolved, "." and ".." gone); unchanged when that cannot be worked out.
std::string GetShellPath(const std::string& path);

/// True when the name ends, ignoring case, with ".jpeg", ".wbmp", ".jpg",
/// ".gif", ".bmp" or ".png".
BOOL IsImageFileName(const std::string& name);
/// The display name of an image kind by its extension (with the dot, case
/// ignored); empty for other extensions.
std::string GetImageTypeName(const std::string& extension);
