// The simulator control and its device frame: skin buttons and the mouse, draw modes, keys as the host forwards them, ISimulator's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "FakeSimulatorHost.h"
#include "EngineTestSupport.h"
#include "GoldenImage.h"
#include "SimulatorTestSupport.h"
#include "canvas/Canvas.h"
#include "com/Bstr.h"
#include "com/Stream.h"
#include "simcommon/DebugOutput.h"
#include "simcommon/SkinReader.h"
#include "vexmir/Openwave.h"

using tellmar::canvas::Canvas;
using tellmar::canvas::Rect;
using tellmar::com::Bstr;
using tellmar::com::ComPtr;

namespace {

// A site that records what the control asks to have drawn again.
class RecordingSite final : public tellmar::com::ComObject<IControlSite> {
 public:
  HRESULT InvalidateRect(const ControlRect* rect) override {
    rects.push_back(rect ? Rect{rect->left, rect->top, rect->right, rect->bottom} : Rect{-1, -1, -1, -1});
    return S_OK;
  }
  std::vector<Rect> rects;
};

// The trace lines written while it lives.
class TraceCapture {
 public:
  TraceCapture() {
    old_ = tellmar::sim::SetDebugOutputSink([this](std::string_view text) { lines += text; });
  }
  ~TraceCapture() { tellmar::sim::SetDebugOutputSink(old_); }
  std::string lines;

 private:
  tellmar::sim::DebugOutputSink old_;
};

using simtest::TextStream;

// A control initialised from the tiny skin (or `skin`), hosted by a fake host and a recording site.
struct ControlFixture {
  explicit ControlFixture(const std::string& skin = simtest::TinySkin(), bool init = true) {
    control = tellmar::com::Make<COpenwave>();
    site = tellmar::com::Make<RecordingSite>();
    host = tellmar::com::Make<tellmar::testing::FakeSimulatorHost>();
    control->SetSite(site.Get());
    control->SetHost(host.Get());
    if (init) {
      EXPECT_EQ(control->InitFromStream(TextStream(skin).Get()), S_OK);
    }
  }
  HRESULT Load(const std::string& deck, const std::string& url = "/site/deck.wml") {
    host->Serve(url, deck);
    return control->LoadStream(TextStream(deck).Get(), Bstr(url).Get());
  }
  // One message as the host forwards it: the handler's result.
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    LRESULT result = -1;
    (void)control->OnWindowMessage(message, wParam, lParam, &result);
    return result;
  }
  // A key pressed and let go, as the host delivers it: the key-down goes on to make a
  // character only when the control did not take it.
  void Press(WPARAM vk, WPARAM character) {
    if (Send(WM_KEYDOWN, vk) == 0 && character) Send(WM_CHAR, character);
    Send(WM_KEYUP, vk);
  }
  void Click(int x, int y) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(x, y));
    Send(WM_LBUTTONUP, 0, MakeMouseLParam(x, y));
  }
  std::string ShownId() const {
    const CCardCanvas* card = control->Engine().Screen().CurrentCard();
    return card ? card->Id() : "no card";
  }
  int Focus() const { return control->Engine().Screen().Focus(); }
  Canvas Picture() {
    int cx = 0, cy = 0;
    EXPECT_EQ(control->GetDrawArea(&cx, &cy), S_OK);
    Canvas canvas(cx, cy);
    control->DrawOn(canvas, canvas.Bounds());
    return canvas;
  }

  ComPtr<COpenwave> control;
  ComPtr<RecordingSite> site;
  ComPtr<tellmar::testing::FakeSimulatorHost> host;
};

// Card a: two links (to b and c) and soft keys; card b and c: plain, with access key 1 in c.
std::string LinkDeck(const std::string& softKeys = "") {
  return simtest::Deck("<card id='a'>" + softKeys +
                       "<p><a href='#b'>to b</a><br/><a href='#c'>to c</a></p></card>"
                       "<card id='b'><p>bee</p></card>"
                       "<card id='c'><p><a href='#a' accesskey='1'>home</a></p></card>");
}

