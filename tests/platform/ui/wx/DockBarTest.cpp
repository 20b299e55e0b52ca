// Docking bars in a real frame: caption buttons, floating and docking again, remembered sizes, row sharing and the saved layout.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "ProfileFixture.h"
#include "WxTestSupport.h"
#include "ui/wx/BaseControlBar.h"
#include "ui/wx/CaptionPaint.h"
#include "ui/wx/DockArt.h"
#include "ui/wx/DockFrame.h"
#include "ui/wx/DockManager.h"

namespace {

using namespace tellmar::ui;
using tellmar::test::Pump;
using tellmar::test::PumpUntil;
using tellmar::test::SaveScreenshot;

// Builds a frame with a dock manager, a centre page and up to four bars, then works it with the
// simulated pointer and direct calls and compares sizes, sides, captions and clicks. Build and
// Teardown can run again within a test, which plays a second start of the program: the profile in
// the base fixture outlives the windows, so a saved layout can be loaded into new bars. Points on
// captions and sashes are worked out from the windows' screen rectangles, and actions are followed
// by pumping, because the layout settles through events.
constexpr UINT kProjectBar = 32786;
constexpr UINT kToolsBar = 32791;
// Lies in the range 2024 to 3024 that the last test's filter leaves out of a saved layout; the
// other three ids lie outside it.
constexpr UINT kSimulatorBar = 2024;
constexpr UINT kTabBar = 201;

// A bar that records its two-state clicks and answers with a size of its own.
class TestBar : public CBaseControlBar {
 public:
  TestBar(BOOL caption, BOOL twoState, BOOL close) : CBaseControlBar(caption, twoState, close) {}
  void OnCaptionMinButton(Size* size) override {
    CBaseControlBar::OnCaptionMinButton(size);
    clicks.push_back(8);
    // Zero width means that no answer was set, and the size from the base class stands.
    if (answer.cx) *size = answer;
  }
  void OnCaptionMaxButton(Size* size) override {
    CBaseControlBar::OnCaptionMaxButton(size);
    clicks.push_back(9);
    if (answer.cx) *size = answer;
  }
  std::vector<int> clicks;
  Size answer;
};

class DockBars : public tellmar::test::ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    Build({kProjectBar, kToolsBar, kSimulatorBar, kTabBar});
  }

  void TearDown() override {
    Teardown();
    ProfileFixture::TearDown();
  }

  void Build(const std::vector<UINT>& ids) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Docking", wxPoint(0, 0), wxSize(900, 650));
    dock_ = std::make_unique<CDockManager>(frame_);
    page_ = new wxTextCtrl(frame_, wxID_ANY, "page", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    dock_->AddPane(page_, wxAuiPaneInfo().Name("page").CenterPane());
    // When deferred, the bars are added without a layout each, and the release and Update after
    // the loop place them.
    dock_->DeferBarLayout(deferLayout_);
    for (UINT id : ids) {
      TestBar* bar = nullptr;
      if (id == kProjectBar || id == kToolsBar) {
        bar = new TestBar(TRUE, FALSE, TRUE);
        bar->Create(id == kProjectBar ? "Project Explorer" : "Tools Explorer", frame_, id,
                    WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_SIZE_DYNAMIC);
        bar->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
      } else if (id == kSimulatorBar) {
        bar = new TestBar(TRUE, TRUE, TRUE);
        // Sets the first hit code before the window exists; the first click on the button then
        // reports 8.
        bar->SetCaptionButtonState(8);
        bar->Create("Phone", frame_, id, WS_VISIBLE | CBRS_ALIGN_RIGHT);
      } else {
        bar = new TestBar(FALSE, FALSE, FALSE);
        // The height of 30 is below the bar's minimum, so it docks 32 high.
        bar->Sizes().Set(BarOrientation::Horizontal, {900, 30});
        bar->Create("", frame_, id, WS_VISIBLE | CBRS_ALIGN_BOTTOM);
        bar->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        // As the tab bar does once it knows its fonts' height.
        dock_->FitBarToRememberedSize(bar);
      }
      bar->SetBackgroundColour(id == kSimulatorBar ? wxColour(212, 208, 200) : *wxWHITE);
      bars_[id] = bar;
    }
    dock_->DeferBarLayout(false);
    // The frame's bar commands, as the main frame maps them.
    frame_->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      // An id that is no bar's is skipped, so other handlers can still take the command.
      if (!dock_->OnBarCheck(static_cast<UINT>(e.GetId()))) e.Skip();
    });
    dock_->Update();
    frame_->Show();
    Pump(40);
  }

  void Teardown() {
    // The manager works on the frame, so it goes before it. Destroying a top-level window is
    // delayed until the loop runs, hence the pump; the bars die as the frame's children, and their
    // pointers are dropped last.
    dock_.reset();
    frame_->Destroy();
    Pump();
    bars_.clear();
  }

  TestBar* Bar(UINT id) { return bars_.at(id); }

  // The docked caption strip lies just above the bar's window.
  wxPoint CaptionPoint(CBaseControlBar* bar, int fromRight) {
    const wxRect r = bar->GetScreenRect();
    // GetRight is the last column inside the bar, so adding 1 makes fromRight count from the outer
    // edge. Eight pixels up is the middle of the 16-pixel caption: 9 from the right hits the close
    // button, 22 the two-state button.
    return wxPoint(r.GetRight() + 1 - fromRight, r.y - 8);
  }

  // A deliberate click, not part of a double-click with the one before.
  void SlowClick(wxPoint where) {
    // Has to outlast the double-click time, or two presses in a row on a caption would count as
    // the double click that floats the bar.
    wxMilliSleep(600);
    Click(where);
  }

  void Click(wxPoint where, bool twice = false) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(where);
    Pump(5);
    // The loop turns between the presses, as it does between a person's; the
    // frame tells a double click by the presses' own times.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      mouse.MouseDown();
      Pump(5);
      mouse.MouseUp();
      Pump(5);
    }
    Pump(20);
  }

  wxFrame* frame_ = nullptr;
  wxTextCtrl* page_ = nullptr;
  std::unique_ptr<CDockManager> dock_;
  std::map<UINT, TestBar*> bars_;
  // Build reads this, so it must be set before the build it is meant for.
  bool deferLayout_ = false;
};

