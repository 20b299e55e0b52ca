// The splash and news window: the archive's page shown without its scripts, sized by its FORMAT meta.
#include "shell/wx/NewsDialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "base/File.h"
#include "base/ProductTitle.h"
#include "shell/MhtmlPage.h"
#include "shell/ProductNews.h"
#include "shell/wx/WebPageLoad.h"

namespace {

constexpr std::chrono::seconds kLoadLimit{15};

// The window's text when the page itself cannot be shown (our own message: no mark-up in it).
std::string RefusedPage(const std::string& message) {
  return "<html><head><meta name=\"FORMAT\" content=\"width:440;height:220\"></head>"
         "<body style=\"font-family:sans-serif;margin:24px\"><p>" +
         message + "</p></body></html>";
}

}  // namespace

CNewsDialog::CNewsDialog(wxWindow* parent, const std::string& pageFile)
    : wxDialog(parent, wxID_ANY, tellmar::kProductTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      pageFile_(pageFile) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  view_ = wxWebView::New(this, 1206);
  DisablePageScripts(view_);
  view_->EnableContextMenu(false);
  sizer->Add(view_, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 8);
  sizer->Add(buttons, 0, wxEXPAND);
  SetSizer(sizer);
  SetSize(FromDIP(wxSize(560, 420)));
  // The page stays put: its links go to the desktop's browser.
  view_->Bind(wxEVT_WEBVIEW_NAVIGATING, [](wxWebViewEvent& event) {
    const wxString url = event.GetURL();
    if (url == kTextPageUrl || url.StartsWith("about:") || url.StartsWith("data:")) return;
    event.Veto();
    if (url.StartsWith("https://") || url.StartsWith("http://")) wxLaunchDefaultBrowser(url);
  });
  view_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [](wxWebViewEvent& event) {
    if (event.GetURL().StartsWith("https://") || event.GetURL().StartsWith("http://"))
      wxLaunchDefaultBrowser(event.GetURL());
  });
}

bool CNewsDialog::Prepare() {
  auto bytes = tellmar::ReadWholeFile(pageFile_, {.maxBytes = 8u << 20});
  // A missing or unreadable page still opens the window, as a blank one; a page refused
  // says why.
  std::string page = "<html><body></body></html>";
  if (bytes.ok()) {
    auto built = MhtmlToPage(*bytes);
    if (built.ok()) {
      page = std::move(built).value();
    } else if (built.status().kind() != tellmar::ErrorKind::NotFound) {
      page = RefusedPage(built.status().message());
    }
  }
  view_->SetPage(wxString::FromUTF8(page), kTextPageUrl);
  const bool loaded = WaitForPage(view_, kTextPageUrl, kLoadLimit) == PageLoad::Loaded;
  CNewsSizing sizing;
  GetSize(&sizing.windowWidth, &sizing.windowHeight);
  view_->GetSize(&sizing.viewWidth, &sizing.viewHeight);
  view_->GetPosition(&sizing.viewLeft, &sizing.viewTop);
  const wxRect desktop = wxDisplay(this).GetClientArea();
  sizing.desktopWidth = desktop.width;
  sizing.desktopHeight = desktop.height;
  sizing.captionHeight = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this);
  if (sizing.captionHeight < 0) sizing.captionHeight = 24;
  std::string meta;
  bool hasMeta = false;
  if (loaded && ReadPageMetrics(view_, &sizing.scrollWidth, &sizing.scrollHeight, "FORMAT", &meta, &hasMeta)) {
    if (hasMeta) sizing.formatContent = meta;
    const CNewsWindowSize size = NewsWindowSize(sizing);
    SetSize(size.width, size.height);
    if (size.centre) CentreOnParent();
  }
  return loaded;
}
