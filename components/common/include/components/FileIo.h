// Whole-file reads and replacements for the components' servers, with failures as HRESULTs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/HResult.h"

namespace tellmar::components {

/// An errno value as the HRESULT a caller of a component sees (HRESULT_FROM_WIN32 of the
/// matching system error code; E_OUTOFMEMORY for ENOMEM; E_FAIL for the rest).
HRESULT HResultFromErrno(int err);

/// Reads the regular file `path` whole into `*bytes`. A file larger than `maxBytes` is
/// refused (ERROR_FILE_TOO_LARGE) without being read; so is anything that is not a regular
/// file (a folder, a pipe, a device: ERROR_ACCESS_DENIED), so a read always ends.
HRESULT ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string* bytes);

/// Writes `bytes` as the new content of `path`: into a new hidden file in the same folder,
/// flushed to disk, then renamed over `path`. On any failure the temporary file is removed
/// and an existing `path` is left as it was. A replaced file keeps its permissions; a new one
/// gets 0666 less the umask. An existing `path` that is not a regular file (or a link to
/// one) is refused with ERROR_ACCESS_DENIED.
HRESULT ReplaceFileBytes(const std::string& path, std::string_view bytes);

}  // namespace tellmar::components