TEST_F(DockBars, BarsAddedWhileTheLayoutWaitsEndWhereOneLayoutPerBarPutsThem) {
  const std::vector<UINT> ids = {kProjectBar, kToolsBar, kSimulatorBar, kTabBar};
  std::map<UINT, wxRect> eager;
  // These come from the build in SetUp, which laid the bars out as they were added.
  for (UINT id : ids) eager[id] = Bar(id)->GetScreenRect();
  Teardown();
  deferLayout_ = true;
  Build(ids);
  for (UINT id : ids) {
    EXPECT_EQ(Bar(id)->GetScreenRect(), eager[id]) << id;
    EXPECT_TRUE(Bar(id)->IsShown()) << id;
  }
}

// Windows drawn again at once far apart (the page and a simulator after a
// commit) leave the captions between them alone; a caption exposed itself is
// drawn.
TEST_F(DockBars, OnlyTheCaptionsARepaintReachesAreDrawnAgain) {
  class CountingArt : public CDockArt {
   public:
    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override {
      captions.push_back(text.utf8_string());
      CDockArt::DrawCaption(dc, window, text, rect, pane);
    }
    std::vector<std::string> captions;
  };
  auto* art = new CountingArt;
  dock_->SetArtProvider(art);
  frame_->Refresh();
  // The full repaint first proves that the counting art is in use. The extra pumping lets late
  // paints finish before the list is cleared, so they cannot count against the partial repaint.
  ASSERT_TRUE(PumpUntil([&] { return !art->captions.empty(); }));
  Pump(20);
  art->captions.clear();
  page_->Refresh();
  Bar(kSimulatorBar)->Refresh();
  Pump(20);
  // The front() after the check is evaluated only when the check fails, thus never on an empty
  // list.
  EXPECT_TRUE(art->captions.empty()) << art->captions.front();

  const wxPoint caption = frame_->ScreenToClient(CaptionPoint(Bar(kSimulatorBar), 40));
  // A patch of 4 by 2 pixels inside the Phone caption is enough to call for a new drawing of it.
  frame_->RefreshRect(wxRect(caption.x, caption.y, 4, 2), false);
  ASSERT_TRUE(PumpUntil([&] { return !art->captions.empty(); }));
  EXPECT_NE(std::find(art->captions.begin(), art->captions.end(), "Phone"), art->captions.end());
}

