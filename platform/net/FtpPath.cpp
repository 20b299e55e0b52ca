/*
 * Builds the ftp URLs for a host and a remote path. A path is first made absolute against the home
 * directory, then split into components, and these are escaped one by one and joined behind the
 * base URL. Splitting before escaping keeps the separators apart from the characters of a name.
 * The functions hold no state, and BaseUrl reports a host it refuses with an empty string, which
 * the caller must test before adding a path.
 */
#include "FtpPath.h"

#include <algorithm>

namespace tellmar::net::detail {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Percent-encodes everything but the unreserved characters, so that no name
// can change what the URL means ('?', '#', '%', ';' and '/' included).
std::string Escape(std::string_view component) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(component.size());
  // Read as unsigned char so that the shift below gives an index from 0 to 15. UTF-8 is encoded
  // byte by byte: "é" becomes "%C3%A9".
  for (unsigned char c : component) {
    if (IsUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

// "/%2F" makes curl start from the server's root whatever the login
// directory is; the rest of the path follows, one encoded component each.
std::string AbsoluteUrlPath(const std::vector<std::string>& components) {
  // The components "pub" and "a b" give "/%2Fpub/a%20b"; an empty list gives the root, "/%2F".
  std::string out = "/%2F";
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) out.push_back('/');
    out += Escape(components[i]);
  }
  return out;
}

}  // namespace

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    // Without the cast, bytes above 0x7F could be negative and count as control characters, which
    // would refuse UTF-8 names.
    auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7F;
  });
}

std::string AbsoluteRemotePath(const std::string& home, const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  if (path.empty()) return home;
  if (!home.empty() && home.back() == '/') return home + path;
  return home + "/" + path;
}

// "." and ".." are kept as ordinary components; nothing is resolved here.
std::vector<std::string> SplitRemotePath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string BaseUrl(const std::string& host, std::uint16_t port) {
  if (host.empty() || HasControlCharacter(host)) return {};
  if (host.find_first_of(" /\\?#@[]%") != std::string::npos) return {};
  const bool ipv6 = host.find(':') != std::string::npos;
  // A colon is taken as the sign of an IPv6 literal, so a host with a port attached, such as
  // "ftp.example:21", is refused for its letters.
  if (ipv6 && host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return {};
  std::string url = "ftp://";
  url += ipv6 ? "[" + host + "]" : host;
  url += ":" + std::to_string(port == 0 ? 21 : port);
  return url;
}

std::string DirectoryUrl(const std::string& base, const std::vector<std::string>& components) {
  std::string url = base + AbsoluteUrlPath(components);
  // The closing slash tells curl that the last component is a directory to enter, not a file to
  // fetch. The root needs none, as its path already ends in "%2F".
  if (!components.empty()) url.push_back('/');
  return url;
}

std::string FileUrl(const std::string& base, const std::vector<std::string>& components) {
  return base + AbsoluteUrlPath(components);
}

}  // namespace tellmar::net::detail