TEST(DeviceFrame, ReadsOffsetPicturesAndButtonsOfTheSkin) {
  ControlFixture f;
  const CDeviceFrame& frame = f.control->Frame();
  EXPECT_EQ(frame.DisplayOffset(), (tellmar::canvas::Size{12, 8}));
  EXPECT_EQ(frame.SkinSize(), (tellmar::canvas::Size{120, 100}));
  ASSERT_EQ(frame.Buttons().size(), 4u);
  EXPECT_EQ(frame.Buttons()[1].keyCode, 40);
  EXPECT_EQ(frame.Buttons()[1].region, (Rect{30, 80, 60, 100}));

  // Without a readable normal picture no button is read; the offset still is.
  ControlFixture broken(simtest::TinySkin({{"<imagenormal>", "<imagegone>"}, {"</imagenormal>", "</imagegone>"}}));
  EXPECT_TRUE(broken.control->Frame().Buttons().empty());
  EXPECT_EQ(broken.control->Frame().DisplayOffset(), (tellmar::canvas::Size{12, 8}));
  EXPECT_TRUE(broken.control->IsInitialised());
}

TEST(DeviceFrame, HoverTakesTheFirstButtonPressTheLastAndReleaseSendsWherever) {
  ControlFixture f;
  CDeviceFrame& frame = f.control->Frame();
  ASSERT_EQ(f.Load(LinkDeck()), S_OK);

  frame.OnMouseMove(35, 90, 0);  // inside both 13 and 40
  EXPECT_EQ(frame.Hovered(), 0);
  frame.OnButtonDown(35, 90, 1);
  EXPECT_EQ(frame.Pressed(), 1);
  // Dragged off and released elsewhere: key 40 (DOWN) still goes.
  const int before = f.Focus();
  frame.OnButtonUp(115, 5, 0);
  EXPECT_EQ(frame.Pressed(), -1);
  EXPECT_EQ(frame.Hovered(), -1);
  EXPECT_NE(f.Focus(), before);

  // Right and bottom edges are outside a region.
  struct Case {
    int x, y, hovered;
  } cases[] = {{9, 9, 3}, {10, 10, -1}, {0, 0, 3}, {80, 80, 2}, {100, 100, -1}};
  for (const Case& c : cases) {
    frame.OnMouseMove(c.x, c.y, 0);
    EXPECT_EQ(frame.Hovered(), c.hovered) << c.x << "," << c.y;
  }
}

TEST(DeviceFrame, ScreenOnlyModeTracksNoHoverButStillPresses) {
  ControlFixture f;
  CDeviceFrame& frame = f.control->Frame();
  ASSERT_EQ(f.control->SelectDrawMode(0), S_OK);
  frame.OnMouseMove(5, 5, 0);
  EXPECT_EQ(frame.Hovered(), -1);
  frame.OnButtonDown(5, 5, 1);
  EXPECT_EQ(frame.Pressed(), 3);
}

TEST(DeviceFrame, InvalidatesOnlyWhatChanged) {
  ControlFixture f;
  f.site->rects.clear();
  f.control->Frame().OnMouseMove(85, 85, 0);
  f.control->Frame().OnMouseMove(5, 5, 0);
  f.control->Frame().OnMouseMove(6, 6, 0);  // same button: nothing to draw again
  const std::vector<Rect> expected = {{80, 80, 100, 100}, {80, 80, 100, 100}, {0, 0, 10, 10}};
  EXPECT_EQ(f.site->rects, expected);

  f.site->rects.clear();
  f.control->Frame().InvalidateScreen();
  ASSERT_EQ(f.control->SelectDrawMode(0), S_OK);
  f.control->Frame().InvalidateScreen();
  ASSERT_EQ(f.control->SelectDrawMode(2), S_OK);
  f.control->Frame().InvalidateScreen();
  const std::vector<Rect> screen = {{12, 8, 108, 72}, {-1, -1, -1, -1}, {0, 0, 96, 64}, {-1, -1, -1, -1}};
  EXPECT_EQ(f.site->rects, screen);
}

