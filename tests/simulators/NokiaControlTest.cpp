// The second simulator's control: reading its skin, a display the host cannot clear, keys, and its bundled skin.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "EngineTestSupport.h"
#include "FakeSimulatorHost.h"
#include "GoldenImage.h"
#include "SimulatorTestSupport.h"
#include "com/Bstr.h"
#include "olduin/Nokia.h"

using tellmar::com::Bstr;
using tellmar::com::ComPtr;

namespace {

using simtest::TextStream;

// The tiny Olduin skin with a user-interface section whose buttons are
// followed by elements of other names.
std::string TinySkinWithButtons() {
  std::string skin = simtest::ReadFixture("tiny-olduin.xml");
  // Replacing zero characters inserts the section in front of the name element. The fixture must
  // keep that text with its two leading spaces: otherwise find gives npos and replace throws
  // std::out_of_range.
  skin.replace(
      skin.find("  <name>"), 0,
      "  <userinterface><imagenormal>AAAEKH9/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f38=</imagenormal>"
      "<buttons>\n"
      "    <button x1='0' y1='0' x2='10' y2='10'>13</button>\n"
      "    <!-- a comment -->\n"
      "    <key x1='10' y1='0' x2='20' y2='10'>8</key>\n"
      "    <button x1='20' y1='0' x2='30' y2='10'>40</button>\n"
      "  </buttons></userinterface>\n");
  return skin;
}

// A control joined to a fake host and set up from skin text. The member initialisers make both
// objects before the constructor's body runs, so the body can connect them at once; the host is
// set before the skin is read.
struct NokiaControl {
  explicit NokiaControl(const std::string& skin = TinySkinWithButtons()) {
    control->SetHost(host.Get());
    // ASSERT macros cannot be used in a constructor, so a failed setup is reported here and the
    // test goes on; a test that depends on it checks IsInitialised itself.
    EXPECT_EQ(control->InitFromStream(TextStream(skin).Get()), S_OK);
  }
  // Serves the deck as well as loading it, so the host can also answer for this URL if the page is
  // asked for again.
  HRESULT Load(const std::string& deck, const std::string& url) {
    host->Serve(url, deck);
    return control->LoadStream(TextStream(deck).Get(), Bstr(url).Get());
  }
  LRESULT Send(UINT message, WPARAM wParam) {
    // Starting at -1 keeps an untouched result apart from an answer of 0: Press then sends no
    // character for a key message that got no answer.
    LRESULT result = -1;
    (void)control->OnWindowMessage(message, wParam, 0, &result);
    return result;
  }
  // A key pressed and let go as the host delivers it.
  void Press(WPARAM vk, WPARAM character) {
    // The character follows only a key press answered with 0, and only when there is one. VK_DOWN
    // with 0 therefore sends down and up alone, while VK_RETURN with '\r' can send all three
    // messages.
    if (Send(WM_KEYDOWN, vk) == 0 && character) Send(WM_CHAR, character);
    Send(WM_KEYUP, vk);
  }
  std::string Lines() {
    const CCardCanvas* card = control->Browser().Screen().CurrentCard();
    if (!card) return "no card";
    std::string out;
    for (int i = 0; i < card->ElementCount(); ++i) out += (i ? "|" : "") + card->Element(i)->text;
    return out;
  }
  // Asks the control for its size first and draws on a canvas of exactly that size, so the golden
  // comparison covers the whole draw area.
  tellmar::canvas::Canvas Picture() {
    int cx = 0, cy = 0;
    EXPECT_EQ(control->GetDrawArea(&cx, &cy), S_OK);
    tellmar::canvas::Canvas canvas(cx, cy);
    control->DrawOn(canvas, canvas.Bounds());
    return canvas;
  }

  ComPtr<CNokia> control = tellmar::com::Make<CNokia>();
  ComPtr<tellmar::testing::FakeSimulatorHost> host = tellmar::com::Make<tellmar::testing::FakeSimulatorHost>();
};

TEST(NokiaControl, ButtonsAreTheFirstButtonAndEveryElementAfterIt) {
  NokiaControl f;
  ASSERT_TRUE(f.control->IsInitialised());
  const auto& buttons = f.control->Frame().Buttons();
  // The skin's section holds a button, a comment, a key and a button. The comment yields no entry,
  // so codes 13, 8 and 40 land at indexes 0, 1 and 2.
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[1].keyCode, 8);  // the <key> sibling
  EXPECT_EQ(buttons[2].keyCode, 40);
}

