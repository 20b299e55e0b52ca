// What a new page text changes in the cards the design view shows: which cards stay, which are made again.
#include "DeckUpdate.h"

#include <functional>

#include "DeckText.h"
#include "model/page/Markers.h"
#include "model/text/SequenceMatch.h"

namespace {

bool HasMarker(std::string_view text) { return text.find("<?ZORVEKTELLMAR_") != std::string_view::npos; }

// Only blank text stands between the cards.
bool CardsApart(std::string_view text, const std::vector<TextSpan>& cards) {
  for (std::size_t k = 1; k < cards.size(); ++k) {
    if (!IsBlank(text.substr(cards[k - 1].end, cards[k].begin - cards[k - 1].end))) return false;
  }
  return true;
}

// The markers of `text` (a stretch outside the cards) in order, and the text
// without them; false when one stands before `text`'s last non-blank byte
// (`atEnd`) or after its first (otherwise): then it is inside the head, the
// template or the deck's end, not beside the cards.
bool TakeMarkers(std::string_view text, bool atEnd, std::string& plain, std::vector<std::string>& markers) {
  plain.clear();
  bool content = false;  // non-blank text met so far
  bool marker = false;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, 16, "<?ZORVEKTELLMAR_") == 0) {
      const std::size_t close = text.find("?>", at);
      if (close == std::string_view::npos) return false;
      if (!atEnd && content) return false;
      markers.emplace_back(text.substr(at, close + 2 - at));
      marker = true;
      at = close + 2;
      continue;
    }
    if (!IsBlank(text.substr(at, 1))) {
      if (atEnd && marker) return false;
      content = true;
    }
    plain.push_back(text[at++]);
  }
  return true;
}

}  // namespace

std::optional<DeckUpdate> PlanDeckUpdate(std::string_view shown, std::string_view now) {
  std::string plain(now);
  StripMarkers(plain);
  const auto before = FindDeckCards(shown);
  const auto after = FindDeckCards(plain);
  const auto marked = FindDeckCards(now);
  if (!before || !after || !marked || before->empty() || after->empty() || marked->size() != after->size()) {
    return std::nullopt;
  }
  DeckUpdate update;
  // Everything outside the cards reads as it did; markers may stand between
  // the cards (where a tool puts the caret), nowhere else outside them.
  std::string outside;
  std::vector<std::string> found;
  const auto markersBefore = [&](std::size_t card) {
    for (std::string& instruction : found) update.markers.push_back({card, std::move(instruction)});
    found.clear();
  };
  if (!TakeMarkers(now.substr(0, marked->front().begin), true, outside, found) ||
      shown.substr(0, before->front().begin) != outside) {
    return std::nullopt;
  }
  markersBefore(0);
  for (std::size_t k = 1; k < marked->size(); ++k) {
    const std::string_view between = now.substr((*marked)[k - 1].end, (*marked)[k].begin - (*marked)[k - 1].end);
    if (!TakeMarkers(between, true, outside, found) || !IsBlank(outside)) return std::nullopt;
    markersBefore(k);
  }
  if (!TakeMarkers(now.substr(marked->back().end), false, outside, found) ||
      shown.substr(before->back().end) != outside || !CardsApart(shown, *before)) {
    return std::nullopt;
  }
  markersBefore(marked->size());

  std::vector<std::uint64_t> oldKeys, newKeys;
  const std::hash<std::string_view> hash;
  for (const TextSpan& span : *before) oldKeys.push_back(hash(Bytes(shown, span)));
  for (const TextSpan& span : *after) newKeys.push_back(hash(Bytes(plain, span)));
  update.oldCount = before->size();
  update.cards.assign(after->size(), DeckUpdate::kMade);
  for (const auto& [o, n] : MatchSequences(oldKeys, newKeys)) {
    // Equal keys of unequal texts never stay.
    if (Bytes(shown, (*before)[o]) == Bytes(plain, (*after)[n]) && !HasMarker(Bytes(now, (*marked)[n]))) {
      update.cards[n] = o;
    }
  }

  // The cards to make in the deck's own frame, without the markers between cards.
  std::string prefix;
  std::vector<std::string> ignored;
  (void)TakeMarkers(now.substr(0, marked->front().begin), true, prefix, ignored);
  update.deck = prefix;
  bool any = false;
  for (std::size_t n = 0; n < after->size(); ++n) {
    if (update.cards[n] != DeckUpdate::kMade) continue;
    if (any) update.deck += '\n';
    update.deck += Bytes(now, (*marked)[n]);
    any = true;
  }
  std::string suffix;
  (void)TakeMarkers(now.substr(marked->back().end), false, suffix, ignored);
  update.deck += suffix;
  return update;
}
