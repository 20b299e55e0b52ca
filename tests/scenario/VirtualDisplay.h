// A private X display for one scenario: Xvfb with a window manager, read back
// pixel by pixel and photographed as PNG.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "XWindowProbe.h"

namespace tellmar::scenario {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;  // row by row
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// Starts a free display of 1280x1024 and its window manager (its settings
  /// written into `folder`), with one key typed first so that the keyboard's
  /// map never changes under the scenario; sets $DISPLAY for this process and
  /// its children.
  /// Empty on success, else what failed.
  std::string Start(const std::string& folder);
  const std::string& Name() const { return name_; }

  /// A mapped top-level window whose title is `title` (0 when none within `limit`).
  unsigned long WaitForWindow(const std::string& title, std::chrono::milliseconds limit);
  /// A mapped window whose title contains `part`, searched now.
  unsigned long FindWindowContaining(const std::string& part);
  /// The title of the window that has the keyboard focus (its top level).
  std::string ActiveTitle();
  /// Where a window lies on the screen (its client area).
  Rect Geometry(unsigned long window);

  /// The colour of one pixel of the screen.
  Rgb Pixel(int x, int y);
  /// What the screen shows in `area`.
  Image Grab(const Rect& area);
  /// How many pixels of `area` are close to `colour` (each channel within `tolerance`).
  int CountColour(const Rect& area, Rgb colour, int tolerance = 24);
  /// Writes the whole screen to a PNG file.
  bool SaveScreen(const std::string& path);

 private:
  void* Connection();

  std::string name_;
  test::ChildProcess server_;
  test::ChildProcess windowManager_;
  std::unique_ptr<test::XWindowProbe> probe_;
  void* display_ = nullptr;
};

}  // namespace tellmar::scenario
