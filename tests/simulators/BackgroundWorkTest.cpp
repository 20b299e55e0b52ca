// What the simulators fetch comes in the background: a deck shows at once and a picture that comes later is laid out
// then, one that does not come in time stays missing; a link or Back to a deck of the web leaves the screen as it is
// until the deck comes; nothing waits for a server that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "FakeSimulatorHost.h"
#include "LoopbackHttpServer.h"
#include "SimulatorTestSupport.h"
#include "TempDir.h"
#include "com/Bstr.h"
#include "olduin/Nokia.h"
#include "vexmir/Openwave.h"

using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::testing::Answer;
using tellmar::testing::HttpAnswer;
using tellmar::testing::LoopbackHttpServer;
using tellmar::testing::StalledAnswer;

namespace {

class CountingSite final : public tellmar::com::ComObject<IControlSite> {
 public:
  HRESULT InvalidateRect(const ControlRect*) override {
    ++invalidations;
    return S_OK;
  }
  int invalidations = 0;
};

// Either simulator's control on its tiny skin, fed decks as the host bar does.
struct Phone {
  virtual ~Phone() = default;
  virtual IUnknown* Unknown() = 0;
  virtual CSimulatorBrowser& Browser() = 0;
  // The shown card's lines, with "[picture]" for a line that holds one.
  std::string Lines() {
    const CCardCanvas* card = Browser().Screen().CurrentCard();
    if (!card) return "no card";
    std::string out;
    for (int i = 0; i < card->ElementCount(); ++i) {
      const CCardElement& line = *card->Element(i);
      out += (i ? "|" : "") + (line.kind == CCardElement::kImage ? std::string("[picture]") : line.text);
    }
    return out;
  }
  ComPtr<CountingSite> site = tellmar::com::Make<CountingSite>();
  ComPtr<tellmar::testing::FakeSimulatorHost> host = tellmar::com::Make<tellmar::testing::FakeSimulatorHost>();
};

template <class Control>
struct PhoneOf final : Phone {
  explicit PhoneOf(const std::string& skin) {
    control->SetSite(site.Get());
    control->SetHost(host.Get());
    EXPECT_EQ(control->InitFromStream(simtest::TextStream(skin).Get()), S_OK);
    EXPECT_EQ(control->SelectDrawMode(1), S_OK);
  }
  IUnknown* Unknown() override { return static_cast<ISimulator*>(control.Get()); }
  CSimulatorBrowser& Browser() override { return control->Engine(); }
  ComPtr<Control> control = tellmar::com::Make<Control>();
};

std::unique_ptr<Phone> MakePhone(bool second) {
  if (!second) return std::make_unique<PhoneOf<COpenwave>>(simtest::ReadFixture("tiny-vexmir.xml"));
  // With a phone around the screen, as every real skin has, so the screen is drawn again in its place.
  std::string skin = simtest::ReadFixture("tiny-olduin.xml");
  skin.replace(skin.find("  <name>"), 0,
               "<userinterface><imagenormal>AAAEKH9/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f38=</imagenormal>"
               "<buttons><button x1='0' y1='0' x2='10' y2='10'>13</button></buttons></userinterface>\n");
  return std::make_unique<PhoneOf<CNokia>>(skin);
}

ComPtr<IBackgroundWork> Work(Phone& phone) {
  ComPtr<IBackgroundWork> work;
  EXPECT_EQ(phone.Unknown()->QueryInterface(IID_IBackgroundWork, reinterpret_cast<void**>(work.GetAddressOf())), S_OK);
  return work;
}

HRESULT Load(Phone& phone, const std::string& cards, const std::string& url) {
  ComPtr<ISimulator> simulator;
  EXPECT_EQ(phone.Unknown()->QueryInterface(IID_ISimulator, reinterpret_cast<void**>(simulator.GetAddressOf())), S_OK);
  const std::string deck = "<?xml version=\"1.0\"?><wml>" + cards + "</wml>";
  return simulator->LoadStream(simtest::TextStream(deck).Get(), Bstr(url).Get());
}

void DeliverUntilDone(Phone& phone) { EXPECT_TRUE(simtest::DeliverUntilDone(*Work(phone))); }

class BackgroundPictures : public ::testing::TestWithParam<bool> {};

TEST_P(BackgroundPictures, AServerThatNeverAnswersHoldsNothingUp) {
  LoopbackHttpServer tarpit([](const std::string&) { return StalledAnswer(); });
  {
    const auto phone = MakePhone(GetParam());
    ASSERT_EQ(Load(*phone,
                   "<card><p>Top <img src='a.wbmp' alt='A'/><img src='b.wbmp' alt='B'/>"
                   "<img src='c.wbmp' alt='C'/><img src='d.wbmp' alt='D'/> end</p></card>",
                   tarpit.Url("/deck.wml")),
              S_OK);
    // The deck is shown while all four are still on their way.
    EXPECT_EQ(phone->Browser().Loader().PicturesPending(), 4u);
    EXPECT_EQ(phone->Lines(), GetParam() ? "Top  end" : "Top ABCD end");
    EXPECT_EQ(Work(*phone)->DeliverFinishedWork(), S_OK);

    // A new deck does not wait for the old one's pictures.
    ASSERT_EQ(Load(*phone, "<card><p>Next</p></card>", tarpit.Url("/next.wml")), S_OK);
    EXPECT_EQ(phone->Browser().Loader().PicturesPending(), 0u);
    EXPECT_EQ(Work(*phone)->DeliverFinishedWork(), S_FALSE);

    ASSERT_EQ(Load(*phone, "<card><p><img src='e.wbmp' alt='E'/></p></card>", tarpit.Url("/third.wml")), S_OK);
    EXPECT_EQ(phone->Browser().Loader().PicturesPending(), 1u);
  }  // the control goes with a fetch under way: it is stopped, not waited for
}

TEST_P(BackgroundPictures, APictureThatComesLaterIsLaidOutThen) {
  const std::string picture = simtest::Wbmp(16, 8);
  LoopbackHttpServer server([&picture](const std::string& path) {
    if (path == "/pic.wbmp") return Answer(200, picture);
    return Answer(404);
  });
  const auto phone = MakePhone(GetParam());
  ASSERT_EQ(
      Load(*phone, "<card><p>Before <img src='pic.wbmp' alt='missing'/> after</p></card>", server.Url("/deck.wml")),
      S_OK);
  EXPECT_EQ(phone->Lines(), GetParam() ? "Before  after" : "Before missing |after");
  const int drawnBefore = phone->site->invalidations;
  DeliverUntilDone(*phone);
  const std::string withPicture = GetParam() ? "Before |[picture]|after" : "[picture]|after";
  EXPECT_EQ(phone->Lines(), withPicture);
  EXPECT_GT(phone->site->invalidations, drawnBefore);
  EXPECT_EQ(server.Requests(), 1);

  // Laid out again (the host's refresh), the picture that came is at hand.
  ASSERT_EQ(
      Load(*phone, "<card><p>Before <img src='pic.wbmp' alt='missing'/> after</p></card>", server.Url("/deck.wml")),
      S_OK);
  EXPECT_EQ(phone->Lines(), withPicture);
  EXPECT_EQ(phone->Browser().Loader().PicturesPending(), 0u);
}

TEST_P(BackgroundPictures, APictureThatDoesNotComeInTimeStaysMissing) {
  LoopbackHttpServer tarpit([](const std::string&) { return StalledAnswer(); });
  const auto phone = MakePhone(GetParam());
  tellmar::net::FetchLimits limits;
  limits.total = std::chrono::milliseconds(200);
  phone->Browser().Loader().SetPictureLimits(limits);
  ASSERT_EQ(Load(*phone, "<card><p>Text <img src='slow.wbmp' alt='slow'/></p></card>", tarpit.Url("/deck.wml")), S_OK);
  DeliverUntilDone(*phone);
  EXPECT_EQ(phone->Lines(), GetParam() ? "Text " : "Text slow");
}

TEST_P(BackgroundPictures, PicturesOfTheProjectsFilesAreReadOnTheSide) {
  tellmar::testing::TempDir dir("pictures");
  dir.Write("pic.wbmp", simtest::Wbmp(16, 8));
  const auto phone = MakePhone(GetParam());
  // More than the web's budget: the project's own files are not counted against it.
  std::string cards = "<card><p>Top ";
  for (std::size_t i = 0; i <= CUrlLoader::kBackgroundPictures; ++i) cards += "<img src='pic.wbmp' alt='X'/>";
  cards += "<img src='missing.wbmp' alt='M'/></p></card>";
  ASSERT_EQ(Load(*phone, cards, dir / "deck.wml"), S_OK);
  EXPECT_EQ(phone->Browser().Loader().PicturesPending(), 2u);
  DeliverUntilDone(*phone);
  const std::string lines = phone->Lines();
  std::size_t pictures = 0;
  for (std::size_t at = lines.find("[picture]"); at != std::string::npos; at = lines.find("[picture]", at + 1)) {
    ++pictures;
  }
  // The first simulator puts several on a line; before they came it showed their alt texts.
  if (GetParam()) {
    EXPECT_EQ(pictures, CUrlLoader::kBackgroundPictures + 1) << lines;
  } else {
    EXPECT_EQ(lines.find('X'), std::string::npos) << lines;
  }

  // Shown again after the file went: the first simulator reads it again and finds it gone; the
  // second keeps what it read for its whole life.
  std::filesystem::remove(dir / "pic.wbmp");
  ASSERT_EQ(Load(*phone, cards, dir / "deck.wml"), S_OK);
  DeliverUntilDone(*phone);
  EXPECT_EQ(phone->Lines() == lines, GetParam()) << phone->Lines();
}

// Each commit lays the page out again: a picture file of the disk is read again only when
// it changed (or came, or went), and the card shows what a reading would give.
TEST_P(BackgroundPictures, AFileIsReadAgainOnlyWhenItChanged) {
  tellmar::testing::TempDir dir("reread");
  dir.Write("pic.wbmp", simtest::Wbmp(16, 8));
  const auto phone = MakePhone(GetParam());
  const std::string deck = "<card><p><img src='pic.wbmp' alt='X'/></p><p><img src='late.wbmp' alt='M'/></p></card>";
  ASSERT_EQ(Load(*phone, deck, dir / "deck.wml"), S_OK);
  DeliverUntilDone(*phone);
  const auto pictures = [&phone] {
    const std::string lines = phone->Lines();
    std::size_t count = 0;
    for (std::size_t at = lines.find("[picture]"); at != std::string::npos; at = lines.find("[picture]", at + 1)) {
      ++count;
    }
    return count;
  };
  ASSERT_EQ(pictures(), 1u) << phone->Lines();
  struct Step {
    const char* what;
    std::function<void()> change;
    std::size_t reading;  // pictures read again by the layout, first simulator / second
    std::size_t secondReading;
    bool lateShown;
  };
  const Step steps[] = {
      {"nothing changed", [] {}, 0, 0, false},
      {"the missing picture came", [&] { dir.Write("late.wbmp", simtest::Wbmp(8, 8)); }, 1, 1, true},
      {"nothing changed since", [] {}, 0, 0, true},
      // The second simulator keeps what it read for its whole life.
      {"a picture written anew", [&] { dir.Write("pic.wbmp", simtest::Wbmp(24, 8)); }, 1, 0, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ASSERT_EQ(Load(*phone, deck, dir / "deck.wml"), S_OK);
    EXPECT_EQ(phone->Browser().Loader().PicturesPending(), GetParam() ? step.secondReading : step.reading);
    DeliverUntilDone(*phone);
    EXPECT_EQ(pictures(), step.lateShown ? 2u : 1u) << phone->Lines();
  }
}

INSTANTIATE_TEST_SUITE_P(BothSimulators, BackgroundPictures, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Olduin" : "Vexmir"; });

HRESULT RunTask(Phone& phone, const CTask& task) { return phone.Browser().RunTask(&task); }

std::string TextDeck(const std::string& text) {
  return "<?xml version=\"1.0\"?><wml><card><p>" + text + "</p></card></wml>";
}

class BackgroundDecks : public ::testing::TestWithParam<bool> {};

TEST_P(BackgroundDecks, ALinkAndBackToTheWebShowTheirDeckWhenItComes) {
  tellmar::testing::AnswerGate gate;
  LoopbackHttpServer server([&gate](const std::string& path) {
    gate.Wait();
    if (path == "/next.wml") return Answer(200, TextDeck("Next"));
    if (path == "/deck.wml") return Answer(200, TextDeck("First again"));
    return Answer(404);
  });
  const auto phone = MakePhone(GetParam());
  const ComPtr<IBackgroundWork> work = Work(*phone);
  ASSERT_EQ(Load(*phone, "<card><p>First</p></card>", server.Url("/deck.wml")), S_OK);

  (void)RunTask(*phone, CTask(CTask::kGo, "next.wml", "", "", ""));
  // The task returned while the server holds its answer: the card stays until the deck comes.
  EXPECT_EQ(phone->Lines(), "First");
  EXPECT_EQ(work->DeliverFinishedWork(), S_OK);
  EXPECT_EQ(phone->Lines(), "First");
  const int drawnBefore = phone->site->invalidations;
  gate.Open();
  DeliverUntilDone(*phone);
  EXPECT_EQ(phone->Lines(), "Next");
  EXPECT_GT(phone->site->invalidations, drawnBefore);

  // Back fetches the first deck again, on the side too.
  (void)RunTask(*phone, CTask(CTask::kPrev));
  DeliverUntilDone(*phone);
  EXPECT_EQ(phone->Lines(), "First again");
  EXPECT_EQ(server.Requests(), 2);
}

TEST_P(BackgroundDecks, ADeckThatNeverComesIsDroppedByWhatTheHostShowsNext) {
  LoopbackHttpServer tarpit([](const std::string&) { return StalledAnswer(); });
  const auto phone = MakePhone(GetParam());
  const ComPtr<IBackgroundWork> work = Work(*phone);
  ASSERT_EQ(Load(*phone, "<card><p>First</p></card>", tarpit.Url("/deck.wml")), S_OK);
  (void)RunTask(*phone, CTask(CTask::kGo, "next.wml", "", "", ""));
  EXPECT_EQ(phone->Lines(), "First");
  EXPECT_EQ(work->DeliverFinishedWork(), S_OK);

  // The page is shown again (an edit): the deck on its way is no longer wanted.
  ASSERT_EQ(Load(*phone, "<card><p>Page</p></card>", "/site/page.wml"), S_OK);
  EXPECT_EQ(work->DeliverFinishedWork(), S_FALSE);
  EXPECT_EQ(phone->Lines(), "Page");

  (void)RunTask(*phone, CTask(CTask::kGo, tarpit.Url("/far.wml"), "", "", ""));
  EXPECT_EQ(work->DeliverFinishedWork(), S_OK);
}  // the control goes with the fetch under way: it is stopped, not waited for

INSTANTIATE_TEST_SUITE_P(BothSimulators, BackgroundDecks, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Olduin" : "Vexmir"; });

}  // namespace