TEST(DeviceFrame, DrawModesShowDeviceScreenCardBitmapsOrTheError) {
  ControlFixture f;
  ASSERT_EQ(f.Load(LinkDeck()), S_OK);
  f.control->Frame().OnMouseMove(85, 85, 0);
  EXPECT_TRUE(tellmar::testing::MatchesGolden(f.Picture(), simtest::FixturePath("goldens/device-hovered.png")));
  ASSERT_EQ(f.control->SelectDrawMode(0), S_OK);
  EXPECT_TRUE(tellmar::testing::MatchesGolden(f.Picture(), simtest::FixturePath("goldens/device-screen.png")));

  // Draw mode 2 shows the card's three bitmaps side by side, then the scroll strip.
  ASSERT_EQ(f.control->SelectDrawMode(2), S_OK);
  Canvas cards = f.Picture();
  EXPECT_EQ(cards.Width(), 4 * 96);
  EXPECT_EQ(cards.Height(), 800);
  const CCardCanvas* card = f.control->Engine().Screen().CurrentCard();
  ASSERT_NE(card, nullptr);
  const int width = card->PageWidth();
  const int rows = std::min(20, card->ComposedBitmap().Height());
  EXPECT_TRUE(tellmar::testing::Crop(cards, {width, 0, 2 * width, rows})
                  .SamePixels(tellmar::testing::Crop(card->ComposedBitmap(), {0, 0, width, rows})));

  // Any other mode names itself in the middle of the bounds.
  f.control->Frame().SetDrawMode(7);
  Canvas invalid(200, 40);
  invalid.FillRect(invalid.Bounds(), tellmar::canvas::kWhite);
  f.control->DrawOn(invalid, invalid.Bounds());
  EXPECT_TRUE(tellmar::testing::MatchesGolden(invalid, simtest::FixturePath("goldens/device-invalid-mode.png")));
}

// A host draws only the part of its window to be drawn again (after a commit the phone's
// screen): the control laid over pixels of that part alone gives the pixels a whole
// drawing has there, in each draw mode and before the skin is read.
TEST(DeviceFrame, APartDrawnAloneHasThePixelsOfTheWholeDrawing) {
  const std::string skin = std::string(TELLMAR_SOURCE_DIR) + "/data/skins/openwave.xml";
  const std::string url = std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/Openwave 3.1/index.wml";
  ControlFixture blank(simtest::TinySkin(), false);
  ControlFixture f(simtest::TinySkin(), false);
  ASSERT_EQ(f.control->InitFromFile(Bstr(skin).Get()), S_OK);
  ASSERT_EQ(f.Load(simtest::ReadFile(url), url), S_OK);
  ASSERT_TRUE(simtest::DeliverUntilDone(*f.control.Get()));
  const auto drawn = [](COpenwave& control, int width, int height, const Rect& part) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(part.Width()) * part.Height(), 0x00D4D0C8);
    const ControlSurface surface{pixels.data(), part.Width(), part.Height(), part.Width()};
    const ControlRect bounds{-part.left, -part.top, width - part.left, height - part.top};
    EXPECT_EQ(control.Draw(&surface, &bounds), S_OK);
    return pixels;
  };
  const auto check = [&](COpenwave& control, const char* what) {
    // Before the skin the control has no area of its own: it fills the host's.
    int width = 200, height = 40;
    if (&control != blank.control.Get()) {
      ASSERT_EQ(control.GetDrawArea(&width, &height), S_OK);
    }
    ASSERT_GT(width, 16);
    ASSERT_GT(height, 16);
    const std::vector<std::uint32_t> whole = drawn(control, width, height, {0, 0, width, height});
    f.site->rects.clear();
    f.control->Frame().InvalidateScreen();
    std::vector<Rect> parts = {{0, 0, width, height},
                               {0, 0, 1, 1},
                               {width - 7, height - 5, width, height},
                               {3, height / 2, width - 2, height / 2 + 1},
                               {width / 3, 0, width / 3 + 9, height}};
    for (const Rect& screen : f.site->rects) {
      if (screen.left < 0) continue;
      parts.push_back(screen);
      parts.push_back({screen.left - 4, screen.top + 3, screen.right - 6, screen.bottom + 2});  // across its edge
    }
    for (const Rect& part : parts) {
      if (part.left < 0 || part.top < 0 || part.right > width || part.bottom > height) continue;
      SCOPED_TRACE(std::string(what) + ", part at " + std::to_string(part.left) + "," + std::to_string(part.top) +
                   " to " + std::to_string(part.right) + "," + std::to_string(part.bottom));
      std::vector<std::uint32_t> expected;
      for (int y = part.top; y < part.bottom; ++y) {
        const auto row = whole.begin() + static_cast<std::ptrdiff_t>(y) * width;
        expected.insert(expected.end(), row + part.left, row + part.right);
      }
      EXPECT_EQ(drawn(control, width, height, part), expected);
    }
  };
  f.Press(VK_DOWN, 0);  // the focus moved: the screen's highlight is drawn
  f.control->Frame().OnMouseMove(140, 192, 0);
  check(*f.control.Get(), "the device, a button hovered");
  for (const int mode : {0, 2}) {
    ASSERT_EQ(f.control->SelectDrawMode(mode), S_OK);
    check(*f.control.Get(), mode == 0 ? "the screen" : "the card's bitmaps");
  }
  check(*blank.control.Get(), "before the skin");
}

