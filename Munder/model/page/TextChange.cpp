// Undo records: the changed span of a text and the word-wise merging of typing.
#include "model/page/TextChange.h"

#include "base/TextChange.h"

#include <cstddef>
#include <string_view>

namespace {

// U+00A0 in the UTF-8 page text.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool IsNoBreakSpaceAt(std::string_view text, std::size_t i) { return text.substr(i, 2) == kNoBreakSpace; }

// Consumes one character of `text` at `i` when it is a blank (space or
// no-break space); returns whether it did.
bool TakeBlank(std::string_view text, std::size_t& i) {
  if (text[i] == ' ') {
    ++i;
    return true;
  }
  if (IsNoBreakSpaceAt(text, i)) {
    i += kNoBreakSpace.size();
    return true;
  }
  return false;
}

bool IsWordByte(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c >= 0x80) return !IsNoBreakSpaceAt(text, i) && !(i > 0 && IsNoBreakSpaceAt(text, i - 1));
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only blanks from `i` on.
bool IsBlanksFrom(std::string_view text, std::size_t i) {
  while (i < text.size()) {
    if (!TakeBlank(text, i)) return false;
  }
  return true;
}

// Word characters followed only by blanks; either part may be empty.
bool IsWordThenBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWordByte(text, i)) ++i;
  return IsBlanksFrom(text, i);
}

}  // namespace

int FindBreak(const std::string& text) {
  const std::size_t plain = text.find_first_of(" \n\r\t\f");
  const std::size_t nbsp = text.find(kNoBreakSpace);
  const std::size_t first = plain < nbsp ? plain : nbsp;
  return first == std::string::npos ? -1 : static_cast<int>(first);
}

bool CTextChange::Diff(const std::string& oldText, const std::string& newText) {
  const tellmar::TextChange change = tellmar::FindTextChange(oldText, newText);
  const std::size_t prefix = change.prefix;
  if (prefix == oldText.size() && prefix == newText.size()) {
    m_strInserted.clear();
    m_strRemoved.clear();
    return false;
  }
  const std::size_t oldEnd = oldText.size() - change.suffix;
  const std::size_t newEnd = newText.size() - change.suffix;
  m_nOldStart = static_cast<int>(prefix);
  m_nOldLength = static_cast<int>(oldEnd - prefix);
  m_nNewStart = static_cast<int>(prefix);
  m_nNewLength = static_cast<int>(newEnd - prefix);
  m_strInserted = newText.substr(prefix, newEnd - prefix);
  m_strRemoved = oldText.substr(prefix, oldEnd - prefix);
  return true;
}

bool CTextChange::Append(const CTextChange& next) {
  if (next.m_nOldStart != m_nNewStart + m_nNewLength) return false;
  m_strInserted += next.m_strInserted;
  m_nOldLength += next.m_nOldLength;
  m_strRemoved += next.m_strRemoved;
  m_nNewLength += next.m_nNewLength;
  return true;
}

bool CTypingChange::Diff(const std::string& oldText, const std::string& newText) {
  const bool changed = CTextChange::Diff(oldText, newText);
  m_bHasBreak = FindBreak(m_strInserted) >= 0;
  return changed;
}

bool CTypingChange::MergeWordwise(const CTypingChange& next) {
  if (!m_bHasBreak) {
    if (!IsWordThenBlanks(next.m_strInserted)) return false;
    if (!Append(next)) return false;
    m_bHasBreak = FindBreak(m_strInserted) >= 0;
    return true;
  }
  // Only blanks may follow the first break: a line end or tab ends the step.
  if (!IsBlanksFrom(next.m_strInserted, 0)) return false;
  if (!IsBlanksFrom(m_strInserted, static_cast<std::size_t>(FindBreak(m_strInserted)))) return false;
  return Append(next);
}
