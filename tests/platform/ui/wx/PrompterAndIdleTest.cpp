// The program's prompter and idle driver on a real event loop: message box styles, file filters, idle periods.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/time.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "WxTestSupport.h"
#include "ui/wx/IdleDriver.h"
#include "ui/wx/WxPrompter.h"

namespace {

using namespace tellmar::ui;

TEST(WxPrompterStyles, MessageBoxFlagsGiveTheWindowsButtonsIconsAndAnswers) {
  EXPECT_EQ(MessageDialogStyle(MB_OK), wxOK | wxICON_NONE);
  EXPECT_EQ(MessageDialogStyle(MB_OKCANCEL | MB_ICONQUESTION), wxOK | wxCANCEL | wxOK_DEFAULT | wxICON_QUESTION);
  EXPECT_EQ(MessageDialogStyle(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2),
            wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  EXPECT_EQ(MessageDialogStyle(MB_YESNOCANCEL | MB_ICONSTOP | MB_DEFBUTTON3),
            wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_ERROR);
  EXPECT_EQ(MessageDialogStyle(MB_OK | MB_ICONASTERISK), wxOK | wxICON_INFORMATION);

  EXPECT_EQ(MessageAnswer(MB_YESNOCANCEL, wxID_YES), IDYES);
  EXPECT_EQ(MessageAnswer(MB_YESNOCANCEL, wxID_CANCEL), IDCANCEL);
  EXPECT_EQ(MessageAnswer(MB_YESNO, wxID_CANCEL), IDNO) << "closed without a choice: the safe answer";
  EXPECT_EQ(MessageAnswer(MB_RETRYCANCEL, wxID_OK), IDRETRY);
  EXPECT_EQ(MessageAnswer(MB_ABORTRETRYIGNORE, wxID_YES), IDABORT);
  EXPECT_EQ(MessageAnswer(MB_ABORTRETRYIGNORE, wxID_NO), IDRETRY);
  EXPECT_EQ(MessageAnswer(MB_ABORTRETRYIGNORE, wxID_CANCEL), IDIGNORE);
  EXPECT_EQ(MessageAnswer(MB_OK, wxID_OK), IDOK);
}

TEST(WxPrompterStyles, FileFiltersEndAtTheirClosingBars) {
  EXPECT_EQ(FileDialogWildcard("Tellmar Project Files (*.zpj)|*.zpj|All Files (*.*)|*.*||\";"),
            "Tellmar Project Files (*.zpj)|*.zpj|All Files (*.*)|*.*");
  EXPECT_EQ(FileDialogWildcard("Pages|*.wml;*.all|Dangling"), "Pages|*.wml;*.all");
  EXPECT_EQ(FileDialogWildcard(""), "");
  EXPECT_EQ(WithDefaultExtension("/p/Results", ".log"), "/p/Results.log");
  EXPECT_EQ(WithDefaultExtension("/p/Results.txt", ".log"), "/p/Results.txt");
  EXPECT_EQ(WithDefaultExtension("/p.d/Results", ".log"), "/p.d/Results.log");
  EXPECT_EQ(WithDefaultExtension("/p/.hidden", ".log"), "/p/.hidden.log");
  EXPECT_EQ(WithDefaultExtension("/p/Results", ""), "/p/Results");
}

// The wait query of documents with work at `due` until `done` holds.
CIdleDriver::WaitQuery WaitFor(std::chrono::steady_clock::time_point due, const bool& done) {
  return [due, &done]() -> std::optional<std::uint64_t> {
    if (done) return std::nullopt;
    const auto now = std::chrono::steady_clock::now();
    if (now >= due) return 0;
    return static_cast<std::uint64_t>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
  };
}

TEST(IdleDriver, DocumentsRunFromTheThirdIdleCallOfEachPeriodWhileTheyAskForMore) {
  std::vector<LONG> countsSeen;
  std::vector<LONG> callsSeen;  // every call of the handler, by count
  int pendingCalls = 3;         // the documents want three more idle calls
  // The program's handler: the documents' idle work under the idle rule.
  CIdleDriver driver([&](LONG count) {
    callsSeen.push_back(count);
    return RunIdle(count, FALSE, [&] {
      countsSeen.push_back(count);
      return --pendingCalls > 0 ? TRUE : FALSE;
    });
  });
  wxFrame frame(nullptr, wxID_ANY, "idle");
  int windowRounds = 0;  // idle events the frame was sent
  frame.Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
    ++windowRounds;
    event.Skip();
  });
  frame.Show();
  tellmar::test::Pump(5);

  // Every idle call after the first two ran the documents; they stopped asking after three.
  ASSERT_GE(countsSeen.size(), 3u);
  EXPECT_EQ(countsSeen.front(), 2);
  EXPECT_TRUE(pendingCalls <= 0);

