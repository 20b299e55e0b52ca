// The Font dialog's rules: the size list row of a typed size.
#include "views/FontChoice.h"

#include <cctype>

// Reads leading blanks, an optional sign and digits, ignoring what follows; no digits or a number
// of kFontSizeRows or more gives 0, a negative one -1.
int FontSizeRowOf(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long value = 0;
  bool digits = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    digits = true;
    // Growth stops at kFontSizeRows, so a long digit run cannot overflow.
    if (value < kFontSizeRows) value = value * 10 + (text[i] - '0');
  }
  if (!digits) return 0;
  if (negative && value > 0) return -1;
  return value < kFontSizeRows ? static_cast<int>(value) : 0;
}
