// The page area: an own multiple-document client that holds page windows, maximised, cascaded or tiled, with painted captions.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <vector>

#include "ui/CaptionButton.h"

namespace tellmar::ui {

class CPageArea;

/// One window of the page area. While the area is not maximised it has a
/// caption painted with the caption ramp (top to bottom) and its title in
/// white, with minimise, maximise and close buttons; a drag on the caption
/// moves it and a drag on its border resizes it (the pointer shows which
/// way), never below `kMinimumSize`. Its content fills the rest
/// (`GetContentRect`); a derived class lays out its children there.
class CPageWindow : public wxPanel {
 public:
  static constexpr int kCaptionHeight = 20;
  /// The border a drag resizes, and how far along each side a corner reaches.
  static constexpr int kBorder = 4;
  static constexpr int kCorner = 16;
  static constexpr int kMinimumWidth = 160;
  static constexpr int kMinimumHeight = kCaptionHeight + 40;

  explicit CPageWindow(CPageArea& area);
  ~CPageWindow() override;

  CPageArea& GetArea() { return area_; }
  /// The title shown in the caption (and by the tab bar and Window menu).
  void SetCaption(const wxString& caption);
  const wxString& GetCaption() const { return caption_; }
  /// Hidden by Minimize until activated again.
  bool IsMinimized() const { return minimized_; }
  /// Where the content goes: the whole window while maximised, else below the caption.
  wxRect GetContentRect() const;
  /// The border whose resize pointer shows (PageBorder bits), none over the rest.
  unsigned GetPointerBorder() const { return pointerBorder_; }
  /// The close button or command: the derived window decides (it may ask to save).
  virtual void RequestClose() {}

 protected:
  /// The content's place changed: lay the children out again.
  virtual void LayoutContent() {}

 private:
  friend class CPageArea;
  bool HasCaption() const;
  wxRect ButtonRect(int index) const;  ///< 0 close, 1 maximise, 2 minimise
  int ButtonAt(const wxPoint& point) const;
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  /// The border under a point (PageBorder bits), none while maximised.
  unsigned BorderAt(const wxPoint& point) const;
  void ShowBorderCursor(unsigned edges);

  CPageArea& area_;
  wxString caption_;
  bool dragging_ = false;
  wxPoint dragStart_;
  int pressedButton_ = -1;
  unsigned resizing_ = 0;  ///< the border being dragged (PageBorder bits)
  unsigned pointerBorder_ = 0;
  wxRect resizeStart_;   ///< the window's place when the drag began
  wxPoint resizeMouse_;  ///< the pointer then, on the screen
  bool minimized_ = false;
};

/// The own multiple-document client: page windows in z-order (the active
/// window on top), one of them active. New windows open maximised: the
/// active window fills the area and the others wait hidden behind it.
/// Cascade and tile give each shown window a place with a caption; a
/// minimised window is hidden (its tab in the tab bar brings it back).
class CPageArea : public wxPanel {
 public:
  explicit CPageArea(wxWindow* parent, wxWindowID id = wxID_ANY);
  /// The page windows go first, while the area's lists still exist.
  ~CPageArea() override;

  /// A new page window (already a child of this area) joins on top and is activated.
  void AddWindow(CPageWindow* window);
  /// The window is going: it leaves the z-order and, when it was active, the
  /// next shown window is activated (with only minimised windows left, the
  /// top one becomes active without showing).
  void RemoveWindow(CPageWindow* window);
  /// Shows the window (also a minimised one), raises it to the top and makes it active.
  void Activate(CPageWindow* window);
  CPageWindow* GetActive() const { return active_; }
  /// Every page window, the top (active) first, shown or not.
  const std::vector<CPageWindow*>& GetZOrder() const { return zOrder_; }
  /// Hides the window; when it was active the next shown window is
  /// activated. The number of shown windows left.
  int Minimize(CPageWindow* window);

  bool IsMaximized() const { return maximized_; }
  /// Every shown window fills the area; only the active one is seen.
  void Maximize();
  /// The shown windows cascaded from the back to the active one in front.
  void Cascade();
  /// The shown windows tiled: `wide` one above another, else side by side.
  void Tile(bool wide);

  /// Called after the active window changed (either may be null).
  std::function<void(CPageWindow* activated, CPageWindow* deactivated)> onActivate;

 private:
  friend class CPageWindow;
  std::vector<CPageWindow*> ShownWindows(bool backFirst) const;
  void PlaceMaximized();
  void SetActive(CPageWindow* window);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);

  std::vector<CPageWindow*> zOrder_;
  CPageWindow* active_ = nullptr;
  bool maximized_ = true;
};

}  // namespace tellmar::ui
