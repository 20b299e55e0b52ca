// What both WML parsers keep while reading a deck: its stacks (parse, alignment, style) and the layout position.
#pragma once

#include <vector>

namespace tellmar::canvas {
class Font;
}

#include "base/HResult.h"
#include "simcommon/CardCanvas.h"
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

  static constexpr int kEveryCard = -1;
  /// Which card of each deck gets its bitmaps: kEveryCard, or the card of
  /// that index (document order). The others, and the template, are laid
  /// out without pixels (MeasuredOnly) and fetch no pictures: a card is
  /// drawn when it is to be shown, so the memory of a deck is that of its
  /// lines and of one card's bitmaps.
  void SetDrawnCard(int index) { drawnCard_ = index < 0 ? kEveryCard : index; }
  int DrawnCard() const { return drawnCard_; }

 protected:
  /// How the canvas about to start is laid out: the next card of the deck
  /// (or the template) against the drawn card.
  CCardCanvas::Pixels NextCanvasPixels(bool isTemplate) const {
    if (drawnCard_ == kEveryCard) return CCardCanvas::Pixels::Growing;
    const bool drawn = !isTemplate && deck_ && deck_->CardCount() == drawnCard_;
    return drawn ? CCardCanvas::Pixels::Growing : CCardCanvas::Pixels::MeasuredOnly;
  }

  int TopState() const { return states_.empty() ? -1 : states_.back(); }
  void PopState() {
    if (!states_.empty()) states_.pop_back();
  }
  int TopAlignment() const { return alignments_.empty() ? CCardElement::kLeft : alignments_.back(); }
  void PopAlignment() {
    if (!alignments_.empty()) alignments_.pop_back();
  }

  /// Empties every stack and puts the layout at the top of a line with no access key,
  /// so a parse that stopped half-way leaves nothing to the next document.
  void ResetStacks() {
    canvasIsTemplate_ = false;
    layoutPreviousFont_ = nullptr;
    states_.clear();
    alignments_.clear();
    styles_.clear();
    stylePushed_.clear();
    accessKey_ = -1;
    paragraph_ = false;
    lineStart_ = true;
    y_ = drawX_ = 0;
  }

  bool settingsRead_ = false;
  CDeck* deck_ = nullptr;
  int drawnCard_ = kEveryCard;
  bool canvasIsTemplate_ = false;
  /// The layout bitmap's font before the card selected its own.
  const tellmar::canvas::Font* layoutPreviousFont_ = nullptr;
  std::vector<int> states_;
  std::vector<int> alignments_;
  std::vector<int> styles_;
  std::vector<bool> stylePushed_;  ///< per open style element: whether its start selected a font
  int accessKey_ = -1;
  bool paragraph_ = false;
  bool lineStart_ = true;  ///< nothing drawn on the current line yet
  int y_ = 0;
  int drawX_ = 0;
};

}  // namespace tellmar::sim
