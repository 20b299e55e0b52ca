// UTF-8 text helpers of the editing component: code points, case folding, word characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tellmar::htmledit::utf8 {

/// Decodes the code point at `offset` and advances `offset` past it. A byte
/// that starts no valid sequence decodes as U+FFFD and advances by one, so
/// counting and stepping always agree.
char32_t Next(std::string_view text, std::size_t& offset);

/// The number of code points in `text`.
std::size_t Count(std::string_view text);

/// The byte offset of code point `index` (the length when index is past the end).
std::size_t ByteOffset(std::string_view text, std::size_t index);

/// Appends `c` encoded as UTF-8.
void Append(std::string& out, char32_t c);

/// `text` as UTF-32, and back.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);

/// Simple case folding for the scripts a page is likely to hold (Latin,
/// Greek, Cyrillic); other code points fold to themselves.
char32_t Fold(char32_t c);

/// Letters, digits and the underscore: what a whole-word search and a word
/// move treat as part of a word.
bool IsWordChar(char32_t c);

/// The white space that collapses in normal text: space, tab, LF, CR, FF.
/// U+00A0 is not collapsible white space.
bool IsCollapsibleSpace(char32_t c);

/// ASCII-only case changes and comparison, for tag and attribute names.
std::string AsciiLower(std::string_view s);
std::string AsciiUpper(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace tellmar::htmledit::utf8
