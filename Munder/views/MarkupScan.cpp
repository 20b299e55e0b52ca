// Searching mark-up and link text without regard to the case of letters.
#include "views/MarkupScan.h"

#include <cstring>

namespace {

// Searches forwards or backwards from start, folding only ASCII letters, and tries the whole
// pattern where its first letter fits; -1 means no match or unusable arguments.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchesAt(const char* at, const char* pattern, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    // Stopping at the terminator keeps a pattern longer than the remaining text from reading past
    // its end.
    if (at[i] == '\0' || Fold(at[i]) != Fold(pattern[i])) return false;
  }
  return true;
}

}  // namespace

int FindNoCase(const char* text, const char* pattern, int start, bool backwards) {
  if (text == nullptr || pattern == nullptr || pattern[0] == '\0' || start < 0) return -1;
  const std::size_t length = std::strlen(pattern);
  const char first = Fold(pattern[0]);
  if (!backwards) {
    for (const char* at = text + start; *at != '\0'; ++at) {
      if (Fold(*at) == first && MatchesAt(at, pattern, length)) return static_cast<int>(at - text);
    }
    return -1;
  }
  for (int at = start; at >= 0; --at) {
    if (Fold(text[at]) == first && MatchesAt(text + at, pattern, length)) return at;
  }
  return -1;
}