TEST_F(DockBars, StartDockedWhereTheirStyleSaysWithTheirRememberedSizes) {
  EXPECT_EQ(Bar(kProjectBar)->GetDockSide(), DockSide::Left);
  EXPECT_EQ(Bar(kSimulatorBar)->GetDockSide(), DockSide::Right);
  EXPECT_EQ(Bar(kTabBar)->GetDockSide(), DockSide::Bottom);
  EXPECT_TRUE(Bar(kProjectBar)->IsVertDocked());
  EXPECT_TRUE(Bar(kTabBar)->IsHorzDocked());
  EXPECT_EQ(Bar(kProjectBar)->GetSize().x, 200);
  EXPECT_EQ(Bar(kTabBar)->GetSize().y, 32) << "raised to the minimum";
  EXPECT_TRUE(Bar(kProjectBar)->HasGripper());
  EXPECT_EQ(Bar(kTabBar)->GetPosition().x, 7) << "after its gripper line";
  SaveScreenshot("dock-bars-docked");

  // A bar needs a frame with docking.
  auto* plain = new wxFrame(nullptr, wxID_ANY, "plain");
  TestBar orphan(TRUE, FALSE, TRUE);
  EXPECT_FALSE(orphan.Create("Orphan", plain, 4000, WS_VISIBLE));
  plain->Destroy();
}

TEST_F(DockBars, TheCaptionTurnsActiveWhileTheFocusIsInTheBar) {
  TestBar* bar = Bar(kProjectBar);
  auto* inside = new wxTextCtrl(bar, wxID_ANY, "tree", wxPoint(0, 0), wxSize(150, 24));
  const wxPoint caption = CaptionPoint(bar, 50);  // between the title and the button
  const CaptionColours active = GetCaptionColours(true), inactive = GetCaptionColours(false);
  // With equal colours both pixel checks below would pass whatever state the caption was in.
  ASSERT_NE(active.from, inactive.from) << "the theme gives no active caption colour to tell apart";

  page_->SetFocus();
  Pump();
  EXPECT_FALSE(bar->BarHasFocus());
  EXPECT_EQ(tellmar::test::PixelAt(SaveScreenshot("dock-caption-inactive"), caption), inactive.from);

  inside->SetFocus();
  Pump();
  EXPECT_TRUE(bar->BarHasFocus());
  EXPECT_TRUE(bar->IsCaptionActive());
  EXPECT_EQ(tellmar::test::PixelAt(SaveScreenshot("dock-caption-active"), caption), active.from);
}

TEST_F(DockBars, TheCloseButtonHidesTheBarAndItsCommandShowsItAgain) {
  TestBar* bar = Bar(kProjectBar);
  Click(CaptionPoint(bar, 9));
  EXPECT_FALSE(dock_->IsBarVisible(kProjectBar));
  EXPECT_FALSE(bar->IsShown());
  EXPECT_TRUE(dock_->OnBarCheck(kProjectBar));
  Pump();
  EXPECT_TRUE(bar->IsShown());
  // False for an id without a bar; the frame's menu handler relies on this to pass the command on.
  EXPECT_FALSE(dock_->OnBarCheck(4242));
}

TEST_F(DockBars, TheTwoStateButtonAlternatesBetweenItsHitCodes) {
  TestBar* bar = Bar(kSimulatorBar);
  ASSERT_EQ(bar->TwoStateButton().glyph, 'u');
  Click(CaptionPoint(bar, 22));
  SlowClick(CaptionPoint(bar, 22));
  SlowClick(CaptionPoint(bar, 22));
  EXPECT_EQ(bar->clicks, (std::vector<int>{8, 9, 8}));
  // An odd number of clicks leaves the button in its other state: the glyph went from u to t.
  EXPECT_EQ(bar->TwoStateButton().glyph, 't');
  EXPECT_TRUE(bar->TwoStateButton().alternate);
  EXPECT_TRUE(bar->IsShown()) << "the two-state button does not close";
}

