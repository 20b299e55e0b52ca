// The second simulator's browser: decks of any size, always the first card, go and prev with traces, its lasting cache.
#include <gtest/gtest.h>

#include <map>

#include "EngineTestSupport.h"
#include "FakeSimulatorHost.h"
#include "SimulatorTestSupport.h"
#include "net/Url.h"
#include "olduin/NokiaEngine.h"

using simtest::Deck;
using simtest::TraceCapture;
using tellmar::com::ComPtr;

namespace {

// An Olduin engine on the tiny skin, with a host serving project pages and a
// download that answers from `web` and counts its calls.
class NokiaBrowser {
 public:
  NokiaBrowser() : doc_(simtest::ParseSkin(simtest::ReadFixture("tiny-olduin.xml"))) {
    EXPECT_EQ(engine.Screen().LoadSkin(doc_.Root()), S_OK);
    EXPECT_EQ(engine.SetupParser(doc_.Root()), S_OK);
    engine.SetHost(host.Get());
    engine.Loader().SetDirectFetcher([this](const std::string& url) {
      ++downloads[url];
      // As a real fetch, a fragment names no other file.
      const auto it = web.find(std::string(tellmar::net::SplitFragment(url).first));
      if (it == web.end()) return tellmar::net::FetchResult::Error(tellmar::net::FetchFailure::NotFound, "none");
      return tellmar::net::FetchResult::Ok(it->second, "text/vnd.wap.wml", url);
    });
  }
  HRESULT Load(const std::string& text, const std::string& url = "/site/deck.wml") {
    return engine.LoadStream(simtest::TextStream(text).Get(), url);
  }
  HRESULT Go(const std::string& href) {
    const CTask go(CTask::kGo, href, "", "", "");
    return engine.RunTask(&go);
  }
  HRESULT Back() {
    const CTask prev(CTask::kPrev);
    return engine.RunTask(&prev);
  }
  // The shown card's line texts joined by '|'; "no card" without one.
  std::string Lines() const {
    const CCardCanvas* card = engine.Screen().CurrentCard();
    if (!card) return "no card";
    std::string out;
    for (int i = 0; i < card->ElementCount(); ++i) out += (i ? "|" : "") + card->Element(i)->text;
    return out;
  }

  CNokiaEngine engine;
  ComPtr<tellmar::testing::FakeSimulatorHost> host = tellmar::com::Make<tellmar::testing::FakeSimulatorHost>();
  std::map<std::string, std::string> web;
  std::map<std::string, int> downloads;

