// What both WML parsers keep while reading a deck: its stacks (parse, alignment, style) and the layout position.
#pragma once

#include <vector>

namespace tellmar::canvas {
class Font;
}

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
