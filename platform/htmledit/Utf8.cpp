// UTF-8 text helpers of the editing component.
#include "Utf8.h"

#include "base/Utf8.h"

namespace tellmar::htmledit::utf8 {

// Decodes UTF-8 through the base library and builds the code point helpers on that. Next turns a
// decoding failure into U+FFFD and moves on a byte, so the loops in Count, ByteOffset and Decode
// get to the end even on malformed text. Fold and IsWordChar classify single code points, while
// the Ascii helpers work on bytes.
char32_t Next(std::string_view text, std::size_t& offset) {
  const std::int32_t c = ::tellmar::utf8::Next(text, offset);
  if (c >= 0) return static_cast<char32_t>(c);
  ++offset;
  return 0xFFFD;
}

std::size_t Count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) Next(text, i);
  return n;
}

std::size_t ByteOffset(std::string_view text, std::size_t index) {
  std::size_t i = 0;
  // In "aéb", index 2 gives byte offset 3, since "é" takes two bytes.
  for (std::size_t n = 0; n < index && i < text.size(); ++n) Next(text, i);
  return i;
}

void Append(std::string& out, char32_t c) { ::tellmar::utf8::Append(out, c); }

std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) out += Next(text, i);
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) Append(out, c);
  return out;
}

char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
  if (c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1 capitals
  if (c >= 0x100 && c <= 0x17F) {             // Latin Extended-A pairs
    // These have no neighbour to pair with by the rule below, so they stay as they are.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (c == 0x178) return 0xFF;
    // In these two ranges the capital is the odd code: 0x139 folds to 0x13A. Elsewhere in the
    // block it is the even one: 0x100 folds to 0x101.
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddPairs) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;  // Greek capitals
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic capitals
  // These capitals lie 80 below their small letters: 0x401 folds to 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool IsWordChar(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  // Past ASCII we count everything as a letter except the Latin-1 punctuation
  // and symbols, the general punctuation block and the object placeholder.
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x206F) return false;
  if (c == 0xFFFC || c == 0xFFFD || c == 0x3000) return false;
  return true;
}

bool IsCollapsibleSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  // Bytes of multi-byte sequences lie outside A to Z, so non-ASCII text passes through unchanged.
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  }
  return out;
}

std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Equal sizes make b[i] valid in the loop, and ASCII case changes never alter the length.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace tellmar::htmledit::utf8
