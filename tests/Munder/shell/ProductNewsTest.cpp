// The splash and news rules: the page a start shows, the window size, and downloads against a scripted fetcher.
#include "shell/ProductNews.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MemoryProfile.h"
#include "HttpsTestServer.h"
#include "TempDir.h"
#include "base/File.h"
#include "net/HttpsFetcher.h"
#include "shell/MhtmlPage.h"

namespace {

using tellmar::net::HttpsDownload;
using tellmar::net::HttpsHead;
using tellmar::test::MemoryProfile;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

/// Answers with a scripted head and body; `cut` bytes of the body never arrive.
class ScriptedFetcher : public tellmar::net::IHttpsFetcher {
 public:
  HttpsDownload Get(const std::string& url, const tellmar::net::HttpsHeadCheck& check,
                    const tellmar::net::HttpsBodySink& sink) override {
    urls.push_back(url);
    HttpsDownload result;
    result.head = head;
    if (!check(head)) {
      result.declined = true;
      return result;
    }
    const std::string sent = body.substr(0, body.size() - cut);
    if (!sink(sent)) result.failure = tellmar::net::FetchFailure::Failed;
    result.received = sent.size();
    if (cut > 0) result.failure = tellmar::net::FetchFailure::Failed;
    return result;
  }
  void Cancel() override {}

  HttpsHead head{200, "", "", std::nullopt};
  std::string body;
  std::size_t cut = 0;
  std::vector<std::string> urls;
};

class ProductNewsTest : public ::testing::Test {
 protected:
  tellmar::testing::TempDir install_{"install"};
  tellmar::testing::TempDir cache_{"cache"};
  CNewsFiles files_ = CNewsFiles::For(install_.path().string(), cache_.path().string() + "/news");
  MemoryProfile profile_;
  ScriptedFetcher fetcher_;
};

TEST_F(ProductNewsTest, StartShowsTheRightPageOnce) {
  const std::int64_t now = 1'700'000'000;
  // No viewer: nothing, and ShowNews stays.
  EXPECT_EQ(ChooseNewsPage(profile_, files_, false, false, now), std::nullopt);
  EXPECT_EQ(profile_.ints.count({"News", "ShowNews"}), 0u);
  // First start: the splash page, once.
  EXPECT_EQ(ChooseNewsPage(profile_, files_, true, false, now), files_.splashPage);
  EXPECT_EQ(ChooseNewsPage(profile_, files_, true, false, now), std::nullopt);
  // The Product News command shows it all the same.
  EXPECT_EQ(ChooseNewsPage(profile_, files_, true, true, now), files_.splashPage);
  // A stored page that has not expired is shown; an expired one gives the splash page.
  std::filesystem::create_directories(cache_.path() / "news");
  WriteFile(files_.newsPage, "news");
  StoreNewsValues(profile_, {now - 10, now + 10});
  EXPECT_EQ(ChooseNewsPage(profile_, files_, true, false, now), files_.newsPage);
  StoreNewsValues(profile_, {now - 10, now});
  EXPECT_EQ(ChooseNewsPage(profile_, files_, true, false, now), files_.splashPage);
}

TEST_F(ProductNewsTest, DownloadKeepsOnlyNewerCompletePages) {
  const std::string url = "https://news.example/tellmarnews/1213.mht";
  fetcher_.head.lastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
  fetcher_.head.expires = "Thu, 01 Dec 2033 16:00:00 GMT";
  fetcher_.body = "first page";
  fetcher_.head.contentLength = fetcher_.body.size();
  // First download, nothing stored: the page is kept with the server's dates.
  auto values = DownloadNewsPage(fetcher_, url, files_, std::nullopt);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->lastTime, 784111777);
  EXPECT_EQ(values->expires, 2017065600);
  EXPECT_EQ(ReadFile(files_.newsPage), "first page");
  EXPECT_FALSE(std::filesystem::exists(files_.tempPage));

  // The same age again is not wanted; nothing is written.
  fetcher_.body = "same age";
  EXPECT_FALSE(DownloadNewsPage(fetcher_, url, files_, values->lastTime));
  EXPECT_EQ(ReadFile(files_.newsPage), "first page");

  // A newer page cut short stays in the temporary file.
  fetcher_.head.lastModified = "Mon, 07 Nov 1994 08:49:37 GMT";
  fetcher_.body = "second page";
  fetcher_.head.contentLength = fetcher_.body.size();
  fetcher_.cut = 3;
  EXPECT_FALSE(DownloadNewsPage(fetcher_, url, files_, values->lastTime));
  EXPECT_EQ(ReadFile(files_.newsPage), "first page");

