// Searching the document's rendered text, and word boundaries in it.
#include "TextSearch.h"

#include <algorithm>

#include "TextFlattener.h"
#include "Utf8.h"
#include "htmledit/MarkupPointer.h"

namespace tellmar::htmledit {

namespace {

// Searches and word moves run on a flat copy of the whole document, in which character i spans the
// stream positions cps[i] to ends[i]. A request turns its stream position into an index with
// IndexAt, works on indices, and maps the result back through cps and ends. Searching passes
// needle and text through Normalize, so both sides compare in the same form.
char32_t Normalize(char32_t c, bool matchCase) {
  if (c == 0xA0 || c == '\t' || c == '\r' || c == '\f') c = ' ';
  return matchCase ? c : utf8::Fold(c);
}

// The needle as it can appear in rendered text: CR LF as LF, runs of blanks as one.
std::u32string PrepareNeedle(std::string_view needle, bool matchCase) {
  std::u32string out;
  for (char32_t c : utf8::Decode(needle)) {
    // CR must go before Normalize, which would turn it into a blank and leave one in front of the
    // LF.
    if (c == '\r') continue;
    c = Normalize(c, matchCase);
    // Only the needle is collapsed here: "a", tab, tab, "b" becomes "a b".
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

bool MatchesAt(const FlatText& flat, std::size_t i, const std::u32string& needle, bool matchCase) {
  if (i + needle.size() > flat.text.size()) return false;
  for (std::size_t k = 0; k < needle.size(); ++k) {
    if (Normalize(flat.text[i + k], matchCase) != needle[k]) return false;
  }
  return true;
}

bool IsWordBoundary(const FlatText& flat, std::size_t i) {
  if (i == 0 || i >= flat.text.size()) return true;
  return !(utf8::IsWordChar(flat.text[i - 1]) && utf8::IsWordChar(flat.text[i]));
}

// Index of the first character at or after stream position `cp`.
std::size_t IndexAt(const FlatText& flat, long cp) {
  // The binary search needs cps in ascending order. With cps {1, 2, 5}, position 3 gives index 2;
  // a position past the last character gives the size, so callers check before indexing.
  return static_cast<std::size_t>(std::lower_bound(flat.cps.begin(), flat.cps.end(), cp) - flat.cps.begin());
}

FlatText WholeText(const Document& document) { return FlattenRange(document, 0, document.Length()); }

}  // namespace

std::optional<TextMatch> FindText(const Document& document, long from, long to, std::string_view needle, unsigned flags,
                                  bool backwards, long maxChars) {
  const bool matchCase = (flags & kFindMatchCase) != 0;
  const bool wholeWord = (flags & kFindWholeWord) != 0;
  const std::u32string prepared = PrepareNeedle(needle, matchCase);
  if (prepared.empty()) return std::nullopt;
  // The whole text is flattened, not just the window, so the whole-word test can see the
  // characters just outside it.
  const FlatText flat = WholeText(document);
  const std::size_t first = IndexAt(flat, from);
  const std::size_t last = IndexAt(flat, to);  // first index past the window
  std::size_t lo = first, hi = last;
  if (maxChars >= 0) {
    const auto limit = static_cast<std::size_t>(maxChars);
    if (backwards) {
      // The comparison keeps the unsigned subtraction from wrapping. With first 2, last 10 and
      // limit 4, the scan starts at 6.
      lo = std::max(first, last > limit ? last - limit : 0);
    } else {
      hi = std::min(last, first + limit);
    }
  }
  std::optional<TextMatch> found;
  for (std::size_t i = lo; i + prepared.size() <= hi; ++i) {
    const long end = flat.ends[i + prepared.size() - 1];
    // The last character may start before `to` yet end after it, so its end is checked as well.
    if (end > to) break;
    if (!MatchesAt(flat, i, prepared, matchCase)) continue;
    if (wholeWord && !(IsWordBoundary(flat, i) && IsWordBoundary(flat, i + prepared.size()))) continue;
    found = TextMatch{flat.cps[i], end};
    // Going backwards the scan runs on, and each later match replaces the earlier one, leaving the
    // last.
    if (!backwards) break;
  }
  return found;
}

std::optional<TextMatch> WordAt(const Document& document, long cp) {
  const FlatText flat = WholeText(document);
  std::size_t i = IndexAt(flat, cp);
  if (i >= flat.text.size()) return std::nullopt;
  if (utf8::IsWordChar(flat.text[i])) {
    while (i > 0 && utf8::IsWordChar(flat.text[i - 1])) --i;
  } else {
    while (i < flat.text.size() && !utf8::IsWordChar(flat.text[i])) ++i;
  }
  if (i >= flat.text.size()) return std::nullopt;
  std::size_t j = i;
  while (j < flat.text.size() && utf8::IsWordChar(flat.text[j])) ++j;
  while (j < flat.text.size() && flat.text[j] == ' ') ++j;
  // The character at i is a word character here, so j is at least i + 1 and j - 1 is a valid
  // index.
  return TextMatch{flat.cps[i], flat.ends[j - 1]};
}

long NextWordStart(const Document& document, long cp) {
  const FlatText flat = WholeText(document);
  const std::size_t n = flat.text.size();
  std::size_t i = IndexAt(flat, cp);
  if (i >= n) return cp;
  if (flat.text[i] == '\n') return flat.ends[i];  // a line end is a stop of its own
  if (utf8::IsWordChar(flat.text[i])) {
    while (i < n && utf8::IsWordChar(flat.text[i])) ++i;
  } else if (flat.text[i] != ' ') {
    // In "ab, cd" the stops from 0 are the comma, then "c": the comma is stepped over together
    // with the blank after it.
    ++i;  // a punctuation mark counts as a word
  }
  while (i < n && flat.text[i] == ' ') ++i;
  return i >= n ? flat.ends[n - 1] : flat.cps[i];
}

long PreviousWordStart(const Document& document, long cp) {
  const FlatText flat = WholeText(document);
  std::size_t i = IndexAt(flat, cp);
  if (i == 0) return cp;
  // Stepping back first means that a call from the start of a word goes to the word before, while
  // one from inside a word goes to its own start.
  --i;
  while (i > 0 && flat.text[i] == ' ') --i;
  if (utf8::IsWordChar(flat.text[i])) {
    while (i > 0 && utf8::IsWordChar(flat.text[i - 1])) --i;
  }
  return flat.cps[i];
}

}  // namespace tellmar::htmledit