TEST_F(DockBars, FloatInTheirOwnFrameWithCaptionAndDockAgainByDoubleClick) {
  TestBar* bar = Bar(kSimulatorBar);
  Click(CaptionPoint(bar, 80), true);
  ASSERT_TRUE(PumpUntil([&] { return bar->IsFloating() != FALSE; }));
  auto* frame = dynamic_cast<CZorvekDockFrameWnd*>(dock_->PaneOf(bar).frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetBar(), bar);
  EXPECT_FALSE(bar->HasGripper());
  Pump(20);
  SaveScreenshot("dock-bar-floating");

  // The floating frame's two-state button fits the frame to the bar's answer.
  bar->answer = {180, 150};
  const wxRect f = frame->GetScreenRect();
  // A floating caption lies inside its frame's rectangle, so the point is 8 pixels below the top,
  // where the docked one is 8 above the bar.
  Click(wxPoint(f.GetRight() + 1 - 22, f.y + 8));
  EXPECT_EQ(bar->clicks, (std::vector<int>{8}));
  EXPECT_EQ(bar->GetSize(), wxSize(180, 150));

  // Keeps the button press above from pairing with the presses below as a double click.
  wxMilliSleep(600);
  bar->SetLabel("Phone B");
  EXPECT_EQ(frame->GetTitle(), "Phone B") << "the title follows into the floating caption";

  Click(wxPoint(f.x + 30, f.y + 8), true);
  ASSERT_TRUE(PumpUntil([&] { return bar->IsFloating() == FALSE; }));
  EXPECT_EQ(bar->GetDockSide(), DockSide::Right);
  EXPECT_EQ(dock_->PaneOf(bar).caption, "Phone B");
}

TEST_F(DockBars, TheEdgeBetweenTwoBarsMovesBothAndStopsAtTheirMinimum) {
  wxAuiPaneInfo& project = dock_->PaneOf(Bar(kProjectBar));
  // Puts both explorers into one column, tools beneath project. The pane info is a reference into
  // the manager, so the change takes effect with Update.
  dock_->PaneOf(Bar(kToolsBar)).Row(project.dock_row).Position(1);
  dock_->Update();
  Pump();
  const wxRect upper = Bar(kProjectBar)->GetScreenRect(), lower = Bar(kToolsBar)->GetScreenRect();
  // The sash lies between the upper bar and the lower bar's caption.
  const wxPoint sash(upper.x + upper.width / 2, (upper.GetBottom() + lower.y - 16) / 2);
  const int both = upper.height + lower.height;

  wxUIActionSimulator mouse;
  mouse.MouseMove(sash);
  Pump(5);
  mouse.MouseDown();
  Pump(5);
  for (int y = sash.y; y <= sash.y + 100; y += 10) {
    mouse.MouseMove(wxPoint(sash.x, y));
    Pump(3);
  }
  mouse.MouseUp();
  Pump();
  EXPECT_NEAR(Bar(kProjectBar)->GetSize().y, upper.height + 100, 2);
  EXPECT_EQ(Bar(kProjectBar)->GetSize().y + Bar(kToolsBar)->GetSize().y, both) << "opposite amounts";

  // Far down: the lower bar keeps its minimum.
  const wxRect upper2 = Bar(kProjectBar)->GetScreenRect(), lower2 = Bar(kToolsBar)->GetScreenRect();
  // The sash has moved, so its point is computed anew. The 16 is the lower bar's caption height:
  // an upper bar ending at 299 and a lower one at 320 give (299 + 304) / 2 = 301.
  const wxPoint sash2(sash.x, (upper2.GetBottom() + lower2.y - 16) / 2);
  mouse.MouseMove(sash2);
  Pump(5);
  mouse.MouseDown();
  Pump(5);
  for (int y = sash2.y; y <= frame_->GetScreenRect().GetBottom() + 50; y += 40) {
    mouse.MouseMove(wxPoint(sash.x, y));
    Pump(3);
  }
  mouse.MouseUp();
  Pump();
  EXPECT_GE(Bar(kToolsBar)->GetSize().y, Bar(kToolsBar)->Sizes().Minimum(BarOrientation::Vertical).cy);

  // A right click ends the drag where it stands.
  const wxRect upper3 = Bar(kProjectBar)->GetScreenRect(), lower3 = Bar(kToolsBar)->GetScreenRect();
  const wxPoint sash3(sash.x, (upper3.GetBottom() + lower3.y - 16) / 2);
  mouse.MouseMove(sash3);
  Pump(5);
  mouse.MouseDown();
  Pump(5);
  mouse.MouseMove(wxPoint(sash.x, sash3.y - 60));
  Pump(5);
  mouse.MouseDown(wxMOUSE_BTN_RIGHT);
  mouse.MouseUp(wxMOUSE_BTN_RIGHT);
  Pump(5);
  // Taken between the right click and the next move, with the left button still held; the later
  // move must not change it.
  const int stopped = Bar(kProjectBar)->GetSize().y;
  mouse.MouseMove(wxPoint(sash.x, sash3.y - 160));
  Pump(5);
  mouse.MouseUp();
  Pump();
  EXPECT_NEAR(stopped, upper3.height - 60, 2);
  EXPECT_EQ(Bar(kProjectBar)->GetSize().y, stopped);
}

