// The window manager's frame sizes, learned before the program's first window is shown.
#pragma once

#include <chrono>

#include "ui/wx/EventWait.h"

class wxFrame;

namespace tellmar::ui {

/// The toolkit learns how thick the window manager's frames are only from a
/// window it shows. Until it knows, it shows a window in two steps: first it
/// lays the window out at two pixels wide, which its menu bar and toolbars
/// cannot take (GTK logs criticals for them), and then it drops the place the
/// program asked for. The probe asks with a window of its own that never
/// appears, so every later window opens at once with its size and place.
/// Made early (the answer comes while start-up goes on) and kept until the
/// main window exists: a frame that goes while it is the only one would end
/// the program's event loop.
class CFrameExtentsProbe {
 public:
  CFrameExtentsProbe();
  /// Lets go of the probe window.
  ~CFrameExtentsProbe();
  CFrameExtentsProbe(const CFrameExtentsProbe&) = delete;
  CFrameExtentsProbe& operator=(const CFrameExtentsProbe&) = delete;

  /// Runs the event loop until the answer has come or `limit` has passed;
  /// true when it came. Without a window manager there is nothing to wait
  /// for and it returns true at once.
  bool Wait(std::chrono::milliseconds limit);

 private:
  wxFrame* probe_ = nullptr;
  CEventWait answer_;
};

}  // namespace tellmar::ui
