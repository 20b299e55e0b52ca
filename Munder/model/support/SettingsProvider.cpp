// Named settings in sections, read with a default and written as text, integer or boolean.
#include "model/support/SettingsProvider.h"

#include <cstdint>
#include <limits>

namespace {

// The second text must already be lower case, since only ASCII capitals of the first one are
// lowered.
bool EqualsNoCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool ISettingsProvider::GetBool(const std::string& section, const std::string& key, BOOL defaultValue) {
  // The default travels as text and is read back by the same rule as a stored value. A stored text
  // other than "true" or "yes", such as "1", gives false and not the default.
  return IsTrueSettingText(GetString(section, key, BoolSettingText(defaultValue != FALSE)));
}

HRESULT ISettingsProvider::SetBool(const std::string& section, const std::string& key, BOOL value) {
  return SetString(section, key, BoolSettingText(value != FALSE));
}

bool IsTrueSettingText(std::string_view text) { return EqualsNoCase(text, "true") || EqualsNoCase(text, "yes"); }

const char* BoolSettingText(bool value) { return value ? "true" : "false"; }

// Reads leading blanks, one optional sign and then digits up to the first other character: "
// -12px" gives -12, and a text without digits gives 0.
int ParseSettingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a magnitude no larger than 2^31, so nothing overflows.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int>::max()} + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // Only the positive side needs a cut: a magnitude of 2^31 becomes 2147483647, while -2^31 is
  // itself the smallest int.
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}
