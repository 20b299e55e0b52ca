// Sees a window's paint events before the window does, and lets them on.
#pragma once

#include <wx/event.h>
#include <wx/window.h>

#include <vector>

namespace tellmar::test {

/// Pushed onto a window (PushEventHandler): the bounds of each area it is asked to paint.
class PaintRecorder : public wxEvtHandler {
 public:
  explicit PaintRecorder(wxWindow& window) : window_(window) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
      boxes.push_back(window_.GetUpdateRegion().GetBox());
      event.Skip();
    });
  }
  std::vector<wxRect> boxes;

 private:
  wxWindow& window_;
};

}  // namespace tellmar::test
