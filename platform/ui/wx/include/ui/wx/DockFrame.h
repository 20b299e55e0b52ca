// The frame a floating bar lives in: the bar's caption with its title and buttons across its top.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/longlong.h>

class CBaseControlBar;
class CDockManager;

/// The floating frame of a bar. It shows the same caption as the docked
/// bar (ramp, title, close and two-state buttons); dragging the caption
/// moves the frame and docks it where the frame's manager shows a dock,
/// double-clicking it docks the bar again. Its close button asks the main
/// window, by the bar's command, to hide the bar; its two-state button
/// switches the bar and fits the frame to the bar's new size.
class CZorvekDockFrameWnd : public wxAuiFloatingFrame {
 public:
  CZorvekDockFrameWnd(wxWindow* parent, CDockManager* owner, const wxAuiPaneInfo& pane);
  ~CZorvekDockFrameWnd() override;

  /// The bar the frame shows, or nullptr.
  CBaseControlBar* GetBar() const { return bar_; }
  /// Takes a changed title or button state of the bar into the caption.
  void UpdateCaption();
  /// Fits the frame around a bar of `size`.
  void FitToBar(const wxSize& size);

  void SetTitle(const wxString& title) override;
  /// Shown before the main window is (a saved layout, at start-up), the
  /// frame shows once the main window does, above it and without taking the
  /// focus: the window manager stacks a frame shown first under a main
  /// window that comes after it.
  bool Show(bool show = true) override;

 private:
  void OnPaneButton(wxAuiManagerEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnParentShown(wxShowEvent& event);
  void StopWaitingForParent();

  CDockManager* owner_;
  CBaseControlBar* bar_;
  bool captionShown_ = false;
  bool waitingForParent_ = false;
  wxLongLong lastCaptionPress_ = 0;
  wxPoint lastCaptionPoint_;
};
