// The second simulator's browser: parsing decks, showing the first card, go and prev with their traces.
#include "olduin/NokiaEngine.h"

#include "com/ComObject.h"
#include "simcommon/DebugOutput.h"

using tellmar::com::ComPtr;
using tellmar::sim::DebugOutput;
using tellmar::sim::IsPlainDeckTail;

namespace {

// "Task: <kind>" and what follows, as one trace line.
void TraceTask(int kind, const std::string& rest) { DebugOutput("Task: " + std::to_string(kind) + rest + "\n"); }

}  // namespace

CNokiaEngine::CNokiaEngine(tellmar::canvas::FontLibrary* fonts) : screen_(fonts), fonts_(fonts) {
  loader_.SetLastingCache(true);
}

CNokiaEngine::~CNokiaEngine() {
  // The screen refers to a card of the deck; let it go before the deck does.
  screen_.ResetSelection();
}

void CNokiaEngine::SetHost(ISimulatorHost* host) {
  host_ = ComPtr<ISimulatorHost>(host);
  loader_.SetHost(host);
}

HRESULT CNokiaEngine::SetupParser(const tellmar::xml::Node& description) {
  parser_ = tellmar::com::Make<CNokiaWMLParser>(fonts_);
  if (!parser_) return E_FAIL;
  // Without an error handler the reader stops at the deck's first error on its own.
  if (SUCCEEDED(CreateSaxXmlReader(reader_.ReleaseAndGetAddressOf()))) {
    if (FAILED(reader_->putContentHandler(parser_.Get()))) reader_.Reset();
  }
  return parser_->ReadSettings(description, &screen_, &loader_);
}

HRESULT CNokiaEngine::LoadStream(IStream* stream, const std::string& url) {
  if (!stream) return E_POINTER;
  // What the host shows now wins over a deck still on its way.
  CancelArrival();
  return ParseDeck(stream, url);
}

void CNokiaEngine::CancelArrival() {
  loader_.CancelDeck();
  arrival_.reset();
}

HRESULT CNokiaEngine::ParseDeck(IStream* stream, const std::string& url) {
  deckSource_.clear();
  if (stream) (void)tellmar::com::ReadStreamToEnd(stream, &deckSource_);
  deckUrl_ = url;
  return ShowDeck();
}

void CNokiaEngine::StartDeck() {
  // The shown card goes with the deck: the screen lets go of it first.
  screen_.ResetSelection();
  deck_.Reset();
  deck_.SetUrl(deckUrl_);
}

bool CNokiaEngine::Read(std::string_view text, CNokiaDeck& into, int drawnCard) {
  ComPtr<IStream> stream;
  if (FAILED(tellmar::com::CreateMemoryStream(text.data(), text.size(), stream.GetAddressOf()))) return false;
  (void)parser_->SetDeck(&into);
  // Only the first card is ever shown: the others are measured, not drawn.
  parser_->SetDrawnCard(drawnCard);
  readLength_ = text.size();
  const bool parsed = SUCCEEDED(reader_->parse(stream.Get()));
  (void)parser_->SetDeck(&deck_);
  parser_->SetDrawnCard(0);
  return parsed;
}

bool CNokiaEngine::ReadWhole() {
  StartDeck();
  lastRead_.reset();
  std::string trace;
  {
    const tellmar::sim::DebugOutputKeeper keeper(&trace, false);
    if (!Read(deckSource_, deck_, 0)) return false;
  }
  if (const std::optional<tellmar::sim::DeckOutline> outline = tellmar::sim::OutlineDeck(deckSource_);
      outline && deck_.CardCount() >= 1 && deck_.Card(0)) {
    const std::string_view tail = std::string_view(deckSource_).substr(outline->firstCardEnd);
    lastRead_ = ReadDeck{deckSource_, deckUrl_, *outline, {}, deck_.CardCount() - 1, IsPlainDeckTail(tail), trace};
    // The cards, for an edit of a later card that leaves the screen as it is.
    if (lastRead_->plainTail) {
      std::optional<std::vector<tellmar::sim::CardSpan>> cards = tellmar::sim::OutlineCards(deckSource_, *outline);
      if (cards && static_cast<int>(cards->size()) == deck_.CardCount()) lastRead_->cards = std::move(*cards);
    }
  }
  return true;
}

