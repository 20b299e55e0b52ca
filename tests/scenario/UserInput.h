// What a user does with keyboard and mouse, sent through the X server (XTest,
// by xdotool) to whatever window is under the pointer or has the focus.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tellmar::scenario {

class UserInput {
 public:
  UserInput() = default;
  ~UserInput();
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

  /// Presses a key combination in xdotool's names ("ctrl+s", "alt+f", "Return").
  bool Key(const std::string& keys);
  /// Presses several combinations one after another.
  bool Keys(const std::vector<std::string>& keys);
  /// Types text as a person types it.
  bool Type(const std::string& text);
  /// Pastes `text` with ctrl+v into the field that has the focus, as a
  /// person pastes what they copied elsewhere: the text is offered on the
  /// clipboard until the program has taken it, and the clipboard is left
  /// empty. A field that completes what is typed (a file chooser's location)
  /// gets the text whole; typed key by key, its completion may add letters.
  bool Paste(const std::string& text);
  /// Clicks (button 1, or 3 for the context menu) at a screen position.
  bool Click(int x, int y, int button = 1);
  bool DoubleClick(int x, int y);
  /// Presses at one position, moves in steps and lets go at another.
  bool Drag(int fromX, int fromY, int toX, int toY);
  bool MoveTo(int x, int y);
  /// Turns the mouse wheel at a screen position: `steps` notches down, or up
  /// when negative.
  bool Wheel(int x, int y, int steps);

 private:
  bool Run(std::vector<std::string> args);
  /// Clicks at (x, y) with xdotool's `args`, not joined to the click before.
  bool Clicks(int x, int y, std::vector<std::string> args);
  /// Whether the pointer is at (x, y) already.
  bool PointerAt(int x, int y);
  /// The connection to the display, opened at first use; null without one.
  void* Connection();
  /// Answers the program's requests for the clipboard until it has taken
  /// `text`; false when it did not within the limit or another took the clipboard.
  bool HandOver(const std::string& text);

  void* display_ = nullptr;      // opened at first use, once the display exists
  unsigned long clipboard_ = 0;  // the window that owns the clipboard while a paste runs
  std::chrono::steady_clock::time_point lastClick_;
  int lastX_ = -100, lastY_ = -100;
};

}  // namespace tellmar::scenario
