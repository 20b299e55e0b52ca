// Test helper: the body's markup stream as text, with pointer positions marked.
#pragma once

#include <string>
#include <vector>

#include "htmledit/Document.h"
#include "htmledit/MarkupPointer.h"

namespace htmledit_test {

using namespace tellmar::htmledit;

// Tags as "<p>" / "</p>", void elements as "<br>", comments as "<!>", text as
// itself; `marks` are written as '|' (in the order given, the first mark as
// '|', later ones as '^', '#') before the token at their position.
inline std::string Show(const Document& doc, const std::vector<long>& marks) {
  static const char kMarkChars[] = {'|', '^', '#', '@'};
  ElementPtr body = doc.Body();
  const long from = body ? doc.BeginCp(*body) + 1 : 0;
  const long to = body ? doc.EndTagCp(*body) : doc.Length();
  std::string out;
  for (long cp = from; cp <= to; ++cp) {
    for (std::size_t m = 0; m < marks.size() && m < 4; ++m) {
      if (marks[m] == cp) out += kMarkChars[m];
    }
    if (cp == to) break;
    const Token t = doc.TokenAt(cp);
    switch (t.kind) {
      case TokenKind::BeginTag: out += "<" + t.node->AsElement()->LocalName() + ">"; break;
      case TokenKind::EndTag: out += "</" + t.node->AsElement()->LocalName() + ">"; break;
      case TokenKind::NoScope:
        out += t.node->IsElement() ? "<" + t.node->AsElement()->LocalName() + ">" : std::string("<!>");
        break;
      case TokenKind::Char: {
        std::size_t byte = 0, n = 0;
        const std::string& data = t.node->Data();
        while (n < t.offset) {  // step over t.offset code points
          const unsigned char c = static_cast<unsigned char>(data[byte]);
          byte += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
          ++n;
        }
        const unsigned char c = static_cast<unsigned char>(data[byte]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out += data.substr(byte, len);
        break;
      }
      case TokenKind::None: break;
    }
  }
  return out;
}

inline std::string Show(const Document& doc) { return Show(doc, {}); }

inline std::string Show(const MarkupPointer& p) { return Show(*p.GetDocument(), {p.Position()}); }

// Tags as Show() writes them: attributes dropped.
inline std::string WithoutAttributes(const std::string& html) {
  std::string out;
  for (std::size_t i = 0; i < html.size(); ++i) {
    out += html[i];
    if (html[i] != '<') continue;
    std::size_t j = i + 1;
    while (j < html.size() && html[j] != ' ' && html[j] != '>') out += html[j++];
    while (j < html.size() && html[j] != '>') ++j;
    i = j - 1;
  }
  return out;
}

// The position of the '|' in `marked`, which is Show(doc) with one '|'
// added (attributes in `marked` are ignored): a way to place pointers in tests.
inline long At(const Document& doc, const std::string& markedWithAttributes) {
  const std::string marked = WithoutAttributes(markedWithAttributes);
  const std::size_t bar = marked.find('|');
  const std::string before = marked.substr(0, bar);
  ElementPtr body = doc.Body();
  const long from = body ? doc.BeginCp(*body) + 1 : 0;
  const long to = body ? doc.EndTagCp(*body) : doc.Length();
  for (long cp = from; cp <= to; ++cp) {
    const std::string shown = Show(doc, {cp});
    if (shown.substr(0, shown.find('|')) == before && shown == marked) return cp;
  }
  return -1;
}

// A document holding `body` as the content of the body element.
inline void LoadBody(Document& doc, const std::string& body) {
  (void)doc.LoadXml("<html><head><title>t</title></head><body contenteditable=\"true\">" + body + "</body></html>");
}

}  // namespace htmledit_test
