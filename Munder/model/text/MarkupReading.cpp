// A page text read for comparison: its items, its mixed content as tokens, and keys that are equal when two nodes read
// alike.
#include "MarkupReading.h"

#include <algorithm>
#include <string>

namespace markup_reading {
namespace {

using Kind = MarkupNode::Kind;

// Elements that start or end a line as the design view shows them: white
// space beside their tags is not shown.
bool IsBlockEdge(std::string_view name) {
  return name == "br" || name == "table" || name == "tr" || name == "td" || name == "p" || name == "option" ||
         name == "optgroup" || name == "fieldset" || name == "pre";
}

Token Piece(Token::Kind kind, std::uint64_t key, std::size_t begin, std::size_t end, std::uint32_t node) {
  Token token;
  token.kind = kind;
  token.key = token.full = key;
  token.begin = begin;
  token.end = end;
  token.node = node;
  return token;
}

}  // namespace

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  std::uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t HashBytes(std::string_view bytes) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  return h;
}

bool HasMarker(std::string_view bytes) { return bytes.find("<?ZORVEKTELLMAR_") != std::string_view::npos; }

Reading::Reading(const MarkupTree& tree, Side side) : tree_(tree), side_(side), hashes_(tree.nodes.size(), 0) {}

bool Reading::IsBlankText(std::uint32_t index) const {
  const MarkupNode& node = tree_.nodes[index];
  if (node.kind != Kind::Text) return false;
  for (std::size_t i = node.begin; i < node.end; ++i) {
    if (!IsMarkupBlank(tree_.text[i])) return false;
  }
  return true;
}

// The children of an element-only parent that count: elements, text that
// is not blank, comments, instructions, and the revised text's markers.
std::vector<std::uint32_t> Reading::Items(std::uint32_t parent) const {
  std::vector<std::uint32_t> items;
  for (std::uint32_t child = tree_.nodes[parent].firstChild; child != kNone; child = tree_.nodes[child].nextSibling) {
    const Kind kind = tree_.nodes[child].kind;
    if (kind == Kind::Declaration || kind == Kind::DocType || IsBlankText(child)) continue;
    if (kind == Kind::Marker && side_ == Side::Original) continue;
    items.push_back(child);
  }
  return items;
}

std::uint64_t Reading::AttributesKey(const MarkupNode& element) const {
  std::uint64_t sum = 0;
  for (std::uint32_t a = 0; a < element.attributeCount; ++a) {
    const MarkupAttribute& attribute = tree_.attributes[element.firstAttribute + a];
    const std::string value = tree_.AttributeValue(attribute);
    if (!IsLooseId(attribute.name, value)) sum += Mix(HashBytes(attribute.name), HashBytes(value));
  }
  return sum;
}

bool Reading::IsLooseId(std::string_view name, std::string_view value) const {
  return looseIds_ != nullptr && name == "id" &&
         std::find(looseIds_->begin(), looseIds_->end(), value) != looseIds_->end();
}

// The mixed content of `node` (an element, or a text standing alone) as
// tokens, white space the design view does not show marked soft.
std::vector<Token> Reading::Tokens(std::uint32_t node) const {
  std::vector<Token> tokens;
  if (tree_.nodes[node].kind == Kind::Text) {
    TextTokens(node, false, tokens);
  } else {
    Flatten(node, IsElementOnlyName(tree_.nodes[node].name), tree_.nodes[node].name == "pre", tokens);
  }
  MoveBlanksOutOfTags(tokens);
  MarkSoft(tokens);
  return tokens;
}

// Items of element-only content that run into each other (paragraphs,
// text, comments, markers) as one sequence of tokens, each item's own
// tags and the items themselves marked.
std::vector<Token> Reading::ItemTokens(const std::vector<std::uint32_t>& items) const {
  std::vector<Token> tokens;
  for (const std::uint32_t item : items) {
    const MarkupNode& node = tree_.nodes[item];
    std::vector<Token> inner;
    switch (node.kind) {
      case Kind::Element:
        tokens.push_back(Tag(item, true));
        tokens.back().item = true;
        inner = Tokens(item);
        tokens.insert(tokens.end(), inner.begin(), inner.end());
        tokens.push_back(Tag(item, false));
        tokens.back().item = true;
        break;
      case Kind::Text:
        inner = Tokens(item);
        tokens.insert(tokens.end(), inner.begin(), inner.end());
        break;
      default:
        tokens.push_back(Single(item, node.kind == Kind::Marker ? Token::Kind::Marker : Token::Kind::Opaque));
        tokens.back().item = true;
        break;
    }
  }
  return tokens;
}

