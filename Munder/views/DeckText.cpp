// Reading a deck's text without parsing it: where its cards stand, and carrying caret markers onto an equal text.
#include "views/DeckText.h"

#include <algorithm>

#include "model/page/Markers.h"

namespace {

constexpr const MarkerForm* kMarkerForms[] = {&kCaretMarker, &kStartMarker, &kEndMarker};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One piece of a well-formed XML text: a tag, a character of text (an entity
// or character reference counts as one), a comment, CDATA section,
// declaration or instruction, or one of the markers.
struct Token {
  enum class Kind { Start, End, Empty, Char, Other, Marker, Done, Bad };
  Kind kind = Kind::Done;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string_view name;  // element name for tags
};

class XmlScanner {
 public:
  // Without `chars`, runs of text are stepped over whole and give no tokens.
  XmlScanner(std::string_view text, bool chars) : text_(text), chars_(chars) {}

  Token Next() {
    while (at_ < text_.size()) {
      if (text_[at_] == '<') return Markup();
      if (!chars_) {
        const std::size_t next = text_.find('<', at_);
        at_ = next == std::string_view::npos ? text_.size() : next;
        continue;
      }
      const char c = text_[at_];
      if (IsBlank(c)) {
        ++at_;
        continue;
      }
      const std::size_t begin = at_;
      if (c == '&') {
        const std::size_t semicolon = text_.find(';', at_);
        if (semicolon == std::string_view::npos) return {Token::Kind::Bad, begin, begin, {}};
        at_ = semicolon + 1;
      } else {
        // One UTF-8 sequence: its lead byte and the continuation bytes.
        ++at_;
        while (at_ < text_.size() && (static_cast<unsigned char>(text_[at_]) & 0xC0) == 0x80) ++at_;
      }
      return {Token::Kind::Char, begin, at_, {}};
    }
    return {Token::Kind::Done, at_, at_, {}};
  }

 private:
  Token Until(std::string_view close, Token::Kind kind) {
    const std::size_t begin = at_;
    const std::size_t found = text_.find(close, at_ + 2);
    if (found == std::string_view::npos) return {Token::Kind::Bad, begin, begin, {}};
    at_ = found + close.size();
    return {kind, begin, at_, {}};
  }

  Token Markup() {
    const std::string_view rest = text_.substr(at_);
    if (rest.starts_with("<!--")) return Until("-->", Token::Kind::Other);
    if (rest.starts_with("<![CDATA[")) return Until("]]>", Token::Kind::Other);
    if (rest.starts_with("<?")) {
      Token token = Until("?>", Token::Kind::Other);
      const std::string_view whole = text_.substr(token.begin, token.end - token.begin);
      for (const MarkerForm* marker : kMarkerForms) {
        const bool bare =
            whole.size() == marker->name.size() + 4 && whole.substr(2, marker->name.size()) == marker->name;
        if (whole == marker->instruction || bare) token.kind = Token::Kind::Marker;
      }
      return token;
    }
    if (rest.starts_with("<!")) {
      // A declaration, with an internal subset in brackets.
      const std::size_t begin = at_;
      int depth = 0;
      for (std::size_t i = at_ + 2; i < text_.size(); ++i) {
        if (text_[i] == '[') ++depth;
        if (text_[i] == ']') --depth;
        if (text_[i] == '>' && depth <= 0) {
          at_ = i + 1;
          return {Token::Kind::Other, begin, at_, {}};
        }
      }
      return {Token::Kind::Bad, begin, begin, {}};
    }
    const std::size_t begin = at_;
    const bool closing = rest.starts_with("</");
    std::size_t i = at_ + (closing ? 2 : 1);
    const std::size_t nameBegin = i;
    while (i < text_.size() && !IsBlank(text_[i]) && text_[i] != '>' && text_[i] != '/') ++i;
    const std::string_view name = text_.substr(nameBegin, i - nameBegin);
    char quote = 0;
    for (; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        at_ = i + 1;
        if (name.empty()) break;
        const Token::Kind kind = closing               ? Token::Kind::End
                                 : text_[i - 1] == '/' ? Token::Kind::Empty
                                                       : Token::Kind::Start;
        return {kind, begin, at_, name};
      }
    }
    return {Token::Kind::Bad, begin, begin, {}};
  }

  std::string_view text_;
  bool chars_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<TextSpan>> FindDeckCards(std::string_view text, std::size_t* others) {
  std::vector<TextSpan> cards;
  std::size_t otherCount = 0;
  XmlScanner scanner(text, false);
  int depth = 0;
  std::size_t cardBegin = std::string_view::npos;
  for (Token token = scanner.Next();; token = scanner.Next()) {
    switch (token.kind) {
      case Token::Kind::Bad: return std::nullopt;
      case Token::Kind::Done:
        if (depth != 0) return std::nullopt;
        if (others != nullptr) *others = otherCount;
        return cards;
      case Token::Kind::Start:
        if (depth == 1 && token.name == "card") cardBegin = token.begin;
        if (depth == 1 && token.name != "card") ++otherCount;
        ++depth;
        break;
      case Token::Kind::End:
        if (--depth < 0) return std::nullopt;
        if (depth == 1 && cardBegin != std::string_view::npos) {
          if (token.name != "card") return std::nullopt;
          cards.push_back({cardBegin, token.end});
          cardBegin = std::string_view::npos;
        }
        break;
      case Token::Kind::Empty:
        if (depth == 1 && token.name == "card") cards.push_back({token.begin, token.end});
        if (depth == 1 && token.name != "card") ++otherCount;
        break;
      default: break;
    }
  }
}

std::optional<std::string> PlaceMarkersLike(std::string_view marked, std::string_view plain) {
  // Each marker of `marked`: how many tokens stand before it, and the blank
  // text between the last of them and the marker.
  struct Placement {
    std::size_t tokens;
    std::size_t blanks;
    std::string_view marker;
    bool tight = false;  // no blank between the marker and what follows it
  };
  std::vector<Placement> placements;
  std::vector<Token> shape;  // the tokens of `marked` without its markers
  XmlScanner source(marked, true);
  std::size_t previousEnd = 0;
  for (Token token = source.Next(); token.kind != Token::Kind::Done; token = source.Next()) {
    if (token.kind == Token::Kind::Bad) return std::nullopt;
    if (token.kind == Token::Kind::Marker) {
      placements.push_back(
          {shape.size(), token.begin - previousEnd, marked.substr(token.begin, token.end - token.begin)});
      previousEnd = token.end;
      continue;
    }
    // The markers just before this token: do they touch it?
    for (auto p = placements.rbegin(); p != placements.rend() && p->tokens == shape.size(); ++p) {
      p->tight = token.begin == previousEnd;
    }
    if (token.kind == Token::Kind::Empty) {
      // "<br/>" reads as "<br></br>".
      shape.push_back({Token::Kind::Start, token.begin, token.end, token.name});
      token.kind = Token::Kind::End;
    }
    shape.push_back(token);
    previousEnd = token.end;
  }

  std::string out;
  out.reserve(plain.size() + 64);
  XmlScanner target(plain, true);
  std::size_t count = 0, copied = 0;
  auto place = [&](std::size_t at) {
    while (!placements.empty() && placements.front().tokens == count) {
      // A marker that touches what follows it goes right before that, past
      // all blank text, so that it points at that node; any other after as
      // much of the blank text as the marked text had before it.
      std::size_t position = std::max(at, copied);
      for (std::size_t b = 0; position < plain.size() && IsBlank(plain[position]) &&
                              (placements.front().tight || b < placements.front().blanks);
           ++b) {
        ++position;
      }
      out.append(plain.substr(copied, position - copied));
      out.append(placements.front().marker);
      copied = position;
      placements.erase(placements.begin());
    }
  };
  place(0);
  for (Token token = target.Next(); token.kind != Token::Kind::Done; token = target.Next()) {
    if (token.kind == Token::Kind::Bad || token.kind == Token::Kind::Marker) return std::nullopt;
    const bool empty = token.kind == Token::Kind::Empty;
    for (const Token::Kind kind : {empty ? Token::Kind::Start : token.kind, Token::Kind::End}) {
      if (count >= shape.size() || shape[count].kind != kind || shape[count].name != token.name) return std::nullopt;
      ++count;
      place(token.end);
      if (!empty) break;
    }
  }
  if (count != shape.size() || !placements.empty()) return std::nullopt;
  out.append(plain.substr(copied));
  return out;
}
