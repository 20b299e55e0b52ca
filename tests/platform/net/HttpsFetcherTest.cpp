// The https downloader against a loopback server with a certificate made for the test.
#include "net/HttpsFetcher.h"

#include <gtest/gtest.h>

#include "HttpsTestServer.h"

namespace tellmar::net {
namespace {

// SetUp starts a new server for each test, so Url() has a valid port from the first line on. A
// test sets the response before each Get that depends on it, and the server keeps it until the
// next SetResponse.
class HttpsFetcherTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()) << server_.Error(); }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(server_.Port()) + "/news/1213.mht"; }

  test::HttpsTestServer server_;
};

TEST_F(HttpsFetcherTest, ReadsHeadAndBodyFromTrustedServer) {
  server_.SetResponse(
      "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
      "Expires: Thu, 01 Dec 2033 16:00:00 GMT\r\nConnection: close\r\n\r\nhello");
  // The second argument names the certificate to accept. The empty first one leaves the limits at
  // their defaults.
  CurlHttpsFetcher fetcher({}, server_.CertificateFile());
  std::string body;
  HttpsHead seen;
  const HttpsDownload result = fetcher.Get(
      Url(),
      [&](const HttpsHead& head) {
        seen = head;
        return true;
      },
      [&](std::string_view chunk) {
        // The body may come in several chunks, and a string_view owns nothing, so the bytes are
        // copied here. Returning true asks for the rest.
        body.append(chunk);
        return true;
      });
  EXPECT_TRUE(result.Complete()) << result.message;
  EXPECT_EQ(body, "hello");
  EXPECT_EQ(seen.status, 200);
  EXPECT_EQ(seen.contentLength, std::optional<std::uint64_t>(5));
  // The head carries the dates as the raw header text, and ParseHttpDate turns them into seconds
  // since 1970.
  EXPECT_EQ(ParseHttpDate(seen.lastModified), std::optional<std::int64_t>(784111777));
  EXPECT_EQ(ParseHttpDate(seen.expires), std::optional<std::int64_t>(2017065600));
}

TEST_F(HttpsFetcherTest, RefusesWhatShouldNotBeTrustedOrKept) {
  server_.SetResponse("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n0123456789");
  // Accepts whatever comes, so none of the failures below can stem from the callback.
  const auto keep = [](std::string_view) { return true; };
  // Without the test certificate the server is a stranger.
  CurlHttpsFetcher untrusted;
  // URL and response are the same as for the trusted fetcher. The missing certificate argument is
  // the only difference.
  EXPECT_FALSE(untrusted.Get(Url(), {}, keep).Complete());
  // Plain http is never spoken.
  CurlHttpsFetcher trusted({}, server_.CertificateFile());
  EXPECT_EQ(trusted.Get("http://127.0.0.1:" + std::to_string(server_.Port()) + "/", {}, keep).failure,
            FetchFailure::Unsupported);
  // More than the limit allows.
  FetchLimits small;
  small.maxBytes = 4;
  // The body has 10 bytes and the limit is 4.
  EXPECT_EQ(CurlHttpsFetcher(small, server_.CertificateFile()).Get(Url(), {}, keep).failure, FetchFailure::TooLarge);
  // A body cut short is incomplete.
  server_.SetResponse("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n01234");
  // The head promises 10 bytes and the connection closes after 5. Complete() must not accept what
  // arrived as the whole file.
  EXPECT_FALSE(trusted.Get(Url(), {}, keep).Complete());
  // A status outside 2xx never reaches the head check.
  server_.SetResponse("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  bool asked = false;
  // The assignment both records the call and returns true, so a head check that did run would be
  // noticed below.
  const HttpsDownload missing = trusted.Get(
      Url(), [&](const HttpsHead&) { return asked = true; }, keep);
  EXPECT_EQ(missing.failure, FetchFailure::NotFound);
  EXPECT_FALSE(asked);
  // A cancelled fetcher fetches nothing more.
  trusted.Cancel();
  EXPECT_FALSE(trusted.Get(Url(), {}, keep).Complete());
}

TEST(HttpDateTest, ReadsTheFormsAsGmt) {
  // The three HTTP date forms name the same second. The two-digit year 94 is read as 1994, and the
  // third form, which has no zone, counts as GMT. Text that is no date gives nullopt, not 0, which
  // would be a real time.
  const struct {
    const char* text;
    std::optional<std::int64_t> seconds;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"", std::nullopt},
      {"not a date", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHttpDate(c.text), c.seconds) << c.text;
}

}  // namespace
}  // namespace tellmar::net