  // Any other event starts the period over: the calls of count 0 and 1 run
  // without the documents, then the documents; the calls that only keep the
  // rule come at once, in the same round of idle events to the windows.
  countsSeen.clear();
  callsSeen.clear();
  windowRounds = 0;
  pendingCalls = 1;
  wxCommandEvent command(wxEVT_BUTTON, wxID_OK);
  frame.GetEventHandler()->ProcessEvent(command);
  EXPECT_EQ(driver.GetCounter().Peek(), 0);
  EXPECT_FALSE(wxTheApp->ProcessIdle()) << "no more idle asked for without pending work";
  EXPECT_EQ(callsSeen, (std::vector<LONG>{0, 1, 2}));
  EXPECT_EQ(countsSeen, std::vector<LONG>{2});
  EXPECT_EQ(windowRounds, 1);

  // Idle processing's own events (update-UI, paint) do not end the period.
  wxUpdateUIEvent update(wxID_OK);
  frame.GetEventHandler()->ProcessEvent(update);
  EXPECT_GT(driver.GetCounter().Peek(), 2);
  frame.Destroy();
}

TEST(IdleDriver, WorkWaitingForADeadlineSleepsOnATimerInsteadOfPolling) {
  // The documents have work due 60 ms after they first run, and none after it.
  const auto start = std::chrono::steady_clock::now();
  const auto due = start + std::chrono::milliseconds(60);
  int idleCalls = 0;
  bool ran = false;
  std::chrono::steady_clock::time_point ranAt;
  const CIdleDriver::WaitQuery waitLeft = WaitFor(due, ran);
  CIdleDriver driver(
      [&](LONG count) {
        return RunIdle(count, FALSE, [&] {
          ++idleCalls;
          if (!ran && std::chrono::steady_clock::now() >= due) {
            ran = true;
            ranAt = std::chrono::steady_clock::now();
          }
          return FALSE;
        });
      },
      waitLeft);
  // The real loop, left alone: nothing but the driver brings idle events.
  wxGUIEventLoop loop;
  wxTimer stop;
  stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
  stop.StartOnce(400);
  wxWakeUpIdle();  // as any event would: the first idle pass
  loop.Run();
  ASSERT_TRUE(ran) << "the wake-up brought the idle work back";
  EXPECT_GE(ranAt - start, std::chrono::milliseconds(60)) << "never before its deadline";
  // Polling would have run the documents at every turn of the loop while
  // they waited; the timer wakes them a few times at most.
  EXPECT_LE(idleCalls, 10);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400)) << "the loop ran to its end";
}

TEST(IdleDriver, WorkDoneAtItsDeadlineReachesTheCommandStates) {
  // The documents commit once, 60 ms after they first run: the commit changes
  // what a command shows, and nothing but the driver's wake-up brings it.
  const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
  bool committed = false;
  const CIdleDriver::WaitQuery waitLeft = WaitFor(due, committed);
  CIdleDriver driver(
      [&](LONG count) {
        return RunIdle(count, FALSE, [&] {
          if (!committed && std::chrono::steady_clock::now() >= due) committed = true;
          return FALSE;
        });
      },
      waitLeft);
  wxFrame frame(nullptr, wxID_ANY, "commit");
  bool shown = false;  // what the command showed at its last update
  frame.Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) {
    if (event.GetId() == frame.GetId()) shown = committed;
    event.Skip();
  });
  frame.Show();
  EXPECT_TRUE(tellmar::test::PumpUntil([&] { return committed; })) << "the wake-up brought no commit";
  EXPECT_TRUE(tellmar::test::PumpUntil([&] { return shown; })) << "the command states missed the commit";
  frame.Destroy();
}

// A shown frame that counts the rounds of command states it is asked for.
struct StatesFrame {
  wxFrame* frame;
  int rounds = 0;
  explicit StatesFrame(const char* title) : frame(new wxFrame(nullptr, wxID_ANY, title)) {
    frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
      if (event.GetId() == frame->GetId()) ++rounds;
      event.Skip();
    });
    frame->Show();
  }
  ~StatesFrame() { frame->Destroy(); }
  StatesFrame(const StatesFrame&) = delete;
  StatesFrame& operator=(const StatesFrame&) = delete;
};

