// Reading a MIME HTML archive (.mht) into one page a web view can show without touching the disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/Result.h"

/// How many times the size of its archive a page may grow to once its parts are put in.
inline constexpr std::size_t kMhtmlMaxGrowth = 4;

/// The archive's first text/html part, decoded (quoted-printable, base64 or
/// as is), with each whole URL reference (an attribute value, a CSS url())
/// that names another part's Content-Location replaced by a data: URL of
/// that part; the same text anywhere else stays as it is. A file that is no
/// MIME message at all is taken as the page itself. An error when the
/// archive holds no page, or when the page would grow past kMhtmlMaxGrowth
/// times the archive's size (its message says so, for the user).
tellmar::Result<std::string> MhtmlToPage(std::string_view archive);
