// The browser engine: decks loaded with their built-in stand-ins, the card chosen, go and prev with history and variables.
#include "simcommon/BrowserEngine.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "com/ComObject.h"
#include "net/Url.h"

using tellmar::com::ComPtr;

namespace {

// The built-in decks: one line each, one card with one paragraph. Plain
// text needs no document type, so a deck that failed costs no DTD.
std::string BuiltInDeck(std::string_view text) {
  return "<?xml version=\"1.0\"?><wml><card><p>" + std::string(text) + "</p></card></wml>";
}

HRESULT MakeStream(const std::string& text, ComPtr<IStream>& out) {
  return tellmar::com::CreateMemoryStream(text.data(), text.size(), out.ReleaseAndGetAddressOf());
}

}  // namespace

CBrowserEngine::CBrowserEngine(tellmar::canvas::FontLibrary* fonts) : screen_(fonts), fonts_(fonts) {}

CBrowserEngine::~CBrowserEngine() {
  // The screen refers to a card of the deck; let it go before the deck does.
  screen_.ResetSelection();
}

void CBrowserEngine::SetHost(ISimulatorHost* host) {
  host_ = ComPtr<ISimulatorHost>(host);
  loader_.SetHost(host);
}

HRESULT CBrowserEngine::SetupParser(const tellmar::xml::Node& parserSection) {
  if (parserSection.IsNull()) return E_POINTER;
  parser_ = tellmar::com::Make<COpenwaveWMLParser>(fonts_);
  errorHandler_ = tellmar::com::Make<CParseErrorHandler>();
  if (!parser_ || !errorHandler_) return E_FAIL;
  if (FAILED(CreateSaxXmlReader(reader_.ReleaseAndGetAddressOf()))) return E_FAIL;
  if (FAILED(reader_->putContentHandler(parser_.Get())) || FAILED(reader_->putErrorHandler(errorHandler_.Get()))) {
    return E_FAIL;
  }
  const HRESULT settings = parser_->ReadSettings(parserSection, &screen_, &loader_, &variables_);
  if (FAILED(MakeStream(BuiltInDeck("Unable to load deck."), errorDeck_)) ||
      FAILED(MakeStream(BuiltInDeck("Deck is long."), longDeck_))) {
    return E_FAIL;
  }
  return FAILED(settings) ? settings : S_OK;
}

HRESULT CBrowserEngine::LoadStream(IStream* stream, const std::string& url) {
  // What the host shows now wins over a deck still on its way.
  CancelArrival();
  return LoadDeck(stream, url);
}

void CBrowserEngine::CancelArrival() {
  loader_.CancelDeck();
  arrival_.reset();
}

HRESULT CBrowserEngine::LoadDeck(IStream* stream, const std::string& url) { return LoadDeckFrom(stream, url, false); }

HRESULT CBrowserEngine::LoadBuiltIn(IStream* deck, const char* url) {
  // A built-in deck that fails itself is not tried again.
  if (!deck) return E_FAIL;
  return LoadDeckFrom(deck, url, true);
}

HRESULT CBrowserEngine::LoadDeckFrom(IStream* stream, const std::string& url, bool builtIn) {
  if (!stream) return E_UNEXPECTED;
  LARGE_INTEGER start{};
  (void)stream->Seek(start, STREAM_SEEK_SET, nullptr);
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) {
    return builtIn ? E_FAIL : LoadBuiltIn(errorDeck_.Get(), kErrorDeckUrl);
  }
  if (stat.cbSize.QuadPart > kMaxDeckBytes) return builtIn ? E_FAIL : LoadBuiltIn(longDeck_.Get(), kLongDeckUrl);
  if (!parser_ || !reader_) return E_FAIL;
  std::string source;
  if (FAILED(tellmar::com::ReadStreamToEnd(stream, &source))) {
    return builtIn ? E_FAIL : LoadBuiltIn(errorDeck_.Get(), kErrorDeckUrl);
  }

  // Most loads show the card shown last of the same deck (the host's
  // refresh): that card is drawn at once, any other only when chosen.
  const std::string deckUrl(tellmar::net::SplitFragment(url).first);
  const int guess = deckUrl == shownDeck_ ? shownCard_ : 0;
  if (FAILED(ParseDeck(source, url, guess))) return builtIn ? E_FAIL : LoadBuiltIn(errorDeck_.Get(), kErrorDeckUrl);
  deckSource_ = std::move(source);
  currentUrl_ = url;
  ShowChosenCard(url);
  InvalidateScreen();
  return S_OK;
}

