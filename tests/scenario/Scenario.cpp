/*
 * Drives a real program through a private display and checks it by pixels, window titles and
 * files. SetUp builds a throwaway home, project copy and runtime folder, points the environment at
 * them, then starts the display and the session bus; StartProgram comes after that, and TearDown
 * ends it all. Most steps follow one pattern: grab an area, send input, poll until the area
 * differs, then wait for it to settle. Polling goes through WaitUntil, which records a failure
 * with a screenshot, whereas WaitForQuiet gives up silently at its deadline.
 */
#include "Scenario.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "TestTime.h"

using namespace std::chrono_literals;

namespace tellmar::scenario {
namespace {

// A user who has seen the splash page and Getting Started once, with `keys` of their own.
std::string UserHive(const std::string& keys) {
  // `keys` goes in unescaped beside News and Settings, so it must be balanced XML; the tail closes
  // only Tellmar, Zorvek and Software.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hive><key name=\"Software\"><key name=\"Zorvek\">"
         "<key name=\"Tellmar\"><key name=\"News\"><value name=\"ShowNews\" type=\"REG_DWORD\">0</value></key>"
         "<key name=\"Settings\"><value name=\"ShowGettingStarted\" type=\"REG_SZ\">false</value></key>" +
         keys + "</key></key></key></hive>\n";
}

// Makes a test name or a wait's description usable as one file name: "timeout-the session bus"
// becomes "timeout-the_session_bus". The cast matters because isalnum is undefined for negative
// char values.
std::string Stamp(const std::string& name) {
  std::string out;
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  return out;
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DeckErrors(const std::filesystem::path& path) {
  // popen reads only standard output, so 2>&1 is what brings xmllint's messages into the result.
  const std::string command = "XML_CATALOG_FILES='" TELLMAR_TEST_INSTALL_DIR "/dtd/catalog.xml' '" TELLMAR_XMLLINT
                              "' --nonet --noout --valid '" +
                              path.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "xmllint did not start";
  std::string said;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  const int status = ::pclose(pipe);
  if (status == 0) return {};
  // A failure without output still needs some text, since callers take "" to mean a valid deck.
  return said.empty() ? "xmllint failed" : said;
}

void Scenario::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const char* tmp = std::getenv("TELLMAR_TEST_TMP");
  const std::filesystem::path root = (tmp && *tmp) ? tmp : TELLMAR_TEST_TMP_DIR;
  // The process id keeps test processes running at once apart; a folder left under a reused id is
  // cleared next.
  folder_ = root / ("scenario-" + Stamp(info->name()) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder_);
  home_ = folder_ / "home";
  const auto config = home_ / ".config";
  std::filesystem::create_directories(config / "Zorvek" / "Tellmar");
  // Needs home_ set and the configuration folder made, as an ofstream creates no folders.
  SetUserKeys({});
  // Sockets live in the runtime folder, whose path must stay short.
  char runtimeTemplate[] = "/tmp/tellmar-scenario-XXXXXX";
  // mkdtemp writes the final name into the array itself, so this cannot be a string literal.
  ASSERT_NE(::mkdtemp(runtimeTemplate), nullptr);
  runtime_ = runtimeTemplate;
  const auto& runtime = runtime_;

  // The user's own copy of the sample, where tools/run.sh makes it.
  project_ = home_ / "Tellmar Projects" / "Sample";
  std::filesystem::create_directories(project_.parent_path());
  std::filesystem::copy(std::filesystem::path(TELLMAR_TEST_INSTALL_DIR) / "Sample", project_,
                        std::filesystem::copy_options::recursive);
  // The copies may carry over read-only modes from the installed sample; adding bits, not
  // replacing them, keeps folders searchable.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(project_)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }

  environment_.Set("HOME", home_.string());
  environment_.Set("XDG_CONFIG_HOME", config.string());
  environment_.Set("XDG_DATA_HOME", (home_ / ".local" / "share").string());
  environment_.Set("XDG_CACHE_HOME", (home_ / ".cache").string());
  environment_.Set("XDG_RUNTIME_DIR", runtime.string());
  environment_.Set("NO_AT_BRIDGE", "1");
  environment_.Set("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
  // The test harness points every test at its own configuration; a user has none.
  ::unsetenv("TELLMAR_CONFIG_DIR");
  ::unsetenv("TELLMAR_INSTALL_DIR");
  ::unsetenv("TELLMAR_MODULE_DIR");

  const std::string error = screen_.Start(folder_.string());
  ASSERT_TRUE(error.empty()) << error;
  // Its own session bus, as a desktop gives.
  const std::string bus = "unix:path=" + (runtime / "bus").string();
  ASSERT_TRUE(bus_.Start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus}));
  environment_.Set("DBUS_SESSION_BUS_ADDRESS", bus);
  // Also stops waiting when the daemon has died, so the check below reports that at once instead
  // of after a full time-out.
  WaitUntil([&] { return std::filesystem::exists(runtime / "bus") || !bus_.Running(); }, "the session bus");
  ASSERT_TRUE(bus_.Running()) << "dbus-daemon ended at start";
}

void Scenario::TearDown() {
  std::error_code ec;
  if (HasFailure()) {
    // Taken before the program is stopped, while its windows are still on the screen. folder_ is
    // kept after a failure; runtime_ goes either way.
    Shot("at-failure");
    std::cerr << "Scenario failed; kept in " << folder_.string() << "\n";
    for (const auto& shot : shots_) std::cerr << "  screenshot: " << shot << "\n";
    std::cerr << "  program stderr: " << (folder_ / "program.stderr").string() << "\n";
    program_.Stop();
    bus_.Stop();
    std::filesystem::remove_all(runtime_, ec);
    return;
  }
  program_.Stop();
  bus_.Stop();
  std::filesystem::remove_all(runtime_, ec);
  std::filesystem::remove_all(folder_, ec);
}

// Replaces the whole hive, so a second call drops the first call's keys. The temporary stream
// closes at the end of the statement, so the file is complete on return.
void Scenario::SetUserKeys(const std::string& keys) {
  std::ofstream(home_ / ".config" / "Zorvek" / "Tellmar" / "HKEY_CURRENT_USER.xml") << UserHive(keys);
}

// The shell takes the stderr path as $1, shifts it away and execs the rest, so the program keeps
// the shell's process id, which ProgramAsleep looks up. Appending keeps the messages of several
// starts in one file.
void Scenario::StartProgram(const std::string& title, std::string project) {
  if (project.empty()) project = (project_ / "Sample.zpj").string();
  // What it writes to stderr is kept.
  ASSERT_TRUE(program_.Start({"/bin/sh", "-c", "e=$1; shift; exec \"$@\" 2>>\"$e\"", "sh",
                              (folder_ / "program.stderr").string(), std::string(TELLMAR_TEST_INSTALL_DIR) + "/tellmar",
                              project}));
  ASSERT_NE(WaitForActive(title, kWindowsUp), 0u) << "the main window \"" << title << "\" did not come up";
}

std::optional<int> Scenario::WaitForExit(std::chrono::milliseconds limit) {
  if (HasFatalFailure()) return std::nullopt;
  return program_.Wait(test::Scaled(limit));
}

bool Scenario::WaitUntil(const std::function<bool()>& done, const std::string& what, std::chrono::milliseconds limit) {
  if (HasFatalFailure()) return false;
  const auto deadline = std::chrono::steady_clock::now() + test::Scaled(limit);
  // The condition is tested before the deadline, so even a zero limit gets one look. With a scaled
  // limit of 250 ms and instant checks, looks fall at about 0, 100, 200 and 300 ms, and the last
  // one fails the test.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << "timed out waiting: " << what << " (screenshot " << Shot("timeout-" + what) << ")";
      return false;
    }
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

unsigned long Scenario::WaitForActive(const std::string& title, std::chrono::milliseconds limit) {
  unsigned long window = 0;
  WaitUntil(
      [&] {
        // The zero limit leaves the polling to WaitUntil, which repeats both the search and the
        // focus check.
        window = screen_.WaitForWindow(title, 0ms);
        return window != 0 && screen_.ActiveTitle() == title;
      },
      "window \"" + title + "\" active", limit);
  return window;
}

bool Scenario::ProgramAsleep() const {
  const pid_t pid = program_.Pid();
  if (pid <= 0) return true;
  // The state follows the command name, which is in parentheses.
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
  // Searching from the end copes with a command name that itself contains ") ". In "4711 (tellmar)
  // S 1" the match is at 13 and the state at 15.
  const auto close = stat.rfind(") ");
  if (close == std::string::npos || close + 2 >= stat.size()) return true;  // ended
  const char state = stat[close + 2];
  // Z and X mean the process has ended, so no more drawing will come. R, and D for an
  // uninterruptible wait, count as still busy.
  return state == 'S' || state == 'Z' || state == 'X';
}

void Scenario::WaitForQuiet(const Rect& area) {
  // Three looks in a row that differ in no more than a caret's worth of
  // pixels count as settled: a blinking caret never stops changing. A screen
  // that stays the same only because a busy machine has not run the program
  // yet is not settled: the program's main thread must be asleep, waiting
  // for something to do, at each look.
  constexpr std::size_t kStep = 7, kCaret = 12;
  // Compares every seventh entry of `pixels`, so kCaret limits differing samples, not all
  // differing entries.
  auto differing = [](const Image& a, const Image& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i += kStep) n += a.pixels[i] != b.pixels[i];
    return n;
  };
  if (HasFatalFailure()) return;
  Image last = screen_.Grab(area);
  int same = 0;
  const auto deadline = std::chrono::steady_clock::now() + test::Scaled(20s);
  while (same < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(150ms);
    Image now = screen_.Grab(area);
    // One busy or changed look starts the count again: quiet, quiet, changed gives 1, 2, 0, and
    // three more quiet looks are needed. Settling therefore takes at least 450 ms.
    same = differing(now, last) <= kCaret && ProgramAsleep() ? same + 1 : 0;
    last = std::move(now);
  }
}

