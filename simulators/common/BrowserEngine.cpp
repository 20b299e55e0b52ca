// The browser engine: decks loaded with their built-in stand-ins, the card chosen, go and prev with history and variables.
#include "simcommon/BrowserEngine.h"

#include <algorithm>
#include <string_view>

#include "com/ComObject.h"
#include "net/Url.h"

using tellmar::com::ComPtr;

namespace {

// The built-in decks: one line each, the WML 1.1 document type (resolved
// through the local catalog, never fetched), one card with one paragraph.
std::string BuiltInDeck(std::string_view text) {
  return std::string(
             "<?xml version=\"1.0\"?><!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
             "\"http://www.wapforum.org/DTD/wml_1.1.xml\"><wml><card><p>") +
         std::string(text) + "</p></card></wml>";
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

HRESULT CBrowserEngine::LoadStream(IStream* stream, const std::string& url) { return LoadDeck(stream, url); }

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

  // The shown card goes with the deck: the screen lets go of it first, so
  // that nothing can reach it even when this load fails.
  screen_.ResetSelection();
  deck_.Reset();
  deck_.SetUrl(url);
  (void)parser_->SetDeck(&deck_);
  (void)stream->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(reader_->parse(stream))) return builtIn ? E_FAIL : LoadBuiltIn(errorDeck_.Get(), kErrorDeckUrl);

  currentUrl_ = url;
  screen_.ResetSelection();
  ShowChosenCard(url);
  InvalidateScreen();
  return S_OK;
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
  CCardCanvas* card = deck_.Card(index);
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
  (void)screen_.ShowCard(deck_.Card(index));
  return S_OK;
}

HRESULT CBrowserEngine::ShowFetched(IStream* stream, const std::string& url) {
  const HRESULT hr = LoadDeck(stream, url);
  if (SUCCEEDED(hr)) currentUrl_ = url;
  return hr;
}

HRESULT CBrowserEngine::RunTask(const CTask* task) {
  if (!task) return E_POINTER;
  // Variables are set whatever the action then does, even when it fails.
  for (const auto& [name, value] : task->variables) (void)variables_.SetVar(name, value);

  if (task->kind == CTask::kGo) {
    if (!task->goTarget) return S_OK;
    if (!currentUrl_.empty()) {
      (void)history_.Push(currentUrl_, screen_.AnchoredLine(), screen_.Anchor(), screen_.Focus());
    }
    const std::string href = task->goTarget->name;
    std::string responseUrl, mimeType;
    ComPtr<IStream> stream;
    if (href.empty() || href[0] == '#') {
      // A card of this deck: the deck is read again (the page may have
      // changed), then the card is shown.
      HRESULT hr = loader_.FetchRelative(currentUrl_, currentUrl_, responseUrl, mimeType, stream.GetAddressOf());
      if (FAILED(hr) || !stream) return hr;
      hr = ShowFetched(stream.Get(), responseUrl);
      if (SUCCEEDED(hr) && !href.empty() && SUCCEEDED(GoToCard(href))) {
        currentUrl_ = std::string(tellmar::net::SplitFragment(responseUrl).first) + href;
      }
      return hr;
    }
    const HRESULT hr = loader_.FetchRelative(href, currentUrl_, responseUrl, mimeType, stream.GetAddressOf());
    if (FAILED(hr) || !stream) return hr;
    return ShowFetched(stream.Get(), responseUrl);
  }

  if (task->kind == CTask::kPrev) {
    std::string url;
    int line = -1;
    BYTE anchor = CScreen::kAnchorTop;
    int focus = -1;
    if (FAILED(history_.Pop(url, line, anchor, focus))) return E_FAIL;
    std::string mimeType;
    ComPtr<IStream> stream;
    HRESULT hr = loader_.Fetch(url, mimeType, stream.GetAddressOf());
    if (FAILED(hr) || !stream) return hr;
    hr = ShowFetched(stream.Get(), url);
    if (FAILED(hr)) return hr;
    screen_.RestoreWindow(line, anchor, focus);
    (void)screen_.Paint();
    return hr;
  }
  return S_OK;
}
