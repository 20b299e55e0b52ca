// A parsed deck: cards found by id, reset between loads.
#include "simcommon/Deck.h"

// Holds a deck as two parallel vectors, cards and ids, so one index means the same card in both. A
// card left out has its id and a null canvas: FindCard still finds it, while Card returns null.
// Reset empties both together with the count, the template and the url.
CDeck::CDeck() = default;

CDeck::~CDeck() { Reset(); }

void CDeck::Reset() {
  cards_.clear();
  cardIds_.clear();
  cardCount_ = 0;
  template_.reset();
  url_ = kNoUrl;
}

CCardCanvas* CDeck::AddCard(std::unique_ptr<CCardCanvas> card) {
  if (!card) return nullptr;
  cardIds_.push_back(card->Id());
  cards_.push_back(std::move(card));
  ++cardCount_;
  return cards_.back().get();
}

void CDeck::AddLeftOutCard(std::string id) {
  cardIds_.push_back(std::move(id));
  cards_.push_back(nullptr);
  ++cardCount_;
}

void CDeck::ReplaceCard(int index, std::unique_ptr<CCardCanvas> card) {
  if (index < 0 || index >= static_cast<int>(cards_.size())) return;
  const auto at = static_cast<std::size_t>(index);
  // The id is read before the move below, which leaves the card pointer null.
  cardIds_[at] = card ? card->Id() : std::string();
  cards_[at] = std::move(card);
}

std::unique_ptr<CCardCanvas> CDeck::TakeCard(int index) {
  if (index < 0 || index >= static_cast<int>(cards_.size())) return nullptr;
  // The slot stays, null but with its id, so later indices and the count do not shift.
  return std::move(cards_[static_cast<std::size_t>(index)]);
}

CCardCanvas* CDeck::Card(int index) const {
  if (index < 0 || index >= static_cast<int>(cards_.size())) return nullptr;
  return cards_[static_cast<std::size_t>(index)].get();
}

const std::string& CDeck::CardId(int index) const {
  static const std::string kNone;
  if (index < 0 || index >= static_cast<int>(cardIds_.size())) return kNone;
  return cardIds_[static_cast<std::size_t>(index)];
}

int CDeck::FindCard(std::string_view id) const {
  // With duplicate ids the lowest index wins.
  for (std::size_t i = 0; i < cardIds_.size(); ++i) {
    if (cardIds_[i] == id) return static_cast<int>(i);
  }
  return -1;
}

CCardCanvas* CDeck::SetTemplate(std::unique_ptr<CCardCanvas> canvas) {
  template_ = std::move(canvas);
  return template_.get();
}
