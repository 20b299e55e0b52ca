// Fuzz target: a deck through both simulators' readers, parsers, layouts and engines, with keys pressed on it.
//
// The same deck answers every URL, so links, '#' cards and prev all run. What
// must hold for any input: the screen shows a card of the deck (or none), its
// window and focus stay within that card, and every access key names a task
// of one of the card's lines.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FuzzSupport.h"
#include "com/Bstr.h"
#include "com/ComObject.h"
#include "olduin/NokiaEngine.h"
#include "simcommon/BrowserEngine.h"
#include "xml/Document.h"

namespace {

using tellmar::fuzz::Check;

// Serves the input under every URL it is asked for.
class EchoHost final : public tellmar::com::ComObject<ISimulatorHost> {
 public:
  std::string deck;
  HRESULT GetCaps(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT ReqURL(BSTR url, BSTR, BSTR* responseUrl, BSTR* mimeType, IStream** stream) override {
    *responseUrl = tellmar::com::Bstr(tellmar::com::BstrView(url)).Detach();
    *mimeType = tellmar::com::Bstr("text/vnd.wap.wml").Detach();
    return tellmar::com::CreateMemoryStream(deck.data(), deck.size(), stream);
  }
};

constexpr const char* kSkin = R"(<skin><display>
  <x>96</x><y>64</y><devicex>96</devicex><devicey>64</devicey>
  <titlebararea><x>96</x><y>12</y><xoffset>0</xoffset><yoffset>0</yoffset><font name="TestBitmap" height="10" size="10"/></titlebararea>
  <browserarea><x>92</x><y>40</y><xoffset>0</xoffset><yoffset>12</yoffset></browserarea>
  <softbuttons><font name="TestBitmap" height="10" size="10"/><drawstyle>1</drawstyle><presentationstyle>PRESENTATION</presentationstyle>
    <softbutton1><x>48</x><y>12</y><xoffset>0</xoffset><yoffset>52</yoffset><align>0</align></softbutton1>
    <softbutton2><x>48</x><y>12</y><xoffset>48</xoffset><yoffset>52</yoffset><align>2</align></softbutton2></softbuttons>
  </display><parser>
  <xdevicebrowser>90</xdevicebrowser><cxprefix>6</cxprefix><supportbold>1</supportbold><supportitalics>1</supportitalics>
  <supportunderline>1</supportunderline><supportimages>1</supportimages><supportaccesskeys>1</supportaccesskeys>
  <highlightmode>MODE</highlightmode><font name="TestBitmap" height="10"/><characterset width="6" height="10"/>
</parser></skin>)";

// The fuzz skin with one focus look and soft-key presentation, parsed once for the run.
const tellmar::xml::Document& Skin(int look) {
  static const auto parsed = [] {
    std::vector<tellmar::xml::Document> docs;
    for (const char* mode : {"1", "2", "4"}) {
      std::string skin = kSkin;
      skin.replace(skin.find("MODE"), 4, mode);
      skin.replace(skin.find("PRESENTATION"), 12, mode);
      auto doc = tellmar::xml::Document::Parse(skin);
      Check(doc.ok(), "the fuzz skin parses");
      docs.push_back(std::move(*doc));
    }
    return docs;
  }();
  return parsed[static_cast<std::size_t>(look)];
}

// Pictures and decks come from the host only; nothing is read from disk.
tellmar::net::FetchResult NoDirectFetch(const std::string&) {
  return tellmar::net::FetchResult::Error(tellmar::net::FetchFailure::NotFound, "not in the fuzz run");
}

// A simulator as a new control makes it, so that no input's run depends on
// an earlier one's history, variables, caches or shown deck.
struct Simulator {
  std::unique_ptr<CBrowserEngine> engine = std::make_unique<CBrowserEngine>();
  tellmar::com::ComPtr<EchoHost> host = tellmar::com::Make<EchoHost>();

