// The real-input helpers the window tests drive the program with: clicks in a row arrive as the clicks they were sent as.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <chrono>

#include "WxTestSupport.h"

namespace {

using tellmar::test::Pump;
using tellmar::test::PumpUntil;

class XInputWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Clicks", wxPoint(0, 0), wxSize(320, 260));
    panel_ = new wxPanel(frame_, wxID_ANY);
    panel_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
      ++downs_;
      event.Skip();
    });
    panel_->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
      ++doubles_;
      event.Skip();
    });
    frame_->Show();
    ASSERT_TRUE(PumpUntil([&] { return panel_->IsShownOnScreen() && panel_->GetSize().x > 100; }));
    Pump();
  }
  void TearDown() override {
    frame_->Destroy();
    Pump();
  }

  wxFrame* frame_ = nullptr;
  wxPanel* panel_ = nullptr;
  int downs_ = 0;
  int doubles_ = 0;
};

}  // namespace

// A test that double-clicks one place twice (an item asked about twice) must
// get two double clicks: GTK turns a press soon after a double click into a
// triple click and the next press into a single one.
TEST_F(XInputWindow, TwoDoubleClicksInARowAtOnePlaceAreTwoDoubleClicks) {
  const wxPoint place = panel_->ClientToScreen(wxPoint(100, 80));
  ASSERT_TRUE(tellmar::test::XClick(place, 2));
  ASSERT_TRUE(PumpUntil([&] { return doubles_ == 1; }));
  ASSERT_TRUE(tellmar::test::XClick(place, 2));
  EXPECT_TRUE(PumpUntil([&] { return doubles_ == 2; }, std::chrono::seconds(10)))
      << downs_ << " single presses, " << doubles_ << " double clicks";
}