TEST_F(DockBars, AFloatingCloseAsksTheMainWindowToHideTheBar) {
  TestBar* bar = Bar(kToolsBar);
  dock_->FloatControlBar(bar, wxPoint(300, 150));
  Pump(30);
  wxWindow* frame = dock_->PaneOf(bar).frame;
  ASSERT_NE(frame, nullptr);
  const wxRect f = frame->GetScreenRect();
  Click(wxPoint(f.GetRight() + 1 - 9, f.y + 8));
  // The hiding may take some turns of the loop, since the floating frame passes the request on to
  // the main window.
  EXPECT_TRUE(PumpUntil([&] { return !dock_->IsBarVisible(kToolsBar); }));
}

TEST_F(DockBars, RememberOneSizePerWayOfDocking) {
  TestBar* bar = Bar(kToolsBar);
  bar->Sizes().Set(BarOrientation::Horizontal, {500, 120});
  bar->Sizes().Set(BarOrientation::Floating, {260, 240});
  dock_->DockControlBar(bar, DockSide::Top);
  Pump();
  // At the top the frame sets the width, so only the 120 of the remembered 500 by 120 shows.
  EXPECT_EQ(bar->GetSize().y, 120);

  dock_->FloatControlBar(bar, wxPoint(250, 200));
  Pump();
  ASSERT_NE(dock_->PaneOf(bar).frame, nullptr);
  EXPECT_EQ(dock_->PaneOf(bar).frame->GetSize(), wxSize(260, 240));

  dock_->DockControlBar(bar, DockSide::Left);
  Pump();
  EXPECT_EQ(bar->GetSize().x, 200);
  dock_->DockControlBar(bar, DockSide::Top);
  Pump();
  EXPECT_EQ(bar->GetSize().y, 120) << "the top size came back";
}

TEST_F(DockBars, ShareAGrowingRowOnePixelAtATime) {
  // Both explorers in one column at the left, of unequal heights.
  wxAuiPaneInfo& project = dock_->PaneOf(Bar(kProjectBar));
  wxAuiPaneInfo& tools = dock_->PaneOf(Bar(kToolsBar));
  tools.Row(project.dock_row).Position(1);
  // Shares of 3 to 1 make the heights unequal, so an even split of the growth can be told from a
  // proportional one.
  project.dock_proportion = 3;
  tools.dock_proportion = 1;
  dock_->Update();
  Pump();
  const int before1 = Bar(kProjectBar)->GetSize().y, before2 = Bar(kToolsBar)->GetSize().y;
  ASSERT_GT(before1, before2 * 2);

  // The frame gains 100 pixels in height, from 650 to 750. Dealt out in turn, they give each bar
  // 50; by the 3 to 1 shares it would have been 75 and 25.
  frame_->SetSize(900, 750);
  Pump(30);
  const int grow1 = Bar(kProjectBar)->GetSize().y - before1, grow2 = Bar(kToolsBar)->GetSize().y - before2;
  EXPECT_NEAR(grow1, 50, 1);
  EXPECT_NEAR(grow2, 50, 1);
}

