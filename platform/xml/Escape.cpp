// Text made safe to stand in mark-up: one routine, with a mode for each place text goes.
#include "xml/Escape.h"

namespace tellmar::xml {

namespace {

// The reference that stands for `c` in `mode`, or null when it stays as it is.
const char* Reference(char c, EscapeMode mode) {
  const bool attribute = mode == EscapeMode::Attribute;
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return attribute || mode == EscapeMode::AnyQuote ? "&quot;" : nullptr;
    case '\'': return mode == EscapeMode::AnyQuote ? "&#39;" : nullptr;
    case '\t': return attribute ? "&#9;" : nullptr;
    case '\n': return attribute ? "&#10;" : nullptr;
    case '\r': return attribute || mode == EscapeMode::XmlText ? "&#13;" : nullptr;
    default: return nullptr;
  }
}

// The reference that stands for `c` in a value between `quote` characters.
const char* ValueReference(char c, char quote) {
  switch (c) {
    case '"':
    case '\'': return c != quote ? nullptr : c == '"' ? "&quot;" : "&apos;";
    case '>': return nullptr;
    default: return Reference(c, EscapeMode::Attribute);
  }
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text, EscapeMode mode) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (mode == EscapeMode::HtmlText && static_cast<unsigned char>(c) == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 0xA0) {
      out += "&nbsp;";
      ++i;
    } else if (const char* reference = Reference(c, mode)) {
      out += reference;
    } else {
      out += c;
    }
  }
}

std::string Escaped(std::string_view text, EscapeMode mode) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, mode);
  return out;
}

std::string EscapedValue(std::string_view value, char quote) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (const char* reference = ValueReference(c, quote)) {
      out += reference;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tellmar::xml
