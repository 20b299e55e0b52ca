// The splash and product news: the page a start shows, the news window's size, and the news download.
#include "shell/ProductNews.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "base/File.h"
#include "net/HttpsFetcher.h"
#include "ui/ProfileStore.h"

namespace {

// Picks the page a start shows and fetches newer news in the background. The profile ties both
// together: ChooseNewsPage clears the show flag once it has been used, and StoreNewsValues sets it
// again along with the page's times. A download goes to a temporary file and takes the stored
// page's place only when whole. CNewsDownloadThread runs one download at a time and passes the
// resulting times to a callback on its own thread.
std::int64_t LocalTime(int year) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = 0;
  when.tm_mday = 1;
  when.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&when));
}

// Opening it tells that the page can be read, not merely that the name is there.
bool FileExists(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Stores the low 32 bits, lowest byte first, whatever the machine's byte order: 258 becomes 2, 1,
// 0, 0. ReadNewsTime is the inverse.
void WriteNewsTime(tellmar::ui::IProfileStore& profile, const char* entry, std::int64_t value) {
  const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  const BYTE bytes[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                         static_cast<BYTE>(v >> 24)};
  (void)profile.WriteProfileBinary(kNewsSection, entry, bytes, 4);
}

// The number after `key` in `lowered`, blanks allowed before it.
std::optional<int> NumberAfter(const std::string& lowered, std::string_view key) {
  const std::size_t at = lowered.find(key);
  // A missing key gives nullopt, but a key without digits after it gives 0. "height: 420px" gives
  // 420, as reading stops at the first other character.
  if (at == std::string::npos) return std::nullopt;
  std::size_t i = at + key.size();
  while (i < lowered.size() && (lowered[i] == ' ' || lowered[i] == '\t')) ++i;
  long value = 0;
  for (; i < lowered.size() && lowered[i] >= '0' && lowered[i] <= '9'; ++i) {
    value = value * 10 + (lowered[i] - '0');
    if (value > 100000) value = 100000;  // no window is larger
  }
  return static_cast<int>(value);
}

}  // namespace

CNewsFiles CNewsFiles::For(const std::string& installFolder, const std::string& cacheFolder) {
  return {installFolder + "/splash.mht", cacheFolder + "/news.mht", cacheFolder + "/news_tmp.mht"};
}

std::int64_t DefaultNewsExpires() { return LocalTime(2038); }
std::int64_t DefaultNewsLastModified() { return LocalTime(1975); }

std::optional<std::int64_t> ReadNewsTime(tellmar::ui::IProfileStore& profile, const char* entry) {
  std::vector<BYTE> data;
  if (!profile.GetProfileBinary(kNewsSection, entry, &data) || data.size() != 4) return std::nullopt;
  // The top byte is widened before its shift, since 128 or more would not fit a signed int there.
  // The step through int32 below brings times before 1970 back as negative.
  const std::uint32_t v = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
  return static_cast<std::int64_t>(static_cast<std::int32_t>(v));
}

std::optional<std::string> ChooseNewsPage(tellmar::ui::IProfileStore& profile, const CNewsFiles& files,
                                          bool viewerAvailable, bool forced, std::int64_t now) {
  if (!viewerAvailable) return std::nullopt;
  // A missing flag counts as 1, so a first start shows a page. A forced call skips the flag but
  // still clears it.
  if (!forced && profile.GetProfileInt(kNewsSection, kNewsShowNews, 1) == 0) return std::nullopt;
  (void)profile.WriteProfileInt(kNewsSection, kNewsShowNews, 0);
  const std::int64_t expires = ReadNewsTime(profile, kNewsExpires).value_or(DefaultNewsExpires());
  if (FileExists(files.newsPage) && now < expires) return files.newsPage;
  return files.splashPage;
}

bool WantNewsPage(std::optional<std::int64_t> storedLastTime, std::int64_t lastModified) {
  // With no page stored yet any complete page is wanted, whether or not the
  // server says how long it is: the transfer itself tells a cut-off body.
  return !storedLastTime || lastModified > *storedLastTime;
}

// Setting the flag makes the next unforced ChooseNewsPage show a page again.
void StoreNewsValues(tellmar::ui::IProfileStore& profile, const CNewsValues& values) {
  WriteNewsTime(profile, kNewsLastTime, values.lastTime);
  (void)profile.WriteProfileInt(kNewsSection, kNewsShowNews, 1);
  WriteNewsTime(profile, kNewsExpires, values.expires);
}