HRESULT CBrowserEngine::ParseDeck(const std::string& source, const std::string& url, int drawnCard) {
  // The shown card goes with the deck: the screen lets go of it first, so
  // that nothing can reach it even when this parse fails.
  screen_.ResetSelection();
  if (ReadAsBefore(source, url, drawnCard)) return S_OK;
  if (ParseChangedCard(source, url, drawnCard)) return S_OK;
  lastRead_.reset();
  deck_.Reset();
  deck_.SetUrl(url);
  (void)parser_->SetDeck(&deck_);
  parser_->SetDrawnCard(drawnCard);
  ComPtr<IStream> stream;
  if (FAILED(tellmar::com::CreateMemoryStream(source.data(), source.size(), stream.GetAddressOf()))) return E_FAIL;
  ++wholeDeckReads_;
  ++deckParses_;
  loader_.BeginPictures();
  const HRESULT hr = reader_->parse(stream.Get());
  loader_.EndPictures();
  if (FAILED(hr)) return hr;
  // What a later edit inside one card needs to read that card alone.
  std::optional<tellmar::sim::DeckOutline> outline = tellmar::sim::OutlineDeck(source);
  if (!outline || !tellmar::sim::IsPlainDeckTail(std::string_view(source).substr(outline->firstCardBegin))) return hr;
  std::optional<std::vector<tellmar::sim::CardSpan>> cards = tellmar::sim::OutlineCards(source, *outline);
  if (!cards || static_cast<int>(cards->size()) != deck_.CardCount() ||
      parser_->CardEntries().size() != cards->size()) {
    return hr;
  }
  lastRead_ = LastRead{
      source, url, drawnCard, variables_.Values(), std::move(*outline), std::move(*cards), parser_->CardEntries()};
  return hr;
}

namespace {

constexpr std::string_view kMarkerStart = "<?ZORVEKTELLMAR_";

// Whether every caret or start marker of `text` lies inside `span`: the card
// read alone then finds the marker a whole parse would find.
bool MarkersOnlyIn(std::string_view text, const tellmar::sim::CardSpan& span) {
  for (std::size_t at = text.find(kMarkerStart); at != std::string_view::npos; at = text.find(kMarkerStart, at + 1)) {
    if (at < span.begin || at >= span.end) return false;
  }
  return true;
}

}  // namespace

bool CBrowserEngine::ReadAsBefore(const std::string& source, const std::string& url, int drawnCard) const {
  // The layout read its pictures through the loader: one that asked for none
  // read nothing the disk or the web may have changed since.
  return lastRead_ && loader_.PicturesAsked() == 0 && parser_->DrawnCard() == drawnCard &&
         lastRead_->drawnCard == drawnCard && lastRead_->url == url && lastRead_->source == source &&
         lastRead_->variables == variables_.Values();
}

