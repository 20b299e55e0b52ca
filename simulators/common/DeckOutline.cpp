// Where a deck's text holds its document element and its first card, found by a light scan of its tags.
#include "simcommon/DeckOutline.h"

#include <array>

#include "simcommon/WmlElements.h"

namespace tellmar::sim {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool StartsAt(std::string_view text, std::size_t at, std::string_view with) {
  return text.substr(at, with.size()) == with;
}

// After "<!--...-->", "<?...?>" or "<![CDATA[...]]>" at `at`; npos when
// unterminated; `at` itself when none starts there.
std::size_t SkipSpecial(std::string_view text, std::size_t at) {
  const auto after = [&](std::size_t open, std::string_view close) {
    const std::size_t found = text.find(close, at + open);
    return found == npos ? npos : found + close.size();
  };
  if (StartsAt(text, at, "<!--")) return after(4, "-->");
  if (StartsAt(text, at, "<![CDATA[")) return after(9, "]]>");
  if (StartsAt(text, at, "<?")) return after(2, "?>");
  return at;
}

// After the tag at `at` (its quoted values read as values); npos when it is
// unterminated or holds a "<". `empty` tells a tag that closes itself.
std::size_t SkipTag(std::string_view text, std::size_t at, bool* empty) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = text.find(c, i + 1);
      if (i == npos) return npos;
    } else if (c == '>') {
      if (empty) *empty = text[i - 1] == '/';
      return i + 1;
    } else if (c == '<') {
      return npos;
    }
  }
  return npos;
}

std::string_view TagName(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && !IsBlank(text[end]) && text[end] != '/' && text[end] != '>') ++end;
  return text.substr(at, end - at);
}

// One tag of the element content from `at`: comments, instructions and
// CDATA skipped. False at the end of the text or at anything else that
// starts with "<!".
struct Tag {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string_view name;
  bool closing = false;
  bool empty = false;
};

std::optional<Tag> NextTag(std::string_view text, std::size_t at) {
  for (std::size_t i = text.find('<', at); i != npos; i = text.find('<', i)) {
    const std::size_t skipped = SkipSpecial(text, i);
    if (skipped == npos) return std::nullopt;
    if (skipped != i) {
      i = skipped;
      continue;
    }
    if (StartsAt(text, i, "<!")) return std::nullopt;
    Tag tag;
    tag.begin = i;
    tag.closing = StartsAt(text, i, "</");
    tag.name = TagName(text, i + (tag.closing ? 2 : 1));
    tag.end = SkipTag(text, i, &tag.empty);
    // A prefixed name may be read by its local part: no cut is made near one.
    if (tag.name.empty() || tag.name.find(':') != std::string_view::npos || tag.end == npos) return std::nullopt;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::optional<DeckOutline> OutlineDeck(std::string_view text) {
  std::size_t i = StartsAt(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
  // The prologue: declaration, instructions, comments, a document type without an internal subset.
  for (;;) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size() || text[i] != '<') return std::nullopt;
    const std::size_t skipped = SkipSpecial(text, i);
    if (skipped == npos) return std::nullopt;
    if (skipped != i) {
      i = skipped;
    } else if (StartsAt(text, i, "<!DOCTYPE")) {
      const std::size_t end = SkipTag(text, i, nullptr);
      if (end == npos || text.substr(i, end - i).find('[') != std::string_view::npos) return std::nullopt;
      i = end;
    } else if (StartsAt(text, i, "<!")) {
      return std::nullopt;
    } else {
      break;
    }
  }
  DeckOutline outline;
  bool empty = false;
  const std::string_view root = TagName(text, i + 1);
  if (root.empty() || root.find(':') != std::string_view::npos || MatchWmlTag(root, false) != WmlTag::Other) {
    return std::nullopt;
  }
  i = SkipTag(text, i, &empty);
  if (i == npos || empty) return std::nullopt;
  outline.rootName = std::string(root);
  outline.rootTagEnd = i;
  // Down to the first element read as a card, which must be a child of the
  // document element; then to its end.
  int depth = 0;
  int cardDepth = 0;
  while (const std::optional<Tag> tag = NextTag(text, i)) {
    i = tag->end;
    if (tag->closing) {
      if (cardDepth > 0 && --cardDepth == 0) {
        outline.firstCardEnd = i;
        return outline;
      }
      if (cardDepth == 0 && depth-- == 0) return std::nullopt;  // the document ended without a card
      continue;
    }
    if (tag->empty) {
      if (cardDepth == 0 && MatchWmlTag(tag->name, false) == WmlTag::Card) {
        if (depth != 0) return std::nullopt;
        outline.firstCardBegin = tag->begin;
        outline.firstCardEnd = i;
        return outline;
      }
      continue;
    }
    if (cardDepth > 0) {
      ++cardDepth;
    } else if (MatchWmlTag(tag->name, false) == WmlTag::Card) {
      if (depth != 0) return std::nullopt;
      cardDepth = 1;
      outline.firstCardBegin = tag->begin;
    } else {
      ++depth;
    }
  }
  return std::nullopt;
}

bool IsPlainDeckTail(std::string_view tail) {
  std::size_t i = 0;
  while (true) {
    const std::size_t open = tail.find('<', i);
    if (open == npos) break;
    const std::optional<Tag> tag = NextTag(tail, open);
    if (!tag) {
      // Nothing more that is a tag: the rest must be text or comments.
      const std::size_t skipped = SkipSpecial(tail, open);
      if (skipped == npos || skipped == open) return false;
      i = skipped;
      continue;
    }
    if (!tag->closing) {
      const WmlTag kind = MatchWmlTag(tag->name, false);
      if (kind == WmlTag::Template || kind == WmlTag::Head || kind == WmlTag::Html) return false;
    }
    i = tag->end;
  }
  static constexpr std::array<std::string_view, 7> kPlain = {"amp;", "lt;", "gt;", "apos;", "quot;", "nbsp;", "shy;"};
  for (std::size_t amp = tail.find('&'); amp != npos; amp = tail.find('&', amp + 1)) {
    if (StartsAt(tail, amp + 1, "#")) continue;
    bool plain = false;
    for (const std::string_view name : kPlain) plain = plain || StartsAt(tail, amp + 1, name);
    if (!plain) return false;
  }
  return true;
}

std::optional<std::vector<CardSpan>> OutlineCards(std::string_view text, const DeckOutline& outline) {
  std::vector<CardSpan> cards;
  // Depth 0 is the document element's content; the scan ends with its end tag.
  int depth = 0;
  std::size_t cardBegin = npos;
  int cardDepth = 0;
  std::size_t i = outline.firstCardBegin;
  while (const std::optional<Tag> tag = NextTag(text, i)) {
    i = tag->end;
    const bool card = !tag->closing && MatchWmlTag(tag->name, false) == WmlTag::Card;
    if (cardBegin != npos) {
      if (tag->empty) continue;
      if (!tag->closing) {
        ++cardDepth;
      } else if (--cardDepth == 0) {
        cards.push_back({cardBegin, i});
        cardBegin = npos;
      }
      continue;
    }
    if (tag->closing) {
      if (depth-- == 0) return cards;  // the document element ended
      continue;
    }
    if (depth == 0 && card) {
      if (tag->empty) {
        cards.push_back({tag->begin, i});
      } else {
        cardBegin = tag->begin;
        cardDepth = 1;
      }
    } else if (!tag->empty) {
      ++depth;
    }
  }
  return std::nullopt;
}

}  // namespace tellmar::sim
