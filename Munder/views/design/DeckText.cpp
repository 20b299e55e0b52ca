// Reading a deck's text without parsing it: where its cards stand, and carrying caret markers onto an equal text.
#include "DeckText.h"

#include <algorithm>

#include "model/page/Markers.h"

namespace {

constexpr const MarkerForm* kMarkerForms[] = {&kCaretMarker, &kStartMarker, &kEndMarker};

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One piece of a well-formed XML text: a tag, a character of text (an entity
// or character reference counts as one), a reference to an entity of the
// deck's own whose text is not known here, a comment, CDATA section,
// declaration or instruction, or one of the markers.
struct Token {
  enum class Kind { Start, End, Empty, Char, Entity, Other, Marker, Done, Bad };
  Kind kind = Kind::Done;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string_view name;  // element name for tags
  std::size_t after = 0;  // where a marker after this piece may stand: past a CDATA section it is in
};

// The entities every XML text knows; any other is the deck's own (its DTD's or internal subset's).
bool IsPredefinedEntity(std::string_view name) {
  return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// A character reference ("#32", "#x9") to a blank: text that reads as blank.
bool IsBlankReference(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return false;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  unsigned long code = 0;
  for (std::size_t i = hex ? 2 : 1; i < body.size(); ++i) {
    const char c = body[i];
    const int digit = c >= '0' && c <= '9'          ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
    if (digit < 0 || code > 0x10FFFF) return false;
    code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
  }
  return code == ' ' || code == '\t' || code == '\n' || code == '\r';
}

class XmlScanner {
 public:
  // Without `chars`, runs of text (CDATA sections too) are stepped over whole
  // and give no tokens; with it, each character of text is a token, a CDATA
  // section's as well, and a blank written as a character reference is blank.
  XmlScanner(std::string_view text, bool chars, std::size_t from = 0) : text_(text), chars_(chars), at_(from) {}

  Token Next() {
    while (at_ < text_.size()) {
      if (at_ == cdataEnd_) {
        at_ = cdataAfter_;
        cdataEnd_ = cdataAfter_ = std::string_view::npos;
        continue;
      }
      const bool inCdata = cdataEnd_ != std::string_view::npos;
      if (!inCdata && text_[at_] == '<') {
        if (chars_ && text_.substr(at_).starts_with("<![CDATA[")) {
          const std::size_t close = text_.find("]]>", at_ + 9);
          if (close == std::string_view::npos) return {Token::Kind::Bad, at_, at_, {}};
          cdataEnd_ = close;
          cdataAfter_ = close + 3;
          at_ += 9;
          continue;
        }
        Token token = Markup();
        token.after = token.end;
        return token;
      }
      if (!chars_) {
        const std::size_t next = text_.find('<', at_);
        at_ = next == std::string_view::npos ? text_.size() : next;
        continue;
      }
      const char c = text_[at_];
      if (IsBlankChar(c)) {
        ++at_;
        continue;
      }
      const std::size_t begin = at_;
      Token::Kind kind = Token::Kind::Char;
      if (c == '&' && !inCdata) {
        const std::size_t semicolon = text_.find(';', at_);
        if (semicolon == std::string_view::npos) return {Token::Kind::Bad, begin, begin, {}};
        const std::string_view body = text_.substr(at_ + 1, semicolon - at_ - 1);
        at_ = semicolon + 1;
        if (IsBlankReference(body)) continue;
        if (body.empty() || (body[0] != '#' && !IsPredefinedEntity(body))) kind = Token::Kind::Entity;
      } else {
        // One UTF-8 sequence: its lead byte and the continuation bytes.
        ++at_;
        while (at_ < text_.size() && (static_cast<unsigned char>(text_[at_]) & 0xC0) == 0x80) ++at_;
      }
      // Nothing stands inside a CDATA section: a marker after one of its characters goes after it.
      return {kind, begin, at_, {}, inCdata ? cdataAfter_ : at_};
    }
    return {Token::Kind::Done, at_, at_, {}, at_};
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
    while (i < text_.size() && !IsBlankChar(text_[i]) && text_[i] != '>' && text_[i] != '/') ++i;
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
  std::size_t at_;
  // The CDATA section the scanner is in: where its "]]>" begins and ends.
  std::size_t cdataEnd_ = std::string_view::npos;
  std::size_t cdataAfter_ = std::string_view::npos;
};

// The pieces of `text` with an empty element read as its two tags ("<br/>"
// as "<br></br>"), the markers apart with the number of pieces before each;
// no value for text that is not well-formed.
struct Pieces {
  struct Marker {
    std::size_t pieces;     // how many pieces stand before it
    std::size_t blanks;     // the blank text between the last of them and the marker
    std::string_view text;  // the marker itself
    bool tight = false;     // no blank between the marker and what follows it
  };
  std::vector<Token> tokens;
  std::vector<Marker> markers;
};

std::optional<Pieces> ReadPieces(std::string_view text) {
  Pieces read;
  XmlScanner scanner(text, true);
  std::size_t previousEnd = 0;
  for (Token token = scanner.Next(); token.kind != Token::Kind::Done; token = scanner.Next()) {
    if (token.kind == Token::Kind::Bad) return std::nullopt;
    if (token.kind == Token::Kind::Marker) {
      read.markers.push_back(
          {read.tokens.size(), token.begin - previousEnd, text.substr(token.begin, token.end - token.begin)});
      previousEnd = token.end;
      continue;
    }
    // The markers just before this token: do they touch it?
    for (auto m = read.markers.rbegin(); m != read.markers.rend() && m->pieces == read.tokens.size(); ++m) {
      m->tight = token.begin == previousEnd;
    }
    if (token.kind == Token::Kind::Empty) {
      read.tokens.push_back({Token::Kind::Start, token.begin, token.end, token.name, token.after});
      token.kind = Token::Kind::End;
    }
    read.tokens.push_back(token);
    previousEnd = token.end;
  }
  return read;
}

bool IsText(const Token& token) { return token.kind == Token::Kind::Char || token.kind == Token::Kind::Entity; }

}  // namespace

std::string_view Bytes(std::string_view text, const TextSpan& span) {
  return text.substr(span.begin, span.end - span.begin);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

namespace {

// FindDeckCards from `from` on, where the scan stands `depth` deep (at the
// text's start 0, between the root's children 1), to the text's end, where
// it must stand `endDepth` deep.
std::optional<std::vector<TextSpan>> ScanDeckCards(std::string_view text, std::size_t from, int depth, int endDepth,
                                                   std::size_t* others) {
  std::vector<TextSpan> cards;
  std::size_t otherCount = 0;
  XmlScanner scanner(text, false, from);
  std::size_t cardBegin = std::string_view::npos;
  for (Token token = scanner.Next();; token = scanner.Next()) {
    switch (token.kind) {
      case Token::Kind::Bad: return std::nullopt;
      case Token::Kind::Done:
        if (depth != endDepth) return std::nullopt;
        if (others != nullptr) *others = otherCount;
        return cards;
      case Token::Kind::Start:
        if (depth == 1 && token.name == "card") cardBegin = token.begin;
        if (depth == 1 && token.name != "card") ++otherCount;
        ++depth;
        break;
      case Token::Kind::End:
        if (--depth < endDepth) return std::nullopt;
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

}  // namespace

std::optional<std::vector<TextSpan>> FindDeckCards(std::string_view text, std::size_t* others) {
  return ScanDeckCards(text, 0, 0, 0, others);
}

std::optional<std::vector<TextSpan>> FindDeckCardsBetween(std::string_view text, std::size_t from, std::size_t to) {
  if (from > to || to > text.size()) return std::nullopt;
  return ScanDeckCards(text.substr(0, to), from, from == 0 ? 0 : 1, to == text.size() ? 0 : 1, nullptr);
}

std::optional<std::string> PlaceMarkersLike(std::string_view marked, std::string_view plain) {
  const std::optional<Pieces> source = ReadPieces(marked);
  const std::optional<Pieces> target = ReadPieces(plain);
  if (!source || !target || !target->markers.empty()) return std::nullopt;
  const std::vector<Token>& shape = source->tokens;
  const std::vector<Token>& pieces = target->tokens;

  // Which pieces of `plain` stand for the first n pieces of `marked`: the
  // same tags in the same order, and as many characters between them. A
  // reference to an entity of the deck's own stands for any number of
  // characters; a marker among them goes after the reference.
  std::vector<std::size_t> standsFor(shape.size() + 1, 0);
  std::size_t i = 0, j = 0;
  while (j < pieces.size()) {
    if (pieces[j].kind == Token::Kind::Entity) {
      std::size_t markedChars = 0, plainChars = 0, laterEntities = 0;
      while (i + markedChars < shape.size() && IsText(shape[i + markedChars])) ++markedChars;
      for (std::size_t k = j + 1; k < pieces.size() && IsText(pieces[k]); ++k) {
        (pieces[k].kind == Token::Kind::Entity ? laterEntities : plainChars) += 1;
      }
      if (markedChars < plainChars) return std::nullopt;
      // With several such references in one run of text, the last takes what is left.
      const std::size_t taken = laterEntities > 0 ? 0 : markedChars - plainChars;
      ++j;
      for (std::size_t t = 1; t <= taken; ++t) standsFor[i + t] = j;
      i += taken;
      standsFor[i] = j;
      continue;
    }
    if (i >= shape.size() || shape[i].kind != pieces[j].kind || shape[i].name != pieces[j].name) return std::nullopt;
    standsFor[++i] = ++j;
  }
  if (i != shape.size()) return std::nullopt;

  std::string out;
  out.reserve(plain.size() + 64);
  std::size_t copied = 0;
  for (const Pieces::Marker& marker : source->markers) {
    const std::size_t n = standsFor[marker.pieces];
    // A marker that touches what follows it goes right before that, past
    // all blank text, so that it points at that node; any other after as
    // much of the blank text as the marked text had before it.
    std::size_t position = std::max(n == 0 ? std::size_t{0} : pieces[n - 1].after, copied);
    for (std::size_t b = 0;
         position < plain.size() && IsBlankChar(plain[position]) && (marker.tight || b < marker.blanks); ++b) {
      ++position;
    }
    out.append(plain.substr(copied, position - copied));
    out.append(marker.text);
    copied = position;
  }
  out.append(plain.substr(copied));
  return out;
}
