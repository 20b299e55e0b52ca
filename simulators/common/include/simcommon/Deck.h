// A parsed deck: its card canvases in document order, their ids, its template and its URL.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "simcommon/CardCanvas.h"

/// The deck a simulator shows. One deck object serves every load: the
/// engine resets it before each parse, and the parser hands it each card and
/// the template as they end. The deck owns them; a screen showing one of its
/// cards must drop that card before the deck is reset.
class CDeck {
 public:
  static constexpr std::string_view kNoUrl = "---";

  CDeck();
  CDeck(const CDeck&) = delete;
  CDeck& operator=(const CDeck&) = delete;
  ~CDeck();

  /// Deletes every card and the template; the URL becomes "---".
  void Reset();

  /// Appends a finished card with its id.
  CCardCanvas* AddCard(std::unique_ptr<CCardCanvas> card);
  /// Counts a card that was read but not laid out (a card never shown
  /// costs its id only): Card() gives null for it.
  void AddLeftOutCard(std::string id);
  /// Puts `card` in the place of card `index` (an existing one), with its id.
  void ReplaceCard(int index, std::unique_ptr<CCardCanvas> card);
  /// Takes card `index` out of the deck, leaving its place empty (null for none).
  std::unique_ptr<CCardCanvas> TakeCard(int index);
  int CardCount() const { return cardCount_; }
  /// Card `index`, or null.
  CCardCanvas* Card(int index) const;
  /// The id of card `index` ("" outside the deck).
  const std::string& CardId(int index) const;
  /// The first card whose id equals `id` exactly (letter case counts), or -1.
  int FindCard(std::string_view id) const;

  /// Makes `canvas` the deck's template, deleting an earlier one.
  CCardCanvas* SetTemplate(std::unique_ptr<CCardCanvas> canvas);
  CCardCanvas* Template() const { return template_.get(); }

  const std::string& Url() const { return url_; }
  void SetUrl(std::string url) { url_ = std::move(url); }

 private:
  std::vector<std::unique_ptr<CCardCanvas>> cards_;
  std::vector<std::string> cardIds_;
  std::unique_ptr<CCardCanvas> template_;
  std::string url_{kNoUrl};
  int cardCount_ = 0;
};