TEST(SimulatorControl, InitialisesOnceAndAfterAFailureTriesAgain) {
  const std::string path = std::string(TELLMAR_TEST_TMP_DIR) + "/control-skin.xml";
  ControlFixture f(simtest::TinySkin(), false);
  int cx = 0, cy = 0;
  EXPECT_EQ(f.control->GetDrawArea(&cx, &cy), E_FAIL);
  EXPECT_EQ(f.control->FetchURL(Bstr("/site/deck.wml").Get()), E_FAIL);
  EXPECT_EQ(f.control->InitFromFile(Bstr(path + ".missing").Get()), E_FAIL);
  EXPECT_EQ(f.control->InitFromStream(TextStream("<skin><display>").Get()), E_FAIL);
  EXPECT_FALSE(f.control->IsInitialised());
  EXPECT_EQ(f.control->InitFromXML(f.host.Get()), E_FAIL);  // not a description

  tellmar::xml::Document skin = simtest::ParseSkin(simtest::TinySkin());
  ComPtr<ISkinNode> node;
  ASSERT_EQ(CreateSkinNode(skin.AsNode(), node.GetAddressOf()), S_OK);
  EXPECT_EQ(f.control->InitFromXML(node.Get()), S_OK);
  EXPECT_EQ(f.control->InitFromXML(node.Get()), E_FAIL);
  EXPECT_EQ(f.control->InitFromStream(TextStream(simtest::TinySkin()).Get()), E_FAIL);
  EXPECT_EQ(f.site->rects.back(), (Rect{-1, -1, -1, -1}));

  struct Case {
    int mode, cx, cy;
  } cases[] = {{1, 120, 100}, {0, 96, 64}, {2, 384, 800}};
  for (const Case& c : cases) {
    ASSERT_EQ(f.control->SelectDrawMode(c.mode), S_OK);
    ASSERT_EQ(f.control->GetDrawArea(&cx, &cy), S_OK);
    EXPECT_EQ(cx, c.cx) << c.mode;
    EXPECT_EQ(cy, c.cy) << c.mode;
  }
  EXPECT_EQ(f.control->SelectDrawMode(3), E_FAIL);
  EXPECT_EQ(f.control->Frame().DrawMode(), 2);
}

