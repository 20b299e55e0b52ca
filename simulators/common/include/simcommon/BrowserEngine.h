// The browser inside a simulator: loading decks, choosing the card, running tasks, history and variables.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "com/Stream.h"
#include "com/Unknown.h"
#include "interfaces/MunderLib.h"
#include "simcommon/Deck.h"
#include "simcommon/DeckOutline.h"
#include "simcommon/HistoryStack.h"
#include "simcommon/OpenwaveWmlParser.h"
#include "simcommon/ParseErrorHandler.h"
#include "simcommon/SaxInterfaces.h"
#include "simcommon/Screen.h"
#include "simcommon/SimulatorBrowser.h"
#include "simcommon/UrlLoader.h"
#include "simcommon/VariableTable.h"
#include "xml/Node.h"

namespace tellmar::canvas {
class FontLibrary;
}

/// One per simulator control. It loads a deck from a stream, shows the card
/// the deck and its URL call for, runs the tasks that keys and links start
/// (go, prev), and keeps the history and the variables.
///
/// Decks come through the URL loader (the host first); a deck that cannot
/// be read shows the built-in error deck ("Unable to load deck."), one over
/// 8192 bytes the built-in long-deck deck ("Deck is long."). Intrinsic
/// events are recorded by the parser and never run; there is no refresh or
/// noop task and no timer.
///
/// After a go to a card of the same deck ("#id"), the current URL names that
/// card, so that coming back to it with prev shows it again with its own
/// scroll position and focus.
///
/// A deck that a go or prev must fetch from the web is fetched in the
/// background: the screen stays as it is until it comes and is shown then,
/// as it would have been at once (DeliverBackgroundWork). Another go or
/// prev, or a deck the host loads, drops it.
class CBrowserEngine final : public CSimulatorBrowser {
 public:
  static constexpr std::size_t kMaxDeckBytes = 8192;
  static constexpr const char* kErrorDeckUrl = "Error.wml";
  static constexpr const char* kLongDeckUrl = "TooLong.wml";

  /// Fonts come from `fonts`, or from the install folder's fonts when null.
  explicit CBrowserEngine(tellmar::canvas::FontLibrary* fonts = nullptr);
  CBrowserEngine(const CBrowserEngine&) = delete;
  CBrowserEngine& operator=(const CBrowserEngine&) = delete;
  ~CBrowserEngine() override;

  /// Makes the parser, its error handler and the reader, lets the parser
  /// read the description's parser section, and builds the built-in decks.
  /// E_POINTER for a null node; E_FAIL when a piece cannot be made or the
  /// settings cannot be read.
  HRESULT SetupParser(const tellmar::xml::Node& parserSection) override;
  /// Loads the deck under `url` (the host's refresh: the history stays as it is).
  HRESULT LoadStream(IStream* stream, const std::string& url) override;
  /// Loads a deck: from the stream's start; over 8192 bytes the long-deck
  /// deck, unreadable the error deck. E_UNEXPECTED for a null stream; E_FAIL
  /// without a parser or when even a built-in deck fails.
  HRESULT LoadDeck(IStream* stream, const std::string& url);
  /// Shows the card whose id is `reference` without its first character ('#').
  /// E_FAIL for an empty reference or an id the deck does not have.
  HRESULT GoToCard(const std::string& reference);
  /// Applies the task's variable settings, then goes or goes back. E_POINTER
  /// for a null task; the fetch's or the load's failure; E_PENDING when the
  /// deck is on its way.
  HRESULT RunTask(const CTask* task) override;

  /// The host, for the engine and its loader (each keeps a reference).
  void SetHost(ISimulatorHost* host) override;
  /// Called whenever the screen's rectangle needs drawing again.
  void SetScreenInvalidator(std::function<void()> invalidate) override { invalidate_ = std::move(invalidate); }
  void InvalidateScreen() const {
    if (invalidate_) invalidate_();
  }

  CScreen& Screen() override { return screen_; }
  const CScreen& Screen() const { return screen_; }
  CVariableTable& Variables() { return variables_; }
  CHistoryStack& History() { return history_; }
  CUrlLoader& Loader() override { return loader_; }
  const CDeck& Deck() const { return deck_; }
  /// Null before SetupParser.
  COpenwaveWMLParser* Parser() const { return parser_.Get(); }
  const std::string& CurrentUrl() const { return currentUrl_; }

