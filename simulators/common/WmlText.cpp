// Deck text as the simulators read it: folding white space, substituting variables, narrowing to the phone's characters.
#include "simcommon/WmlText.h"

#include "canvas/Font.h"
#include "simcommon/VariableTable.h"

namespace tellmar::sim {
namespace {

// Prepares deck text through independent steps: folding white space, replacing variable
// references, and converting between encoded text and one byte per character. Each step returns a
// new string, and WidenText turns the bytes NarrowText makes back into UTF-8.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string FoldWhiteSpace(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsWhite(text[begin])) ++begin;
  while (end > begin && IsWhite(text[end - 1])) --end;
  std::string out;
  // Outer white space shrinks to one blank per side, while inner white space keeps its length: two
  // tabs between words become two blanks. Text of white space alone gives one blank.
  if (begin > 0) out.push_back(' ');
  for (std::size_t i = begin; i < end; ++i) out.push_back(IsWhite(text[i]) ? ' ' : text[i]);
  if (end < text.size() && end > begin) out.push_back(' ');
  return out;
}

std::string SubstituteVariables(std::string_view text, const CVariableTable& variables) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t dollar = text.find('$', i);
    if (dollar == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, dollar - i));
    if (dollar + 1 >= text.size()) break;  // a lone "$" at the end is dropped
    if (text[dollar + 1] == '$') {
      out.push_back('$');
      i = dollar + 2;
      continue;
    }
    std::string_view name;
    if (text[dollar + 1] == '(') {
      const std::size_t close = text.find(')', dollar + 2);
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      name = text.substr(dollar + 2, end - dollar - 2);
      // A colon ends the name, so "$(x:y)" looks up "x"; with no colon, npos keeps it whole.
      name = name.substr(0, name.find(':'));
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else {
      std::size_t end = text.find(' ', dollar + 1);
      if (end == std::string_view::npos) end = text.size();
      name = text.substr(dollar + 1, end - dollar - 1);
      i = end;  // the blank stays in the text
    }
    // The value is appended without another scan, so a "$" inside it stays as it is.
    out.append(variables.Get(std::string(name)));
  }
  return out;
}

std::string NarrowText(std::string_view text) {
  const std::u32string characters = tellmar::canvas::DecodeText(text);
  std::string out;
  out.reserve(characters.size());
  for (const char32_t ch : characters) out.push_back(static_cast<char>(ch <= 0xFF ? ch : U'?'));
  return out;
}

std::string WidenText(std::string_view narrow) {
  std::string out;
  out.reserve(narrow.size());
  for (const char c : narrow) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could pass as ASCII.
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      out.push_back(c);
    } else {
      // Codes 0x80 to 0xFF take two UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

}  // namespace tellmar::sim