bool CBrowserEngine::ParseChangedCard(const std::string& source, const std::string& url, int drawnCard) {
  if (!lastRead_ || lastRead_->url != url || lastRead_->drawnCard != drawnCard ||
      lastRead_->variables != variables_.Values()) {
    return false;
  }
  std::optional<tellmar::sim::ChangedCard> found;
  if (source == lastRead_->source) {
    // The same text read again (a picture came) lays out its drawn card again.
    found = tellmar::sim::ChangedCard{lastRead_->outline, lastRead_->cards, drawnCard};
  } else {
    found = tellmar::sim::FindChangedCard(lastRead_->source, lastRead_->outline, lastRead_->cards, source);
  }
  if (!found) return false;
  const int changed = found->changed;
  std::vector<tellmar::sim::CardSpan>& cards = found->cards;
  if (changed < 0 || changed != drawnCard || changed >= deck_.CardCount()) return false;
  const auto k = static_cast<std::size_t>(changed);
  if (!MarkersOnlyIn(source, cards[k])) return false;

  // The head and template as they stand, then the card alone: the card
  // starts from the state the cards before it left.
  const std::string cut = tellmar::sim::CardAlone(source, found->outline, cards[k], true);
  ComPtr<IStream> stream;
  if (FAILED(tellmar::com::CreateMemoryStream(cut.data(), cut.size(), stream.GetAddressOf()))) return false;
  CDeck alone;
  alone.SetUrl(url);
  (void)parser_->SetDeck(&alone);
  parser_->SetDrawnCard(0);
  parser_->ResumeAtCard(changed, lastRead_->entries[k]);
  ++deckParses_;
  loader_.BeginPictures();
  const HRESULT hr = reader_->parse(stream.Get());
  loader_.EndPictures();
  parser_->ForgetResume();
  (void)parser_->SetDeck(&deck_);
  parser_->SetDrawnCard(drawnCard);
  if (FAILED(hr) || alone.CardCount() != 1 || !alone.Card(0)) return false;
  // The cards after it start from what it left, as they did before.
  if (k + 1 < cards.size() && parser_->StateAfterLastCard() != lastRead_->entries[k + 1]) return false;
  deck_.ReplaceCard(changed, alone.TakeCard(0));
  lastRead_->source = source;
  lastRead_->cards = std::move(cards);
  return true;
}

CCardCanvas* CBrowserEngine::DrawnCard(int index) {
  if (index < 0 || index >= deck_.CardCount()) return nullptr;
  if (parser_->DrawnCard() != index) {
    // The same text gives the same cards; this time the wanted one is drawn.
    const std::string url = deck_.Url();
    if (FAILED(ParseDeck(deckSource_, url, index))) return nullptr;
  }
  shownDeck_ = std::string(tellmar::net::SplitFragment(deck_.Url()).first);
  shownCard_ = index;
  return deck_.Card(index);
}

void CBrowserEngine::DeliverBackgroundWork() {
  TakeArrival(loader_, arrival_, [this](IStream* stream, const Arrival& arrival) {
    // A deck that did not come leaves the screen as it is, as a failed fetch always did.
    if (!stream) return;
    (void)ShowArrived(stream, arrival);
    InvalidateScreen();
  });
  if (!loader_.DeliverPictures()) return;
  const CCardCanvas* shown = screen_.CurrentCard();
  const int index = parser_ ? parser_->DrawnCard() : -1;
  if (!shown || index < 0 || shown != deck_.Card(index)) return;
  // A picture of the shown card came: the card is laid out again with it,
  // its window and focus kept.
  const int line = screen_.AnchoredLine();
  const BYTE anchor = screen_.Anchor();
  const int focus = screen_.Focus();
  const std::string url = deck_.Url();
  if (FAILED(ParseDeck(deckSource_, url, index))) {
    (void)screen_.Paint();
    InvalidateScreen();
    return;
  }
  screen_.SetCurrentCard(deck_.Card(index));
  screen_.RestoreWindow(line, anchor, focus);
  (void)screen_.Paint();
  InvalidateScreen();
}

void CBrowserEngine::ShowChosenCard(const std::string& url) {
  const int count = deck_.CardCount();
  if (count == 0) {
    (void)screen_.Paint();
    return;
  }
  // The card of the caret, else the card the URL names, else the first.
  int index = 0;
  if (parser_->MarkerCard() >= 0) {
    index = std::min(parser_->MarkerCard(), count - 1);
  } else if (const std::size_t hash = url.rfind('#'); hash != std::string::npos) {
    index = std::max(deck_.FindCard(std::string_view(url).substr(hash + 1)), 0);
  }
  CCardCanvas* card = DrawnCard(index);
  if (!card) {
    (void)screen_.Paint();
    return;
  }
  screen_.SetCurrentCard(card);
  if (card->ElementCount() > 0) {
    // The line at the caret ends the window (the caret may lie past the last line).
    const int marker = parser_->MarkerElement();
    if (marker >= 0) {
      const int line = std::min(marker, card->ElementCount() - 1);
      (void)screen_.ScrollTo(line, CScreen::kAnchorBottom, card->Element(line)->selectable ? line : -1);
    } else {
      (void)screen_.ScrollTo(0, CScreen::kAnchorBottom, -1);
    }
  }
  (void)screen_.Paint();
}

