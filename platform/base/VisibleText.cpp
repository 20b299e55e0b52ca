// Text from outside (names of files, folders, projects) as it may be put on the screen.
#include "base/VisibleText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "base/Utf8.h"

namespace tellmar {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Characters that draw nothing yet change what a text looks like: format
// characters (bidirectional controls, zero-width joiners and spaces, the
// byte order mark, tags), line and paragraph separators, and the other code
// points Unicode says to ignore when drawing (fillers, variation selectors).
// Sorted, for a binary search.
constexpr Range kInvisible[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool IsInvisible(char32_t cp) {
  const auto* end = std::end(kInvisible);
  const auto* range =
      std::lower_bound(std::begin(kInvisible), end, cp, [](const Range& r, char32_t c) { return r.last < c; });
  return range != end && range->first <= cp;
}

bool NeedsEscape(char32_t cp, TextLayout layout) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
    return layout == TextLayout::kOneLine || (cp != '\n' && cp != '\t' && cp != '\r');
  }
  return cp >= 0xA0 && IsInvisible(cp);
}

void AppendEscape(std::string& out, char32_t cp) {
  char escape[16];
  if (cp > 0xFFFF) {
    std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(cp));
  } else {
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
  }
  out += escape;
}

}  // namespace

std::string VisibleText(std::string_view text, TextLayout layout) {
  if (IsVisibleText(text, layout)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const std::int32_t cp = utf8::Next(text, i);
    if (cp < 0) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
      out += escape;
      ++i;
    } else if (NeedsEscape(static_cast<char32_t>(cp), layout)) {
      AppendEscape(out, static_cast<char32_t>(cp));
    } else {
      out.append(text, start, i - start);
    }
  }
  return out;
}

bool IsVisibleText(std::string_view text, TextLayout layout) {
  for (std::size_t i = 0; i < text.size();) {
    const std::int32_t cp = utf8::Next(text, i);
    if (cp < 0 || NeedsEscape(static_cast<char32_t>(cp), layout)) return false;
  }
  return true;
}

}  // namespace tellmar
