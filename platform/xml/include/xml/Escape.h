// Text made safe to stand in mark-up: one routine, with a mode for each place text goes.
#pragma once

#include <string>
#include <string_view>

namespace tellmar::xml {

/// Where the text goes, which says what it must not hold as it is. Every mode
/// writes & < > as "&amp;", "&lt;", "&gt;"; other bytes (UTF-8 included) stay.
enum class EscapeMode {
  /// Element content.
  Text,
  /// Element content of an HTML page: U+00A0 also as "&nbsp;", so the
  /// no-break space stays visible in the mark-up.
  HtmlText,
  /// Element content read back by an XML parser: CR also as "&#13;", which a
  /// parser would otherwise turn into a line feed.
  XmlText,
  /// A double-quoted attribute value: " as "&quot;"; TAB, LF and CR as
  /// "&#9;", "&#10;", "&#13;", which a parser would otherwise turn into blanks.
  Attribute,
  /// Text that may land in content or in an attribute quoted either way:
  /// " as "&quot;" and ' as "&#39;".
  AnyQuote,
};

/// Appends `text` escaped for `mode` to `out`.
void AppendEscaped(std::string& out, std::string_view text, EscapeMode mode);

/// `text` escaped for `mode`.
std::string Escaped(std::string_view text, EscapeMode mode);

/// `value` escaped to stand between two `quote` characters (' or ") in a tag
/// an author wrote, changing no more than it must: & and < as "&amp;" and
/// "&lt;", TAB, LF and CR as "&#9;", "&#10;" and "&#13;", the quote as
/// "&quot;" or "&apos;"; > and the other quote stay as they are.
std::string EscapedValue(std::string_view value, char quote);

}  // namespace tellmar::xml
