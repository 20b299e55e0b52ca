// The simulator bars in a real frame: a sample page shown on the phones, an edit reaching them, keys and the caption button.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "LoopbackHttpServer.h"
#include "ProjectEntryFixture.h"
#include "WxTestSupport.h"
#include "com/ServerSetup.h"
#include "model/project/ProjectItemPageEntry.h"
#include "simhost/wx/SimulatorBarWnd.h"
#include "simhost/wx/SimulatorDock.h"
#include "ui/wx/DockManager.h"
#include "ui/wx/IdleDriver.h"
#include "olduin/Nokia.h"
#include "vexmir/Openwave.h"

namespace {

using tellmar::test::PixelAt;
using tellmar::test::Pump;
using tellmar::test::SaveScreenshot;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A frame with a page area and the simulator dock, over the staged install and a copy of a sample page.
class SimulatorBarGui : public simhost_test::ProjectEntryTest {
 protected:
  SimulatorBarGui() : ProjectEntryTest(TELLMAR_TEST_INSTALL_DIR) {}
  void SetUp() override {
    ProjectEntryTest::SetUp();
    ASSERT_TRUE(catalogue.LoadSimulators());
    const std::string install = TELLMAR_TEST_INSTALL_DIR;
    ASSERT_TRUE(SUCCEEDED(
        tellmar::com::EnsureClassServer(COpenwave::kClsid, install + "/Vexmir.so", install + "/tellmar-regsvr")));
    ASSERT_TRUE(SUCCEEDED(
        tellmar::com::EnsureClassServer(CNokia::kClsid, install + "/Olduin.so", install + "/tellmar-regsvr")));
    frame_ = new wxFrame(nullptr, wxID_ANY, "Simulators", wxPoint(0, 0), wxSize(800, 560));
    dockManager_ = std::make_unique<CDockManager>(frame_);
    auto* page = new wxTextCtrl(frame_, wxID_ANY, "page window", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    dockManager_->AddPane(page, wxAuiPaneInfo().Name("page").CenterPane());
    dock_ = std::make_unique<CSimulatorDock>(
        frame_, *dockManager_, [this] { return document_.get(); }, [this](int id, bool check) { checks_[id] = check; });
    dock_->BuildSimulatorsMenu(catalogue);
    frame_->Show();
    Pump();

    // The sample project's Openwave page and its pictures, in this project.
    const std::filesystem::path sample = std::filesystem::path(TELLMAR_SOURCE_DIR) / "data/Sample/Openwave 3.1";
    std::filesystem::copy(sample / "images", PathOf("images"), std::filesystem::copy_options::recursive);
    for (const char* name : {"index.wml", "news.wml"}) {
      CProjectItem& item = Entry(kTypePageEntry, name, ReadText(sample / name));
      shell().projectTree.items.emplace_back(item.GetFullPath(), &item);
    }
    shell().mainFrame.projectTree = &shell().projectTree;
    entry_ = std::make_unique<CProjectItemPageEntry>(*shell().projectTree.items.front().second);
    ASSERT_TRUE(document_->OpenEntry(entry_.get(), PathOf("index.wml")));
    shell().mainFrame.activeDocument = document_.get();
  }
  void TearDown() override {
    dock_.reset();
    dockManager_->UnInit();
    frame_->Destroy();
    Pump();
    document_.reset();
    entry_.reset();
    ProjectEntryTest::TearDown();
  }
  // The command of the first simulator whose menu text holds `name`.
  int Command(std::string_view name) const {
    for (const auto& group : dock_->Bars().Menu()) {
      for (const auto& item : group.items) {
        if (item.text.find(name) != std::string::npos) return item.commandId;
      }
    }
    return 0;
  }
  int OpenwaveCommand() const { return Command("Openwave"); }
  // The first simulator's bar, opened on the page with `markup` put before its
  // welcome paragraph; null when that fails.
  CSimulatorBarWnd* OpenwaveWith(const std::string& markup) {
    std::string text;
    const std::string welcome = "<p align=\"center\">";
    if (!document_->GetMarkup(text) || text.find(welcome) == std::string::npos) return nullptr;
    text.insert(text.find(welcome), markup);
    if (!document_->SetMarkup(text, nullptr, kMarkupEdit, TRUE)) return nullptr;
    const int command = OpenwaveCommand();
    if (!dock_->OnCommand(command)) return nullptr;
    Pump();
    return dock_->Window(command);
  }
  std::string ShownTitle(CSimulatorBar& bar) {
    auto* control = dynamic_cast<CSimulatorControlCore*>(bar.Wrapper().Simulator());
    if (!control) return "no control";
    const CCardCanvas* card = control->Engine().Screen().CurrentCard();
    return card ? card->Title() : "no card";
  }
  // An accepted edit of the page: its card's title becomes "Edited"; the frame then
  // updates its simulators.
  void RetitleThePage() {
    std::string text;
    ASSERT_TRUE(document_->GetMarkup(text));
    text.replace(text.find("title=\"Sample\""), 14, "title=\"Edited\"");
    ASSERT_TRUE(document_->SetMarkup(text, nullptr, kMarkupEdit, TRUE));
    dock_->UpdateSimulators(document_.get());
    Pump();
  }
  // What the bar's control draws, the whole device.
  tellmar::canvas::Canvas Picture(CSimulatorBar& bar) {
    auto* control = dynamic_cast<CSimulatorControlCore*>(bar.Wrapper().Simulator());
    int cx = 0, cy = 0;
    if (!control || FAILED(control->GetDrawArea(&cx, &cy))) return {};
    tellmar::canvas::Canvas canvas(cx, cy);
    control->DrawOn(canvas, canvas.Bounds());
    return canvas;
  }
  // The bar's view as the display shows it (a screenshot saved as `name`), as 0x00RRGGBB words.
  std::vector<std::uint32_t> Shown(CSimulatorBarWnd* window, const std::string& name) {
    const wxImage shot = SaveScreenshot(name);
    std::vector<std::uint32_t> pixels;
    const wxSize size = window->View()->GetClientSize();
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const wxColour c = PixelAt(shot, window->View()->ClientToScreen(wxPoint(x, y)));
        pixels.push_back(static_cast<std::uint32_t>(c.Red() << 16 | c.Green() << 8 | c.Blue()));
      }
    }
    return pixels;
  }
  // What the bar's control draws over the view's whole area, on the window's grey.
  std::vector<std::uint32_t> Drawn(CSimulatorBarWnd* window) {
    const wxSize size = window->View()->GetClientSize();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.x) * size.y, 0x00D4D0C8);
    window->Core().Draw(ControlSurface{pixels.data(), size.x, size.y, size.x}, ControlRect{0, 0, size.x, size.y});
    return pixels;
  }
  void Key(wxWindow* target, wxEventType type, int code, int unicode = 0) {
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.m_uniChar = unicode;
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
  }

  wxFrame* frame_ = nullptr;
  std::unique_ptr<CDockManager> dockManager_;
  std::unique_ptr<CSimulatorDock> dock_;
  std::unique_ptr<CMunderDoc> document_ = std::make_unique<CMunderDoc>();
  std::unique_ptr<CProjectItemPageEntry> entry_;
  std::map<int, bool> checks_;
};

