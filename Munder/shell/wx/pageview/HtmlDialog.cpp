// The HTML dialog: the page's script bridge over a script message channel, the load waited for, caption and size from the page.
#include "shell/wx/HtmlDialog.h"

#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "base/VisibleText.h"
#include "shell/wx/WebPageLoad.h"

namespace {

constexpr std::chrono::seconds kLoadLimit{15};

std::string FileUrl(const std::string& path) {
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      url += static_cast<char>(c);
    } else {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      url += buffer;
    }
  }
  return url;
}

}  // namespace

CHtmlDialog::CHtmlDialog(wxWindow* parent, const std::string& url, const std::vector<std::string>& roots,
                         const std::string* argument, std::string* result)
    : wxDialog(parent, wxID_ANY, "HTML Dialog"), url_(url), roots_(roots), external_(result) {
  pagePath_ = HtmlDialogPagePath(url_, roots_);
  view_ = wxWebView::New();
  view_->Create(this, wxID_ANY);
  view_->EnableContextMenu(false);
  (void)view_->AddScriptMessageHandler(kHtmlDialogChannel);
  (void)view_->AddUserScript(wxString::FromUTF8(HtmlDialogBridgeScript(argument)), wxWEBVIEW_INJECT_AT_DOCUMENT_START);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(view_, 1, wxEXPAND);
  SetSizer(sizer);
  SetClientSize(FromDIP(wxSize(372, 190)));
  view_->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, [this](wxWebViewEvent& event) {
    external_.OnMessage(event.GetString().utf8_string());
    if (external_.CloseRequested() && prepared_ && IsModal()) EndModal(wxID_CANCEL);
  });
  // Only the dialog's own page: no other place, no new windows.
  view_->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& event) {
    const std::string target = event.GetURL().utf8_string();
    if (target == kTextPageUrl || target.rfind("about:", 0) == 0 || target.rfind("data:", 0) == 0) return;
    const std::optional<std::string> path = HtmlDialogPagePath(target, roots_);
    if (!path || !pagePath_ || *path != *pagePath_) event.Veto();
  });
  view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [](wxWebViewEvent&) {});
  // Only the desktop asks a dialog to close (the page's Close() ends it directly): the user
  // closed the window.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    closedByUser_ = true;
    event.Skip();
  });
}

void CHtmlDialog::ShowErrorPage() {
  view_->SetPage(wxString::FromUTF8(HtmlDialogErrorPage(url_)), kTextPageUrl);
  (void)WaitForPage(view_, kTextPageUrl, kLoadLimit);
}

bool CHtmlDialog::Prepare() {
  // The dialog waits hidden for its page: meanwhile nothing else takes input, as under the
  // dialog itself, so that nothing closes the page or the program under its tool.
  const wxWindowDisabler others(this);
  const wxBusyCursor busy;
  if (!pagePath_) {
    ShowErrorPage();
  } else {
    const std::string page = FileUrl(*pagePath_);
    view_->LoadURL(page);
    const PageLoad load = WaitForPage(view_, page, kLoadLimit);
    pageLoaded_ = load == PageLoad::Loaded;
    // A page that never finished may hold its web process with a script that never ends.
    if (load == PageLoad::TimedOut) EndPageProcess(view_);
    if (!pageLoaded_) ShowErrorPage();
  }
  int width = 0, height = 0;
  bool measured = ReadPageMetrics(view_, &width, &height);
  if (!measured && pageLoaded_) {
    // The page's own script held it past the limit, and its process was ended.
    pageLoaded_ = false;
    ShowErrorPage();
    measured = ReadPageMetrics(view_, &width, &height);
  }
  SetTitle(wxString::FromUTF8(tellmar::VisibleText(HtmlDialogCaption(view_->GetCurrentTitle().utf8_string()))));
  if (measured && width > 0 && height > 0) SetClientSize(width, height);
  CentreOnParent();
  prepared_ = true;
  return !external_.CloseRequested();
}
