// Reading a MIME HTML archive (.mht) into one page a web view can show without touching the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The archive's first text/html part, decoded (quoted-printable, base64 or
/// as is), with every reference to another part's Content-Location replaced
/// by a data: URL of that part. A file that is no MIME message at all is
/// taken as the page itself. Nothing when the archive holds no page.
std::optional<std::string> MhtmlToPage(std::string_view archive);