bool CNokiaEngine::ReadAgain() {
  if (!lastRead_ || !lastRead_->plainTail) return false;
  const std::optional<tellmar::sim::DeckOutline> outline = tellmar::sim::OutlineDeck(deckSource_);
  if (!outline) return false;
  const std::string_view now(deckSource_), was(lastRead_->source);
  const tellmar::sim::DeckOutline& before = lastRead_->outline;
  // The same document type and document element, and the same text after the first card.
  if (now.substr(0, outline->rootTagEnd) != was.substr(0, before.rootTagEnd) ||
      now.substr(outline->firstCardEnd) != was.substr(before.firstCardEnd)) {
    return false;
  }
  StartDeck();
  const std::string cut =
      tellmar::sim::CardAlone(deckSource_, *outline, {outline->firstCardBegin, outline->firstCardEnd}, true);
  // Its trace is written once it is known to stand for the whole deck's:
  // a part that fails is read again whole, with a trace of its own.
  std::string trace;
  {
    const tellmar::sim::DebugOutputKeeper keeper(&trace, true);
    if (!Read(cut, deck_, 0) || deck_.CardCount() != 1 || !deck_.Card(0)) return false;
  }
  DebugOutput(trace);
  const int leftOut = lastRead_->leftOutCards;
  for (int k = 0; k < leftOut; ++k) deck_.AddLeftOutCard(std::string());
  // The later cards stand where they stood, moved by what the first card grew.
  std::vector<tellmar::sim::CardSpan> cards = std::move(lastRead_->cards);
  const std::ptrdiff_t shift =
      static_cast<std::ptrdiff_t>(outline->firstCardEnd) - static_cast<std::ptrdiff_t>(before.firstCardEnd);
  for (tellmar::sim::CardSpan& card : cards) {
    card.begin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(card.begin) + shift);
    card.end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(card.end) + shift);
  }
  if (!cards.empty()) cards.front() = {outline->firstCardBegin, outline->firstCardEnd};
  lastRead_ = ReadDeck{deckSource_, deckUrl_, *outline, std::move(cards), leftOut, true, std::move(trace)};
  return true;
}

bool CNokiaEngine::ShowAsBefore() {
  // The first card's layout read its pictures through the loader: one that
  // asked for none read nothing the disk or the web may have changed since.
  if (!lastRead_ || lastRead_->url != deckUrl_ || loader_.PicturesAsked() != 0) return false;
  std::size_t read = 0;
  if (deckSource_ != lastRead_->source) {
    // An edit up to the end of the first card (a key typed into the shown
    // card) is for ReadAgain: no scan of the rest.
    const std::size_t shown = lastRead_->outline.firstCardEnd;
    if (lastRead_->cards.empty() ||
        std::string_view(deckSource_).substr(0, shown) != std::string_view(lastRead_->source).substr(0, shown)) {
      return false;
    }
    std::optional<tellmar::sim::ChangedCard> found =
        tellmar::sim::FindChangedCard(lastRead_->source, lastRead_->outline, lastRead_->cards, deckSource_);
    if (!found || found->changed < 1) return false;
    // A later card is left out of the screen: it is read alone, without its
    // layout or trace, only to know that the whole deck still parses.
    const std::string alone = tellmar::sim::CardAlone(deckSource_, found->outline,
                                                      found->cards[static_cast<std::size_t>(found->changed)], false);
    CNokiaDeck checked;
    checked.SetUrl(deckUrl_);
    std::string muted;
    {
      const tellmar::sim::DebugOutputKeeper keeper(&muted, true);
      if (!Read(alone, checked, 1) || checked.CardCount() != 1 || checked.Card(0)) return false;
    }
    read = alone.size();
    lastRead_->source = deckSource_;
    lastRead_->outline = std::move(found->outline);
    lastRead_->cards = std::move(found->cards);
  }
  readLength_ = read;
  screen_.ResetSelection();
  // What reading the deck wrote, as it would write it again.
  DebugOutput(lastRead_->trace);
  return true;
}

