// The About box: the program's name, version and picture, and a link to the maker's web site.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>

class wxHyperlinkCtrl;
class wxStaticText;

/// "About Tellmar": the version text reads "Version " and the program's file
/// version; the link carries the maker's invitation and opens the maker's web
/// site in the desktop's browser.
class CAboutDlg : public wxDialog {
 public:
  /// `iconFile` is the program's scalable picture (left out when missing).
  CAboutDlg(wxWindow* parent, const std::string& fileVersion, const std::string& iconFile);

  wxStaticText* GetVersionText() const { return version_; }
  wxHyperlinkCtrl* GetLink() const { return link_; }

  /// Opens the link's address when it is clicked (reporting a failure);
  /// without it the toolkit opens it.
  std::function<void(const std::string& address)> openAddress;

 private:
  wxStaticText* version_ = nullptr;
  wxHyperlinkCtrl* link_ = nullptr;
};
