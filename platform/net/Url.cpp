// URL resolution (RFC 3986) and local paths from URLs.
#include "net/Url.h"

#include <cctype>

namespace tellmar::net {

namespace {

// Splits URLs into their parts and builds on that split: CombineUrl parses base and reference,
// picks each part from one or the other, normalises the path and joins the pieces again, while
// UrlScheme and LocalPathFromUrl need just one or two parts. The parts are views into the caller's
// text, so that text must outlive them. A part that is absent differs from one that is present but
// empty, so "a?" keeps its question mark and "a" gains none.
struct UrlParts {
  std::optional<std::string_view> scheme;
  std::optional<std::string_view> authority;
  std::string_view path;
  std::optional<std::string_view> query;
  std::optional<std::string_view> fragment;
};

bool IsSchemeChar(char c, bool first) {
  // The cast matters because std::isalpha and std::isdigit are undefined for negative char values,
  // which bytes above 127 can be.
  const auto u = static_cast<unsigned char>(c);
  return std::isalpha(u) || (!first && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
}

// The split of RFC 3986, appendix B.
UrlParts Parse(std::string_view url) {
  UrlParts parts;
  std::size_t i = 0;
  while (i < url.size() && IsSchemeChar(url[i], i == 0)) ++i;
  if (i > 0 && i < url.size() && url[i] == ':') {
    parts.scheme = url.substr(0, i);
    url.remove_prefix(i + 1);
  }
  if (url.substr(0, 2) == "//") {
    const std::size_t end = url.find_first_of("/?#", 2);
    parts.authority = url.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
    url.remove_prefix(end == std::string_view::npos ? url.size() : end);
  }
  // The fragment is cut before the query, so a '?' after the '#' belongs to the fragment: "p#a?b"
  // has the fragment "a?b" and no query.
  const std::size_t hash = url.find('#');
  if (hash != std::string_view::npos) {
    parts.fragment = url.substr(hash + 1);
    url = url.substr(0, hash);
  }
  const std::size_t question = url.find('?');
  if (question != std::string_view::npos) {
    parts.query = url.substr(question + 1);
    url = url.substr(0, question);
  }
  parts.path = url;
  return parts;
}

// RFC 3986, section 5.2.4.
std::string RemoveDotSegments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (in.substr(0, 3) == "../") {
      in.remove_prefix(3);
    } else if (in.substr(0, 2) == "./") {
      in.remove_prefix(2);
    } else if (in.substr(0, 3) == "/./") {
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.substr(0, 4) == "/../" || in == "/..") {
      in = in.size() == 3 ? std::string_view("/") : in.substr(3);
      // A ".." also takes back the last segment written, slash included: with "/a/b" in `out` and
      // "/../c" left, `out` becomes "/a" and "/c" is read next. With nothing written there is
      // nothing to take back, so the path cannot climb above the root.
      const std::size_t slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      // The search starts at 1 so that a leading slash stays with its segment: "/a/b" moves "/a"
      // and leaves "/b".
      const std::size_t next = in.find('/', 1);
      const std::size_t n = next == std::string_view::npos ? in.size() : next;
      out.append(in.substr(0, n));
      in.remove_prefix(n);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> CombineUrl(std::string_view base, std::string_view relative, std::size_t maxLength) {
  const UrlParts b = Parse(base);
  const UrlParts r = Parse(relative);
  UrlParts t;
  std::string path;
  if (r.scheme) {
    t = r;
    path = RemoveDotSegments(r.path);
  } else {
    t.scheme = b.scheme;
    if (r.authority) {
      t.authority = r.authority;
      path = RemoveDotSegments(r.path);
      t.query = r.query;
    } else {
      t.authority = b.authority;
      if (r.path.empty()) {
        path = std::string(b.path);
        t.query = r.query ? r.query : b.query;
      } else {
        if (r.path.front() == '/') {
          path = RemoveDotSegments(r.path);
        } else if (b.authority && b.path.empty()) {
          path = RemoveDotSegments("/" + std::string(r.path));
        } else {
          // What follows the base's last slash is replaced: "../c" against "/a/b/d" merges to
          // "/a/b/../c" and comes out as "/a/c".
          const std::size_t slash = b.path.rfind('/');
          const std::string merged =
              std::string(slash == std::string_view::npos ? std::string_view() : b.path.substr(0, slash + 1)) +
              std::string(r.path);
          path = RemoveDotSegments(merged);
        }
        t.query = r.query;
      }
    }
    // The base's fragment is never inherited.
    t.fragment = r.fragment;
  }
  std::string out;
  if (t.scheme) out.append(*t.scheme).push_back(':');
  if (t.authority) out.append("//").append(*t.authority);
  out.append(path);
  if (t.query) out.append("?").append(*t.query);
  if (t.fragment) out.append("#").append(*t.fragment);
  if (out.size() > maxLength) return std::nullopt;
  return out;
}

std::string UrlScheme(std::string_view url) {
  const UrlParts parts = Parse(url);
  std::string scheme(parts.scheme.value_or(std::string_view()));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

std::pair<std::string_view, std::string_view> SplitFragment(std::string_view url) {
  const std::size_t hash = url.find('#');
  if (hash == std::string_view::npos) return {url, {}};
  return {url.substr(0, hash), url.substr(hash)};
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      // Skipping both digits means that decoded output is not decoded again: "%2541" gives "%41".
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::optional<std::string> LocalPathFromUrl(std::string_view url) {
  std::string_view path;
  const std::string scheme = UrlScheme(url);
  if (scheme == "file") {
    const UrlParts parts = Parse(url);
    if (parts.authority && !parts.authority->empty() && *parts.authority != "localhost") return std::nullopt;
    path = parts.path;
  } else if (scheme.empty() && !url.empty() && url.front() == '/' && url.substr(0, 2) != "//") {
    path = SplitFragment(url).first;
    path = path.substr(0, path.find('?'));
  } else {
    return std::nullopt;
  }
  if (path.empty() || path.front() != '/') return std::nullopt;
  // Decoding comes after query and fragment are cut, so an escaped mark stays part of the name:
  // "/a%3Fb?x" gives "/a?b".
  std::string decoded = PercentDecode(path);
  if (decoded.find('\0') != std::string::npos) return std::nullopt;  // no path holds a NUL
  return decoded;
}

}  // namespace tellmar::net
