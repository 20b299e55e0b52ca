// Page text helpers: the two special characters and the DOCTYPE declaration.
#include "model/text/PageText.h"

#include <strings.h>

#include <cstring>

#include "model/services/ShellServices.h"

namespace {

bool At(const std::string& text, std::size_t i, const char* what) {
  return text.compare(i, std::strlen(what), what) == 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end (one past) of the DOCTYPE declaration whose text goes on at `i`,
// an internal subset included.
std::size_t DocTypeEnd(const std::string& text, std::size_t i) {
  const auto end = text.find_first_of("[>", i);
  if (end == std::string::npos) return text.size();
  if (text[end] == '>') return end + 1;
  const auto subsetEnd = text.find(']', end);
  if (subsetEnd == std::string::npos) return text.size();
  const auto close = text.find('>', subsetEnd);
  return close == std::string::npos ? text.size() : close + 1;
}

// The end (one past) of the comment, processing instruction or CDATA section
// that starts at `i`, or `i` when none starts there. An unclosed one runs to
// the end of the text.
std::size_t OpaqueEnd(const std::string& text, std::size_t i) {
  auto through = [&](const char* close) {
    const auto at = text.find(close, i);
    return at == std::string::npos ? text.size() : at + std::strlen(close);
  };
  if (At(text, i, "<!--")) return through("-->");
  if (At(text, i, "<![CDATA[")) return through("]]>");
  if (At(text, i, "<?")) return through("?>");
  return i;
}

// The first `what` of the text that stands outside comments, instructions
// and CDATA sections; npos when there is none.
std::size_t FindOutsideOpaque(const std::string& text, const std::string& what) {
  for (std::size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
    if (const std::size_t end = OpaqueEnd(text, i); end > i) {
      i = end - 1;
      continue;
    }
    if (At(text, i, what.c_str())) return i;
  }
  return std::string::npos;
}

// [begin, end) of a part of the prolog; begin == end when there is none.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool empty() const { return begin == end; }
};

// The XML declaration that opens the text (white space before it allowed);
// "<?xml " further on stands inside a script or a comment.
Span XmlDeclarationSpan(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (!At(text, i, "<?xml") || i + 5 >= text.size() || !IsBlank(text[i + 5])) return {};
  const auto close = text.find("?>", i);
  return close == std::string::npos ? Span{} : Span{i, close + 2};
}

// The end (one past) of the markup construct that starts at `i` and must be
// copied untouched, or `i` when none starts there.
std::size_t VerbatimEnd(const std::string& text, std::size_t i) {
  if (const std::size_t end = OpaqueEnd(text, i); end > i) return end;
  if (At(text, i, "<!DOCTYPE")) return DocTypeEnd(text, i);
  return i;
}

// Where the declaration `found` (as FindDocTypeDeclaration gave it, from
// `position`) begins in the text.
std::size_t DeclarationStart(const std::string& text, int position, const std::string& found) {
  return text.find(found, static_cast<std::size_t>(position));
}

}  // namespace

bool DtdSwitchingOff() {
  IApplication* app = GetTellmarApp();
  if (app == nullptr) return false;
  const std::string value = app->GetUserProfile().GetProfileString("Settings", "DTDSwitching", "");
  return strcasecmp(value.c_str(), "off") == 0;
}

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

std::string FindDocTypeDeclaration(const std::string& text, int& position) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '>') {
      --depth;
      continue;
    }
    if (text[i] != '<') continue;
    // A comment, an instruction or a CDATA section holds no tag: their
    // brackets (a server script's "->" or "<=" in its marker) do not count.
    if (const std::size_t end = OpaqueEnd(text, i); end > i) {
      i = end - 1;
      continue;
    }
    if (++depth != 1) continue;
    std::size_t j = i + 1;
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (!At(text, j, "!DOCTYPE")) continue;
    const auto end = text.find_first_of("[>", j);
    if (end == std::string::npos) continue;
    position = static_cast<int>(i + 1);
    return text.substr(j, end - j);
  }
  // A declaration belongs after the page's own XML declaration.
  position = static_cast<int>(XmlDeclarationSpan(text).end);
  return {};
}

