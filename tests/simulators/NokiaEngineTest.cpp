// The second simulator's browser: decks of any size, always the first card, go and prev with traces, its lasting cache.
#include <gtest/gtest.h>

#include <map>

#include "EngineTestSupport.h"
#include "FakeSimulatorHost.h"
#include "SimulatorTestSupport.h"
#include "net/Url.h"
#include "olduin/NokiaEngine.h"
#include "simcommon/ModelDump.h"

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

// A deck shown again after an edit (the host's refresh while the user types)
// is read only up to the end of its first card when the rest did not
// change, only the edited card (to know the deck still parses) when the
// edit lies in a later card, and not at all when it is the same: what the
// engine then shows, holds and writes to the trace must be what showing the
// new text to a fresh engine gives, whatever the edit.
TEST(NokiaEngine, ADeckShownAgainAfterAnEditShowsWhatShowingItWholeShows) {
  std::string cards =
      "<head><meta http-equiv='Cache-Control' content='max-age=0'/></head>"
      "<template><do type='prev' label='Back'><prev/></do></template>"
      "<card id='c0' title='First'><do type='accept' label='Go'><go href='#c1'/></do>"
      "<p>Caf&#233; <b>one</b> &amp; two <a href='#c2'>link</a></p></card>\n";
  for (int n = 1; n < 40; ++n) {
    cards += "<card id='c" + std::to_string(n) + "'><!-- card " + std::to_string(n) + " --><p>Text " +
             std::to_string(n) + "&nbsp;more<br/>lines</p></card>\n";
  }
  const std::string base = Deck(cards);
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = base;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // What the refresh reads of the new text.
  enum class Read { Whole, ToFirstCardEnd, OneLaterCard, Nothing };
  const struct {
    const char* what;
    std::string text;
    Read read;
  } edits[] = {
      {"a key typed in the first card", replaced("two <a", "twox <a"), Read::ToFirstCardEnd},
      {"the caret in the first card", replaced("one</b>", "one<?ZORVEKTELLMAR_CARET ?></b>"), Read::ToFirstCardEnd},
      {"the first card's title", replaced("title='First'", "title='Start'"), Read::ToFirstCardEnd},
      {"a variable in the first card", replaced("two <a", "$(v) two <a"), Read::ToFirstCardEnd},
      {"the template's label", replaced("label='Back'", "label='Return'"), Read::ToFirstCardEnd},
      {"the head's meta", replaced("max-age=0", "max-age=1"), Read::ToFirstCardEnd},
      {"a paragraph added to the first card", replaced("</p></card>\n", "</p><p>New</p></card>\n"),
       Read::ToFirstCardEnd},
      {"a key typed in a later card", replaced("Text 7", "Text 7x"), Read::OneLaterCard},
      {"a variable in a later card", replaced("Text 5", "Text $(v) 5"), Read::OneLaterCard},
      {"a paragraph added to the last card", replaced("lines</p></card>\n</wml>", "lines</p><p>New</p></card>\n</wml>"),
       Read::OneLaterCard},
      {"the same text", base, Read::Nothing},
      {"a later card no longer well-formed", replaced("Text 7", "Text <b>7"), Read::Whole},
      {"a later card's end tag misspelled",
       replaced("lines</p></card>\n<card id='c8'", "lines</p></crad>\n<card id='c8'"), Read::Whole},
      {"a card inside a later card", replaced("<p>Text 9", "<card/><p>Text 9"), Read::Whole},
      {"an unknown entity in a later card", replaced("Text 3", "Text &bogus; 3"), Read::Whole},
      {"a card added after the first", replaced("<card id='c1'", "<card id='new'/><card id='c1'"), Read::Whole},
      {"a key typed in a later card and the first",
       replaced("Text 7", "Text 7x").replace(base.find("two <a"), 3, "twox"), Read::Whole},
      {"the document type dropped",
       replaced("<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
                "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n",
                ""),
       Read::Whole},
      {"the first card no longer well-formed", replaced("<b>one</b>", "<b>one"), Read::Whole},
      {"an html element in the first card", replaced("<b>one</b>", "<html/>"), Read::Whole},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.what);
    NokiaBrowser fed;
    ASSERT_EQ(fed.Load(base), S_OK);
    std::string fedTrace, wholeTrace;
    {
      TraceCapture trace;
      ASSERT_EQ(fed.Load(edit.text), S_OK);
      fedTrace = trace.text;
    }
    NokiaBrowser whole;
    ASSERT_EQ(whole.Load(base), S_OK);  // the same deck reset as the other one's
    {
      TraceCapture trace;
      ASSERT_EQ(whole.Load(edit.text + " "), S_OK);
      wholeTrace = trace.text;
    }
    EXPECT_EQ(fedTrace, wholeTrace);
    const std::size_t firstCardEnd = edit.text.find("</card>") + std::string_view("</card>").size();
    const std::size_t read = fed.engine.ReadLength();
    switch (edit.read) {
      case Read::Whole: EXPECT_EQ(read, edit.text.size()); break;
      case Read::ToFirstCardEnd: EXPECT_EQ(read, firstCardEnd + std::string_view("</wml>").size()); break;
      case Read::OneLaterCard: EXPECT_TRUE(read > 0 && read < firstCardEnd) << read; break;
      case Read::Nothing: EXPECT_EQ(read, 0u); break;
    }
    EXPECT_EQ(tellmar::sim::DumpDeck(fed.engine.Deck()), tellmar::sim::DumpDeck(whole.engine.Deck()));
    EXPECT_EQ(tellmar::sim::DumpScreenState(fed.engine.Screen()), tellmar::sim::DumpScreenState(whole.engine.Screen()));
    EXPECT_EQ(fed.Lines(), whole.Lines());
    ASSERT_TRUE(fed.engine.Screen().Surface() && whole.engine.Screen().Surface());
    EXPECT_TRUE(fed.engine.Screen().Surface()->SamePixels(*whole.engine.Screen().Surface()));
    // And the next edit, read from the partly read deck, again as a whole reading gives.
    ASSERT_EQ(fed.Load(base), S_OK);
    NokiaBrowser again;
    ASSERT_EQ(again.Load(base), S_OK);
    EXPECT_EQ(tellmar::sim::DumpDeck(fed.engine.Deck()), tellmar::sim::DumpDeck(again.engine.Deck()));
    EXPECT_TRUE(fed.engine.Screen().Surface()->SamePixels(*again.engine.Screen().Surface()));
  }
}

