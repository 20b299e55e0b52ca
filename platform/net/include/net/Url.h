// URLs: resolving a relative reference against a base, fragments, schemes and file paths.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tellmar::net {

/// The longest URL that CombineUrl makes.
inline constexpr std::size_t kMaxCombinedUrl = 64000;

/// Resolves `relative` against `base` (RFC 3986, section 5): a reference with
/// a scheme stands alone, others take what they lack from the base, and "."
/// and ".." segments are removed. A base that is an absolute file path
/// ("/home/a/deck.wml") is a URL without scheme and authority, so the result
/// is a path again. Nothing when the result would be longer than `maxLength`.
std::optional<std::string> CombineUrl(std::string_view base, std::string_view relative,
                                      std::size_t maxLength = kMaxCombinedUrl);

/// The scheme in lower case ("http", "file"), or "" when the URL has none.
std::string UrlScheme(std::string_view url);

/// Splits "deck.wml#card" into "deck.wml" and "#card" (the fragment keeps its '#').
std::pair<std::string_view, std::string_view> SplitFragment(std::string_view url);

/// Decodes %XX escapes; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

/// The local path a "file:" URL or an absolute path names, escapes decoded;
/// nothing for other URLs, for files on other hosts and for relative paths.
std::optional<std::string> LocalPathFromUrl(std::string_view url);

}  // namespace tellmar::net
