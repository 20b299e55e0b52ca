// The tools module's trace: what the user is not told, for whoever runs with TELLMAR_TRACE set.
#pragma once

#include <string_view>

namespace tellmar::mundertools {

/// Writes one line to the standard error when the environment variable TELLMAR_TRACE is set
/// and not empty; nothing otherwise.
void Trace(std::string_view line);

}  // namespace tellmar::mundertools
