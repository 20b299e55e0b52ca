// Remote FTP paths: the checks a name passes before it is sent, and the URLs the session asks for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellmar::net::detail {

/// True when `text` holds CR, LF, NUL or another control character: such a
/// text would end an FTP command early and smuggle in a second one.
bool HasControlCharacter(std::string_view text);

/// `path` made absolute: a path not beginning with '/' is taken below `home`.
std::string AbsoluteRemotePath(const std::string& home, const std::string& path);

/// The components of an absolute remote path; empty ones ("a//b") dropped.
std::vector<std::string> SplitRemotePath(std::string_view path);

/// "ftp://host:port", with an IPv6 literal in brackets; empty when `host`
/// cannot be a host name (empty, blanks, control characters, URL syntax).
std::string BaseUrl(const std::string& host, std::uint16_t port);

/// The URL that makes the server change into the directory of `components`
/// (absolute, the root when empty). Every component is percent-encoded.
std::string DirectoryUrl(const std::string& base, const std::vector<std::string>& components);

/// The URL of the file named by the last of `components` (at least one).
std::string FileUrl(const std::string& base, const std::vector<std::string>& components);

}  // namespace tellmar::net::detail
