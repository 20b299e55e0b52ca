// What both WML parsers keep while reading a deck: the deck they fill, the parse states and the alignments.
#pragma once

#include <vector>

#include "base/HResult.h"
#include "simcommon/CardElement.h"
#include "simcommon/Deck.h"

namespace tellmar::sim {

class WmlParseStacks {
 public:
  // Parse states.
  static constexpr int kStateDocument = 0;
  static constexpr int kStateHead = 1;
  static constexpr int kStateTemplate = 2;
  static constexpr int kStateCard = 3;
  static constexpr int kStateDo = 6;
  static constexpr int kStateLink = 7;
  static constexpr int kStateParagraph = 9;
  static constexpr int kStateSelect = 12;
  static constexpr int kStateOption = 13;

  /// The deck the next parse fills. E_POINTER for none.
  HRESULT SetDeck(CDeck* deck) {
    if (!deck) return E_POINTER;
    deck_ = deck;
    return S_OK;
  }

 protected:
  int TopState() const { return states_.empty() ? -1 : states_.back(); }
  void PopState() {
    if (!states_.empty()) states_.pop_back();
  }
  int TopAlignment() const { return alignments_.empty() ? CCardElement::kLeft : alignments_.back(); }
  void PopAlignment() {
    if (!alignments_.empty()) alignments_.pop_back();
  }

  CDeck* deck_ = nullptr;
  std::vector<int> states_;
  std::vector<int> alignments_;
};

}  // namespace tellmar::sim