// A first card with a picture was laid out with what the picture's file held
// then: an edit of a later card reads it again, as a fresh engine would.
TEST(NokiaEngine, AnEditOfALaterCardReadsAFirstCardWithAPictureAgain) {
  const std::string base = Deck("<card><p>Top <img src='pic.wbmp' alt='P'/></p></card><card><p>Two</p></card>");
  std::string edited = base;
  edited.replace(edited.find("Two"), 3, "Twice");
  const auto serve = [](NokiaBrowser& b, int width, int height) {
    for (const char* url : {"pic.wbmp", "/site/pic.wbmp"})
      b.host->Serve(url, simtest::Wbmp(width, height), "image/vnd.wap.wbmp");
  };
  NokiaBrowser fed;
  serve(fed, 8, 4);
  ASSERT_EQ(fed.Load(base), S_OK);
  serve(fed, 24, 16);
  ASSERT_EQ(fed.Load(edited), S_OK);
  NokiaBrowser whole;
  serve(whole, 24, 16);
  ASSERT_EQ(whole.Load(edited), S_OK);
  EXPECT_GT(fed.engine.ReadLength(), edited.find("</card>"));
  EXPECT_EQ(tellmar::sim::DumpDeck(fed.engine.Deck()), tellmar::sim::DumpDeck(whole.engine.Deck()));
  ASSERT_TRUE(fed.engine.Screen().Surface() && whole.engine.Screen().Surface());
  EXPECT_TRUE(fed.engine.Screen().Surface()->SamePixels(*whole.engine.Screen().Surface()));
}

}  // namespace