TEST(SimulatorControl, SkinSizesBeyondAnyScreenAreCutBackBeforeUse) {
  const std::string huge = "99999999999";
  ControlFixture f(simtest::TinySkin({
      {"<x>96</x>\n    <y>64</y>", "<x>" + huge + "</x><y>-" + huge + "</y>"},
      {"<xoffset>0</xoffset><yoffset>12</yoffset>", "<xoffset>" + huge + "</xoffset><yoffset>-" + huge + "</yoffset>"},
      {"<displayoffsetx>12</displayoffsetx>", "<displayoffsetx>" + huge + "</displayoffsetx>"},
      {"x1=\"0\" y1=\"80\" x2=\"40\"", "x1=\"-" + huge + "\" y1=\"80\" x2=\"" + huge + "\""},
  }));
  const auto& display = f.control->Engine().Screen().Display();
  EXPECT_EQ(display.width, tellmar::sim::kMaxSkinExtent);
  EXPECT_EQ(display.height, 0);
  EXPECT_EQ(display.browserArea.left, tellmar::sim::kMaxSkinExtent);
  EXPECT_EQ(display.browserArea.top, -tellmar::sim::kMaxSkinExtent);
  EXPECT_EQ(f.control->Frame().DisplayOffset().cx, tellmar::sim::kMaxSkinExtent);
  EXPECT_EQ(f.control->Frame().Buttons().front().region,
            (Rect{-tellmar::sim::kMaxSkinExtent, 80, tellmar::sim::kMaxSkinExtent, 100}));
  int cx = 0, cy = 0;
  ASSERT_EQ(f.control->SelectDrawMode(2), S_OK);
  ASSERT_EQ(f.control->GetDrawArea(&cx, &cy), S_OK);
  EXPECT_EQ(cx, 4 * tellmar::sim::kMaxSkinExtent);
  // Drawn and clicked in every mode without leaving the canvas.
  for (int mode = 0; mode <= 2; ++mode) {
    ASSERT_EQ(f.control->SelectDrawMode(mode), S_OK);
    Canvas dc(64, 64);
    f.control->DrawOn(dc, dc.Bounds());
    f.Click(20, 90);
  }
}

