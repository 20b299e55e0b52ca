// The Base64 variant of the in-tag script markers: no quote, angle bracket or plus in its output.
#include "model/text/ScriptBase64.h"

#include <cstdint>

namespace {

// The order must match ValueOf, which computes the same values from character ranges.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.";
constexpr char kPad = '_';

// The six-bit value of an alphabet character, or -1.
int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '.') return 63;
  return -1;
}

}  // namespace

// `in` must not view `out`, which is cleared before anything is read.
void CScriptBase64::Encode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    const uint32_t group = (uint32_t{static_cast<unsigned char>(in[i])} << 16) |
                           (uint32_t{static_cast<unsigned char>(in[i + 1])} << 8) |
                           uint32_t{static_cast<unsigned char>(in[i + 2])};
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(group >> shift) & 0x3F];
  }
  const size_t left = in.size() - i;
  if (left == 0) return;
  // The missing low bytes stay zero: a lone 'A' (0x41) gives 0x410000, whose top two sextets are
  // both 16, hence "QQ__".
  uint32_t group = uint32_t{static_cast<unsigned char>(in[i])} << 16;
  if (left == 2) group |= uint32_t{static_cast<unsigned char>(in[i + 1])} << 8;
  out += kAlphabet[(group >> 18) & 0x3F];
  out += kAlphabet[(group >> 12) & 0x3F];
  out += left == 2 ? kAlphabet[(group >> 6) & 0x3F] : kPad;
  out += kPad;
}

// Needs no padding or length check: leftover bits short of a byte are dropped, so "QQ__" yields
// 'A' and its last four bits vanish.
void CScriptBase64::Decode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  for (const char c : in) {
    const int value = ValueOf(c);
    if (value < 0) continue;  // line breaks, blanks, the pad and strangers
    // Bytes already written are never masked off; they shift out of the unsigned word harmlessly,
    // since at most the low 12 bits are still needed.
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
}
