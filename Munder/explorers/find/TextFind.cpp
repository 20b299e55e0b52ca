// Matching one text for Find in Project: the hits, one per line, each with its line cut for the list.
#include "explorers/TextFind.h"

#include <algorithm>

#include "explorers/AsciiScan.h"
#include "model/project/ProjectSearch.h"

namespace tellmar {
namespace {

constexpr size_t kContextChars = 100;
constexpr size_t kCutChars = 94;
constexpr size_t kCharsBefore = 47;

bool IsDelimiter(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
    case '<':
    case '>':
    case ',':
    case '.':
    case '/': return true;
    default: return false;
  }
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset `count` characters on from `from` (UTF-8), not past `limit`.
size_t Advance(std::string_view text, size_t from, size_t count, size_t limit) {
  size_t at = from;
  while (count > 0 && at < limit) {
    ++at;
    while (at < limit && IsContinuation(text[at])) ++at;
    --count;
  }
  return at;
}

// The characters between two byte offsets (UTF-8).
size_t CharsBetween(std::string_view text, size_t from, size_t to) {
  size_t count = 0;
  for (size_t at = from; at < to; ++at) {
    if (!IsContinuation(text[at])) ++count;
  }
  return count;
}

std::string Context(std::string_view text, size_t lineStart, size_t lineEnd, size_t match) {
  const size_t into = CharsBetween(text, lineStart, match);
  if (into < kContextChars) {
    return std::string(text.substr(lineStart, Advance(text, lineStart, kContextChars, lineEnd) - lineStart));
  }
  // Step back 47 characters from the hit.
  size_t from = match;
  for (size_t back = 0; back < kCharsBefore && from > lineStart; ++back) {
    --from;
    while (from > lineStart && IsContinuation(text[from])) --from;
  }
  const size_t to = Advance(text, from, kCutChars, lineEnd);
  return "..." + std::string(text.substr(from, to - from)) + "...";
}

}  // namespace

std::vector<TextHit> FindInText(std::string_view text, std::string_view what, DWORD flags) {
  std::vector<TextHit> hits;
  if (text.empty() || what.empty()) return hits;
  // Kept between calls: a project search lowers one page after another.
  thread_local std::string lowered;
  std::string loweredWhat;
  std::string_view haystack = text;
  std::string_view needle = what;
  if ((flags & SEARCH_MATCH_CASE) == 0) {
    LowerAsciiInto(text, lowered);
    LowerAsciiInto(what, loweredWhat);
    haystack = lowered;
    needle = loweredWhat;
  }
  const bool wholeWord = (flags & SEARCH_WHOLE_WORD) != 0;
  size_t from = 0;
  while (from < haystack.size()) {
    const size_t at = haystack.find(needle, from);
    if (at == std::string_view::npos) break;
    const size_t end = at + needle.size();
    if (wholeWord &&
        ((at > 0 && !IsDelimiter(haystack[at - 1])) || end >= haystack.size() || !IsDelimiter(haystack[end]))) {
      from = end;
      continue;
    }
    size_t lineStart = at;
    while (lineStart > 0 && text[lineStart - 1] != '\n' && text[lineStart - 1] != '\r') --lineStart;
    size_t lineEnd = text.find_first_of("\r\n", at);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    hits.push_back(TextHit{static_cast<long>(at), static_cast<long>(end), Context(text, lineStart, lineEnd, at)});
    // One hit per line: go on at the line's end.
    from = std::max(lineEnd, end);
  }
  return hits;
}

}  // namespace tellmar
