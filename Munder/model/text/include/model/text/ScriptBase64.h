// The Base64 variant of the in-tag script markers: no quote, angle bracket or plus in its output.
#pragma once

#include <string>
#include <string_view>

/// Base64 over the alphabet A-Z a-z 0-9 "-" "." with the pad character "_",
/// so that an encoded script can stand inside an attribute value or a name.
class CScriptBase64 {
 public:
  /// Three bytes at a time, most significant bits first, four characters per
  /// group; a last group of one byte ends in "__", of two bytes in "_". No
  /// line breaks.
  static void Encode(std::string_view in, std::string& out);
  /// Every CR, LF and blank is skipped first; each alphabet character gives
  /// six bits and every eight collected bits a byte. The pad and characters
  /// outside the alphabet give nothing; leftover bits at the end are dropped.
  static void Decode(std::string_view in, std::string& out);
};
