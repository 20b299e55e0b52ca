// Searching the document's rendered text, and word boundaries in it.
#pragma once

#include <optional>
#include <string_view>

#include "htmledit/Document.h"

namespace tellmar::htmledit {

/// A match as stream positions: before its first and after its last character.
struct TextMatch {
  long start = 0;
  long end = 0;
};

/// Finds `needle` in the rendered text between the stream positions `from`
/// and `to`: the first match, or with `backwards` the last. Flags are
/// kFindWholeWord and kFindMatchCase; without match case letters compare
/// folded. White space in the needle matches collapsed white space, and
/// U+00A0 matches a blank. With `maxChars` >= 0 the match must lie within
/// that many characters of `from` (of `to` going backwards).
std::optional<TextMatch> FindText(const Document& document, long from, long to, std::string_view needle, unsigned flags,
                                  bool backwards = false, long maxChars = -1);

/// The word around (or, between words, after) position `cp`: the span of
/// word characters with the blanks that follow it. Empty when there is none.
std::optional<TextMatch> WordAt(const Document& document, long cp);

/// The start of the next word after `cp` (or the end of the text), and the
/// start of the word before `cp` (or the start of the text): the stops of a
/// move by word.
long NextWordStart(const Document& document, long cp);
long PreviousWordStart(const Document& document, long cp);

}  // namespace tellmar::htmledit
