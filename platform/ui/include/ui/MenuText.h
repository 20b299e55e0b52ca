// Text shown in a menu item: a single '&' marks the mnemonic there, so text
// taken from a file name or a title has each of its own doubled.
#pragma once

#include <string>
#include <string_view>

namespace tellmar::ui {

inline std::string MenuText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace tellmar::ui
