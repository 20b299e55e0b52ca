// How docking bars look: the caption strip with its ramp, title and buttons, and the gripper of bars without a caption.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>

/// The look of every docking bar, docked and floating: the caption strip
/// is painted with the caption colour ramp (active while the focus is in
/// the bar), the title in the caption font and the bar's close and
/// two-state buttons; a bar without a caption shows a raised gripper line.
class CDockArt : public wxAuiDefaultDockArt {
 public:
  CDockArt();

  void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect, wxAuiPaneInfo& pane) override;
  void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                      wxAuiPaneInfo& pane) override;
  void DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
};
