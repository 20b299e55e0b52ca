/*
 * Prepares page text by writing invisible characters as entities and by exchanging the document
 * type declaration. SwitchDocType relies on FindDocTypeDeclaration, which returns the declaration
 * without its angle brackets, and a position that means either where it was found or where one may
 * be inserted. The two declaration strings belong to the caller and carry the state between a
 * forward and a backward switch.
 */
#include "model/PageText.h"

#include <strings.h>

#include <cstring>

#include "model/ShellServices.h"

namespace {

bool At(const std::string& text, std::size_t i, const char* what) { return text.compare(i, std::strlen(what), what) == 0; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end (one past) of the markup construct that starts at `i` and must be
// copied untouched, or `i` when none starts there.
std::size_t VerbatimEnd(const std::string& text, std::size_t i) {
  auto through = [&](const char* close) {
    const auto at = text.find(close, i);
    // A construct that is never closed runs to the end of the text.
    return at == std::string::npos ? text.size() : at + std::strlen(close);
  };
  if (At(text, i, "<!--")) return through("-->");
  if (At(text, i, "<![CDATA[")) return through("]]>");
  if (At(text, i, "<?")) return through("?>");
  if (At(text, i, "<!DOCTYPE")) {
    // With an internal subset the first '>' may end an inner declaration, as in <!DOCTYPE a
    // [<!ENTITY b "c">]>, so the search goes to ']' first and then to the closing '>'.
    const auto end = text.find_first_of("[>", i);
    if (end == std::string::npos) return text.size();
    if (text[end] == '>') return end + 1;
    const auto subsetEnd = text.find(']', end);
    if (subsetEnd == std::string::npos) return text.size();
    const auto close = text.find('>', subsetEnd);
    return close == std::string::npos ? text.size() : close + 1;
  }
  return i;
}

// Where the declaration `found` (as FindDocTypeDeclaration gave it, from
// `position`) begins in the text.
std::size_t DeclarationStart(const std::string& text, int position, const std::string& found) {
  return text.find(found, static_cast<std::size_t>(position));
}

}  // namespace

// Switching is on unless the profile says "off" in any letter case; a missing application or
// setting counts as on.
bool DtdSwitchingOff() {
  IApplication* app = GetTellmarApp();
  if (app == nullptr) return false;
  const std::string value = app->GetUserProfile().GetProfileString("Settings", "DTDSwitching", "");
  return strcasecmp(value.c_str(), "off") == 0;
}

// Comments, CDATA sections, processing instructions and the DOCTYPE are copied as they are, since
// an entity reference would not be read as a character there. Elsewhere the bytes C2 A0 become
// "&nbsp;", also inside tags.
std::string EncodeSpecialChars(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t end = VerbatimEnd(text, i);
      if (end > i) {
        out.append(text, i, end - i);
        i = end;
        continue;
      }
    }
    // U+00A0 and U+00AD are C2 A0 and C2 AD; C2 never continues a sequence.
    if (text[i] == '\xC2' && i + 1 < text.size() && (text[i + 1] == '\xA0' || text[i + 1] == '\xAD')) {
      out += text[i + 1] == '\xA0' ? "&nbsp;" : "&shy;";
      i += 2;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

// For "<!DOCTYPE html>" this returns "!DOCTYPE html" and position 1, just past the '<'. With an
// internal subset the result stops before '['. `depth` limits the search to a '<' that is not
// inside another one.
std::string FindDocTypeDeclaration(const std::string& text, int& position) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '>') {
      --depth;
    } else if (text[i] == '<' && ++depth == 1) {
      std::size_t j = i + 1;
      while (j < text.size() && IsBlank(text[j])) ++j;
      if (!At(text, j, "!DOCTYPE")) continue;
      const auto end = text.find_first_of("[>", j);
      if (end == std::string::npos) continue;
      position = static_cast<int>(i + 1);
      return text.substr(j, end - j);
    }
  }
  // Nothing found: the position is where a declaration may go, after an XML declaration or at the
  // start. For <?xml version="1.0"?> that is 21.
  position = 0;
  const auto xmlDecl = text.find("<?xml ");
  if (xmlDecl != std::string::npos) {
    const auto close = text.find('>', xmlDecl);
    if (close != std::string::npos) position = static_cast<int>(close + 1);
  }
  return {};
}

// Forward puts otherDecl into the text and saves the present declaration in ownDecl; backward does
// the reverse. Without a declaration, forward inserts otherDecl only if ownDecl is empty, and
// going back then removes it.
void SwitchDocType(std::string& text, bool forward, std::string& ownDecl, std::string& otherDecl) {
  if (DtdSwitchingOff()) return;
  int position = 0;
  if (forward) {
    if (otherDecl.empty()) return;
    const std::string found = FindDocTypeDeclaration(text, position);
    if (!found.empty()) {
      ownDecl = found;
      text.replace(DeclarationStart(text, position, found), found.size(), otherDecl);
    } else if (ownDecl.empty()) {
      text.insert(static_cast<std::size_t>(position), "<" + otherDecl + ">");
    }
    return;
  }
  const std::string found = FindDocTypeDeclaration(text, position);
  if (found.empty()) return;  // nothing in the text to exchange
  otherDecl = found;
  const std::size_t start = DeclarationStart(text, position, found);
  if (!ownDecl.empty()) {
    text.replace(start, found.size(), ownDecl);
  } else if (start == static_cast<std::size_t>(position) && start + found.size() < text.size() &&
             text[start + found.size()] == '>') {
    // Takes the angle brackets too: "!DOCTYPE html" is 13 characters, so 15 go, starting one
    // before it. A declaration with a subset is not followed directly by '>' and stays.
    text.erase(start - 1, found.size() + 2);
  }
}