// The key of a node: equal keys read alike.
std::uint64_t Reading::Hash(std::uint32_t index) {
  if (hashes_[index] != 0) return hashes_[index];
  const MarkupNode& node = tree_.nodes[index];
  std::uint64_t h = 0;
  switch (node.kind) {
    case Kind::Element:
      h = Mix(Mix(kElement, HashBytes(node.name)), AttributesKey(node));
      if (IsElementOnlyName(node.name)) {
        for (const std::uint32_t item : Items(index)) h = Mix(h, Hash(item));
      } else {
        for (const Token& token : Tokens(index)) {
          if (!token.soft) h = Mix(h, token.full);
        }
      }
      break;
    case Kind::Text:
      h = kText;
      for (const Token& token : Tokens(index)) {
        if (!token.soft) h = Mix(h, token.full);
      }
      break;
    case Kind::Marker: h = Mix(kMarker, HashBytes(node.name)); break;
    default: h = Mix(kOpaque, HashBytes(Bytes(index))); break;
  }
  hashes_[index] = h == 0 ? 1 : h;
  return hashes_[index];
}

void Reading::Flatten(std::uint32_t parent, bool elementOnly, bool pre, std::vector<Token>& out) const {
  for (std::uint32_t child = tree_.nodes[parent].firstChild; child != kNone; child = tree_.nodes[child].nextSibling) {
    const MarkupNode& node = tree_.nodes[child];
    switch (node.kind) {
      case Kind::Text:
        if (!(elementOnly && IsBlankText(child))) TextTokens(child, pre, out);
        break;
      case Kind::Element:
        out.push_back(Tag(child, true));
        Flatten(child, IsElementOnlyName(node.name), pre || node.name == "pre", out);
        out.push_back(Tag(child, false));
        break;
      case Kind::Marker:
        if (side_ == Side::Revised) {
          out.push_back(Single(child, Token::Kind::Marker));
        }
        break;
      case Kind::Comment:
      case Kind::Instruction:
      case Kind::CData: out.push_back(Single(child, Token::Kind::Opaque)); break;
      default: break;
    }
  }
}

void Reading::TextTokens(std::uint32_t index, bool pre, std::vector<Token>& out) const {
  const MarkupNode& node = tree_.nodes[index];
  const std::string_view text = tree_.text;
  for (std::size_t i = node.begin; i < node.end;) {
    const std::size_t begin = i;
    std::string decoded;
    std::uint64_t key = 0;
    if (text[i] == '&') {
      std::size_t length = 0;
      decoded = DecodeReference(text.substr(0, node.end), i, length);
      if (decoded.empty()) {
        // A reference this reading does not know stands for itself.
        const std::size_t semicolon = text.find(';', i);
        i = semicolon == std::string_view::npos || semicolon >= node.end ? i + 1 : semicolon + 1;
        key = Mix(kReference, HashBytes(text.substr(begin, i - begin)));
      } else {
        i += length;
      }
    } else {
      ++i;
      while (i < node.end && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
      decoded = std::string(text.substr(begin, i - begin));
    }
    const bool blank = decoded.size() == 1 && IsMarkupBlank(decoded[0]);
    if (blank && !pre) {
      if (!out.empty() && out.back().kind == Token::Kind::Blank && out.back().end == begin) {
        out.back().end = i;
      } else {
        out.push_back(Piece(Token::Kind::Blank, kBlank, begin, i, index));
      }
      continue;
    }
    if (key == 0) key = Mix(kChar, HashBytes(decoded));
    out.push_back(Piece(Token::Kind::Char, key, begin, i, index));
  }
}

// A comment, instruction, CDATA section or marker.
Token Reading::Single(std::uint32_t index, Token::Kind kind) const {
  const MarkupNode& node = tree_.nodes[index];
  const std::uint64_t key =
      kind == Token::Kind::Marker ? Mix(kMarker, HashBytes(node.name)) : Mix(kOpaque, HashBytes(Bytes(index)));
  return Piece(kind, key, node.begin, node.end, index);
}

// An element's start tag (with its attributes in `full`) or end tag; a
// self-closing element's start tag is the whole element, its end tag empty.
Token Reading::Tag(std::uint32_t index, bool start) const {
  const MarkupNode& node = tree_.nodes[index];
  if (start) {
    Token token = Piece(Token::Kind::Start, Mix(kStart, HashBytes(node.name)), node.begin, node.startTagEnd, index);
    token.full = Mix(token.key, AttributesKey(node));
    return token;
  }
  return Piece(Token::Kind::End, Mix(kEnd, HashBytes(node.name)), node.endTagBegin, node.end, index);
}

bool Reading::IsEdgeTag(const Token& token) const {
  return (token.kind == Token::Kind::Start || token.kind == Token::Kind::End) &&
         IsBlockEdge(tree_.nodes[token.node].name);
}

// The design view shows white space at the edge of an inline element
// outside it (HTML Tidy moves it there): a blank right after start tags reads
// as standing before them, one right before end tags as standing after them.
// A caret beside the blank, on the side it leaves the tags by, goes with it.
void Reading::MoveBlanksOutOfTags(std::vector<Token>& tokens) const {
  const auto inlineTag = [this](const Token& token, Token::Kind kind) {
    return token.kind == kind && !IsEdgeTag(token);
  };
  const auto at = [&tokens](std::size_t k) { return tokens.begin() + static_cast<std::ptrdiff_t>(k); };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Token::Kind::Blank) continue;
    std::size_t first = i;  // the start tags it follows
    while (first > 0 && inlineTag(tokens[first - 1], Token::Kind::Start)) --first;
    if (first != i) {
      std::size_t groupEnd = i + 1;  // the blank and the markers after it
      while (groupEnd < tokens.size() && tokens[groupEnd].kind == Token::Kind::Marker) ++groupEnd;
      std::rotate(at(first), at(i), at(groupEnd));
      tokens[first].place = tokens[first + groupEnd - i].begin;
      i = groupEnd - 1;
      continue;
    }
    std::size_t last = i + 1;  // past the end tags it precedes
    while (last < tokens.size() && inlineTag(tokens[last], Token::Kind::End)) ++last;
    if (last == i + 1) continue;
    std::size_t groupBegin = i;  // the markers before the blank, and the blank
    while (groupBegin > 0 && tokens[groupBegin - 1].kind == Token::Kind::Marker) --groupBegin;
    std::rotate(at(groupBegin), at(i + 1), at(last));
    tokens[last - 1].place = tokens[groupBegin + last - i - 2].end;
    i = last - 1;
  }
}