  // Whole, with no length given, it replaces the stored page.
  fetcher_.cut = 0;
  fetcher_.head.contentLength.reset();
  values = DownloadNewsPage(fetcher_, url, files_, values->lastTime);
  ASSERT_TRUE(values);
  EXPECT_EQ(ReadFile(files_.newsPage), "second page");

  // The dates a server leaves out take their defaults.
  fetcher_.head.lastModified.clear();
  fetcher_.head.expires.clear();
  values = DownloadNewsPage(fetcher_, url, files_, std::nullopt);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->lastTime, DefaultNewsLastModified());
  EXPECT_EQ(values->expires, DefaultNewsExpires());
}

TEST_F(ProductNewsTest, ThreadStoresValuesAndStartsOnlyWithAnAddress) {
  auto owned = std::make_unique<ScriptedFetcher>();
  ScriptedFetcher* fetcher = owned.get();
  fetcher->body = "page";
  CNewsDownloadThread thread(std::move(owned));
  EXPECT_FALSE(thread.Start("", files_, std::nullopt, {}));  // no address set: nothing fetched
  std::optional<CNewsValues> stored;
  ASSERT_TRUE(
      thread.Start("https://news.example/n.mht", files_, std::nullopt, [&](const CNewsValues& v) { stored = v; }));
  thread.Wait();
  ASSERT_TRUE(stored);
  StoreNewsValues(profile_, *stored);
  EXPECT_EQ(profile_.GetProfileInt("News", "ShowNews", 0), 1u);
  EXPECT_EQ(ReadNewsTime(profile_, "LastTime"), stored->lastTime);
  EXPECT_EQ(fetcher->urls.size(), 1u);
  // A value of another length counts as missing.
  const BYTE three[3] = {1, 2, 3};
  profile_.WriteProfileBinary("News", "Expires", three, 3);
  EXPECT_EQ(ReadNewsTime(profile_, "Expires"), std::nullopt);
}

TEST_F(ProductNewsTest, RealDownloadFromLoopbackServer) {
  tellmar::test::HttpsTestServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  server.SetResponse(
      "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
      "Connection: close\r\n\r\nnews page");
  tellmar::net::CurlHttpsFetcher fetcher({}, server.CertificateFile());
  const std::string url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/tellmarnews/1213.mht";
  const auto values = DownloadNewsPage(fetcher, url, files_, 784111776);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->lastTime, 784111777);
  EXPECT_EQ(ReadFile(files_.newsPage), "news page");
}

TEST(NewsWindowSizeTest, FormatMetaOrTheFallback) {
  CNewsSizing s;
  s.windowWidth = 600;
  s.windowHeight = 500;
  s.viewWidth = 580;
  s.viewHeight = 440;
  s.viewLeft = 5;
  s.viewTop = 5;
  s.scrollWidth = 320;
  s.scrollHeight = 240;
  s.desktopWidth = 1024;
  s.desktopHeight = 768;
  s.captionHeight = 20;
  const struct {
    std::optional<std::string> format;
    int width, height;
    bool centre;
  } cases[] = {
      {std::nullopt, 370, 340, false},
      {"width:400;height:300", 400, 300, true},
      {"WIDTH: 400; HEIGHT:  300", 400, 300, true},
      {"height:300", 350, 300, true},  // width from the page: 600-580+10+320
      {"nothing here", 350, 310, true},
  };
  for (const auto& c : cases) {
    s.formatContent = c.format;
    const CNewsWindowSize size = NewsWindowSize(s);
    EXPECT_EQ(size.width, c.width) << c.format.value_or("(none)");
    EXPECT_EQ(size.height, c.height) << c.format.value_or("(none)");
    EXPECT_EQ(size.centre, c.centre);
  }
  // The page's own size is kept on the desktop.
  s.formatContent = "";
  s.scrollWidth = 5000;
  s.scrollHeight = 5000;
  const CNewsWindowSize big = NewsWindowSize(s);
  EXPECT_EQ(big.width, 1024);
  EXPECT_EQ(big.height, 728);
}

}  // namespace