void Scenario::Choose(int menuX, int itemX, int itemY, int submenuY) {
  constexpr int kMenuBarY = 31;
  // The area starts below the menu bar so that the bar's own highlight does not pass for an opened
  // menu. For menuX 19 the left edge is held at 0 instead of -11.
  const Rect below{std::max(menuX - 30, 0), kMenuBarY + 20, 240, 150};
  ASSERT_TRUE(ActAndWaitForChange(
      below, [&] { return user_.Click(menuX, kMenuBarY); }, "the menu opening"));
  WaitForQuiet(below);
  if (submenuY > 0) {
    const Rect beside{itemX - 60, submenuY - 12, 200, 24};
    ASSERT_TRUE(ActAndWaitForChange(
        beside, [&] { return user_.MoveTo(menuX + 40, submenuY); }, "the submenu opening"));
    WaitForQuiet(beside);
    // Along the row first: the pointer never crosses the menu's other items.
    ASSERT_TRUE(user_.MoveTo(itemX, submenuY));
  }
  // Returns right after the click; the caller waits for whatever the item opens.
  ASSERT_TRUE(user_.Click(itemX, itemY));
}

// A key that leaves the screen unchanged runs into the time-out and fails, so a test expecting no
// change must click directly, as SimulatorScenario does for the link within the deck.
bool Scenario::PressPhoneKey(const Rect& screen, int x, int y, const std::string& what) {
  if (!ActAndWaitForChange(
          screen, [&] { return user_.Click(x, y); }, what))
    return false;
  WaitForQuiet(screen);
  return true;
}

