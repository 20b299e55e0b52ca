// Where a deck's text holds its document element and its first card, found by a light scan of its tags.
#include "simcommon/DeckOutline.h"

#include <algorithm>
#include <array>
#include <cstddef>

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

namespace {

// Whether the tag is one that a plain tail may hold.
bool PlainTag(const Tag& tag) {
  if (tag.closing) return true;
  const WmlTag kind = MatchWmlTag(tag.name, false);
  return kind != WmlTag::Template && kind != WmlTag::Head && kind != WmlTag::Html;
}

// Whether every entity reference starting in [from, to) of `text` is a
// character reference or one of the plain ones.
bool PlainReferences(std::string_view text, std::size_t from, std::size_t to) {
  static constexpr std::array<std::string_view, 7> kPlain = {"amp;", "lt;", "gt;", "apos;", "quot;", "nbsp;", "shy;"};
  for (std::size_t amp = text.find('&', from); amp != npos && amp < to; amp = text.find('&', amp + 1)) {
    if (StartsAt(text, amp + 1, "#")) continue;
    bool plain = false;
    for (const std::string_view name : kPlain) plain = plain || StartsAt(text, amp + 1, name);
    if (!plain) return false;
  }
  return true;
}

}  // namespace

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
    if (!PlainTag(*tag)) return false;
    i = tag->end;
  }
  return PlainReferences(tail, 0, tail.size());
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

namespace {

// After the end tag of the card whose start tag is at `begin` (found as
// OutlineCards finds it), with every tag in it one of a plain tail; nothing
// when there is no card there or the scan cannot follow it.
std::optional<std::size_t> PlainCardEnd(std::string_view text, std::size_t begin) {
  std::optional<Tag> tag = NextTag(text, begin);
  if (!tag || tag->begin != begin || tag->closing || MatchWmlTag(tag->name, false) != WmlTag::Card) {
    return std::nullopt;
  }
  if (tag->empty) return tag->end;
  int depth = 1;
  while ((tag = NextTag(text, tag->end))) {
    if (!PlainTag(*tag)) return std::nullopt;
    if (tag->empty) continue;
    if (!tag->closing) {
      ++depth;
    } else if (--depth == 0) {
      return tag->end;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<EditedCards> OutlineEditedCard(std::string_view was, std::string_view now,
                                             const std::vector<CardSpan>& cards) {
  if (cards.empty()) return std::nullopt;
  const std::size_t shorter = std::min(was.size(), now.size());
  std::size_t head = 0;
  while (head < shorter && was[head] == now[head]) ++head;
  if (head == shorter && was.size() == now.size()) return std::nullopt;
  std::size_t tail = 0;
  while (tail < shorter - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  // The card that holds the change; its start tag's "<" is before it, so
  // the scan reaches that tag as it did in `was`.
  std::size_t k = 0;
  while (k < cards.size() && cards[k].end < was.size() - tail) ++k;
  if (k == cards.size() || cards[k].begin >= head) return std::nullopt;
  const CardSpan& before = cards[k];
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(now.size()) - static_cast<std::ptrdiff_t>(was.size());
  const std::optional<std::size_t> end = PlainCardEnd(now, before.begin);
  // Ending where it ended, shifted, the card leaves the rest of the text as
  // it was: the scan goes on there as it went on before.
  if (!end || static_cast<std::ptrdiff_t>(*end) != static_cast<std::ptrdiff_t>(before.end) + shift) {
    return std::nullopt;
  }
  // A reference reads a few characters on: those starting a little before the card are read again too.
  const std::size_t from = std::max(before.begin, cards.front().begin + 8) - 8;
  if (!PlainReferences(now, from, *end)) return std::nullopt;
  EditedCards edited{cards, static_cast<int>(k)};
  edited.cards[k].end = *end;
  for (std::size_t j = k + 1; j < edited.cards.size(); ++j) {
    edited.cards[j].begin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(edited.cards[j].begin) + shift);
    edited.cards[j].end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(edited.cards[j].end) + shift);
  }
  return edited;
}

namespace {

// The card of `cards` (spans of `now`) that holds every difference between
// `was` and `now`, with its span in `was` (`before`) at the same place and
// the other cards' spans the same but for the shift; -1 for none.
int OnlyChangedCard(std::string_view was, std::string_view now, const std::vector<CardSpan>& before,
                    const std::vector<CardSpan>& cards) {
  if (before.size() != cards.size()) return -1;
  const std::size_t shorter = std::min(was.size(), now.size());
  std::size_t head = 0;
  while (head < shorter && was[head] == now[head]) ++head;
  std::size_t tail = 0;
  while (tail < shorter - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  const std::size_t changedEnd = now.size() - tail;
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(now.size()) - static_cast<std::ptrdiff_t>(was.size());
  int found = -1;
  for (std::size_t k = 0; k < cards.size(); ++k) {
    const bool holds = cards[k].begin <= head && changedEnd <= cards[k].end;
    if (holds && found < 0) {
      found = static_cast<int>(k);
      if (before[k].begin != cards[k].begin ||
          static_cast<std::ptrdiff_t>(before[k].end) + shift != static_cast<std::ptrdiff_t>(cards[k].end)) {
        return -1;
      }
      continue;
    }
    const std::ptrdiff_t moved = found >= 0 ? shift : 0;
    if (static_cast<std::ptrdiff_t>(before[k].begin) + moved != static_cast<std::ptrdiff_t>(cards[k].begin) ||
        static_cast<std::ptrdiff_t>(before[k].end) + moved != static_cast<std::ptrdiff_t>(cards[k].end)) {
      return -1;
    }
  }
  return found;
}

}  // namespace

std::optional<ChangedCard> FindChangedCard(std::string_view was, const DeckOutline& wasOutline,
                                           const std::vector<CardSpan>& wasCards, std::string_view now) {
  std::optional<DeckOutline> outline = OutlineDeck(now);
  if (!outline || outline->firstCardBegin != wasOutline.firstCardBegin || outline->rootName != wasOutline.rootName ||
      now.substr(0, outline->firstCardBegin) != was.substr(0, outline->firstCardBegin)) {
    return std::nullopt;
  }
  if (std::optional<EditedCards> edited = OutlineEditedCard(was, now, wasCards)) {
    // A key typed into a card: only that card is scanned again.
    return ChangedCard{std::move(*outline), std::move(edited->cards), edited->changed};
  }
  if (!IsPlainDeckTail(now.substr(outline->firstCardBegin))) return std::nullopt;
  std::optional<std::vector<CardSpan>> cards = OutlineCards(now, *outline);
  if (!cards) return std::nullopt;
  const int changed = OnlyChangedCard(was, now, wasCards, *cards);
  if (changed < 0) return std::nullopt;
  return ChangedCard{std::move(*outline), std::move(*cards), changed};
}

std::string CardAlone(std::string_view text, const DeckOutline& outline, const CardSpan& card, bool withHead) {
  std::string alone(text.substr(0, withHead ? outline.firstCardBegin : outline.rootTagEnd));
  alone += text.substr(card.begin, card.end - card.begin);
  alone += "</";
  alone += outline.rootName;
  alone += '>';
  return alone;
}

}  // namespace tellmar::sim