TEST_F(SimulatorBarGui, ShowsThePageFollowsAnEditAndSwitchesToTheScreenOnly) {
  const int command = OpenwaveCommand();
  ASSERT_TRUE(dock_->OnCommand(command));
  CSimulatorBarWnd* window = dock_->Window(command);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(dock_->IsChecked(command));
  EXPECT_TRUE(checks_[command]);
  CSimulatorBar& bar = window->Core();
  EXPECT_EQ(ShownTitle(bar), "Sample");
  EXPECT_EQ(window->View()->GetSize(), wxSize(180, 400));

  // The page is edited: the accepted edit reaches the phone. Only its screen
  // is drawn again, and the window then shows what a whole repaint shows.
  const auto shown = [&](const std::string& name) { return Shown(window, name); };
  const std::vector<std::uint32_t> before = shown("simulator-bar-page");
  RetitleThePage();
  EXPECT_EQ(ShownTitle(bar), "Edited");
  const std::vector<std::uint32_t> edited = shown("simulator-bar-edited");
  EXPECT_NE(edited, before);
  window->View()->Refresh();
  Pump();
  EXPECT_EQ(shown("simulator-bar-edited-whole"), edited);

  // Down and Enter on the focused phone follow the first link of the page: the news deck,
  // which the bar serves from the project.
  window->View()->SetFocus();
  Key(window->View(), wxEVT_KEY_DOWN, WXK_DOWN);
  Key(window->View(), wxEVT_KEY_UP, WXK_DOWN);
  Key(window->View(), wxEVT_CHAR, WXK_RETURN, WXK_RETURN);
  Pump();
  EXPECT_EQ(ShownTitle(bar), "News");
  SaveScreenshot("simulator-bar-news");

  // The caption's two-state button: the screen only, then the whole device again.
  tellmar::ui::Size size;
  window->OnCaptionMinButton(&size);
  EXPECT_EQ(size, (tellmar::ui::Size{128, 108}));
  Pump();
  EXPECT_EQ(window->View()->GetSize(), wxSize(128, 108));
  // Docked in its right row, the bar narrows to the screen.
  EXPECT_EQ(window->GetSize().x, 128);
  SaveScreenshot("simulator-bar-screen-only");
  window->OnCaptionMaxButton(&size);
  EXPECT_EQ(size, (tellmar::ui::Size{180, 400}));
  Pump();
  EXPECT_EQ(window->GetSize().x, 180);

  // Closed with its close button: unchecked and no longer wanted.
  window->OnNcLButtonUp(tellmar::ui::kHitClose);
  Pump();
  EXPECT_FALSE(checks_[command]);
  EXPECT_FALSE(bar.IsWanted());
  EXPECT_FALSE(dock_->IsChecked(command));
}

}  // namespace

