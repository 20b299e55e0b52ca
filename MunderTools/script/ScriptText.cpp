// Decoding a tool script file's bytes: UTF-16 or UTF-8 after a byte-order mark, UTF-8, or Windows-1252.
#include "mundertools/ScriptText.h"

#include <cstdint>

#include "base/Utf8.h"

namespace tellmar::mundertools {
namespace {

// Turns a script file's bytes into UTF-8: the entry function picks an encoding from the leading
// bytes, and one helper for UTF-16 and one for Windows-1252 convert what is not UTF-8 already.
constexpr char32_t kReplacement = 0xFFFD;

std::string FromUtf16Le(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  const std::size_t end = bytes.size() & ~std::size_t{1};  // an odd last byte is no character
  for (std::size_t i = 0; i < end; i += 2) {
    char16_t u = unit(i);
    // Ends the text here, as UpToNul does for the other encodings.
    if (u == 0) break;
    if (u >= 0xD800 && u < 0xDC00 && i + 2 < end) {
      char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        utf8::Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    utf8::Append(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
  }
  return out;
}

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    utf8::Append(out, utf8::FromWindows1252(b));
  }
  return out;
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::string ScriptTextFromBytes(std::string_view bytes) {
  // Tested before the NUL cut, since plain letters in UTF-16 have a zero byte each.
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return FromUtf16Le(bytes.substr(2));
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Cut before validating, so bytes behind the NUL cannot sway the choice of encoding.
  bytes = UpToNul(bytes);
  return utf8::IsValid(bytes) ? std::string(bytes) : FromWindows1252(bytes);
}

}  // namespace tellmar::mundertools