// White space at the edges of the content, beside a line break or a block,
// or after other white space (with only markers between) is not shown.
void Reading::MarkSoft(std::vector<Token>& tokens) const {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Token::Kind::Blank) continue;
    std::size_t p = i, n = i + 1;
    while (p > 0 && tokens[p - 1].kind == Token::Kind::Marker) --p;
    // Blanks in a row read as one: the first, unless the row ends at an edge.
    while (n < tokens.size() && (tokens[n].kind == Token::Kind::Marker || tokens[n].kind == Token::Kind::Blank)) {
      ++n;
    }
    const Token* previous = p > 0 ? &tokens[p - 1] : nullptr;
    const Token* next = n < tokens.size() ? &tokens[n] : nullptr;
    tokens[i].soft = previous == nullptr || next == nullptr || previous->kind == Token::Kind::Blank ||
                     IsEdgeTag(*previous) || IsEdgeTag(*next);
  }
}

std::vector<Token> Shown(std::vector<Token> tokens) {
  std::vector<Token> shown;
  shown.reserve(tokens.size());
  std::size_t pendingBefore = Token::kNoPlace;  // the last soft blank since the last shown token
  for (const Token& token : tokens) {
    if (!token.soft) {
      shown.push_back(token);
      shown.back().blankBefore = pendingBefore;
      pendingBefore = Token::kNoPlace;
      continue;
    }
    const bool moved = token.place != Token::kNoPlace;
    if (!shown.empty() && shown.back().blankAfter == Token::kNoPlace) {
      shown.back().blankAfter = moved ? token.place : token.end;
    }
    pendingBefore = moved ? token.place : token.begin;
  }
  return shown;
}

// True when two nodes read alike, the markers of both counted.
bool Same(Reading& a, std::uint32_t x, Reading& b, std::uint32_t y) {
  const std::string_view ab = a.Bytes(x), bb = b.Bytes(y);
  if (ab.size() == bb.size() && ab == bb) return true;
  if (a[x].kind != b[y].kind) return false;
  if (a[x].kind == Kind::Document || (a[x].kind == Kind::Element && IsElementOnlyName(a[x].name))) {
    if (a[x].kind == Kind::Element && (a[x].name != b[y].name || a.AttributesKey(a[x]) != b.AttributesKey(b[y]))) {
      return false;
    }
    const std::vector<std::uint32_t> ai = a.Items(x), bi = b.Items(y);
    if (ai.size() != bi.size()) return false;
    for (std::size_t k = 0; k < ai.size(); ++k) {
      if (!Same(a, ai[k], b, bi[k])) return false;
    }
    return true;
  }
  return a.Hash(x) == b.Hash(y);
}

}  // namespace markup_reading
