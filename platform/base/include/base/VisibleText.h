// Text from outside (names of files, folders, projects) as it may be put on the screen.
#pragma once

#include <string>
#include <string_view>

namespace tellmar {

/// How a text that will be shown keeps its layout.
enum class TextLayout {
  kOneLine,   ///< a label or caption: line breaks and tabs are escaped too
  kMultiLine  ///< a message: line breaks and tabs stay
};

/// `text` with every character that is invisible or changes how the
/// characters around it are drawn written out as an escape: bidirectional
/// controls (U+202E would show the rest of a name reversed, so one name
/// could pose as another), zero-width and other format characters, control
/// characters and line or paragraph separators become `\u202E`-style
/// escapes (`\U000E0001` above U+FFFF), and bytes that are not UTF-8 become
/// `\xFF`. Everything else is kept, so a name of plain letters in any
/// script looks as it did. Applying it twice changes nothing more.
std::string VisibleText(std::string_view text, TextLayout layout = TextLayout::kOneLine);

/// True when VisibleText would change nothing.
bool IsVisibleText(std::string_view text, TextLayout layout = TextLayout::kOneLine);

}  // namespace tellmar