TEST_F(SimulatorBarGui, BothSimulatorsShowThePageAndFollowItsEdits) {
  const int openwave = Command("Openwave");
  const int nokia = Command("Nokia");
  ASSERT_NE(openwave, 0);
  ASSERT_NE(nokia, 0);
  ASSERT_TRUE(dock_->OnCommand(openwave));
  ASSERT_TRUE(dock_->OnCommand(nokia));
  CSimulatorBarWnd* first = dock_->Window(openwave);
  CSimulatorBarWnd* second = dock_->Window(nokia);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Pump();
  EXPECT_EQ(ShownTitle(first->Core()), "Sample");
  EXPECT_EQ(ShownTitle(second->Core()), "Sample");
  EXPECT_TRUE(first->IsShown());
  EXPECT_TRUE(second->IsShown());
  SaveScreenshot("simulators-both-page");

  // Each window shows, pixel for pixel, what its control draws: before an
  // edit, and after it, when only the phone's screen was drawn again.
  EXPECT_EQ(Shown(first, "simulators-both-page-first"), Drawn(first));
  EXPECT_EQ(Shown(second, "simulators-both-page-second"), Drawn(second));

  // One accepted edit of the page reaches both phones.
  RetitleThePage();
  EXPECT_EQ(ShownTitle(first->Core()), "Edited");
  EXPECT_EQ(ShownTitle(second->Core()), "Edited");
  SaveScreenshot("simulators-both-edited");
  EXPECT_EQ(Shown(first, "simulators-both-edited-first"), Drawn(first));
  EXPECT_EQ(Shown(second, "simulators-both-edited-second"), Drawn(second));

  // When the last page window closes the first phone's screen is cleared; the second
  // cannot be cleared and keeps showing the deck.
  const tellmar::canvas::Canvas firstBefore = Picture(first->Core());
  const tellmar::canvas::Canvas secondBefore = Picture(second->Core());
  dock_->ClearSimulatorDisplays();
  Pump();
  EXPECT_FALSE(Picture(first->Core()).SamePixels(firstBefore));
  EXPECT_TRUE(Picture(second->Core()).SamePixels(secondBefore));
  SaveScreenshot("simulators-both-cleared");
}

// The phone acts on a navigation key as it is released (Down moves to the
// next link). A key's release by itself asks for no round of command states,
// so the phone's view asks for one: what the commands show may follow it.
TEST_F(SimulatorBarGui, ANavigationKeysReleaseBringsTheCommandStates) {
  const int command = OpenwaveCommand();
  ASSERT_TRUE(dock_->OnCommand(command));
  CSimulatorBarWnd* window = dock_->Window(command);
  ASSERT_NE(window, nullptr);
  window->View()->SetFocus();
  Pump();
  tellmar::ui::CIdleDriver driver([](LONG) { return FALSE; });
  ASSERT_EQ(wxTheApp->GetTopWindow(), frame_);
  int rounds = 0;
  frame_->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) {
    if (event.GetId() == frame_->GetId()) ++rounds;
    event.Skip();
  });
  const auto past = std::chrono::milliseconds(2 * tellmar::ui::CIdleDriver::kUpdateIntervalMs);
  // The rounds the release of `code` brings, once what was stale before went out.
  const auto releaseRounds = [&](int code) {
    tellmar::test::SetLastStatesRound(past);
    (void)wxTheApp->ProcessIdle();
    tellmar::test::SetLastStatesRound(past);
    const int before = rounds;
    Key(window->View(), wxEVT_KEY_UP, code);
    (void)wxTheApp->ProcessIdle();
    return rounds - before;
  };
  // Tried again while the window system still has a late word on the frame.
  int letter = -1;
  for (int attempt = 0; attempt < 5 && letter != 0; ++attempt) letter = releaseRounds('A');
  EXPECT_EQ(letter, 0) << "the release of a key the phone leaves alone brought command states";
  EXPECT_EQ(releaseRounds(WXK_DOWN), 1) << "the phone moved on a release that brought no command states";
}

