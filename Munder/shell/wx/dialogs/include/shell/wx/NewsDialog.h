// The splash and product-news window on a web view, and the entry points that show it and start the news download.
#pragma once

#include <string>

#include <wx/dialog.h>

class CNewsDownloadThread;
class wxWebView;
namespace tellmar::ui {
class IProfileStore;
}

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

/// True when a web view can be made here (the news and HTML dialogs need one).
bool IsPageViewerAvailable();

/// At start (`forced` false) and for the Product News command (true): shows
/// the splash or news page when wanted, then starts the news download when
/// the user has set an address (News\Address). The download's values reach
/// the profile on the user-interface thread.
void ShowProductNews(wxWindow* parent, bool forced, tellmar::ui::IProfileStore& profile);

/// Ends a running news download and waits for it; called at exit.
void StopNewsDownload();
