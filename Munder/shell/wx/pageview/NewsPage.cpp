// The splash and news page: the archive's page shown without its scripts, measured with its FORMAT meta.
#include "shell/wx/NewsPage.h"

#include <wx/utils.h>
#include <wx/webview.h>

#include "base/File.h"
#include "shell/MhtmlPage.h"
#include "shell/wx/WebPageLoad.h"

namespace {

constexpr std::chrono::seconds kLoadLimit{15};

// The window's text when the page itself cannot be shown (our own message: no mark-up in it).
std::string RefusedPage(const std::string& message) {
  return "<html><head><meta name=\"FORMAT\" content=\"width:440;height:220\"></head>"
         "<body style=\"font-family:sans-serif;margin:24px\"><p>" +
         message + "</p></body></html>";
}

std::string PageText(const std::string& pageFile) {
  auto bytes = tellmar::ReadWholeFile(pageFile, {.maxBytes = 8u << 20});
  // A missing or unreadable page still opens the window, as a blank one; a
  // page refused says why.
  if (!bytes.ok()) return "<html><body></body></html>";
  auto built = MhtmlToPage(*bytes);
  if (built.ok()) return std::move(built).value();
  if (built.status().kind() == tellmar::ErrorKind::NotFound) return "<html><body></body></html>";
  return RefusedPage(built.status().message());
}

}  // namespace

NewsPageView LoadNewsPage(wxWindow* parent, const std::string& pageFile) {
  NewsPageView page;
  auto* view = wxWebView::New(parent, 1206, wxString(), wxPoint(0, 0), parent->GetClientSize());
  page.view = view;
  // Under what the window shows until the page has loaded: a blank view
  // never stands in for the window's own text.
  view->Lower();
  DisablePageScripts(view);
  view->EnableContextMenu(false);
  // The page stays put: its links go to the desktop's browser.
  view->Bind(wxEVT_WEBVIEW_NAVIGATING, [](wxWebViewEvent& event) {
    const wxString url = event.GetURL();
    if (url == kTextPageUrl || url.StartsWith("about:") || url.StartsWith("data:")) return;
    event.Veto();
    if (url.StartsWith("https://") || url.StartsWith("http://")) wxLaunchDefaultBrowser(url);
  });
  view->Bind(wxEVT_WEBVIEW_NEWWINDOW, [](wxWebViewEvent& event) {
    if (event.GetURL().StartsWith("https://") || event.GetURL().StartsWith("http://"))
      wxLaunchDefaultBrowser(event.GetURL());
  });
  view->SetPage(wxString::FromUTF8(PageText(pageFile)), kTextPageUrl);
  page.loaded = WaitForPage(view, kTextPageUrl, kLoadLimit) == PageLoad::Loaded;
  std::string meta;
  bool hasMeta = false;
  page.measured =
      page.loaded && ReadPageMetrics(view, &page.scrollWidth, &page.scrollHeight, "FORMAT", &meta, &hasMeta);
  if (page.measured && hasMeta) page.formatContent = meta;
  return page;
}
