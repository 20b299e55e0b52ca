// What a new page text changes in the cards the design view shows: which cards stay, which are made again.
#include "DeckUpdate.h"

#include <algorithm>
#include <functional>

#include "base/TextChange.h"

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

// The markers of a marked text: where each "<?ZORVEKTELLMAR_" begins, and
// of those the instructions StripMarkers takes out, each with its length.
struct MarkerPlaces {
  std::vector<std::size_t> found;
  std::vector<std::pair<std::size_t, std::size_t>> cuts;
};

// The markers of `now`, whose text without them is `plainSize` long; no
// value when the cuts found here are not all StripMarkers took out.
std::optional<MarkerPlaces> FindMarkerPlaces(std::string_view now, std::size_t plainSize) {
  MarkerPlaces places;
  std::size_t removed = 0;
  // Looked for by the name: a search for "<" would stop at every tag.
  constexpr std::string_view kName = "ZORVEKTELLMAR_";
  for (std::size_t at = now.find(kName, 2); at != std::string_view::npos; at = now.find(kName, at + 1)) {
    if (now.compare(at - 2, 2, "<?") != 0) continue;
    places.found.push_back(at - 2);
    for (const MarkerForm* form : {&kCaretMarker, &kStartMarker, &kEndMarker}) {
      if (now.substr(at - 2).starts_with(form->instruction)) {
        places.cuts.emplace_back(at - 2, form->instruction.size());
        removed += form->instruction.size();
        break;
      }
    }
  }
  if (now.size() - removed != plainSize) return std::nullopt;
  return places;
}

// Whether a marker's "<?ZORVEKTELLMAR_" lies wholly in `span` of the marked text.
bool HasMarker(const MarkerPlaces& places, const TextSpan& span) {
  const auto at = std::lower_bound(places.found.begin(), places.found.end(), span.begin);
  return at != places.found.end() && *at + 16 <= span.end;
}

// The cards of the text without markers where they stand in the marked
// text: each place moves on over the markers before it (a marker right
// before a card's start tag is before the card, one right after its end tag
// after it).
std::vector<TextSpan> WithMarkers(const MarkerPlaces& places, const std::vector<TextSpan>& plain) {
  std::vector<TextSpan> spans;
  spans.reserve(plain.size());
  std::size_t next = 0, before = 0;  // the cuts passed, and their bytes
  const auto moved = [&](std::size_t at, bool atStart) {
    for (; next < places.cuts.size(); ++next) {
      const std::size_t cutAt = places.cuts[next].first - before;  // where it stands in the plain text
      if (cutAt > at || (cutAt == at && !atStart)) break;
      before += places.cuts[next].second;
    }
    return at + before;
  };
  for (const TextSpan& span : plain) {
    const std::size_t begin = moved(span.begin, true);
    spans.push_back({begin, moved(span.end, false)});
  }
  return spans;
}

std::vector<std::uint64_t> KeysOf(std::string_view text, const std::vector<TextSpan>& spans) {
  std::vector<std::uint64_t> keys;
  keys.reserve(spans.size());
  const std::hash<std::string_view> hash;
  for (const TextSpan& span : spans) keys.push_back(hash(Bytes(text, span)));
  return keys;
}

// The stretch of `text` before card `k` of `spans` (after the last for k = spans.size()).
std::string_view Around(std::string_view text, const std::vector<TextSpan>& spans, std::size_t k) {
  const std::size_t begin = k > 0 ? spans[k - 1].end : 0;
  return text.substr(begin, (k < spans.size() ? spans[k].begin : text.size()) - begin);
}

// The ids of cards.spans: read in the cards and stretches around them of
// [from, to], those of `kept` (when given) elsewhere, where `kept` holds the
// cards from `to` on at `shift` more than their index here.
void FillIds(std::string_view text, DeckCards& cards, std::size_t from, std::size_t to, const DeckCards* kept,
             std::ptrdiff_t shift) {
  const std::size_t count = cards.spans.size();
  cards.cardIds.resize(count);
  cards.aroundIds.resize(count + 1);
  cards.idsKnown = false;
  const auto keptAt = [&](std::size_t k) { return k < from ? k : static_cast<std::size_t>(k + shift); };
  for (std::size_t k = 0; k <= count; ++k) {
    const bool read = k >= from && k <= to;
    if (k < count) {
      if (read && k < to) {
        std::optional<std::vector<std::string>> ids = IdsWritten(Bytes(text, cards.spans[k]));
        if (!ids) return;
        cards.cardIds[k] = std::move(*ids);
      } else {
        cards.cardIds[k] = kept->cardIds[keptAt(k)];
      }
    }
    if (read) {
      std::optional<std::vector<std::string>> ids = IdsWritten(Around(text, cards.spans, k));
      if (!ids) return;
      cards.aroundIds[k] = std::move(*ids);
    } else {
      cards.aroundIds[k] = kept->aroundIds[keptAt(k)];
    }
  }
  cards.idsKnown = true;
}

}  // namespace

std::optional<std::vector<std::string>> IdsWritten(std::string_view text) {
  std::vector<std::string> ids;
  // A blank opens nearly every attribute: a plain search would stop at each.
  constexpr std::string_view kWritten = " id=";
  const std::boyer_moore_horspool_searcher searcher(kWritten.begin(), kWritten.end());
  for (auto it = std::search(text.begin(), text.end(), searcher); it != text.end();
       it = std::search(it + 1, text.end(), searcher)) {
    const auto at = static_cast<std::size_t>(it - text.begin()) + kWritten.size();
    if (at >= text.size()) return std::nullopt;
    if (text[at] != '"' && text[at] != '\'') continue;
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    ids.emplace_back(text.substr(at + 1, close - at - 1));
  }
  return ids;
}