TEST_F(DockBars, AFleetingSizeTooSmallForAnyBarLeavesTheRowsAsTheyWere) {
  wxAuiPaneInfo& project = dock_->PaneOf(Bar(kProjectBar));
  wxAuiPaneInfo& tools = dock_->PaneOf(Bar(kToolsBar));
  tools.Row(project.dock_row).Position(1);
  project.dock_proportion = 3;
  tools.dock_proportion = 1;
  dock_->Update();
  Pump();
  const wxSize client = frame_->GetClientSize();
  const int before1 = Bar(kProjectBar)->GetSize().y, before2 = Bar(kToolsBar)->GetSize().y;
  ASSERT_GT(before1, before2 * 2);

  // As the toolkit allocates a window for a moment while a window manager decorates it.
  frame_->SetClientSize(2, 1);
  Pump(10);
  // Checks that the shrink really took place; otherwise the sizes below would be unchanged without
  // proving anything.
  ASSERT_LT(frame_->GetClientSize().y, 32) << "the display kept the window from shrinking";
  frame_->SetClientSize(client);
  Pump(30);
  EXPECT_NEAR(Bar(kProjectBar)->GetSize().y, before1, 1);
  EXPECT_NEAR(Bar(kToolsBar)->GetSize().y, before2, 1);
}

TEST_F(DockBars, KeepTheirLayoutInTheProfileAndDropItWholeWhenABarIsGone) {
  TestBar* tools = Bar(kToolsBar);
  tools->Sizes().Set(BarOrientation::Floating, {270, 230});
  dock_->FloatControlBar(tools, wxPoint(320, 180));
  dock_->DockControlBar(Bar(kSimulatorBar), DockSide::Left);
  Pump();
  ASSERT_TRUE(dock_->SaveBarLayout(store_, "ToolBarPos"));

  // Another start: the same bars, placed by default, then the saved layout.
  Teardown();
  Build({kProjectBar, kToolsBar, kSimulatorBar, kTabBar});
  // Shows that the default placement docks the bar, so floating afterwards can only come from the
  // loaded layout.
  ASSERT_FALSE(Bar(kToolsBar)->IsFloating());
  ASSERT_TRUE(dock_->LoadBarLayout(store_, "ToolBarPos"));
  Pump(30);
  EXPECT_TRUE(Bar(kToolsBar)->IsFloating());
  ASSERT_NE(dock_->PaneOf(Bar(kToolsBar)).frame, nullptr);
  EXPECT_EQ(dock_->PaneOf(Bar(kToolsBar)).frame->GetSize(), wxSize(270, 230));
  EXPECT_EQ(Bar(kSimulatorBar)->GetDockSide(), DockSide::Left);
  EXPECT_TRUE(page_->IsShown()) << "the page area is not part of the layout";

  // Without the simulator bar the saved layout names a bar that is gone.
  Teardown();
  Build({kProjectBar, kToolsBar, kTabBar});
  // The stored layout still names id 2024, and one missing bar is enough to refuse the whole of
  // it.
  EXPECT_FALSE(dock_->LoadBarLayout(store_, "ToolBarPos"));
  EXPECT_FALSE(Bar(kToolsBar)->IsFloating()) << "nothing of it was applied";

  // Saved without the simulator bars, it fits both worlds.
  Teardown();
  Build({kProjectBar, kToolsBar, kSimulatorBar, kTabBar});
  dock_->FloatControlBar(Bar(kToolsBar), wxPoint(320, 180));
  // The filter keeps 32786, 32791 and 201 and drops 2024, so the layout names only bars that both
  // builds have.
  ASSERT_TRUE(dock_->SaveBarLayout(store_, "ToolBarPos", [](UINT id) { return id < 2024 || id > 3024; }));
  Teardown();
  Build({kProjectBar, kToolsBar, kTabBar});
  EXPECT_TRUE(dock_->LoadBarLayout(store_, "ToolBarPos"));
  Pump();
  EXPECT_TRUE(Bar(kToolsBar)->IsFloating());
}

}  // namespace