HRESULT CBrowserEngine::GoToCard(const std::string& reference) {
  if (reference.empty()) return E_FAIL;
  const int index = deck_.FindCard(std::string_view(reference).substr(1));
  if (index < 0) return E_FAIL;
  CCardCanvas* card = DrawnCard(index);
  if (!card) return E_FAIL;
  (void)screen_.ShowCard(card);
  return S_OK;
}

HRESULT CBrowserEngine::ShowFetched(IStream* stream, const std::string& url) {
  const HRESULT hr = LoadDeck(stream, url);
  if (SUCCEEDED(hr)) currentUrl_ = url;
  return hr;
}

HRESULT CBrowserEngine::ShowArrived(IStream* stream, const Arrival& arrival) {
  const HRESULT hr = ShowFetched(stream, arrival.url);
  if (FAILED(hr)) return hr;
  if (arrival.back) {
    screen_.RestoreWindow(arrival.line, arrival.anchor, arrival.focus);
    (void)screen_.Paint();
  } else if (!arrival.card.empty() && SUCCEEDED(GoToCard(arrival.card))) {
    currentUrl_ = std::string(tellmar::net::SplitFragment(arrival.url).first) + arrival.card;
  }
  return hr;
}

HRESULT CBrowserEngine::Follow(HRESULT fetched, IStream* stream, Arrival arrival) {
  if (fetched == E_PENDING) {
    // Shown when it comes; the history already holds the way back.
    arrival_ = std::move(arrival);
    return E_PENDING;
  }
  if (FAILED(fetched) || !stream) return fetched;
  return ShowArrived(stream, arrival);
}

HRESULT CBrowserEngine::RunTask(const CTask* task) {
  if (!task) return E_POINTER;
  // Variables are set whatever the action then does, even when it fails.
  for (const auto& [name, value] : task->variables) (void)variables_.SetVar(name, value);

  if (task->kind == CTask::kGo) {
    if (!task->goTarget) return S_OK;
    CancelArrival();
    if (!currentUrl_.empty()) {
      (void)history_.Push(currentUrl_, screen_.AnchoredLine(), screen_.Anchor(), screen_.Focus());
    }
    const std::string href = task->goTarget->name;
    std::string responseUrl, mimeType;
    ComPtr<IStream> stream;
    Arrival arrival;
    HRESULT hr = E_FAIL;
    if (href.empty() || href[0] == '#') {
      // A card of this deck: the deck is read again (the page may have
      // changed), then the card is shown.
      hr = loader_.FetchDeckRelative(currentUrl_, currentUrl_, responseUrl, mimeType, stream.GetAddressOf());
      arrival.card = href;
    } else {
      hr = loader_.FetchDeckRelative(href, currentUrl_, responseUrl, mimeType, stream.GetAddressOf());
    }
    arrival.url = responseUrl;
    return Follow(hr, stream.Get(), std::move(arrival));
  }

  if (task->kind == CTask::kPrev) {
    Arrival arrival;
    arrival.back = true;
    if (FAILED(history_.Pop(arrival.url, arrival.line, arrival.anchor, arrival.focus))) return E_FAIL;
    CancelArrival();
    std::string mimeType;
    ComPtr<IStream> stream;
    const HRESULT hr = loader_.FetchDeck(arrival.url, mimeType, stream.GetAddressOf());
    return Follow(hr, stream.Get(), std::move(arrival));
  }
  return S_OK;
}
