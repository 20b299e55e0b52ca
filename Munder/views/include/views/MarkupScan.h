// Searching mark-up and link text without regard to the case of letters.
#pragma once

/// The offset in `text` of the first occurrence of `pattern` from `start`,
/// towards the end (or, with `backwards`, towards the beginning; the byte at
/// `start` is the first candidate either way); -1 when there is none or the
/// pattern is empty. Only A to Z fold; other bytes compare as they are.
/// `start` lies within `text` (0 to its length).
int FindNoCase(const char* text, const char* pattern, int start, bool backwards);
