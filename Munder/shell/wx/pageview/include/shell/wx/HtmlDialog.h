// The HTML dialog on a web view: a local page with window.external, shown once loaded and sized to its content.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "shell/HtmlDialogBridge.h"

class wxWebView;

class CHtmlDialog : public wxDialog {
 public:
  /// `argument` and `result` as the runner received them (either may be null).
  CHtmlDialog(wxWindow* parent, const std::string& url, const std::vector<std::string>& roots,
              const std::string* argument, std::string* result);
  /// Loads the page (or the error page), sets the caption and size; false
  /// when the page asked to close before it was shown.
  bool Prepare();
  wxWebView* View() const { return view_; }
  /// The page itself was shown, not the error page.
  bool PageLoaded() const { return pageLoaded_; }
  /// The user closed the window (its close button, the desktop's close), not the page.
  bool ClosedByUser() const { return closedByUser_; }

 private:
  void ShowErrorPage();

  std::string url_;
  std::vector<std::string> roots_;
  std::optional<std::string> pagePath_;
  CHtmlDlgExternal external_;
  wxWebView* view_ = nullptr;
  bool prepared_ = false;
  bool pageLoaded_ = false;
  bool closedByUser_ = false;
};