TEST(IdleDriver, AWakeUpForCommandStatesIsArmedOnlyWhileTheyWait) {
  std::optional<std::uint64_t> work;  // the documents' wait, none at first
  CIdleDriver driver([](LONG count) { return RunIdle(count, FALSE, [] { return FALSE; }); }, [&] { return work; });
  StatesFrame states("wake");
  wxFrame& frame = *states.frame;
  int& rounds = states.rounds;
  ASSERT_EQ(wxTheApp->GetTopWindow(), &frame);
  const auto eventRound = [&](std::chrono::milliseconds sinceStates) {
    tellmar::test::SetLastStatesRound(sinceStates);
    wxCommandEvent command(wxEVT_BUTTON, wxID_OK);
    frame.GetEventHandler()->ProcessEvent(command);
    (void)wxTheApp->ProcessIdle();
  };
  const auto interval = std::chrono::milliseconds(CIdleDriver::kUpdateIntervalMs);
  const auto armedWait = [&] { return driver.GetArmedWait().value_or(-1); };

  // An event inside the interval: the states wait for a wake-up at its end.
  int before = rounds;
  eventRound(std::chrono::milliseconds(0));
  EXPECT_EQ(rounds, before) << "states sent inside the interval";
  EXPECT_GT(armedWait(), 0);
  EXPECT_LE(armedWait(), CIdleDriver::kUpdateIntervalMs + 1);
  // The next event's round comes after the interval and sends them: the
  // wake-up would find nothing to do and is withdrawn.
  eventRound(2 * interval);
  EXPECT_EQ(rounds, before + 1) << "an event after the interval brought no command states";
  EXPECT_EQ(driver.GetArmedWait(), std::nullopt) << "a wake-up left armed for states already sent";

  // With work waiting for its deadline, that deadline's wake-up is the one left.
  work = 300;
  eventRound(std::chrono::milliseconds(0));
  EXPECT_LE(armedWait(), CIdleDriver::kUpdateIntervalMs + 1) << "the states' wake-up comes first";
  eventRound(2 * interval);
  EXPECT_EQ(armedWait(), 300) << "the work's deadline lost its wake-up";
  work.reset();

  // States that wait and see no other event: their wake-up still brings them.
  eventRound(std::chrono::milliseconds(0));
  before = rounds;
  EXPECT_TRUE(tellmar::test::PumpUntil([&] { return rounds > before; })) << "the wake-up brought no command states";
}

// A key's release asks for no round of command states of its own, unless the
// window that took it says it changed something (a phone's navigation key);
// its press does.
TEST(IdleDriver, AKeysReleaseBringsCommandStatesOnlyWhenAWindowActedOnIt) {
  CIdleDriver driver([](LONG count) { return RunIdle(count, FALSE, [] { return FALSE; }); });
  StatesFrame states("keys");
  wxFrame& frame = *states.frame;
  int& rounds = states.rounds;
  ASSERT_EQ(wxTheApp->GetTopWindow(), &frame);
  const auto round = [&](wxEventType type, bool acted) {
    tellmar::test::SetLastStatesRound(std::chrono::milliseconds(2 * CIdleDriver::kUpdateIntervalMs));
    wxKeyEvent key(type);
    key.m_keyCode = 'a';
    key.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(key);
    if (acted) CommandStatesMayHaveChanged();
    const int before = rounds;
    (void)wxTheApp->ProcessIdle();
    return rounds - before;
  };
  // A press sends what was stale before; the release after it must bring no
  // round. Tried again while the window system still has a late word on the
  // new frame (any event of its own asks for the states).
  tellmar::test::Pump(5);
  int released = -1;
  for (int attempt = 0; attempt < 5 && released != 0; ++attempt) {
    (void)round(wxEVT_KEY_DOWN, false);
    released = round(wxEVT_KEY_UP, false);
  }
  EXPECT_EQ(released, 0) << "a release no window acted on brought command states";
  EXPECT_EQ(driver.GetArmedWait(), std::nullopt) << "a wake-up armed for a release";
  EXPECT_EQ(round(wxEVT_KEY_UP, true), 1) << "a release a window acted on brought no command states";
  EXPECT_EQ(round(wxEVT_KEY_DOWN, false), 1) << "a key's press brought no command states";
}

TEST(IdleDriver, CommandStatesFollowEventsAndNotATimerThatChangesNothing) {
  CIdleDriver driver([](LONG count) { return RunIdle(count, FALSE, [] { return FALSE; }); });
  StatesFrame states("states");
  wxFrame& frame = *states.frame;
  int& rounds = states.rounds;
  tellmar::test::Pump(5);

  // Any other event seen while the quiet timer runs (the window system's late
  // word on the new frame) makes the wait start over.
  struct EventWatch : wxEventFilter {
    int seen = 0;
    int FilterEvent(wxEvent& event) override {
      if (!IsIdleProcessingEvent(event.GetEventType())) ++seen;
      return Event_Skip;
    }
  } watch;
  wxEvtHandler::AddFilter(&watch);
  // A timer that calls back without an event, as a caret's blink does, well past the interval.
  struct QuietTimer : wxTimer {
    wxGUIEventLoop loop;
    void Notify() override { loop.Exit(); }
  } quiet;
  int before = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    watch.seen = 0;
    quiet.StartOnce(3 * CIdleDriver::kUpdateIntervalMs);
    quiet.loop.Run();
    before = rounds;
    wxTheApp->ProcessIdle();
    wxTheApp->ProcessIdle();
    if (watch.seen == 0) break;
  }
  wxEvtHandler::RemoveFilter(&watch);
  ASSERT_EQ(watch.seen, 0) << "the window system did not leave the frame alone";
  EXPECT_EQ(rounds, before) << "idle passes with nothing new asked for the command states";

  // An event: the states follow it, at once or when the interval has passed.
  wxCommandEvent command(wxEVT_BUTTON, wxID_OK);
  frame.GetEventHandler()->ProcessEvent(command);
  EXPECT_TRUE(tellmar::test::PumpUntil([&] { return rounds > before; })) << "an event brought no command states";
}

}  // namespace
