// Helpers of the engine and parser tests: an engine over a skin and a fake host.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include "com/ComObject.h"
#include "simcommon/ModelDump.h"

namespace simtest {

// Sets up a browser engine from a skin's display and parser sections, joins it to a fake host and
// drives it with decks, go tasks and prev tasks, so that a test can read back the deck or the line
// texts that result. The host is set first, then the display, then the parser; a skin document
// that tests false leaves the engine with its host alone.
EngineFixture::EngineFixture(const std::string& skinText)
    : skin(ParseSkin(skinText)), host(tellmar::com::Make<tellmar::testing::FakeSimulatorHost>()) {
  engine.SetHost(host.Get());
  if (!skin) return;
  const auto display = skin.Root().SelectSingleNode("//display");
  const auto parser = skin.Root().SelectSingleNode("//parser");
  if (display && !display->IsNull()) (void)engine.Screen().LoadSkin(*display);
  if (parser && !parser->IsNull()) {
    // A failed parser setup is reported as a test failure but does not end the constructor.
    EXPECT_EQ(engine.SetupParser(*parser), S_OK);
  }
}

HRESULT EngineFixture::Load(const std::string& text, const std::string& url) {
  return engine.LoadStream(TextStream(text).Get(), url);
}

std::string EngineFixture::Dump() const { return tellmar::sim::DumpDeck(engine.Deck()); }

std::string EngineFixture::Lines() const {
  const CCardCanvas* card = engine.Screen().CurrentCard();
  if (!card) return "no card";
  std::string out;
  for (int i = 0; i < card->ElementCount(); ++i) {
    if (i > 0) out += "|";
    out += card->Element(i)->text;
  }
  return out;
}

HRESULT EngineFixture::Go(const std::string& href) {
  // The task is a local that lives until this call ends, which covers the whole of RunTask.
  const CTask task(CTask::kGo, href, "get", "false", "");
  return engine.RunTask(&task);
}

HRESULT EngineFixture::Back() {
  const CTask task(CTask::kPrev);
  return engine.RunTask(&task);
}

std::string Deck(const std::string& cards) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
         "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml>" +
         cards + "</wml>\n";
}

}  // namespace simtest
