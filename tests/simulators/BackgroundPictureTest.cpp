// Pictures of the web come in the background: a deck shows at once, a picture that comes later is laid out then,
// one that does not come in time stays missing, and nothing waits for a server that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "FakeSimulatorHost.h"
#include "LoopbackHttpServer.h"
#include "SimulatorTestSupport.h"
#include "com/Bstr.h"
#include "olduin/Nokia.h"
#include "vexmir/Openwave.h"

using tellmar::com::Bstr;
using tellmar::com::ComPtr;
using tellmar::testing::Answer;
using tellmar::testing::HttpAnswer;
using tellmar::testing::StalledAnswer;
using tellmar::testing::LoopbackHttpServer;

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

// Calls the control as the host's timer does until nothing is on its way
// (a guard of many rounds, not a measure of time).
void DeliverUntilDone(Phone& phone) {
  const ComPtr<IBackgroundWork> work = Work(phone);
  for (int round = 0; round < 3000 && work->DeliverFinishedWork() == S_OK; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(work->DeliverFinishedWork(), S_FALSE);
}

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
  ASSERT_EQ(Load(*phone, "<card><p>Before <img src='pic.wbmp' alt='missing'/> after</p></card>",
                 server.Url("/deck.wml")),
            S_OK);
  EXPECT_EQ(phone->Lines(), GetParam() ? "Before  after" : "Before missing |after");
  const int drawnBefore = phone->site->invalidations;
  DeliverUntilDone(*phone);
  const std::string withPicture = GetParam() ? "Before |[picture]|after" : "[picture]|after";
  EXPECT_EQ(phone->Lines(), withPicture);
  EXPECT_GT(phone->site->invalidations, drawnBefore);
  EXPECT_EQ(server.Requests(), 1);

  // Laid out again (the host's refresh), the picture that came is at hand.
  ASSERT_EQ(Load(*phone, "<card><p>Before <img src='pic.wbmp' alt='missing'/> after</p></card>",
                 server.Url("/deck.wml")),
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

INSTANTIATE_TEST_SUITE_P(BothSimulators, BackgroundPictures, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Olduin" : "Vexmir"; });

}  // namespace
