// A scenario: the real program, started as tools/run.sh starts it, on a
// private display with a window manager, a private home and its own copy of
// the sample project, driven only by keys and mouse through the X server.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "UserInput.h"
#include "VirtualDisplay.h"

namespace tellmar::scenario {

class Scenario : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Gives the user's registry `keys` (XML keys under the program's own key) beside what
  /// every scenario's user has; before StartProgram.
  void SetUserKeys(const std::string& keys);

  /// How long a sanitizer-built program may take to bring up its first
  /// windows: several starting at once on a busy machine take minutes.
  static constexpr std::chrono::seconds kWindowsUp{240};
  /// How long such a program may take to end once told to: its leak check
  /// at exit walks the whole heap, slowly on a busy machine.
  static constexpr std::chrono::seconds kProgramEnd{240};

  /// Starts the program on `project` (the home's sample copy when empty) and
  /// waits for the main window titled `title`.
  void StartProgram(const std::string& title = "Sample - Zorvek Tellmar", std::string project = {});
  /// Every limit below is stretched by TELLMAR_TEST_TIME_SCALE (TestTime.h).
  /// A limit only decides when a wait has failed: the defaults hold for a
  /// sanitizer build on a busy machine. Once the test has failed fatally
  /// (an ASSERT in a helper returns only from the helper), waits end at once,
  /// so that a broken scenario ends soon with the picture of its failure.
  ///
  /// Waits for the program to end by itself; its exit status.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);

  /// Polls `done` until it holds or `limit` passes; on time-out the test
  /// fails with `what` and a screenshot of that moment.
  bool WaitUntil(const std::function<bool()>& done, const std::string& what,
                 std::chrono::milliseconds limit = std::chrono::seconds(60));
  /// Waits for a window of that exact title and for it to have the focus.
  unsigned long WaitForActive(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(60));
  /// Waits until the program has drawn what it was asked: the screen stops
  /// changing in `area` over a few looks, and the program waits for input.
  void WaitForQuiet(const Rect& area = {0, 0, 1280, 1024});
  /// Whether the program's main thread sleeps (waits for input or a timer)
  /// rather than works or waits for a processor; true when none runs.
  bool ProgramAsleep() const;

  /// Opens a page of the sample's all-devices node from the Project
  /// Explorer as a user does: the node by a click, Right opens it, Down
  /// `downs` times to the page (the images folder comes first), Enter; waits
  /// for the page window titled `title`.
  void OpenAllDevicesPage(int downs, const std::string& title);

  /// Opens the menu bar's menu at `menuX` by a click and picks the item at
  /// (itemX, itemY) by a click; with `submenuY`, the item lies in the submenu
  /// of that row, opened by pointing at it.
  void Choose(int menuX, int itemX, int itemY, int submenuY = 0);

  /// Does `action` and waits until `area` of the screen shows something else
  /// (a menu opened, a list filled).
  bool ActAndWaitForChange(const Rect& area, const std::function<bool()>& action, const std::string& what);

  /// Clicks a phone key at (x, y) and waits until the phone's `screen` shows
  /// something else and then settles.
  bool PressPhoneKey(const Rect& screen, int x, int y, const std::string& what);

  /// Photographs the screen into the scenario's folder as NN-name.png.
  std::string Shot(const std::string& name);

  /// The sample copy's folder and a file of it as bytes.
  const std::filesystem::path& Project() const { return project_; }
  std::string ProjectFile(const std::string& relative) const;
  /// The scenario's own folder (home, screenshots, the program's stderr).
  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& Home() const { return home_; }
  std::string ProgramErrors() const;

  VirtualDisplay screen_;
  UserInput user_;

 private:
  std::filesystem::path folder_, home_, project_, runtime_;
  std::vector<std::string> shots_;
  test::ChildProcess program_;
  test::ChildProcess bus_;
  testing::ScopedEnvironment environment_;
};

/// The whole content of a file, or "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// Whether `a` and `b` differ in nothing but a text caret: every differing
/// pixel lies in one column at most two pixels wide and a line high. A
/// focused editor's caret blinks, so two looks at an unchanged page may
/// catch it once drawn and once not.
bool SameApartFromCaret(const Image& a, const Image& b);

/// What xmllint says of the deck at `path`, validated against the DTD the
/// program ships (found through its catalog): "" when the deck is valid.
std::string DeckErrors(const std::filesystem::path& path);

}  // namespace tellmar::scenario
