// The splash and product-news window: shown at once with the program's name, then with the page.
#pragma once

#include <chrono>
#include <string>

#include <wx/dialog.h>

#include "shell/wx/PageViewer.h"

class wxPanel;

/// The window of the splash or news page: caption "Zorvek Tellmar", the page
/// above an OK button, resizable. The page's web view takes seconds to come
/// on a busy machine, so the window shows at once, centred, with the
/// program's picture and name, and the page then takes their place and sizes
/// the window. Closed while it waits (OK, Escape, the close button), it only
/// hides: its caller leaves it closed.
class CNewsDialog : public wxDialog {
 public:
  /// `iconFile` is the program's scalable picture (left out when missing).
  CNewsDialog(wxWindow* parent, const std::string& iconFile);

  /// Shows the window, centred, and returns once it has been drawn (or
  /// after `limit`); not modal yet.
  void ShowWaiting(std::chrono::milliseconds limit);
  /// Where the page's view goes (the area above the button).
  wxWindow* PageArea() const;
  /// Puts the page in place of the program's name and sizes the window by
  /// it (by its FORMAT meta when it has one, centred; else by its content).
  void ShowPage(const NewsPageView& page);

 private:
  void OnAreaSize(wxSizeEvent& event);

  wxPanel* area_ = nullptr;
  wxPanel* waiting_ = nullptr;
  wxWindow* page_ = nullptr;
};