void SwitchDocType(std::string& text, bool forward, std::string& ownDecl, std::string& otherDecl) {
  if (DtdSwitchingOff()) return;
  int position = 0;
  const std::string found = FindDocTypeDeclaration(text, position);
  if (forward) {
    // A text that already names `otherDecl` is switched already: it tells
    // nothing about the page's own declaration, which stays as it is.
    if (otherDecl.empty() || found == otherDecl) return;
    ownDecl = found;
    if (!found.empty()) {
      text.replace(DeclarationStart(text, position, found), found.size(), otherDecl);
    } else {
      text.insert(static_cast<std::size_t>(position), "<" + otherDecl + ">");
    }
    return;
  }
  // Back: only `otherDecl` is replaced; a text in its own form (or naming
  // anything else) is left alone. Without an `otherDecl` the caller takes
  // whatever the text names (a generated text going out as the platform's).
  if (otherDecl.empty()) {
    if (found.empty()) return;
    otherDecl = found;
  }
  std::size_t start = std::string::npos;
  if (found == otherDecl) {
    start = DeclarationStart(text, position, found);
  } else if (found.empty()) {
    // Not where a declaration is looked for (text before it the scan could
    // not follow): the one put in is still taken out, wherever it stands
    // outside comments, instructions and scripts.
    const std::size_t bracket = FindOutsideOpaque(text, "<" + otherDecl);
    if (bracket != std::string::npos) start = bracket + 1;
  }
  if (start == std::string::npos) return;
  if (!ownDecl.empty()) {
    text.replace(start, otherDecl.size(), ownDecl);
  } else if (start > 0 && text[start - 1] == '<' && start + otherDecl.size() < text.size() &&
             text[start + otherDecl.size()] == '>') {
    text.erase(start - 1, otherDecl.size() + 2);
  }
}

std::string EditingDocTypeDeclaration(const std::string& documentElement, const std::string& entityDtd) {
  if (entityDtd.empty() || entityDtd.find('"') != std::string::npos) return {};
  return "!DOCTYPE " + (documentElement.empty() ? std::string("html") : documentElement) + " SYSTEM \"" + entityDtd +
         "\"";
}

namespace {

Span DocTypeSpan(const std::string& text) {
  int position = 0;
  const std::string found = FindDocTypeDeclaration(text, position);
  if (found.empty()) return {};
  const std::size_t begin = static_cast<std::size_t>(position) - 1;
  const std::size_t end = DocTypeEnd(text, DeclarationStart(text, position, found));
  return end > begin ? Span{begin, end} : Span{};
}

std::string TextOf(const std::string& text, Span span) { return text.substr(span.begin, span.end - span.begin); }

// Removes the span and the line end right after it.
void Cut(std::string& text, Span span) {
  if (span.empty()) return;
  std::size_t end = span.end;
  if (end < text.size() && text[end] == '\n') ++end;
  text.erase(span.begin, end - span.begin);
}

}  // namespace

void RestorePageProlog(std::string& text, const std::string& page) {
  const Span pageDecl = XmlDeclarationSpan(page);
  const Span pageDocType = DocTypeSpan(page);
  // The DOCTYPE comes after the declaration: cut it first.
  Cut(text, DocTypeSpan(text));
  Cut(text, XmlDeclarationSpan(text));
  std::string prolog;
  if (!pageDecl.empty()) prolog += TextOf(page, pageDecl);
  if (!pageDocType.empty()) {
    // The blank text between the two as the page has it: an editing DOCTYPE
    // put in right after the declaration must leave no line behind when it
    // goes again on saving.
    std::string between = "\n";
    if (!pageDecl.empty() && pageDocType.begin >= pageDecl.end) {
      const std::string gap = page.substr(pageDecl.end, pageDocType.begin - pageDecl.end);
      if (gap.find_first_not_of(" \t\r\n") == std::string::npos) between = gap;
    }
    if (!pageDecl.empty()) prolog += between;
    prolog += TextOf(page, pageDocType);
  }
  if (!prolog.empty()) prolog += "\n";
  std::size_t start = 0;
  while (start < text.size() && (text[start] == '\n' || text[start] == '\r')) ++start;
  text = prolog + text.substr(start);
}