std::optional<CNewsValues> DownloadNewsPage(tellmar::net::IHttpsFetcher& fetcher, const std::string& url,
                                            const CNewsFiles& files, std::optional<std::int64_t> storedLastTime) {
  CNewsValues values;
  std::FILE* out = nullptr;
  const auto check = [&](const tellmar::net::HttpsHead& head) {
    // Without a usable date the page counts as from 1975. It is then taken when nothing is stored,
    // but does not replace a page stored with a later or the same time.
    values.lastTime = tellmar::net::ParseHttpDate(head.lastModified).value_or(DefaultNewsLastModified());
    values.expires = tellmar::net::ParseHttpDate(head.expires).value_or(DefaultNewsExpires());
    if (!WantNewsPage(storedLastTime, values.lastTime)) return false;
    std::error_code ec;
    // The error is not looked at, because fopen fails in turn if the folder is missing.
    std::filesystem::create_directories(std::filesystem::path(files.tempPage).parent_path(), ec);
    out = std::fopen(files.tempPage.c_str(), "wbe");
    return out != nullptr;
  };
  const auto sink = [&](std::string_view chunk) {
    return out && std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
  };
  const tellmar::net::HttpsDownload result = fetcher.Get(url, check, sink);
  // Still null when check turned the page down or could not open the file; nothing was written
  // then.
  if (!out) return std::nullopt;
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // unfinished file.
  const bool written = std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
  // Kept apart from the test above so that the file is closed even when flushing failed.
  const bool closed = std::fclose(out) == 0;
  // An incomplete page stays in the temporary file; the stored one is kept.
  if (!result.Complete() || !written || !closed) return std::nullopt;
  // CNewsFiles::For puts both names in the cache folder, so the rename replaces the old page in
  // one step.
  if (std::rename(files.tempPage.c_str(), files.newsPage.c_str()) != 0) return std::nullopt;
  return values;
}

CNewsDownloadThread::CNewsDownloadThread(std::unique_ptr<tellmar::net::IHttpsFetcher> fetcher)
    : fetcher_(std::move(fetcher)) {}

// The thread uses this object's members, so it must have ended before they go.
CNewsDownloadThread::~CNewsDownloadThread() { Stop(); }

bool CNewsDownloadThread::Start(const std::string& url, const CNewsFiles& files,
                                std::optional<std::int64_t> storedLastTime, Done done) {
  if (url.empty() || !fetcher_) return false;
  std::lock_guard lock(mutex_);
  if (running_) return false;
  // A finished thread stays joinable, and assigning over it would end the program. Joining under
  // the lock cannot block for long: running_ is false, so the thread has already given up the
  // mutex.
  if (thread_.joinable()) thread_.join();
  running_ = true;
  thread_ = std::thread([this, url, files, storedLastTime, done = std::move(done)] {
    const std::optional<CNewsValues> values = DownloadNewsPage(*fetcher_, url, files, storedLastTime);
    // Runs on the download thread without the mutex. As running_ is still true, a Start from here
    // returns false; a Wait or Stop from here would have the thread join itself.
    if (values && done) done(*values);
    std::lock_guard lock(mutex_);
    running_ = false;
  });
  return true;
}

void CNewsDownloadThread::Stop() {
  if (fetcher_) fetcher_->Cancel();
  Wait();
}

void CNewsDownloadThread::Wait() {
  std::thread finished;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but joined after it, because the thread needs the mutex to clear
    // running_ at its end.
    finished = std::move(thread_);
  }
  if (finished.joinable()) finished.join();
}

CNewsWindowSize NewsWindowSize(const CNewsSizing& s) {
  if (!s.formatContent) return {s.scrollWidth + 50, s.scrollHeight + 100, false};
  CNewsWindowSize size;
  // Frame, margins on both sides and content: window 640, view 600, left 10 and scroll width 500
  // give 40 + 20 + 500 = 560.
  size.width = s.windowWidth - s.viewWidth + 2 * s.viewLeft + s.scrollWidth;
  size.height = s.windowHeight - s.viewHeight + 2 * s.viewTop + s.scrollHeight;
  if (size.width > s.desktopWidth) size.width = s.desktopWidth;
  if (size.height > s.desktopHeight - 2 * s.captionHeight) size.height = s.desktopHeight - 2 * s.captionHeight;
  std::string lowered = *s.formatContent;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Sizes named in the content replace the measured ones, after the desktop limits above were
  // applied.
  if (auto h = NumberAfter(lowered, "height:")) size.height = *h;
  if (auto w = NumberAfter(lowered, "width:")) size.width = *w;
  size.centre = true;
  return size;
}
