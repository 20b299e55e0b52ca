// The splash and product news: which page a start shows, how its window is sized, and the download of a newer page.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tellmar::net {
class IHttpsFetcher;
}
namespace tellmar::ui {
class IProfileStore;
}

/// The three page files: the splash page comes with the program; the news
/// page and its download in progress are the user's, in the cache folder.
struct CNewsFiles {
  std::string splashPage;  ///< install folder "/splash.mht"
  std::string newsPage;    ///< cache folder "/news.mht"
  std::string tempPage;    ///< cache folder "/news_tmp.mht"

  static CNewsFiles For(const std::string& installFolder, const std::string& cacheFolder);
};

/// The News values of the user profile.
inline constexpr char kNewsSection[] = "News";
inline constexpr char kNewsShowNews[] = "ShowNews";
inline constexpr char kNewsLastTime[] = "LastTime";
inline constexpr char kNewsExpires[] = "Expires";
/// The https address of the news page; empty (the default): nothing is fetched.
inline constexpr char kNewsAddress[] = "Address";

/// 1 January 2038 00:00 local time: the expiry of a page the server gave none.
std::int64_t DefaultNewsExpires();
/// 1 January 1975 00:00 local time: the age of a page the server gave none.
std::int64_t DefaultNewsLastModified();

/// A 4-byte time value of the News section; nothing when missing or of another length.
std::optional<std::int64_t> ReadNewsTime(tellmar::ui::IProfileStore& profile, const char* entry);

/// The page a start shows (`forced`: the Product News command), or nothing.
/// Unless forced, ShowNews 0 shows nothing; a shown page sets ShowNews to 0.
/// The news page while it exists and has not expired (`now` before Expires),
/// else the splash page. Nothing without a viewer.
std::optional<std::string> ChooseNewsPage(tellmar::ui::IProfileStore& profile, const CNewsFiles& files,
                                          bool viewerAvailable, bool forced, std::int64_t now);

/// Whether a page with the server's Last-Modified `lastModified` and length
/// is wanted: always when no page was stored before, else only when newer.
bool WantNewsPage(std::optional<std::int64_t> storedLastTime, std::int64_t lastModified);

/// What a complete download leaves in the profile.
struct CNewsValues {
  std::int64_t lastTime = 0;
  std::int64_t expires = 0;
};

/// Writes LastTime and Expires and sets ShowNews to 1.
void StoreNewsValues(tellmar::ui::IProfileStore& profile, const CNewsValues& values);

/// One download of `url`: a wanted, complete page goes to the temporary
/// file and then replaces the news page in one rename. The values to store
/// on success; nothing when the page was not wanted or did not arrive whole,
/// leaving the stored page as it was.
std::optional<CNewsValues> DownloadNewsPage(tellmar::net::IHttpsFetcher& fetcher, const std::string& url,
                                            const CNewsFiles& files, std::optional<std::int64_t> storedLastTime);

/// The news download in the background. One at a time: a start while one
/// runs is ignored. Stop (and the destructor) end a running download soon
/// and wait for it.
class CNewsDownloadThread {
 public:
  using Done = std::function<void(const CNewsValues&)>;
  explicit CNewsDownloadThread(std::unique_ptr<tellmar::net::IHttpsFetcher> fetcher);
  ~CNewsDownloadThread();
  CNewsDownloadThread(const CNewsDownloadThread&) = delete;
  CNewsDownloadThread& operator=(const CNewsDownloadThread&) = delete;

  /// Starts a download of `url` unless it is empty or one runs; `done` gets
  /// the values to store, on the download's thread. True when started.
  bool Start(const std::string& url, const CNewsFiles& files, std::optional<std::int64_t> storedLastTime, Done done);
  /// Ends a running download soon and waits for it.
  void Stop();
  /// Waits for a running download to end (tests).
  void Wait();

 private:
  std::unique_ptr<tellmar::net::IHttpsFetcher> fetcher_;
  std::mutex mutex_;
  std::thread thread_;
  bool running_ = false;
};

/// The size of the news window once its page has loaded.
struct CNewsWindowSize {
  int width = 0;
  int height = 0;
  bool centre = false;  ///< centre on the parent (a FORMAT size was given)
};

/// What the sizing needs to know of the window and its page.
struct CNewsSizing {
  int windowWidth = 0, windowHeight = 0;  ///< the dialog's whole window
  int viewWidth = 0, viewHeight = 0;      ///< the page's view
  int viewLeft = 0, viewTop = 0;          ///< the view's offset in the dialog
  int scrollWidth = 0, scrollHeight = 0;  ///< the page body's scroll size
  int desktopWidth = 0, desktopHeight = 0;
  int captionHeight = 0;
  /// The content of the page's first META named exactly "FORMAT", when it has one.
  std::optional<std::string> formatContent;
};

/// The FORMAT content's size: the numbers after "width:" and "height:", in
/// any case, blanks allowed before the digits; a missing one keeps the
/// size computed from the page.
CNewsWindowSize NewsWindowSize(const CNewsSizing& sizing);
