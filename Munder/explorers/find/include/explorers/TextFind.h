// Matching one text for Find in Project: the hits, one per line, each with its line cut for the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/WinTypes.h"

namespace tellmar {

/// One hit in a text: byte offsets and the line around it, cut for the list.
struct TextHit {
  long start = 0;
  long end = 0;
  std::string context;
};

/// Finds `what` in `text` by the request's flags: case ignored (ASCII)
/// unless SEARCH_MATCH_CASE; with SEARCH_WHOLE_WORD a hit needs a word
/// delimiter (white space or one of < > , . /) before it, unless it starts
/// the text, and right after it (the text's end is none). At most one hit
/// per line: the search goes on at the end of a hit's line. The context is
/// the hit's line, its first 100 characters when the hit starts within them,
/// else "..." and 94 characters from 47 before the hit (not past the line's
/// end) and "...".
std::vector<TextHit> FindInText(std::string_view text, std::string_view what, DWORD flags);

}  // namespace tellmar