bool Scenario::ActAndWaitForChange(const Rect& area, const std::function<bool()>& action, const std::string& what) {
  // Grabbed before the action, or a quick reaction would already be in the reference picture. Any
  // differing pixel ends the wait, so callers that need the finished drawing follow with
  // WaitForQuiet.
  const Image before = screen_.Grab(area);
  if (!action()) {
    ADD_FAILURE() << "could not send the input for: " << what;
    return false;
  }
  return WaitUntil([&] { return screen_.Grab(area).pixels != before.pixels; }, what);
}

std::string Scenario::Shot(const std::string& name) {
  char number[8];
  // Numbers count saved pictures only: with one saved, "help" becomes "02-help.png". A failed save
  // still returns its path and leaves the number for the next.
  std::snprintf(number, sizeof number, "%02zu-", shots_.size() + 1);
  const std::string path = (folder_ / (number + Stamp(name) + ".png")).string();
  if (screen_.SaveScreen(path)) shots_.push_back(path);
  return path;
}

bool SameApartFromCaret(const Image& a, const Image& b) {
  constexpr int kCaretWidth = 2, kLineHeight = 32;
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return false;
  // The bounds start inside out, so `right` stays -1 when no pixel differs.
  int left = a.width, right = -1, top = a.height, bottom = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Differences at x 100 to 101 and y 50 to 81 give spans of 1 and 31 and pass as a caret; a third
  // column or a 33rd row does not.
  return right < 0 || (right - left < kCaretWidth && bottom - top < kLineHeight);
}

// Reads the file on disk, so edits not yet saved in the program do not appear.
std::string Scenario::ProjectFile(const std::string& relative) const { return ReadFile(project_ / relative); }

std::string Scenario::ProgramErrors() const { return ReadFile(folder_ / "program.stderr"); }

void Scenario::OpenAllDevicesPage(int downs, const std::string& title) {
  constexpr int kAllDevicesX = 110, kAllDevicesY = 188;  // the node in the Project Explorer
  ASSERT_TRUE(user_.Click(kAllDevicesX, kAllDevicesY));
  WaitForQuiet();
  ASSERT_TRUE(user_.Key("Right"));
  WaitForQuiet();
  // With `downs` 3 this sends Down three times, then Return. The waits before it let the node
  // finish opening, since the count relies on its rows being there.
  std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
  keys.push_back("Return");
  ASSERT_TRUE(user_.Keys(keys));
  ASSERT_NE(WaitForActive(title), 0u) << "the page did not open";
  WaitForQuiet();
}

}  // namespace tellmar::scenario