 private:
  tellmar::xml::Document doc_;
};

TEST(NokiaEngine, EveryDeckShowsItsFirstCardWhateverItsSizeAndMarkers) {
  NokiaBrowser b;
  std::string longText;
  while (longText.size() < 9000) longText += "word ";
  TraceCapture trace;
  ASSERT_EQ(b.Load(Deck("<card id='a'><p>First " + longText + "</p></card><card id='b'><p>Second</p></card>"),
                   "/site/deck.wml#b"),
            S_OK);
  EXPECT_EQ(b.Lines().substr(0, 11), "First word ");
  EXPECT_EQ(b.engine.CurrentUrl(), "/site/deck.wml#b");
  EXPECT_NE(trace.text.find("Card Elements\n"), std::string::npos);
  EXPECT_EQ(b.engine.Screen().FirstVisible(), 0);

  ASSERT_EQ(b.Load(Deck("<card><p>one</p></card><card><p><?ZORVEKTELLMAR_CARET ?>two</p></card>")), S_OK);
  EXPECT_EQ(b.Lines(), "one");
}

TEST(NokiaEngine, ADeckThatDoesNotParseLeavesAnEmptyScreen) {
  NokiaBrowser b;
  ASSERT_EQ(b.Load(Deck("<card><p>shown</p></card>")), S_OK);
  for (const char* broken : {"<card><p>unclosed</card>", "<card><p>a<html/></p></card>", ""}) {
    EXPECT_EQ(b.Load(Deck(broken)), S_OK) << broken;
    EXPECT_EQ(b.Lines(), "no card") << broken;
  }
  EXPECT_EQ(b.engine.LoadStream(nullptr, "/x.wml"), E_POINTER);
  // The screen is still painted, empty.
  ASSERT_NE(b.engine.Screen().Surface(), nullptr);
}

TEST(NokiaEngine, GoFetchesEveryHrefAndTracesItTwice) {
  NokiaBrowser b;
  b.host->Serve("next.wml", Deck("<card><p>Next</p></card>"));
  ASSERT_EQ(b.Load(Deck("<card id='a'><p>Home</p></card><card id='b'><p>B</p></card>")), S_OK);
  {
    TraceCapture trace;
    EXPECT_EQ(b.Go("next.wml"), S_OK);
    const std::string line = "Task: 0 Go -> next.wml\n";
    EXPECT_EQ(trace.text.find(line), 0u);  // at the start, and again at the end
    EXPECT_EQ(trace.text.rfind(line), trace.text.size() - line.size());
  }
  EXPECT_EQ(b.Lines(), "Next");
  EXPECT_EQ(b.engine.CurrentUrl(), "next.wml");
  EXPECT_EQ(b.engine.History().GetSize(), 1);

  // A card of the same deck is asked for as the deck's URL with the fragment, and
  // fails: the deck's saved file is not read in its place.
  b.web["/site/deck.wml"] = Deck("<card id='a'><p>Saved</p></card>");
  ASSERT_EQ(b.Load(Deck("<card id='a'><p>Home</p></card><card id='b'><p>B</p></card>")), S_OK);
  EXPECT_EQ(b.Go("#b"), S_OK);
  EXPECT_EQ(b.Lines(), "Home");
  EXPECT_TRUE(b.downloads.empty());
  EXPECT_EQ(b.engine.Loader().CacheSize(), 1u);  // the host's answer for next.wml only

  TraceCapture trace;
  const CTask nowhere(CTask::kGo);
  EXPECT_EQ(b.engine.RunTask(&nowhere), S_OK);
  EXPECT_EQ(b.engine.RunTask(nullptr), E_POINTER);
  EXPECT_EQ(trace.text, "Task: 0 Go -> No Link!!!\nTask: None Specified!!!!\n");
}

TEST(NokiaEngine, DownloadsAreMadeOncePerUrlAndKeptAsBinData) {
  NokiaBrowser b;
  b.web["/site/far.wml"] = Deck("<card><p>Far</p></card>");
  ASSERT_EQ(b.Load(Deck("<card><p>Home</p></card>")), S_OK);
  ASSERT_EQ(b.Go("far.wml"), S_OK);
  EXPECT_EQ(b.Lines(), "Far");
  ASSERT_EQ(b.Load(Deck("<card><p>Home</p></card>")), S_OK);
  ASSERT_EQ(b.Go("far.wml"), S_OK);
  EXPECT_EQ(b.Lines(), "Far");  // the second time from the cache, read from its start
  EXPECT_EQ(b.downloads["/site/far.wml"], 1);

  std::string mime;
  ComPtr<IStream> kept;
  ASSERT_EQ(b.engine.Loader().GetFromCache("/site/far.wml", mime, kept.GetAddressOf()), S_OK);
  EXPECT_EQ(mime, "bin/data");
  EXPECT_EQ(b.engine.Loader().CacheSize(), 1u);
}

TEST(NokiaEngine, PrevComesBackOnceAndAnEmptyHistoryFails) {
  NokiaBrowser b;
  b.host->Serve("/site/deck.wml", Deck("<card><p>Home</p></card>"));
  b.host->Serve("next.wml", Deck("<card><p>Next</p></card>"));
  {
    TraceCapture trace;
    EXPECT_EQ(b.Back(), E_FAIL);
    EXPECT_EQ(trace.text, "Task: 1 Prev -> Empty Stack\n");
  }
  ASSERT_EQ(b.Load(Deck("<card><p>Home</p></card>")), S_OK);
  ASSERT_EQ(b.Go("next.wml"), S_OK);
  TraceCapture trace;
  EXPECT_EQ(b.Back(), S_OK);
  EXPECT_EQ(b.Lines(), "Home");
  EXPECT_EQ(b.engine.CurrentUrl(), "/site/deck.wml");
  EXPECT_NE(trace.text.find("Task: 1 Prev -> No Link!!!\n"), std::string::npos);
  EXPECT_EQ(b.Back(), E_FAIL);
}

}  // namespace