std::optional<DeckCards> ReadDeckCards(std::string_view plain) {
  std::optional<std::vector<TextSpan>> spans = FindDeckCards(plain);
  if (!spans) return std::nullopt;
  DeckCards cards;
  cards.keys = KeysOf(plain, *spans);
  cards.spans = std::move(*spans);
  FillIds(plain, cards, 0, cards.spans.size(), nullptr, 0);
  return cards;
}

std::optional<DeckCards> CarryDeckCards(std::string_view before, const DeckCards& cards, std::string_view after) {
  const std::vector<TextSpan>& spans = cards.spans;
  if (spans.empty()) return std::nullopt;
  const tellmar::TextChange change = tellmar::FindTextChange(before, after);
  if (change.prefix == before.size() && before.size() == after.size()) return cards;
  const std::size_t changedEnd = before.size() - change.suffix;  // [prefix, changedEnd) of `before` differs
  // The cards wholly before the difference, and from `last` on those wholly after it.
  std::size_t first = 0;
  while (first < spans.size() && spans[first].end <= change.prefix) ++first;
  std::size_t last = first;
  while (last < spans.size() && spans[last].begin < changedEnd) ++last;
  // From the end of the last card before the difference (the text's start
  // when none) to the start of the first after it (the text's end).
  const std::size_t from = first > 0 ? spans[first - 1].end : 0;
  const std::size_t to = last < spans.size() ? spans[last].begin + after.size() - before.size() : after.size();
  std::optional<std::vector<TextSpan>> between = FindDeckCardsBetween(after, from, to);
  if (!between) return std::nullopt;
  DeckCards carried;
  carried.spans.reserve(spans.size() + between->size() - (last - first));
  carried.keys.reserve(carried.spans.capacity());
  carried.spans.assign(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(first));
  carried.keys.assign(cards.keys.begin(), cards.keys.begin() + static_cast<std::ptrdiff_t>(first));
  const std::vector<std::uint64_t> betweenKeys = KeysOf(after, *between);
  carried.spans.insert(carried.spans.end(), between->begin(), between->end());
  carried.keys.insert(carried.keys.end(), betweenKeys.begin(), betweenKeys.end());
  for (std::size_t k = last; k < spans.size(); ++k) {
    carried.spans.push_back(
        {spans[k].begin + after.size() - before.size(), spans[k].end + after.size() - before.size()});
    carried.keys.push_back(cards.keys[k]);
  }
  if (cards.idsKnown) {
    const std::size_t to = first + between->size();
    FillIds(after, carried, first, to, &cards, static_cast<std::ptrdiff_t>(last) - static_cast<std::ptrdiff_t>(to));
  }
  return carried;
}

std::optional<DeckUpdate> PlanDeckUpdate(std::string_view shown, std::string_view now, const DeckCards* shownCards) {
  std::optional<DeckCards> read;
  if (shownCards == nullptr) {
    read = ReadDeckCards(shown);
    if (!read) return std::nullopt;
    shownCards = &*read;
  }
  const std::vector<TextSpan>* before = &shownCards->spans;
  std::string plain(now);
  StripMarkers(plain);
  // The new text's cards carried from those shown where a card or a few changed.
  std::optional<DeckCards> after;
  if (!read) after = CarryDeckCards(shown, *shownCards, plain);
  if (!after) after = ReadDeckCards(plain);
  const std::optional<MarkerPlaces> places = FindMarkerPlaces(now, plain.size());
  const std::optional<std::vector<TextSpan>> marked = !after   ? std::nullopt
                                                      : places ? std::optional(WithMarkers(*places, after->spans))
                                                               : FindDeckCards(now);
  if (!after || !marked || before->empty() || after->spans.empty() || marked->size() != after->spans.size()) {
    return std::nullopt;
  }
  const auto holdsMarker = [&](const TextSpan& span) {
    return places ? HasMarker(*places, span) : HasMarker(Bytes(now, span));
  };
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

  update.oldCount = before->size();
  update.cards.assign(after->spans.size(), DeckUpdate::kMade);
  for (const auto& [o, n] : MatchSequences(shownCards->keys, after->keys)) {
    // Equal keys of unequal texts never stay.
    if (Bytes(shown, (*before)[o]) == Bytes(plain, after->spans[n]) && !holdsMarker((*marked)[n])) {
      update.cards[n] = o;
    }
  }

  // The cards to make in the deck's own frame, without the markers between cards.
  std::string prefix;
  std::vector<std::string> ignored;
  (void)TakeMarkers(now.substr(0, marked->front().begin), true, prefix, ignored);
  update.deck = prefix;
  bool any = false;
  for (std::size_t n = 0; n < after->spans.size(); ++n) {
    if (update.cards[n] != DeckUpdate::kMade) continue;
    if (any) update.deck += '\n';
    update.deck += Bytes(now, (*marked)[n]);
    any = true;
  }
  std::string suffix;
  (void)TakeMarkers(now.substr(marked->back().end), false, suffix, ignored);
  update.deck += suffix;
  update.shown = std::move(*after);
  return update;
}
