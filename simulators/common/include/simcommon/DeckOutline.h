// Where a deck's text holds its document element and its first card: what showing a changed deck again may skip.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tellmar::sim {

/// The places in a deck's text that the WML parsers' reading of it turns on,
/// found without parsing it.
struct DeckOutline {
  std::size_t rootTagEnd = 0;      ///< after the document element's start tag
  std::size_t firstCardBegin = 0;  ///< at the start tag of the first element read as a card
  std::size_t firstCardEnd = 0;    ///< after the end tag of the first element read as a card
  std::string rootName;
};

/// The outline of a deck whose text is plain enough for it: a prologue
/// without an internal DTD subset, a document element that no parser takes
/// for a deck's element, and a first card that is one of its children, with
/// nothing before it read as a card. Elements are read as the parsers read
/// them (a name that begins with "card" is a card). Nothing when the text is
/// not so plain, has no card, or ends in the middle of something.
std::optional<DeckOutline> OutlineDeck(std::string_view text);

/// Whether the text after a deck's first card (`tail`) can only add cards
/// that are left out of the screen: no template, head or html element, no
/// name with a prefix, and no entity reference but the character ones and
/// the WML DTD's no-break space and soft hyphen, which could hide markup.
bool IsPlainDeckTail(std::string_view tail);

/// Where one card of a deck's text lies: from its start tag to after its end tag.
struct CardSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const CardSpan&) const = default;
};

/// The cards that are children of the document element, in document order,
/// from the first card of `outline` (the text's outline) on: the elements
/// read as cards, as the parsers read them. Nothing when the text ends in
/// the middle of something or holds anything the light scan cannot follow.
std::optional<std::vector<CardSpan>> OutlineCards(std::string_view text, const DeckOutline& outline);

/// A deck's text edited inside one of its cards: the cards of the new text
/// and which of them holds every difference.
struct EditedCards {
  std::vector<CardSpan> cards;
  int changed = 0;
};

/// What OutlineCards gives for `now`, found by scanning again only the card
/// of `was` that holds every difference between the two texts, when the
/// tail after the first card stays plain (IsPlainDeckTail): `was` has the
/// cards `cards` (OutlineCards) and a plain tail. Nothing when the
/// difference is not inside one card (its start tag's name aside), or the
/// tail may not be plain any more: the text must then be scanned whole.
std::optional<EditedCards> OutlineEditedCard(std::string_view was, std::string_view now,
                                             const std::vector<CardSpan>& cards);

/// A deck's text changed inside one of its cards, found against the text
/// read before (`was`, with its outline and cards): the new text's outline
/// and cards and which card holds every difference.
struct ChangedCard {
  DeckOutline outline;
  std::vector<CardSpan> cards;
  int changed = -1;
};

/// The card of `now` that holds every difference from `was` (which has the
/// outline `wasOutline`, the cards `wasCards` and a plain tail), when
/// everything before the first card is the same and the tail stays plain:
/// what reading that card alone needs. Nothing otherwise, also when the
/// texts are the same.
std::optional<ChangedCard> FindChangedCard(std::string_view was, const DeckOutline& wasOutline,
                                           const std::vector<CardSpan>& wasCards, std::string_view now);

/// A document that reads `card` of `text` alone: what stands before the
/// first card (with `withHead`; else only up to the document element's start
/// tag), the card, and the document element's end tag.
std::string CardAlone(std::string_view text, const DeckOutline& outline, const CardSpan& card, bool withHead);

}  // namespace tellmar::sim
