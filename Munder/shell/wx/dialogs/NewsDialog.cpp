// The splash and news window: the archive's page shown without its scripts, sized by its FORMAT meta, and the download started afterwards.
#include "shell/wx/NewsDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <ctime>
#include <memory>

#include "base/AppPaths.h"
#include "base/File.h"
#include "net/HttpsFetcher.h"
#include "shell/MhtmlPage.h"
#include "shell/ProductNews.h"
#include "shell/wx/WebPageLoad.h"
#include "ui/ProfileStore.h"

namespace {

constexpr std::chrono::seconds kLoadLimit{15};

CNewsDownloadThread& Downloads() {
  static CNewsDownloadThread thread(std::make_unique<tellmar::net::CurlHttpsFetcher>());
  return thread;
}

}  // namespace

bool IsPageViewerAvailable() { return wxWebView::IsBackendAvailable(wxWebViewBackendDefault); }

CNewsDialog::CNewsDialog(wxWindow* parent, const std::string& pageFile)
    : wxDialog(parent, wxID_ANY, "Zorvek Tellmar", wxDefaultPosition, wxDefaultSize,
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
    if (event.GetURL().StartsWith("https://") || event.GetURL().StartsWith("http://")) wxLaunchDefaultBrowser(event.GetURL());
  });
}

bool CNewsDialog::Prepare() {
  auto bytes = tellmar::ReadWholeFile(pageFile_, {.maxBytes = 8u << 20});
  std::optional<std::string> page = bytes.ok() ? MhtmlToPage(*bytes) : std::nullopt;
  // A missing or unreadable page still opens the window, as a blank one.
  view_->SetPage(wxString::FromUTF8(page.value_or("<html><body></body></html>")), kTextPageUrl);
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

void ShowProductNews(wxWindow* parent, bool forced, tellmar::ui::IProfileStore& profile) {
  const CNewsFiles files = CNewsFiles::For(tellmar::InstallFolder(), tellmar::CacheFolder());
  const std::optional<std::string> page =
      ChooseNewsPage(profile, files, IsPageViewerAvailable(), forced, static_cast<std::int64_t>(std::time(nullptr)));
  if (page) {
    CNewsDialog dialog(parent, *page);
    (void)dialog.Prepare();
    dialog.ShowModal();
  }
  const std::string address = profile.GetProfileString(kNewsSection, kNewsAddress, "");
  (void)Downloads().Start(address, files, ReadNewsTime(profile, kNewsLastTime), [&profile](const CNewsValues& values) {
    // The profile belongs to the user-interface thread.
    if (wxTheApp) wxTheApp->CallAfter([&profile, values] { StoreNewsValues(profile, values); });
  });
}

void StopNewsDownload() { Downloads().Stop(); }
