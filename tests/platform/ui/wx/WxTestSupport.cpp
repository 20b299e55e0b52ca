// Running wx windows inside a test: the application object, turning the event loop, screenshots and pixels.
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <dlfcn.h>
#include <glib-object.h>
#include <glib.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "TestTime.h"

namespace tellmar::test {

namespace {

std::vector<std::unique_ptr<wxTimer>>& ModalTimers() {
  static std::vector<std::unique_ptr<wxTimer>> timers;
  return timers;
}

std::string ReadLine(const std::filesystem::path& path) {
  std::string line;
  if (std::FILE* file = std::fopen(path.c_str(), "r")) {
    char text[64] = {};
    if (std::fgets(text, sizeof text, file)) line = text;
    std::fclose(file);
  }
  return line;
}

// Whether a thread Pango started on its own is still there: fontconfig's
// set-up, and the match and sort of each new font's candidates. They end by
// themselves and nothing joins them. The match and sort threads' names are too
// long to be set, so they carry the program's own, as no lasting thread does.
bool PangoThreadsRunning() {
  const std::string program = ReadLine("/proc/self/comm");
  const std::string main = std::to_string(::getpid());
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    if (task.path().filename() == main) continue;
    const std::string name = ReadLine(task.path() / "comm");
    if (name == program || std::string_view(name).starts_with("[pango] Fc")) return true;
  }
  return false;
}

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The sanitizer build's leak check at exit dies when a thread ends while
    // it stops the process. GLib's pool threads end 15 s after their last
    // task, at any moment: they wait for the next one instead.
    g_thread_pool_set_max_unused_threads(-1);
    g_thread_pool_set_max_idle_time(0);
    static char name[] = "ui_wx_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new wxApp());
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());
    wxInitAllImageHandlers();
    // The toolkit's own assertion dialog would block an unattended run until it
    // times out; a broken toolkit contract fails the test that broke it instead.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                          const wxString& message) {
      ADD_FAILURE_AT(file.utf8_str().data(), line) << "toolkit assertion in " << function.utf8_string() << ": "
                                                   << condition.utf8_string() << " " << message.utf8_string();
    });
  }
  void TearDown() override {
    ModalTimers().clear();
    wxEntryCleanup();
    // A font first used near the end may still be being sorted (see above).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (PangoThreadsRunning() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxYield();
    wxMilliSleep(2);
  }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + Scaled(limit);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump(1);
  }
  return true;
}

