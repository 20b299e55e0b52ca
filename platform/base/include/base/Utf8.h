// UTF-8 text for every layer: reading and writing code points, validity, what XML can hold, windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tellmar::utf8 {

/// The code point of the sequence at `i`, moving `i` past it; -1, with `i`
/// unmoved, for a sequence that is not valid UTF-8 (cut short, overlong,
/// a surrogate or past U+10FFFF).
[[nodiscard]] std::int32_t Next(std::string_view text, std::size_t& i);

/// Appends the UTF-8 form of `cp` (at most U+10FFFF) to `out`.
void Append(std::string& out, char32_t cp);

/// True when the whole text is valid UTF-8.
[[nodiscard]] bool IsValid(std::string_view text);

/// True for a character an XML 1.0 document may hold: tab, line feed,
/// carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 to U+10FFFF.
[[nodiscard]] constexpr bool IsXmlChar(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

/// True when the text is valid UTF-8 and every character is one XML can hold.
[[nodiscard]] bool IsXmlText(std::string_view text);

/// The code point of a windows-1252 byte. The five bytes the code page
/// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls
/// of the same number, so every byte of a text made on Windows survives a
/// round trip.
[[nodiscard]] char32_t FromWindows1252(unsigned char byte);
/// The windows-1252 byte of a code point; -1 for one the code page lacks.
[[nodiscard]] int ToWindows1252(char32_t cp);

}  // namespace tellmar::utf8