namespace {

TEST(MhtmlPageTest, PageWithItsPartsInline) {
  const std::string archive =
      "MIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n\tboundary=\"b1\"\r\n\r\n"
      "--b1\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n"
      "Content-Location: page.htm\r\n\r\n<img src=3D\"pic.gif\">caf=C3=A9 long=\r\nline\r\n"
      "--b1\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\nContent-Location: pic.gif\r\n\r\n"
      "R0lG\r\nODlh\r\n--b1--\r\n";
  const auto page = MhtmlToPage(archive);
  ASSERT_TRUE(page.ok()) << page.status().message();
  EXPECT_EQ(*page, "<img src=\"data:image/gif;base64,R0lGODlh\">caf\xC3\xA9 longline");
  // A plain page passes as it is; an archive without a page gives nothing.
  const auto plain = MhtmlToPage("<html><body>x</body></html>");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(*plain, "<html><body>x</body></html>");
  const auto noPage = MhtmlToPage(
      "Content-Type: multipart/related; boundary=z\r\n\r\n--z\r\nContent-Type: image/png\r\n\r\nxx\r\n--z--");
  ASSERT_FALSE(noPage.ok());
  EXPECT_EQ(noPage.status().kind(), tellmar::ErrorKind::NotFound);
  // The splash page that comes with the program opens, with its size.
  const auto splash = tellmar::ReadWholeFile(std::string(TELLMAR_SOURCE_DIR) + "/data/splash.mht");
  ASSERT_TRUE(splash.ok());
  const auto shown = MhtmlToPage(*splash);
  ASSERT_TRUE(shown.ok()) << shown.status().message();
  EXPECT_NE(shown->find("<meta name=\"FORMAT\" content=\"width:480;height:380\">"), std::string::npos);
  EXPECT_NE(shown->find("src=\"data:image/svg+xml;base64,"), std::string::npos);
}

// An archive of one page (as is) and one part "x" of type image/png holding "PNG".
std::string ArchiveWithPart(const std::string& html, const std::string& location = "x",
                            const std::string& partBody = "PNG") {
  return "Content-Type: multipart/related; boundary=b\r\n\r\n--b\r\nContent-Type: text/html\r\n\r\n" + html +
         "\r\n--b\r\nContent-Type: image/png\r\nContent-Location: " + location + "\r\n\r\n" + partBody +
         "\r\n--b--\r\n";
}

TEST(MhtmlPageTest, OnlyWholeUrlReferencesBecomeTheirParts) {
  const std::string data = "data:image/png;base64,UE5H";
  const std::pair<const char*, std::string> cases[] = {
      {"<img src=\"x\">", "<img src=\"" + data + "\">"},
      {"<IMG SRC='x' alt=x>", "<IMG SRC='" + data + "' alt=" + data + ">"},
      {"<img src = x >", "<img src = " + data + " >"},
      {"<img src=\" x \">", "<img src=\"" + data + "\">"},
      {"<a href=\"x?a=1&amp;b\">", "<a href=\"x?a=1&amp;b\">"},  // another location
      {"<div style=\"background: url( 'x' )\">", "<div style=\"background: url( '" + data + "' )\">"},
      {"<style>p { background:URL(x) } q { background:url(\"xx\") }</style>x",
       "<style>p { background:URL(" + data + ") } q { background:url(\"xx\") }</style>x"},
      // The same text as data, in a longer URL, in a comment or a script stays as it is.
      {"x <b>x</b> <img src=\"x.gif\" alt=\"a x\">", "x <b>x</b> <img src=\"x.gif\" alt=\"a x\">"},
      {"<!-- <img src=\"x\"> --><script>s = \"<img src='x'>\";</script>",
       "<!-- <img src=\"x\"> --><script>s = \"<img src='x'>\";</script>"},
      {"a < b <img src=\"x\"", "a < b <img src=\"" + data + "\""},  // cut short
  };
  for (const auto& [html, expected] : cases) {
    const auto page = MhtmlToPage(ArchiveWithPart(html));
    ASSERT_TRUE(page.ok()) << html << ": " << page.status().message();
    EXPECT_EQ(*page, expected) << html;
  }
  const auto amp = MhtmlToPage(ArchiveWithPart("<img src=\"p?a=1&amp;b=2\">", "p?a=1&b=2"));
  ASSERT_TRUE(amp.ok());
  EXPECT_EQ(*amp, "<img src=\"" + data + "\">");
}

TEST(MhtmlPageTest, APageThatWouldGrowTooMuchIsRefused) {
  // A short location all over the page's text once made every letter a whole picture.
  const std::string picture(4096, 'P');
  const auto text = MhtmlToPage(ArchiveWithPart("<p>" + std::string(20000, 'a') + "</p>", "a", picture));
  ASSERT_TRUE(text.ok()) << text.status().message();
  EXPECT_EQ(text->size(), 20007u);
  // Many real references to one big picture: refused, with a reason for the user.
  std::string html;
  for (int i = 0; i < 8; ++i) html += "<img src=\"a\">";
  const std::string archive = ArchiveWithPart(html, "a", picture);
  const auto refused = MhtmlToPage(archive);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.status().kind(), tellmar::ErrorKind::Invalid);
  EXPECT_NE(refused.status().message().find("not shown"), std::string::npos) << refused.status().message();
  EXPECT_NE(refused.status().message().find(std::to_string(archive.size())), std::string::npos);
  // Within the growth allowed it is shown.
  const auto two = MhtmlToPage(ArchiveWithPart("<img src=\"a\"><img src=\"a\">", "a", picture));
  ASSERT_TRUE(two.ok()) << two.status().message();
}

}  // namespace
