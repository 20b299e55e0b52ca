// The screen's window of lines: placing it, UP and DOWN through lines and links, LEFT and RIGHT through rows.
#include <gtest/gtest.h>

#include "SimulatorTestSupport.h"
#include "simcommon/ModelDump.h"

using simtest::Line;
using tellmar::sim::DumpScreenState;

namespace {

// A screen with a browser area 90 wide and 60 high and a scroll bar beside it.
class ScreenFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = simtest::ParseSkin(simtest::BrowserSkin(90, 60));
    ASSERT_EQ(screen_.LoadSkin(doc_.Root()), S_OK);
  }

  void Show(std::unique_ptr<CCardCanvas> card) {
    card_ = std::move(card);
    ASSERT_EQ(screen_.ShowCard(card_.get()), S_OK);
  }

  // One key as the key dispatch runs it: the operation, then a repaint when it succeeded.
  HRESULT Press(char key) {
    HRESULT hr = E_UNEXPECTED;
    switch (key) {
      case 'U': hr = screen_.FocusPrevious(); break;
      case 'D': hr = screen_.FocusNext(); break;
      case 'L': hr = screen_.PreviousOption(); break;
      case 'R': hr = screen_.NextOption(); break;
      default: ADD_FAILURE() << key;
    }
    if (SUCCEEDED(hr)) screen_.Paint();
    return hr;
  }

  struct Step {
    char key;
    HRESULT result;
    const char* state;
  };
  void Run(const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(Press(steps[i].key), steps[i].result) << "step " << i << " " << steps[i].key;
      EXPECT_EQ(DumpScreenState(screen_), steps[i].state) << "step " << i << " " << steps[i].key;
    }
  }
  std::string State() const { return DumpScreenState(screen_); }

  tellmar::xml::Document doc_;
  CScreen screen_;
  std::unique_ptr<CCardCanvas> card_;
};

TEST_F(ScreenFocus, ThreeLinesFillTheAreaWithoutScrolling) {
  Show(simtest::MakePlainCard(90, 3, 20));
  EXPECT_EQ(State(), "first 0 last 2 focus -1 row 0 anchor top at-end scroll 3 labels \"\" \"\"");
  Run({{'D', E_FAIL, "first 0 last 2 focus -1 row 0 anchor bottom at-end scroll 3 labels \"\" \"\""}});
}

