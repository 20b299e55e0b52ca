// Finds, photographs and closes top-level X windows of a program under test.
#pragma once

#include <chrono>
#include <string>

namespace tellmar::test {

/// One connection to the X display named by $DISPLAY.
class XWindowProbe {
 public:
  XWindowProbe();
  ~XWindowProbe();
  XWindowProbe(const XWindowProbe&) = delete;
  XWindowProbe& operator=(const XWindowProbe&) = delete;

  bool Connected() const { return display_ != nullptr; }
  /// The id of a mapped window whose title is `title`, waiting up to `limit`
  /// (stretched by TELLMAR_TEST_TIME_SCALE); 0 if none.
  unsigned long WaitForWindow(const std::string& title, std::chrono::milliseconds limit);
  /// Waits until the window shows something and has stopped changing (two
  /// looks in a row alike, not of one colour): it has painted. False when
  /// that did not happen within `limit` (stretched by TELLMAR_TEST_TIME_SCALE).
  bool WaitForPaint(unsigned long window, std::chrono::milliseconds limit);
  /// Writes what the window shows to a PNG file.
  bool SavePng(unsigned long window, const std::string& path);
  /// Asks the window to close as a window manager would (WM_DELETE_WINDOW).
  bool RequestClose(unsigned long window);

 private:
  void* display_ = nullptr;
};

}  // namespace tellmar::test
