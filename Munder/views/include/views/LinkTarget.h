// Where a link or anchor href of a page points: a page file of the project and a card of it.
#pragma once

#include <string>
#include <string_view>

/// What an href names, read the way the design view follows it.
struct LinkTarget {
  enum class Kind {
    Invalid,  ///< the href cannot be followed (does not decode, or too long)
    Http,     ///< holds "http:" somewhere; not followed
    Local,    ///< a page file (or this page) and perhaps a card
  };
  Kind kind = Kind::Invalid;
  /// The page file's full path; empty for the page itself.
  std::string path;
  /// The card id after the '#'; empty for none.
  std::string fragment;
};

/// Longest decoded href that is followed.
inline constexpr std::size_t kMaxLinkLength = 258;

/// Reads `href` of the page whose file is `pageFile`: percent escapes are
/// decoded; the part before the first '#' is the page (a leading "file://"
/// dropped, '\' read as '/', trailing slashes dropped; a path that is not
/// absolute is relative to the page's folder, with "." and ".." kept as they
/// stand), the part after it the card.
LinkTarget ResolveLinkTarget(std::string_view href, std::string_view pageFile);
