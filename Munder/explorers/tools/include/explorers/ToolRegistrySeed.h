// The starter tools a new user finds in the Tools Explorer.
#pragma once

#include <string>

#include "base/Result.h"

/// The seed file in the install folder: a hive file of the Tools Explorer's keys under
/// HKEY_CURRENT_USER, in which "@INSTALL_DIR@" stands for the install folder.
inline constexpr const char* kToolRegistrySeedFile = "registry/ToolsExplorer.xml";

/// Writes the seed into the user's registry when the user has no Tools Explorer key yet;
/// a user who has one (even one emptied on purpose) keeps it as it is. `installFolder` is
/// where the seed file is and what "@INSTALL_DIR@" becomes.
tellmar::Status SeedToolRegistry(const std::string& installFolder);