  Simulator(int look, bool secondBrowser) {
    const tellmar::xml::Node skin = Skin(look).Root();
    (void)engine->Screen().LoadSkin(skin);
    Check(SUCCEEDED(engine->SetupParser(skin)), "the parser is set up");
    engine->Parser()->SetSecondBrowserRules(secondBrowser);
    engine->SetHost(host.Get());
    engine->Loader().SetDirectFetcher(NoDirectFetch);
  }
};

template <class Engine>
void CheckScreen(const Engine& engine) {
  const CScreen& screen = engine.Screen();
  const CCardCanvas* card = screen.CurrentCard();
  if (!card) return;
  bool inDeck = false;
  for (int i = 0; i < engine.Deck().CardCount(); ++i) inDeck = inDeck || engine.Deck().Card(i) == card;
  Check(inDeck, "the shown card belongs to the deck");
  const int lines = card->ElementCount();
  Check(screen.Focus() >= -1 && screen.Focus() <= lines, "the focus stays within the card");
  Check(screen.FirstVisible() >= -1 && screen.FirstVisible() <= lines, "the window starts within the card");
  Check(screen.LastVisible() >= -1 && screen.LastVisible() < lines + 1, "the window ends within the card");
  for (int digit = 0; digit < CCardCanvas::kAccessKeys; ++digit) {
    const CTask* task = card->AccessKeyTask(digit);
    if (!task) continue;
    bool owned = false;
    for (int i = 0; i < lines; ++i) owned = owned || card->Element(i)->task.get() == task;
    Check(owned, "an access key names a task of one of the card's lines");
  }
}

// Runs the task a key would: the focused line's, else the first soft key's
// (the second simulator's: the key in the accept slot).
template <class Engine>
void Accept(Engine& engine) {
  const CCardCanvas* card = engine.Screen().CurrentCard();
  if (!card) return;
  const CTask* task = nullptr;
  if (const CCardElement* line = engine.Screen().FocusedLine()) task = line->task.get();
  else if (const CSoftKey* key = card->SoftKey(0) ? card->SoftKey(0) : card->SoftKeyOfKind(CSoftKey::kAccept))
    task = key->task.get();
  if (task) {
    const CTask copy(*task);  // the run may replace the deck that owns it
    (void)engine.RunTask(&copy);
  }
}

// The second simulator on the same skin; its parser finds the first font of the file.
struct SecondSimulator {
  std::unique_ptr<CNokiaEngine> engine = std::make_unique<CNokiaEngine>();
  tellmar::com::ComPtr<EchoHost> host = tellmar::com::Make<EchoHost>();

  SecondSimulator() {
    const tellmar::xml::Node skin = Skin(0).Root();
    (void)engine->Screen().LoadSkin(skin);
    Check(SUCCEEDED(engine->SetupParser(skin)), "the second parser is set up");
    engine->SetHost(host.Get());
    engine->Loader().SetDirectFetcher(NoDirectFetch);
  }
};

// One deck on one simulator: loaded, then keys pressed on it.
template <class Sim>
void Run(Sim& sim, const std::uint8_t* data, std::size_t size) {
  auto& engine = *sim.engine;
  sim.host->deck.assign(reinterpret_cast<const char*>(data), size);
  tellmar::com::ComPtr<IStream> stream;
  Check(SUCCEEDED(tellmar::com::CreateMemoryStream(data, size, stream.GetAddressOf())), "a stream");
  Check(engine.LoadStream(stream.Get(), "/fuzz/deck.wml#c") == S_OK, "a deck always loads, if only as the error deck");
  if constexpr (std::is_same_v<Sim, Simulator>) Check(!engine.CurrentUrl().empty(), "a loaded deck has a URL");
  CheckScreen(engine);
  // Keys: down twice, right, accept (a go on the same deck), up, a digit, back.
  (void)engine.Screen().FocusNext();
  (void)engine.Screen().FocusNext();
  (void)engine.Screen().NextOption();
  CheckScreen(engine);
  Accept(engine);
  CheckScreen(engine);
  (void)engine.Screen().FocusPrevious();
  if (const CCardCanvas* card = engine.Screen().CurrentCard()) {
    if (const CTask* task = card->AccessKeyTask(1)) {
      const CTask copy(*task);
      (void)engine.RunTask(&copy);
    }
  }
  const CTask back(CTask::kPrev);
  (void)engine.RunTask(&back);
  CheckScreen(engine);
  (void)engine.Screen().Paint();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One focus look per input (by its length), the second browser's rules on one of them.
  const int look = static_cast<int>(size % 3);
  Simulator first(look, look == 1);
  Run(first, data, size);
  SecondSimulator second;
  Run(second, data, size);
  return 0;
}
