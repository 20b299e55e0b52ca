// The splash and product-news window on a web view.
#pragma once

#include <string>

#include <wx/dialog.h>

class wxWebView;

/// A resizable window with the page and an OK button; scripts in the page
/// do not run and its links open in the desktop's browser.
class CNewsDialog : public wxDialog {
 public:
  CNewsDialog(wxWindow* parent, const std::string& pageFile);
  /// Loads the page and sizes the window to it; false when it did not load in time.
  bool Prepare();
  wxWebView* View() const { return view_; }

 private:
  std::string pageFile_;
  wxWebView* view_ = nullptr;
};