TEST(SimulatorControl, UnimplementedMethodsAndNullArguments) {
  ControlFixture f;
  BSTR out = nullptr;
  IUnknown* unknown = nullptr;
  int cx = 0;
  EXPECT_EQ(f.control->GetCaps(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(f.control->GetCaps(nullptr, &out), E_NOTIMPL);
  EXPECT_EQ(f.control->GetPlatformId(nullptr), E_POINTER);
  EXPECT_EQ(f.control->GetStatus(nullptr, &out), E_NOTIMPL);
  EXPECT_EQ(f.control->GetComponent(nullptr, &unknown), E_NOTIMPL);
  EXPECT_EQ(f.control->GetDrawArea(&cx, nullptr), E_POINTER);
  EXPECT_EQ(f.control->SetHost(nullptr), E_POINTER);
  EXPECT_EQ(f.control->LoadStream(nullptr, nullptr), E_POINTER);
  EXPECT_EQ(f.control->LoadSource(nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(f.control->SetActive(1), E_NOTIMPL);
  EXPECT_EQ(f.control->Reset(0), E_NOTIMPL);
}

TEST(SimulatorControl, NameSectionSwitchesTheSecondBrowserRulesOnlyForThatSpelling) {
  struct Case {
    const char* name;
    bool rules;
  } cases[] = {{"Tiny", false}, {"Big Nokia phone", true}, {"NOKIA", false}, {"Nokia", true}};
  for (const Case& c : cases) {
    ControlFixture f(simtest::TinySkin({{"<name>Tiny</name>", std::string("<name>") + c.name + "</name>"}}));
    ASSERT_NE(f.control->Browser().Parser(), nullptr);
    EXPECT_EQ(f.control->Browser().Parser()->SecondBrowserRules(), c.rules) << c.name;
  }
}

TEST(SimulatorControl, WithoutAParserLoadsClearTheDisplayAndStillSucceed) {
  ControlFixture f(simtest::TinySkin({{"<parser>", "<notparser>"}, {"</parser>", "</notparser>"}}));
  EXPECT_EQ(f.Load(LinkDeck()), S_OK);
  EXPECT_EQ(f.ShownId(), "no card");
  f.host->Serve("/site/other.wml", LinkDeck());
  EXPECT_EQ(f.control->FetchURL(Bstr("/site/other.wml").Get()), S_OK);
}

TEST(SimulatorControl, EachKeyActsOnceAsTheHostForwardsIt) {
  ControlFixture f;
  TraceCapture trace;
  ASSERT_EQ(f.Load(LinkDeck()), S_OK);
  const int first = f.Focus();

  // Only Backspace and the arrows are taken on key-down; other keys wait for their character.
  EXPECT_EQ(f.Send(WM_KEYDOWN, VK_DOWN), 1);
  EXPECT_EQ(f.Send(WM_KEYDOWN, VK_RETURN), 0);
  EXPECT_EQ(f.Send(WM_KEYUP, 'A'), 0);
  EXPECT_EQ(f.Focus(), first);

  f.Press(VK_DOWN, 0);
  const int second = f.Focus();
  EXPECT_NE(second, first);
  f.Press(VK_UP, 0);
  EXPECT_EQ(f.Focus(), first);
  // '(' has the code of the Down arrow and acts as it.
  f.Press('9', '(');
  EXPECT_EQ(f.Focus(), second);

  f.Press(VK_DOWN, 0);
  f.Press(VK_RETURN, '\r');  // ACCEPT on "to c"
  EXPECT_EQ(f.ShownId(), "c");
  f.Press('1', '1');  // access key 1 of card c
  EXPECT_EQ(f.ShownId(), "a");
  f.Press(VK_BACK, 0);  // exactly one step back
  EXPECT_EQ(f.ShownId(), "c");
  EXPECT_EQ(trace.lines,
            "Keydown : DOWN\nKeydown : UP\nKeydown : DOWN\nKeydown : DOWN\nKeydown : ACCEPT\nKeydown : ACCEPT\n"
            "Keydown : 1\nKeydown : BACK\n");
}

TEST(SimulatorControl, AcceptAndOptionsWithoutAFocusedLine) {
  const std::string keys =
      "<do type='options' label='Opt'><go href='#c'/></do><do type='help' label='H'><go href='#b'/></do>";
  // Without a task ACCEPT does nothing at all; OPTIONS still repaints the
  // screen and writes its trace line a second time.
  const std::string accept = "Keydown : ACCEPT\nKeydown : ACCEPT\n";
  struct Case {
    std::string softKeys;
    WPARAM key;
    std::string shown;
    std::string trace;
    bool repaints;
  } cases[] = {
      {"", '\r', "a", accept, true},  // no soft key: the card's "OK" goes back, nowhere here
      {"<do type='accept' label='N'><noop/></do>", '\r', "a", "Keydown : ACCEPT\n", false},  // a key without task
      {"", '\\', "a", "Keydown : OPTIONS\nKeydown : OPTIONS\n", true},
      {"<do type='help' label='H'><go href='#b'/></do>", '\\', "a", "Keydown : OPTIONS\nKeydown : OPTIONS\n",
       true},                                                               // no options key among them
      {keys, '\r', "c", accept, true},                                      // the first soft key, whatever its type
      {"<do type='help' label='H'><go href='#b'/></do>" + keys, '\\', "c",  // the first options key
       "Keydown : OPTIONS\nKeydown : OPTIONS\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.softKeys + " key " + std::to_string(c.key));
    ControlFixture f;
    ASSERT_EQ(f.Load(simtest::Deck("<card id='a'>" + c.softKeys +
                                   "<p>text</p></card><card id='b'><p>b</p></card>"
                                   "<card id='c'><p>c</p></card>")),
              S_OK);
    TraceCapture trace;
    f.site->rects.clear();
    f.Send(WM_CHAR, c.key);
    EXPECT_EQ(f.ShownId(), c.shown);
    EXPECT_EQ(trace.lines, c.trace);
    EXPECT_EQ(!f.site->rects.empty(), c.repaints);
  }
}

TEST(SimulatorControl, AFocusedLineWithoutATaskAnswersAcceptAndOptionsWithNothing) {
  // The option has neither value nor onpick: focused, it has no task of its own,
  // and neither key falls back on a soft key then.
  const std::string deck = simtest::Deck(
      "<card id='a'><do type='accept' label='Go'><go href='#b'/></do><do type='options' label='Opt'><go "
      "href='#b'/></do>"
      "<p><select name='s'><option>plain</option></select></p></card><card id='b'><p>b</p></card>");
  for (const WPARAM key : {WPARAM('\r'), WPARAM('\\')}) {
    ControlFixture f;
    ASSERT_EQ(f.Load(deck), S_OK);
    f.Press(VK_DOWN, 0);
    ASSERT_NE(f.Focus(), -1);
    f.Send(WM_CHAR, key);
    EXPECT_EQ(f.ShownId(), "a") << key;
  }
}

TEST(SimulatorControl, ClickOnASkinButtonActsAsItsKey) {
  ControlFixture f;
  ASSERT_EQ(f.Load(LinkDeck()), S_OK);
  f.Click(50, 90);  // key 40 alone: the focus on "to b"
  f.Click(10, 90);  // ACCEPT
  EXPECT_EQ(f.ShownId(), "b");
  f.Click(90, 90);  // BACK
  EXPECT_EQ(f.ShownId(), "a");
}

TEST(SimulatorControl, BeforeInitialisationItAsksToBeInitialised) {
  ControlFixture f(simtest::TinySkin(), false);
  Canvas canvas(160, 40);
  std::vector<std::uint32_t> pixels(160 * 40, 0x00808080);
  const ControlSurface surface{pixels.data(), 160, 40, 160};
  const ControlRect bounds{0, 0, 160, 40};
  ASSERT_EQ(f.control->Draw(&surface, &bounds), S_OK);
  for (int y = 0; y < 40; ++y) std::copy_n(pixels.data() + y * 160, 160, canvas.Row(y));
  EXPECT_TRUE(tellmar::testing::MatchesGolden(canvas, simtest::FixturePath("goldens/control-init-me.png")));
  EXPECT_EQ(f.control->Draw(nullptr, &bounds), E_POINTER);
}

// The bundled skin showing the sample project's decks as their files hold them: the news
// deck's server script does not parse there, so it shows the error deck (served by the host
// bar, the script is wrapped first and the deck shows).
TEST(SimulatorControlGolden, SampleDecksInTheBundledSkin) {
  const std::string skin = std::string(TELLMAR_SOURCE_DIR) + "/data/skins/openwave.xml";
  const std::string folder = std::string(TELLMAR_SOURCE_DIR) + "/data/Sample/Openwave 3.1/";
  ControlFixture f(simtest::TinySkin(), false);
  ASSERT_EQ(f.control->InitFromFile(Bstr(skin).Get()), S_OK);
  for (const char* page : {"index", "news", "contact"}) {
    const std::string url = folder + page + ".wml";
    ASSERT_EQ(f.Load(simtest::ReadFile(url), url), S_OK);
    ASSERT_TRUE(simtest::DeliverUntilDone(*f.control.Get()));  // the deck's pictures are read on the side
    ASSERT_EQ(f.control->SelectDrawMode(1), S_OK);
    EXPECT_TRUE(tellmar::testing::MatchesGolden(
        f.Picture(), simtest::FixturePath(std::string("goldens/openwave-") + page + ".png")));
  }
  // A key held down shows the pressed picture in its region, the next one hovered.
  f.Press(VK_DOWN, 0);
  f.control->Frame().OnMouseMove(140, 192, 0);
  f.control->Frame().OnButtonDown(90, 214, 1);
  EXPECT_TRUE(tellmar::testing::MatchesGolden(f.Picture(), simtest::FixturePath("goldens/openwave-pressed.png")));
}

}  // namespace
