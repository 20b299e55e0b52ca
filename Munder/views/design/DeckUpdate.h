// What a new page text changes in the cards the design view shows: which cards stay, which are made again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DeckText.h"

/// The cards of a deck text without markers (see FindDeckCards), with a key
/// of each card's bytes: equal cards have equal keys.
struct DeckCards {
  std::vector<TextSpan> spans;
  std::vector<std::uint64_t> keys;
  /// The id values written (" id=" and a quoted value) in each card, and in
  /// each stretch around the cards: before the first, between two, after the
  /// last. Kept only when every value closes in its own stretch (idsKnown).
  std::vector<std::vector<std::string>> cardIds;
  std::vector<std::vector<std::string>> aroundIds;
  bool idsKnown = false;
};

/// The id values `text` writes as " id=" and a quoted value, in order; no
/// value when one runs past its end.
std::optional<std::vector<std::string>> IdsWritten(std::string_view text);

/// The cards of `plain`; no value when it cannot be read.
std::optional<DeckCards> ReadDeckCards(std::string_view plain);

/// The cards of `after` from `cards`, those of `before`: the cards the two
/// texts share whole before and after their difference are moved, the
/// stretch between read again; what ReadDeckCards(after) gives, no value
/// when that stretch does not read.
std::optional<DeckCards> CarryDeckCards(std::string_view before, const DeckCards& cards, std::string_view after);

/// How the design view goes from the cards of one page text to those of the
/// next without loading the page again.
struct DeckUpdate {
  /// For each card of the new text, in order: the index of the card of the
  /// old text that stays for it, or `kMade` when it is made anew.
  static constexpr std::size_t kMade = static_cast<std::size_t>(-1);
  std::vector<std::size_t> cards;
  /// The new text with only the cards to make in it (markers kept), its
  /// prolog, head and template as they are: what the design sheets read.
  std::string deck;
  /// How many cards the old text had.
  std::size_t oldCount = 0;
  /// Markers that stand between cards: each before the new card of its
  /// index (the card count for after the last), in order.
  struct Marker {
    std::size_t beforeCard = 0;
    std::string instruction;
  };
  std::vector<Marker> markers;
  /// The cards of the new text without markers: the cards shown once the
  /// update is made, for the next plan.
  DeckCards shown;
};

/// Plans the update from `shown` (the page text the view shows, without
/// markers) to `now` (the page's new text, markers included). No value when
/// more than cards changed (the prolog, head, template or anything outside
/// the cards, or text between cards), when a marker stands outside the cards
/// but not between them (in the head or template), or when either text
/// cannot be read: the view then loads the page again. A card that holds a
/// marker is made anew, so that the view can put the caret there.
/// `shownCards`, when given, are the cards of `shown` (from the last plan):
/// a long page is then read once per plan, not twice.
std::optional<DeckUpdate> PlanDeckUpdate(std::string_view shown, std::string_view now,
                                         const DeckCards* shownCards = nullptr);
