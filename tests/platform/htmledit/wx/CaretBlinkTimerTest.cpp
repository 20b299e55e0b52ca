// The caret's blinking: its phases, its end once left alone, and the desktop's settings read.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "WxTestSupport.h"
#include "htmledit/wx/CaretBlinkTimer.h"

namespace {

using tellmar::htmledit::CaretBlinkSettings;
using tellmar::htmledit::CaretBlinkTimer;
using tellmar::htmledit::DesktopCaretBlink;
using Clock = std::chrono::steady_clock;

struct Tick {
  Clock::duration at;
  bool shown;
};

struct BlinkLog {
  Clock::time_point start = Clock::now();
  std::vector<Tick> ticks;
  CaretBlinkTimer timer{[this](bool shown) { ticks.push_back({Clock::now() - start, shown}); }};
  void Start(const CaretBlinkSettings& settings) {
    ticks.clear();
    start = Clock::now();
    timer.Start(settings);
  }
};

// The caret hides and shows by turns, shown two thirds of each cycle; left
// alone past the timeout it ends shown and still, until an input starts it again.
TEST(CaretBlinkTimer, BlinksByTurnsAndSettlesShownOnceLeftAlone) {
  using std::chrono::milliseconds;
  BlinkLog log;
  log.Start({true, 150, 600});
  ASSERT_TRUE(tellmar::test::PumpUntil([&] { return !log.timer.IsBlinking(); })) << "the caret never settled";
  ASSERT_GE(log.ticks.size(), 2U);
  for (std::size_t i = 0; i < log.ticks.size(); ++i) EXPECT_EQ(log.ticks[i].shown, i % 2 == 1) << "tick " << i;
  EXPECT_GE(log.ticks.front().at, milliseconds(100)) << "the first showing is two thirds of the cycle";
  EXPECT_TRUE(log.ticks.back().shown);
  EXPECT_GE(log.ticks.back().at, milliseconds(600)) << "it settled before the timeout";
  EXPECT_TRUE(log.timer.IsRunning()) << "a settled caret is still shown";

  // An input: it blinks again, until stopped.
  log.Start({true, 150, 600});
  EXPECT_TRUE(log.timer.IsBlinking());
  ASSERT_TRUE(tellmar::test::PumpUntil([&] { return !log.ticks.empty(); }));
  log.timer.Stop();
  const std::size_t seen = log.ticks.size();
  bool passed = false;
  const guint wait = g_timeout_add(
      300, [](gpointer flag) -> gboolean { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; }, &passed);
  EXPECT_TRUE(tellmar::test::PumpUntil([&] { return passed; }));
  if (!passed) g_source_remove(wait);
  EXPECT_EQ(log.ticks.size(), seen) << "a stopped caret blinked";
  EXPECT_FALSE(log.timer.IsRunning());
}

// Blinking turned off: the caret shows, steady, with no timer at all.
TEST(CaretBlinkTimer, ACaretThatMayNotBlinkShowsSteadily) {
  BlinkLog log;
  log.Start({false, 1200, 10000});
  EXPECT_TRUE(log.timer.IsRunning());
  EXPECT_FALSE(log.timer.IsBlinking());
  tellmar::test::Pump();
  EXPECT_TRUE(log.ticks.empty());
}

// What the user set on the desktop reaches the caret: the toolkit's settings.
TEST(CaretBlinkTimer, TheDesktopsSettingsAreRead) {
  using tellmar::test::SetToolkitSetting;
  const struct {
    int blink, time, timeout;
    CaretBlinkSettings expected;
  } cases[] = {
      {TRUE, 800, 3, {true, 800, 3000}},
      {TRUE, 1000, G_MAXINT, {true, 1000, 0}},  // the toolkit's "never"
      {FALSE, 1200, 10, {false, 1200, 10000}},
  };
  const int blink = SetToolkitSetting("gtk-cursor-blink", TRUE);
  const int time = SetToolkitSetting("gtk-cursor-blink-time", 1200);
  const int timeout = SetToolkitSetting("gtk-cursor-blink-timeout", 10);
  for (const auto& c : cases) {
    SetToolkitSetting("gtk-cursor-blink", c.blink);
    SetToolkitSetting("gtk-cursor-blink-time", c.time);
    SetToolkitSetting("gtk-cursor-blink-timeout", c.timeout);
    const CaretBlinkSettings read = DesktopCaretBlink();
    EXPECT_EQ(read.blinks, c.expected.blinks) << c.time;
    EXPECT_EQ(read.cycleMs, c.expected.cycleMs) << c.time;
    EXPECT_EQ(read.timeoutMs, c.expected.timeoutMs) << c.time;
  }
  SetToolkitSetting("gtk-cursor-blink", blink);
  SetToolkitSetting("gtk-cursor-blink-time", time);
  SetToolkitSetting("gtk-cursor-blink-timeout", timeout);
}

}  // namespace