HRESULT CNokiaEngine::ShowDeck() {
  const std::string& url = deckUrl_;
  bool parsed = false;
  if (parser_ && reader_) {
    // A deck shown again after an edit of its first card or what stands
    // before it (the host's refresh) is read up to the end of that card;
    // after an edit of a later card only that card is read, to check it.
    parsed = ShowAsBefore();
    if (!parsed) {
      loader_.BeginPictures();
      parsed = ReadAgain() || ReadWhole();
      loader_.EndPictures();
    }
  } else {
    StartDeck();
  }
  if (parsed) {
    currentUrl_ = url;
    if (CCardCanvas* first = deck_.Card(0)) {
      screen_.SetCurrentCard(first);
      static_cast<const CNokiaCardCanvas*>(first)->DumpElements();
      if (first->ElementCount() > 0) {
        screen_.SetFirstVisible(0);
        (void)screen_.ScrollTo(0, CScreen::kAnchorTop, -1);
      }
    }
  }
  (void)screen_.Paint();
  InvalidateScreen();
  return S_OK;
}

void CNokiaEngine::DeliverBackgroundWork() {
  TakeArrival(loader_, arrival_, [this](IStream* stream, const Arrival& arrival) { Arrive(stream, arrival); });
  if (!loader_.DeliverPictures() || !screen_.CurrentCard()) return;
  // A picture of the shown card came: the card is laid out again with it,
  // its window and focus kept.
  const int line = screen_.AnchoredLine();
  const BYTE anchor = screen_.Anchor();
  const int focus = screen_.Focus();
  (void)ShowDeck();
  if (!screen_.CurrentCard()) return;
  screen_.RestoreWindow(line, anchor, focus);
  (void)screen_.Paint();
  InvalidateScreen();
}

void CNokiaEngine::Arrive(IStream* stream, const Arrival& arrival) {
  if (stream) {
    (void)ParseDeck(stream, arrival.url);
    currentUrl_ = arrival.url;
    if (arrival.kind == CTask::kPrev) {
      screen_.RestoreWindow(arrival.line, arrival.anchor, arrival.focus);
      (void)screen_.Paint();
      InvalidateScreen();
    }
  }
  TraceTask(arrival.kind, arrival.kind == CTask::kPrev ? " Prev -> No Link!!!" : " Go -> " + arrival.href);
}

void CNokiaEngine::Follow(HRESULT fetched, IStream* stream, Arrival arrival) {
  // A deck on its way is shown, and its task's last trace written, when it comes.
  if (fetched == E_PENDING) {
    arrival_ = std::move(arrival);
    return;
  }
  Arrive(SUCCEEDED(fetched) ? stream : nullptr, arrival);
}

HRESULT CNokiaEngine::RunTask(const CTask* task) {
  if (!task) {
    DebugOutput("Task: None Specified!!!!\n");
    return E_POINTER;
  }
  // The task may belong to the deck this go replaces: nothing of it is read after the load.
  const int kind = task->kind;
  if (kind == CTask::kGo) {
    if (!task->goTarget) {
      TraceTask(kind, " Go -> No Link!!!");
      return S_OK;
    }
    Arrival arrival;
    arrival.kind = kind;
    arrival.href = task->goTarget->name;
    TraceTask(kind, " Go -> " + arrival.href);
    CancelArrival();
    if (!currentUrl_.empty()) {
      (void)history_.Push(currentUrl_, screen_.AnchoredLine(), screen_.Anchor(), screen_.Focus());
    }
    // An empty href names the current deck itself; "#card" stays a fragment of it.
    std::string mimeType;
    ComPtr<IStream> stream;
    const HRESULT hr = loader_.FetchDeckRelative(arrival.href.empty() ? currentUrl_ : arrival.href, currentUrl_,
                                                 arrival.url, mimeType, stream.GetAddressOf());
    Follow(hr, stream.Get(), std::move(arrival));
    return S_OK;
  }
  if (kind == CTask::kPrev) {
    if (history_.GetSize() == 0) {
      TraceTask(kind, " Prev -> Empty Stack");
      return E_FAIL;
    }
    Arrival arrival;
    arrival.kind = kind;
    if (FAILED(history_.Pop(arrival.url, arrival.line, arrival.anchor, arrival.focus))) return E_FAIL;
    CancelArrival();
    std::string mimeType;
    ComPtr<IStream> stream;
    const HRESULT hr = loader_.FetchDeck(arrival.url, mimeType, stream.GetAddressOf());
    Follow(hr, stream.Get(), std::move(arrival));
    return S_OK;
  }
  TraceTask(kind, "");
  return S_OK;
}