  /// Shows the deck a go or prev waits for once it came, and lays the shown
  /// card out again when a picture it waits for came in.
  void DeliverBackgroundWork() override;
  bool BackgroundWorkPending() const override { return arrival_ || loader_.PicturesPending() != 0; }

  /// How many times a deck's whole text was read since the engine was made
  /// (a deck shown again after an edit inside its drawn card reads that card alone).
  int WholeDeckReads() const { return wholeDeckReads_; }
  /// How many times a deck's text was parsed, whole or one card of it (a
  /// deck shown again as it was read last is not parsed).
  int DeckParses() const { return deckParses_; }

 private:
  /// What to do with a go's or prev's deck when it is there.
  struct Arrival {
    std::string url;    ///< shown under
    std::string card;   ///< a go's "#id" of the same deck, or empty
    bool back = false;  ///< a prev: the window and focus below come back
    int line = -1;
    BYTE anchor = CScreen::kAnchorTop;
    int focus = -1;
  };
  HRESULT ShowArrived(IStream* stream, const Arrival& arrival);
  /// Shows the deck of a go or prev, or waits for it when `fetched` is E_PENDING.
  HRESULT Follow(HRESULT fetched, IStream* stream, Arrival arrival);
  /// Drops the deck a go or prev waits for.
  void CancelArrival();
  HRESULT LoadDeckFrom(IStream* stream, const std::string& url, bool builtIn);
  /// Parses the deck's text anew under `url` with card `drawnCard` drawn
  /// (the others measured only); the screen lets go of its card first.
  HRESULT ParseDeck(const std::string& source, const std::string& url, int drawnCard);
  /// Lays out again only the drawn card of the deck read last, when `source`
  /// differs from that deck's text only inside that card and everything
  /// else the layout reads is as it was; true when it did (the deck then
  /// holds what a whole parse would have made).
  bool ParseChangedCard(const std::string& source, const std::string& url, int drawnCard);
  /// Whether the deck read last is what parsing `source` under `url` with
  /// card `drawnCard` drawn would make: the same text, URL, drawn card and
  /// variables, and no picture that a file or the web could have changed since.
  bool ReadAsBefore(const std::string& source, const std::string& url, int drawnCard) const;
  /// Card `index` of the deck with its bitmaps: the deck is laid out again
  /// when another card was drawn. Null when there is no such card.
  CCardCanvas* DrawnCard(int index);
  HRESULT LoadBuiltIn(IStream* deck, const char* url);
  void ShowChosenCard(const std::string& url);
  HRESULT ShowFetched(IStream* stream, const std::string& url);

  CScreen screen_;
  CVariableTable variables_;
  CHistoryStack history_;
  CUrlLoader loader_;
  tellmar::com::ComPtr<COpenwaveWMLParser> parser_;
  tellmar::com::ComPtr<CParseErrorHandler> errorHandler_;
  tellmar::com::ComPtr<ISAXXMLReader> reader_;
  CDeck deck_;
  /// The deck read last, whole or in part, with what its layout read besides its text.
  struct LastRead {
    std::string source;
    std::string url;
    int drawnCard = 0;
    std::map<std::string, std::string> variables;
    tellmar::sim::DeckOutline outline;
    std::vector<tellmar::sim::CardSpan> cards;
    std::vector<CCardEntryState> entries;  ///< the parser's state at each card's start
  };
  std::optional<LastRead> lastRead_;
  int wholeDeckReads_ = 0;
  int deckParses_ = 0;
  std::string deckSource_;  ///< the text of the deck shown, for laying it out again
  std::string shownDeck_;   ///< the deck URL (without fragment) whose card shownCard_ is
  int shownCard_ = 0;
  std::string currentUrl_;
  std::optional<Arrival> arrival_;
  tellmar::com::ComPtr<IStream> errorDeck_;
  tellmar::com::ComPtr<IStream> longDeck_;
  tellmar::com::ComPtr<ISimulatorHost> host_;
  std::function<void()> invalidate_;
  tellmar::canvas::FontLibrary* fonts_;
};
