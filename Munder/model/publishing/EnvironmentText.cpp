// Environment variables in paths.
#include "model/publishing/EnvironmentText.h"

#include <cctype>
#include <cstdlib>

namespace {

// Replaces %NAME%, ${NAME} and $NAME with values from the process environment, in one pass from
// left to right. An unset variable's reference is copied as written, and inserted values are not
// scanned again, so a value that names itself cannot loop.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Appends the variable's value, or `asWritten` when it is not set.
void AppendVariable(std::string& out, const std::string& name, const std::string& asWritten) {
  // An empty name comes only from "${}", which therefore stays as written; a variable set to
  // nothing makes its reference vanish.
  const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
  out += value ? std::string(value) : asWritten;
}

}  // namespace

bool ExpandEnvironmentText(const std::string& text, std::string& expanded, std::size_t maxLength) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '%') {
      const std::size_t close = text.find('%', i + 1);
      // "%%" encloses no name: its first sign is copied and the second may open a reference, so
      // "%%A%" gives "%" and A's value.
      if (close != std::string::npos && close > i + 1) {
        AppendVariable(out, text.substr(i + 1, close - i - 1), text.substr(i, close - i + 1));
        i = close + 1;
        continue;
      }
    } else if (c == '$' && i + 1 < text.size()) {
      if (text[i + 1] == '{') {
        const std::size_t close = text.find('}', i + 2);
        if (close != std::string::npos) {
          AppendVariable(out, text.substr(i + 2, close - i - 2), text.substr(i, close - i + 1));
          i = close + 1;
          continue;
        }
      } else if (IsNameChar(text[i + 1])) {
        std::size_t end = i + 1;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        AppendVariable(out, text.substr(i + 1, end - i - 1), text.substr(i, end - i));
        i = end;
        continue;
      }
    }
    out += c;
    ++i;
  }
  // The limit applies to the expanded text, and on failure `expanded` keeps its old content.
  if (out.size() > maxLength) return false;
  expanded = std::move(out);
  return true;
}
