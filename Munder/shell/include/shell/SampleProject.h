// The user's own copy of the sample project, made on first use.
#pragma once

#include <string>

#include "base/Result.h"

namespace shell {

/// The folder the user's copy of the sample lives in: "<home>/Tellmar Projects/Sample".
std::string UserSampleFolder(const std::string& homeFolder);

/// The install folder's samples ("Examples/Sample Projects", else "Sample"),
/// which the program never opens for editing.
std::string InstalledSampleFolder(const std::string& installPath);

/// The user's copy of the sample, made from the installed one on first use
/// (whole or not at all, writable by the user). A copy that is there is
/// never touched, whatever it holds. The copy's folder, or why there is none.
tellmar::Result<std::string> EnsureUserSample(const std::string& installPath, const std::string& homeFolder);

}  // namespace shell