TEST(NokiaControl, TheHostCannotClearTheDisplayAndBackspaceGoesBackOnce) {
  NokiaControl f;
  f.host->Serve("two.wml", simtest::Deck("<card><p>Two</p><p><a href='three.wml'>on</a></p></card>"));
  f.host->Serve("three.wml", simtest::Deck("<card><p>Three</p></card>"));
  ASSERT_EQ(f.Load(simtest::Deck("<card><p><a href='two.wml'>Next</a></p></card>"), "/site/one.wml"), S_OK);
  // One DOWN reaches the link both here, where it is the only line, and on the second page, where
  // a text line stands above it; RETURN then follows it.
  f.Press(VK_DOWN, 0);
  f.Press(VK_RETURN, '\r');
  EXPECT_EQ(f.Lines(), "Two|[on]");
  f.Press(VK_DOWN, 0);
  f.Press(VK_RETURN, '\r');
  EXPECT_EQ(f.Lines(), "Three");
  // Two pages were followed, so one step back must land on the second page and not on the first.
  f.Press(VK_BACK, 0);
  EXPECT_EQ(f.Lines(), "Two|[on]");

  // The refusal must also leave the shown card alone, which is why its lines are read again
  // afterwards.
  EXPECT_EQ(f.control->ClearDisplay(), E_NOTIMPL);
  EXPECT_EQ(f.Lines(), "Two|[on]");
  EXPECT_EQ(f.control->LoadStream(nullptr, Bstr("x").Get()), E_POINTER);
}

// The bundled skin showing the sample project's Nokia decks as their files hold them.
TEST(NokiaControl, AnswersItsOwnInterfaceAsADispatchWithNoMembers) {
  NokiaControl f;
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(f.control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.GetAddressOf())), S_OK);
  ComPtr<INokia> own;
  ASSERT_EQ(f.control->QueryInterface(INokia::kIid, reinterpret_cast<void**>(own.GetAddressOf())), S_OK);
  // INokia derives from IDispatch, and both queries must lead to the same IDispatch pointer, not
  // to a second one inside the object.
  EXPECT_EQ(static_cast<IDispatch*>(own.Get()), dispatch.Get());
  ComPtr<ISimulator> simulator;
  EXPECT_EQ(f.control->QueryInterface(ISimulator::kIid, reinterpret_cast<void**>(simulator.GetAddressOf())), S_OK);

  // A start value other than 0 shows that the call really wrote the count.
  UINT count = 7;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  std::string name = "ClearDisplay";
  LPOLESTR names[] = {name.data()};
  // DISPID_UNKNOWN is -1, so starting at 0 shows that the failed lookup still filled in the id.
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_NE(dispatch->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            S_OK);
}

TEST(NokiaControlGolden, SampleDecksInTheBundledSkin) {
  const std::string skin = std::string(TELLMAR_SOURCE_DIR) + "/data/skins/nokia.xml";
  const std::string folder = std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/Nokia/";
  NokiaControl f(simtest::ReadFixture("tiny-olduin.xml"));
  // The assignment releases the control that the fixture set up with the tiny skin. The host stays
  // the same, so it has to be set again on the new control, and Load keeps serving through it.
  f.control = tellmar::com::Make<CNokia>();  // a fresh control, for the bundled skin
  f.control->SetHost(f.host.Get());
  ASSERT_EQ(f.control->InitFromFile(Bstr(skin).Get()), S_OK);
  ASSERT_EQ(f.control->SelectDrawMode(1), S_OK);
  // One control shows the three decks in turn, so a page that kept anything visible from the one
  // before would miss its golden picture.
  for (const char* page : {"index", "news", "contact"}) {
    const std::string url = folder + page + ".wml";
    ASSERT_EQ(f.Load(simtest::ReadFile(url), url), S_OK);
    ASSERT_TRUE(simtest::DeliverUntilDone(*f.control.Get()));  // the deck's pictures are read on the side
    EXPECT_TRUE(tellmar::testing::MatchesGolden(f.Picture(),
                                                simtest::FixturePath(std::string("goldens/nokia-") + page + ".png")));
  }
}

}  // namespace
