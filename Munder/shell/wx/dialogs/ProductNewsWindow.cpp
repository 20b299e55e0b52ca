// The splash or news page chosen and shown through the page viewer, and the download started afterwards.
#include "shell/wx/ProductNewsWindow.h"

#include <wx/app.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "base/AppPaths.h"
#include "net/HttpsFetcher.h"
#include "shell/ProductNews.h"
#include "shell/wx/NewsDialog.h"
#include "shell/wx/PageViewer.h"
#include "ui/ProfileStore.h"

namespace {

CNewsDownloadThread& Downloads() {
  static CNewsDownloadThread thread(std::make_unique<tellmar::net::CurlHttpsFetcher>());
  return thread;
}

}  // namespace

void ShowProductNews(wxWindow* parent, bool forced, tellmar::ui::IProfileStore& profile,
                     const std::function<void()>& beforeWindow) {
  const CNewsFiles files = CNewsFiles::For(tellmar::InstallFolder(), tellmar::CacheFolder());
  const std::optional<std::string> page =
      ChooseNewsPage(profile, files, IsPageViewerAvailable(), forced, static_cast<std::int64_t>(std::time(nullptr)));
  if (page) {
    if (beforeWindow) beforeWindow();
    // The window comes at once; the web engine and the page follow in it.
    CNewsDialog dialog(parent, tellmar::InstallFolder() + "/tellmar.svg");
    dialog.ShowWaiting(std::chrono::seconds(2));
    // A window the user closed while it waited stays closed.
    IPageViewer* viewer = dialog.IsShown() ? PageViewerOrMessage() : nullptr;
    if (viewer != nullptr) {
      dialog.ShowPage(viewer->LoadNewsPage(dialog.PageArea(), *page));
      if (dialog.IsShown()) dialog.ShowModal();
    }
  }
  const std::string address = profile.GetProfileString(kNewsSection, kNewsAddress, "");
  (void)Downloads().Start(address, files, ReadNewsTime(profile, kNewsLastTime), [&profile](const CNewsValues& values) {
    // The profile belongs to the user-interface thread.
    if (wxTheApp) wxTheApp->CallAfter([&profile, values] { StoreNewsValues(profile, values); });
  });
}

void StopNewsDownload() { Downloads().Stop(); }