// Keys typed on the phone through the display: Enter on a focused line that has no
// task of its own does nothing, though the card has an accept key.
TEST_F(SimulatorBarGui, EnterOnAFocusedLineWithoutATaskStaysOnTheCard) {
  CSimulatorBarWnd* window = OpenwaveWith(
      "<do type=\"accept\" label=\"Go\"><go href=\"#about\"/></do>"
      "<p><select name=\"s\"><option>plain</option></select></p>");
  ASSERT_NE(window, nullptr);
  CSimulatorBar& bar = window->Core();
  ASSERT_EQ(ShownTitle(bar), "Sample");
  auto* control = dynamic_cast<CSimulatorControlCore*>(bar.Wrapper().Simulator());
  ASSERT_NE(control, nullptr);

  frame_->Raise();
  window->View()->SetFocus();
  Pump();
  wxUIActionSimulator keys;
  keys.Char(WXK_DOWN);
  ASSERT_TRUE(tellmar::test::PumpUntil([&] { return control->Engine().Screen().Focus() != -1; }));
  keys.Char(WXK_RETURN);
  Pump(20);
  EXPECT_EQ(ShownTitle(bar), "Sample");
  SaveScreenshot("simulator-bar-enter-on-option");
}

// A link to a deck of the web whose server holds its answer back: the window's event loop
// keeps turning (a timer fires) with the page still on the phone, and the deck shows once it comes.
TEST_F(SimulatorBarGui, ALinkToASlowServerLeavesTheWindowAnswering) {
  tellmar::testing::AnswerGate gate;
  tellmar::testing::LoopbackHttpServer server([&gate](const std::string&) {
    gate.Wait();
    return tellmar::testing::Answer(200,
                                    "<?xml version=\"1.0\"?><wml><card title=\"Far\"><p>Far away</p></card></wml>");
  });
  CSimulatorBarWnd* window = OpenwaveWith("<p><a href=\"" + server.Url("/far.wml") + "\">Far</a></p>");
  ASSERT_NE(window, nullptr);
  CSimulatorBar& bar = window->Core();
  ASSERT_EQ(ShownTitle(bar), "Sample");

  window->View()->SetFocus();
  Key(window->View(), wxEVT_KEY_DOWN, WXK_DOWN);
  Key(window->View(), wxEVT_KEY_UP, WXK_DOWN);
  Key(window->View(), wxEVT_CHAR, WXK_RETURN, WXK_RETURN);
  int ticks = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
  timer.Start(10);
  EXPECT_TRUE(tellmar::test::PumpUntil([&] { return ticks >= 5 && server.Requests() == 1; }));
  EXPECT_EQ(ShownTitle(bar), "Sample");
  SaveScreenshot("simulator-bar-link-on-its-way");

  gate.Open();
  EXPECT_TRUE(tellmar::test::PumpUntil([&] { return ShownTitle(bar) == "Far"; }));
  timer.Stop();
  SaveScreenshot("simulator-bar-link-came");
}

// The project keeps where its simulator bar was and how wide the user left it.
TEST_F(SimulatorBarGui, TheProjectsLayoutBringsTheBarBackAtItsWidth) {
  const int openwave = OpenwaveCommand();
  ASSERT_TRUE(dock_->OnCommand(openwave));
  CSimulatorBarWnd* bar = dock_->Window(openwave);
  ASSERT_NE(bar, nullptr);
  Pump();
  const int deviceWidth = bar->GetSize().x;
  // The user widens the docked bar by dragging its edge.
  using tellmar::ui::BarOrientation;
  const tellmar::ui::Size size = bar->Sizes().Get(BarOrientation::Vertical);
  bar->Sizes().Set(BarOrientation::Vertical, {size.cx + 60, size.cy});
  dockManager_->FitBarToRememberedSize(bar);
  Pump();
  const int widened = bar->GetSize().x;
  ASSERT_GT(widened, deviceWidth + 40);
  dock_->SaveSimulatorLayout(project);

  // The next time the project opens, its bar comes at the draw area's width first.
  bar->Core().SetDrawMode(CSimulatorBar::kDrawDevice);
  Pump();
  ASSERT_LT(bar->GetSize().x, widened - 40);
  dock_->RestoreSimulatorLayout(project);
  Pump();
  EXPECT_NEAR(bar->GetSize().x, widened, 2);
  SaveScreenshot("simulators-layout-restored");
}
