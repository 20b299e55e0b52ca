// The window of an HTML view: the editing component's window with the view attached and the Edit commands routed to it.
#pragma once

#include <memory>

#include "htmledit/wx/HtmlEditCtrl.h"
#include "views/ZorvekHtmlView.h"

/// Shows an HTML view (the design view) in a window. The window owns the view
/// and the editing component; the view hosts the component from the start.
/// The Edit menu's commands and their updates that reach this window (the
/// frame routes them to the window with the focus) go to the view; taking
/// the focus activates the view. While the user types, the mouse pointer
/// hides until the mouse moves.
class CHtmlViewCtrl : public tellmar::htmledit::HtmlEditCtrl, private IHtmlViewWindow {
 public:
  CHtmlViewCtrl(wxWindow* parent, std::unique_ptr<CZorvekHtmlView> view, wxWindowID id = wxID_ANY);
  ~CHtmlViewCtrl() override;

  CZorvekHtmlView& GetView() { return *view_; }

 private:
  // IHtmlViewWindow
  void HideMousePointer() override;
  void GetClientAreaSize(int& width, int& height) override;
  bool HasFocusWithin() override;
  void ActivateView() override;
  void TakeFocus() override;
  void ScreenToClientPoint(int& x, int& y) override;
  void ShowPicturesFrom(const std::vector<std::string>& folders) override;
  void PostStep(std::function<void()> step) override;

  void OnMenu(wxCommandEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnMotion(wxMouseEvent& event);

  std::unique_ptr<CZorvekHtmlView> view_;
  bool pointerHidden_ = false;
};
