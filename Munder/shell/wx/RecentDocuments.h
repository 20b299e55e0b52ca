// The desktop's list of recently used documents.
#pragma once

#include <string>

namespace tellmar {

/// Adds the file `path` (absolute) to the desktop's recently used documents,
/// where file choosers and launchers offer it. Nothing happens when the
/// desktop's toolkit does not offer the list.
void AddToDesktopRecentDocuments(const std::string& path);

}  // namespace tellmar
