// The simulator host bar as a docking bar: the control's picture painted, mouse and keys passed to it, the two-state caption button.
#pragma once

#include <functional>
#include <memory>

#include <wx/timer.h>
#include <wx/window.h>

#include "simhost/SimulatorBar.h"
#include "ui/wx/BaseControlBar.h"

class CSimulatorBarWnd;

/// The window of the control inside the bar: it paints the control's
/// picture and sends it the mouse and, on their way to it, the keys: a key
/// the control takes goes no further (no character follows it), any other
/// goes on and its character is sent as well.
class CSimulatorView : public wxWindow {
 public:
  CSimulatorView(CSimulatorBarWnd* bar, CSimulatorBar& core);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  bool Forward(UINT message, wxKeyEvent& event);

  CSimulatorBar& core_;
};

/// One simulator in a docking bar (closed: hidden). Made by the frame's
/// simulator dock; `onClosed` is told when the user closes it.
class CSimulatorBarWnd : public CBaseControlBar, public ISimulatorBarWindow {
 public:
  CSimulatorBarWnd(CSimulatorBar& core, std::function<void()> onClosed);

  /// The bar window docked on the right, with the simulator's display name as its title.
  BOOL Create(wxWindow* parent);
  CSimulatorBar& Core() { return core_; }
  CSimulatorView* View() { return view_; }

  // ISimulatorBarWindow
  void InvalidateControl(const ControlRect* rect) override;
  void DrawAreaChanged(int cx, int cy) override;
  void WatchBackgroundWork() override;

  void OnCaptionMinButton(tellmar::ui::Size* size) override;
  void OnCaptionMaxButton(tellmar::ui::Size* size) override;
  void OnNcLButtonUp(int hitCode) override;

 private:
  void OnBarSize(wxSizeEvent& event);
  void OnBarPaint(wxPaintEvent& event);
  void PlaceView();
  void OnWorkTimer(wxTimerEvent& event);

  CSimulatorBar& core_;
  /// Runs while the control has work on its way, so the window never waits for it.
  wxTimer workTimer_;
  std::function<void()> onClosed_;
  CSimulatorView* view_ = nullptr;
};