TEST_F(ScreenFocus, DownThroughTenLinesThenBackUp) {
  Show(simtest::MakePlainCard(90, 10, 20));
  EXPECT_EQ(State(), "first 0 last 2 focus -1 row 0 anchor top at-end scroll 0 labels \"\" \"\"");
  // The first DOWN flips the anchor and, as the lines fill the area exactly, scrolls at once.
  Run({
      {'D', S_OK, "first 1 last 3 focus -1 row 0 anchor bottom at-end scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 2 last 4 focus -1 row 0 anchor bottom at-end scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 3 last 5 focus -1 row 0 anchor bottom at-end scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 4 last 6 focus -1 row 0 anchor bottom at-end scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 5 last 7 focus -1 row 0 anchor bottom at-end scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 6 last 8 focus -1 row 0 anchor bottom at-end scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 7 last 9 focus -1 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""},
      {'D', E_FAIL, "first 7 last 9 focus -1 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""},
      {'U', S_OK, "first 6 last 8 focus -1 row 0 anchor top at-end scroll 1 labels \"\" \"\""},
  });
}

TEST_F(ScreenFocus, LinesThatDoNotFillTheAreaFlipWithoutScrolling) {
  Show(simtest::MakePlainCard(90, 6, 25));  // 25 + 25 fill 50 of 60
  EXPECT_EQ(State(), "first 0 last 1 focus -1 row 0 anchor top scroll 0 labels \"\" \"\"");
  Run({
      {'D', S_OK, "first 0 last 1 focus -1 row 0 anchor bottom scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 1 last 2 focus -1 row 0 anchor bottom scroll 1 labels \"\" \"\""},
      {'U', S_OK, "first 1 last 2 focus -1 row 0 anchor top scroll 1 labels \"\" \"\""},
      {'U', S_OK, "first 0 last 1 focus -1 row 0 anchor top scroll 0 labels \"\" \"\""},
      {'U', E_FAIL, "first 0 last 1 focus -1 row 0 anchor top scroll 0 labels \"\" \"\""},
  });
}

TEST_F(ScreenFocus, LinksTakeTheFocusAndTheFocusLeavesAtBothEnds) {
  Show(simtest::MakeCard(90, {{"text", 20}, {"[a]", 20, true}, {"text", 20}, {"[b]", 20, true}, {"text", 20}}));
  Run({
      {'D', S_OK, "first 0 last 2 focus 1 row 0 anchor top at-end scroll 0 labels \"\" \"\""},
      {'D', S_OK, "first 1 last 3 focus 1 row 0 anchor bottom at-end scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 1 last 3 focus 3 row 0 anchor bottom at-end scroll 1 labels \"\" \"\""},
      {'D', S_OK, "first 2 last 4 focus 3 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""},
      // With the last line visible the focus goes past it: ACCEPT then runs the first soft key.
      {'D', S_OK, "first 2 last 4 focus 5 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""},
      {'U', S_OK, "first 2 last 4 focus 3 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""},
      {'U', S_OK, "first 1 last 3 focus 3 row 0 anchor top at-end scroll 1 labels \"\" \"\""},
      {'U', S_OK, "first 1 last 3 focus 1 row 0 anchor top at-end scroll 1 labels \"\" \"\""},
      {'U', S_OK, "first 0 last 2 focus 1 row 0 anchor top at-end scroll 0 labels \"\" \"\""},
      // No link above and line 0 shown: the focus leaves the card.
      {'U', S_OK, "first 0 last 2 focus -1 row 0 anchor top at-end scroll 0 labels \"\" \"\""},
      {'U', E_FAIL, "first 0 last 2 focus -1 row 0 anchor top at-end scroll 0 labels \"\" \"\""},
  });
}

TEST_F(ScreenFocus, ScrollingOntoALinkMovesTheFocusAlong) {
  Show(simtest::MakeCard(90, {{"[a]", 20, true}, {"[b]", 20, true}, {"[c]", 20, true}, {"[d]", 20, true}}));
  Run({
      {'D', S_OK, "first 0 last 2 focus 0 row 0 anchor top at-end scroll 0 labels \"\" \"\""},
      {'D', S_OK, "first 0 last 2 focus 1 row 0 anchor top at-end scroll 0 labels \"\" \"\""},
      {'D', S_OK, "first 0 last 2 focus 2 row 0 anchor top at-end scroll 0 labels \"\" \"\""},
      {'D', S_OK, "first 1 last 3 focus 3 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""},
      {'U', S_OK, "first 1 last 3 focus 2 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""},
      {'U', S_OK, "first 1 last 3 focus 1 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""},
      {'U', S_OK, "first 0 last 2 focus 0 row 0 anchor top at-end scroll 0 labels \"\" \"\""},
  });
}

TEST_F(ScreenFocus, RowsOfANowrapLineStepRoundInBothDirections) {
  Show(simtest::MakeCard(90, {{"text", 20}, {"first row", 20, false, {"second", "third"}}}));
  Run({
      {'R', E_FAIL, "first 0 last 1 focus -1 row 0 anchor top scroll 3 labels \"\" \"\""},
      {'D', S_OK, "first 0 last 1 focus 1 row 0 anchor top scroll 3 labels \"\" \"\""},
      {'R', S_OK, "first 0 last 1 focus 1 row 1 anchor top scroll 3 labels \"\" \"\""},
      {'R', S_OK, "first 0 last 1 focus 1 row 2 anchor top scroll 3 labels \"\" \"\""},
      {'R', S_OK, "first 0 last 1 focus 1 row 0 anchor top scroll 3 labels \"\" \"\""},
      {'L', S_OK, "first 0 last 1 focus 1 row 2 anchor top scroll 3 labels \"\" \"\""},
      {'L', S_OK, "first 0 last 1 focus 1 row 1 anchor top scroll 3 labels \"\" \"\""},
      // Past the last line there is no line to step through.
      {'D', S_OK, "first 0 last 1 focus 2 row 0 anchor top scroll 3 labels \"\" \"\""},
      {'L', E_FAIL, "first 0 last 1 focus 2 row 0 anchor top scroll 3 labels \"\" \"\""},
  });
  // A link has one row and nothing to step through.
  Show(simtest::MakeCard(90, {{"[a]", 20, true}}));
  Run({{'D', S_OK, "first 0 last 0 focus 0 row 0 anchor top scroll 3 labels \"\" \"\""},
       {'R', E_FAIL, "first 0 last 0 focus 0 row 0 anchor top scroll 3 labels \"\" \"\""}});
}

TEST_F(ScreenFocus, WithoutACardNothingMoves) {
  EXPECT_EQ(screen_.FocusPrevious(), E_POINTER);
  EXPECT_EQ(screen_.FocusNext(), E_POINTER);
  EXPECT_EQ(screen_.NextOption(), E_FAIL);
  EXPECT_EQ(screen_.PreviousOption(), E_FAIL);
  EXPECT_EQ(State(), "first -1 last -1 focus -1 row 0 anchor top scroll 3 labels \"\" \"\"");
}

TEST_F(ScreenFocus, ALineTallerThanTheAreaIsNotShown) {
  Show(simtest::MakeCard(90, {{"tall", 80}, {"after", 20}}));
  EXPECT_EQ(State(), "first 0 last -1 focus -1 row 0 anchor top scroll 3 labels \"\" \"\"");
  EXPECT_EQ(screen_.Surface()->GetPixel(1, 1), tellmar::canvas::kWhite);
  // Placed from the bottom, such a line leaves the window empty above it.
  screen_.ScrollTo(0, CScreen::kAnchorBottom, -1);
  EXPECT_EQ(State(), "first 1 last 0 focus -1 row 0 anchor bottom scroll 3 labels \"\" \"\"");
  EXPECT_EQ(screen_.Paint(), S_OK);
}

// Positions kept from an earlier state of a deck (a history entry) may lie past its end now.
TEST_F(ScreenFocus, PositionsArePlacedWithinTheCard) {
  Show(simtest::MakePlainCard(90, 5, 20));
  screen_.ScrollTo(50, CScreen::kAnchorTop, 70);
  EXPECT_EQ(State(), "first 4 last 4 focus 5 row 0 anchor top at-end scroll 0 labels \"\" \"\"");
  screen_.ScrollTo(50, CScreen::kAnchorBottom, -1);
  screen_.Paint();
  EXPECT_EQ(State(), "first 2 last 4 focus 5 row 0 anchor bottom at-end scroll 2 labels \"\" \"\"");
  // A bottom-anchored window that the lines do not fill is placed from the top.
  screen_.ScrollTo(1, CScreen::kAnchorBottom, 0);
  EXPECT_EQ(State(), "first 0 last 2 focus 0 row 0 anchor top at-end scroll 2 labels \"\" \"\"");

  Show(std::make_unique<CCardCanvas>(90, 0));
  screen_.ScrollTo(3, CScreen::kAnchorBottom, 2);
  // Painting an empty card leaves the flags of the last card painted.
  EXPECT_EQ(State(), "first 0 last -1 focus 0 row 0 anchor top at-end scroll 2 labels \"\" \"\"");
  Run({{'U', S_OK, "first 0 last -1 focus -1 row 0 anchor top at-end scroll 2 labels \"\" \"\""},
       {'D', E_FAIL, "first 0 last -1 focus -1 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""}});
}

// The focus only ever moves onto lines that are shown.
TEST_F(ScreenFocus, DownNeverFocusesALineAboveTheWindow) {
  std::vector<Line> lines = {{"[top]", 20, true}};
  for (int i = 1; i < 10; ++i) lines.push_back({"line", 20});
  Show(simtest::MakeCard(90, lines));
  screen_.ScrollTo(9, CScreen::kAnchorBottom, -1);  // as a deck opens at a marker near its end
  screen_.Paint();
  Run({{'D', E_FAIL, "first 7 last 9 focus -1 row 0 anchor bottom at-end scroll 2 labels \"\" \"\""}});
}

}  // namespace
