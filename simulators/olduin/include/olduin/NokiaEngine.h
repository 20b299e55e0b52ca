// The second simulator's browser: decks parsed of any size, always the first card, go and prev with their traces.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/Stream.h"
#include "interfaces/MunderLib.h"
#include "olduin/NokiaDeck.h"
#include "olduin/NokiaScreen.h"
#include "olduin/NokiaWmlParser.h"
#include "simcommon/DeckOutline.h"
#include "simcommon/HistoryStack.h"
#include "simcommon/SimulatorBrowser.h"
#include "simcommon/SaxInterfaces.h"
#include "simcommon/UrlLoader.h"
#include "xml/Node.h"

namespace tellmar::canvas {
class FontLibrary;
}

/// One per Olduin control. It has no variables, no error deck and no size
/// limit: a deck that does not parse leaves an empty screen, and every deck
/// shows its first card. Every go fetches its href relative to the current
/// URL ("#card" and "" too, so a link to a card of the same deck fails
/// unless such a resource exists). Its loader keeps what it fetched for its
/// whole life. Tasks write "Task: ..." lines to the trace. A deck a go or
/// prev must fetch from the web is fetched in the background and shown when
/// it comes (the task's last trace line then); another go or prev, or a deck
/// the host loads, drops it.
class CNokiaEngine final : public CSimulatorBrowser {
 public:
  explicit CNokiaEngine(tellmar::canvas::FontLibrary* fonts = nullptr);
  CNokiaEngine(const CNokiaEngine&) = delete;
  CNokiaEngine& operator=(const CNokiaEngine&) = delete;
  ~CNokiaEngine() override;

  /// Makes the parser and the reader and lets the parser read its settings
  /// from the description (any node of it). E_FAIL when the parser cannot
  /// be made or its settings cannot be read. A reader that cannot be made
  /// is no failure: every later load then shows no card.
  HRESULT SetupParser(const tellmar::xml::Node& description) override;
  /// Parses the deck from the stream's current position under `url`
  /// (ParseDeck). E_POINTER for a null stream.
  HRESULT LoadStream(IStream* stream, const std::string& url) override;
  /// Parses a deck and shows its first card; a deck that does not parse
  /// leaves the screen without a card. S_OK either way.
  HRESULT ParseDeck(IStream* stream, const std::string& url);
  /// Shows the deck a go or prev waits for once it came, and lays the shown
  /// card out again when a picture it waits for came in.
  void DeliverBackgroundWork() override;
  bool BackgroundWorkPending() const override { return arrival_ || loader_.PicturesPending() != 0; }
  /// Goes or goes back. E_POINTER for a null task; E_FAIL for prev with an
  /// empty history; S_OK otherwise, also when the fetch fails.
  HRESULT RunTask(const CTask* task) override;

  /// The host, for the engine and its loader (each keeps a reference).
  void SetHost(ISimulatorHost* host) override;
  /// Called whenever the screen's rectangle needs drawing again.
  void SetScreenInvalidator(std::function<void()> invalidate) override { invalidate_ = std::move(invalidate); }

  CNokiaScreen& Screen() override { return screen_; }
  const CNokiaScreen& Screen() const { return screen_; }
  CHistoryStack& History() { return history_; }
  CUrlLoader& Loader() override { return loader_; }
  const CNokiaDeck& Deck() const { return deck_; }
  /// Null before SetupParser.
  CNokiaWMLParser* Parser() const { return parser_.Get(); }
  const std::string& CurrentUrl() const { return currentUrl_; }
  /// How many bytes the last showing of a deck parsed: its text, the part
  /// of it up to the end of its first card, one later card read alone, or
  /// none when the deck read last was kept.
  std::size_t ReadLength() const { return readLength_; }

 private:
  /// What to do with a go's or prev's deck when it is there.
  struct Arrival {
    int kind = CTask::kGo;
    std::string href;  ///< a go's, for its trace
    std::string url;   ///< shown under
    int line = -1;     ///< a prev's window and focus, which come back
    BYTE anchor = CScreen::kAnchorTop;
    int focus = -1;
  };
  /// Shows the deck of a go or prev (none: it failed) and writes the task's last trace.
  void Arrive(IStream* stream, const Arrival& arrival);
  /// As Arrive, or waits for the deck when `fetched` is E_PENDING.
  void Follow(HRESULT fetched, IStream* stream, Arrival arrival);
  void CancelArrival();
  /// Parses the deck's text anew and shows its first card.
  HRESULT ShowDeck();
  /// Reads deckSource_ into deck_, whole; true when it parsed.
  bool ReadWhole();
  /// Reads only deckSource_'s text up to the end of its first card when the
  /// rest is the same as in the deck read last: the rest only adds cards that
  /// are left out, as many as then. False when that cannot be done.
  bool ReadAgain();
  /// Keeps the deck read last when deckSource_ is its text, or differs from
  /// it only inside a card after the first that still parses (read alone to
  /// know it): the deck would be read into what it holds. False when that
  /// cannot be known so.
  bool ShowAsBefore();
  /// Parses `text` into `into` with card `drawnCard` drawn; true when it parsed.
  bool Read(std::string_view text, CNokiaDeck& into, int drawnCard);
  void StartDeck();
  void InvalidateScreen() const {
    if (invalidate_) invalidate_();
  }

  CNokiaScreen screen_;
  CHistoryStack history_;
  CUrlLoader loader_;
  tellmar::com::ComPtr<CNokiaWMLParser> parser_;
  tellmar::com::ComPtr<ISAXXMLReader> reader_;
  CNokiaDeck deck_;
  std::string deckSource_;  ///< the text of the deck shown, for laying it out again
  /// The last deck read that parsed, for reading a changed one again: its
  /// text and URL, outline, cards (none when not known) and left-out cards,
  /// whether the rest after its first card can only add left-out cards, and
  /// what reading it wrote to the trace.
  struct ReadDeck {
    std::string source;
    std::string url;
    tellmar::sim::DeckOutline outline;
    std::vector<tellmar::sim::CardSpan> cards;
    int leftOutCards = 0;
    bool plainTail = false;
    std::string trace;
  };
  std::optional<ReadDeck> lastRead_;
  std::size_t readLength_ = 0;
  std::string deckUrl_;
  std::string currentUrl_;
  std::optional<Arrival> arrival_;
  tellmar::com::ComPtr<ISimulatorHost> host_;
  std::function<void()> invalidate_;
  tellmar::canvas::FontLibrary* fonts_;
};
