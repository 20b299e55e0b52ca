// What a project file may name: single names inside the project folder, never a way out of it.
#pragma once

#include <string>

/// True for a name that stays inside the folder it is joined to: not empty,
/// not "." or "..", without '/', '\' or a NUL character.
bool IsSingleComponentName(const std::string& name);

/// True for a path relative to the project folder, in the stored form ('\'
/// between components) or the native one ('/'): not absolute (no leading
/// '/' or '\', no drive letter), every component a single-component name.
bool IsProjectRelativePath(const std::string& path);

/// True when `path` (absolute, native) names something strictly inside
/// `folder`: its components, symbolic links of the folders above it resolved,
/// lead into `folder` and it is not `folder` itself. False for a relative
/// path, a path that climbs out with "..", and an empty folder.
bool IsPathInsideFolder(const std::string& path, const std::string& folder);