namespace {

// How far apart two presses may lie and still make a double click (the
// toolkit's own setting, which wx does not report).
constexpr int kDoubleClickDistance = 5;

// Runs xdotool with these arguments (no shell: texts pass as they are).
bool RunXdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  Pump();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool XClick(wxPoint screen, int count) {
  // A click right after another at the same place would join it into a
  // double or triple click: a person's next click comes later. GTK makes a
  // triple click of a press that follows the first press of a double click
  // within twice the double-click time, and the press after that a single
  // one: a second double click sooner than that would open nothing.
  static std::chrono::steady_clock::time_point lastClick;
  static wxPoint lastPlace(-100, -100);
  if (std::abs(screen.x - lastPlace.x) <= kDoubleClickDistance &&
      std::abs(screen.y - lastPlace.y) <= kDoubleClickDistance) {
    const int doubleClickTime = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    const auto apart =
        2 * std::chrono::milliseconds(doubleClickTime > 0 ? doubleClickTime : 500) + std::chrono::milliseconds(100);
    std::this_thread::sleep_until(lastClick + apart);
  }
  // The presses of a double click go out together: with a pause between
  // them a busy machine could hold xdotool back long enough for the toolkit
  // to see two single clicks.
  std::vector<std::string> args{"click", "--repeat", std::to_string(count), "--delay", "10", "1"};
  // xdotool's --sync waits until the pointer has moved, which it never does
  // when it is there already: xdotool then gives up only after some 15 s.
  if (wxGetMousePosition() != screen) {
    args.insert(args.begin(), {"mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)});
  }
  const bool sent = RunXdotool(std::move(args));
  lastClick = std::chrono::steady_clock::now();
  lastPlace = screen;
  return sent;
}

bool XType(const std::string& text) { return RunXdotool({"type", "--delay", "30", "--", text}); }

bool XKeys(const std::string& keys) { return RunXdotool({"key", "--delay", "30", "--", keys}); }

wxImage SaveScreenshot(const std::string& name) {
  Pump();
  const std::filesystem::path dir = std::filesystem::path(TELLMAR_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / (name + ".png")).string();
  const std::string command = "import -window root '" + path + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return wxImage();
  return wxImage(path, wxBITMAP_TYPE_PNG);
}

wxColour PixelAt(const wxImage& shot, wxPoint screen) {
  if (!shot.IsOk() || screen.x < 0 || screen.y < 0 || screen.x >= shot.GetWidth() || screen.y >= shot.GetHeight()) {
    return wxColour();
  }
  return wxColour(shot.GetRed(screen.x, screen.y), shot.GetGreen(screen.x, screen.y), shot.GetBlue(screen.x, screen.y));
}

int DifferingPixels(const wxImage& a, const wxImage& b, const wxRect& area, const wxRect& except) {
  int count = 0;
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
      if (except.Contains(x, y)) continue;
      count += PixelAt(a, {x, y}) != PixelAt(b, {x, y}) ? 1 : 0;
    }
  }
  return count;
}

std::optional<BlinkShots> WatchBlink(const std::string& name, const wxRect& strip, const wxColour& caret) {
  BlinkShots shots;
  const auto caretShown = [&](const wxImage& shot) {
    for (int y = strip.GetTop(); y <= strip.GetBottom(); ++y) {
      for (int x = strip.GetLeft(); x <= strip.GetRight(); ++x) {
        if (PixelAt(shot, {x, y}) != caret) return false;
      }
    }
    return true;
  };
  const bool both = PumpUntil([&] {
    const wxImage shot = SaveScreenshot(name);
    if (shot.IsOk()) (caretShown(shot) ? shots.on : shots.off) = shot;
    return shots.on.IsOk() && shots.off.IsOk();
  });
  if (!both) return std::nullopt;
  return shots;
}

void SetLastStatesRound(std::chrono::milliseconds ago) {
  struct LastUpdate : wxUpdateUIEvent {
    static void Set(wxLongLong at) { sm_lastUpdate = at; }
  };
  LastUpdate::Set(wxGetLocalTimeMillis() - ago.count());
}

int SetToolkitSetting(const char* name, int value) {
  // The toolkit's settings object, looked up where the toolkit loaded it.
  using Getter = GObject* (*)();
  static const auto get = reinterpret_cast<Getter>(::dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
  GObject* settings = get != nullptr ? get() : nullptr;
  if (settings == nullptr) {
    ADD_FAILURE() << "the toolkit has no settings";
    return value;
  }
  gint before = 0;  // a gboolean is a gint too
  g_object_get(settings, name, &before, nullptr);
  g_object_set(settings, name, value, nullptr);
  return before;
}

void WhenModal(std::function<void()> step) {
  // A timer cannot delete itself from its own handler, and a deletion queued
  // for later never runs when the test ends first: they all go with the application.
  auto* timer = ModalTimers().emplace_back(std::make_unique<wxTimer>()).get();
  auto seen = std::make_shared<int>(0);
  timer->Bind(wxEVT_TIMER, [timer, step, seen](wxTimerEvent&) {
    bool modal = false;
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && d->IsShownOnScreen()) modal = true;
    }
    if (!modal || ++*seen < 3) return;
    timer->Stop();
    step();
  });
  timer->Start(100);
}

void Click(wxWindow* window, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(window->FindWindow(id));
  window->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

}  // namespace tellmar::test
