// The operating system's text for an error number, as the user is shown it.
#pragma once

#include <string>

namespace tellmar {

/// The system's message for errno value `err` ("No such file or directory"),
/// never empty: an unknown number gives "Unknown error N".
std::string SystemErrorText(int err);

}  // namespace tellmar
