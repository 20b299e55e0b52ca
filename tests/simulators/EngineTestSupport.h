// Helpers of the engine and parser tests: an engine set up from a skin, fed decks by a fake host.
#pragma once

#include <string>

#include "FakeSimulatorHost.h"
#include "SimulatorTestSupport.h"
#include "simcommon/BrowserEngine.h"
#include "xml/Document.h"

namespace simtest {

/// A browser engine with the display and parser sections of a skin
/// description (the tiny skin unless told) and a host that serves `Serve`d pages.
class EngineFixture {
 public:
  explicit EngineFixture(const std::string& skin = TinySkin());

  /// Serves `text` under `url` through the host.
  void Serve(const std::string& url, const std::string& text) { host->Serve(url, text); }
  /// Loads `text` under `url` as the host's refresh does.
  HRESULT Load(const std::string& text, const std::string& url = "/site/deck.wml");
  /// The deck as text (see DumpDeck).
  std::string Dump() const;
  /// The shown card's line texts, joined by '|'; "no card" without one.
  std::string Lines() const;
  /// Runs a go to `href` as a link would.
  HRESULT Go(const std::string& href);
  HRESULT Back();

  tellmar::xml::Document skin;
  tellmar::com::ComPtr<tellmar::testing::FakeSimulatorHost> host;
  CBrowserEngine engine;
};

/// A deck of the given cards' mark-up, with the XML declaration and the WML 1.1 document type.
std::string Deck(const std::string& cards);

}  // namespace simtest
