// An install without the network module: every transfer fails as it would for any other reason, with the reason.
#include <gtest/gtest.h>

#include <string>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "net/BackgroundFetcher.h"
#include "net/FtpSession.h"
#include "net/HttpsFetcher.h"
#include "net/UrlFetch.h"

namespace tellmar::net {
namespace {

TEST(NetworkModule, WithoutItEveryTransferFailsNamingTheModule) {
  tellmar::testing::TempDir dir("no-network");
  tellmar::testing::ScopedEnvironment environment;
  // Points the module lookup at a new folder without the library, before the first session or
  // fetcher is made.
  environment.Set("TELLMAR_MODULE_DIR", dir.path().string());
  const std::string module = dir.path().string() + "/libtellmar_network.so";
  // Both parts are required: the full path of the library and the statement that it could not be
  // loaded.
  const auto names = [&](const std::string& message) {
    return message.find(module) != std::string::npos && message.find("could not be loaded") != std::string::npos;
  };

  FtpSession session;
  const FtpStatus login = session.Connect({"127.0.0.1", 21, "user", "secret"});
  // Without the module FTP reports Internal and the fetchers report Failed, kinds that callers
  // already handle.
  EXPECT_EQ(login.failure(), FtpFailure::Internal);
  EXPECT_TRUE(names(login.message())) << login.message();
  EXPECT_FALSE(session.IsConnected());
  // The home directory is "/" even without a login, so relative paths still have a base.
  EXPECT_EQ(session.HomeDirectory(), "/");
  EXPECT_EQ(session.CreateDirectoryPath("/a/b").failure(), FtpFailure::Internal);

  const FetchResult got = HttpGet("http://127.0.0.1:1/deck.wml");
  EXPECT_EQ(got.failure(), FetchFailure::Failed);
  EXPECT_TRUE(names(got.message())) << got.message();
  // Files need no network.
  EXPECT_EQ(FetchUrl(dir.Write("deck.wml", "<wml/>")).body(), "<wml/>");

  CurlHttpsFetcher https;
  // The transfer fails before any head or body arrives, so empty callbacks are enough.
  const HttpsDownload download = https.Get("https://127.0.0.1:1/news.htm", {}, {});
  EXPECT_EQ(download.failure, FetchFailure::Failed);
  EXPECT_TRUE(names(download.message)) << download.message;

  BackgroundFetcher fetcher;
  // Start hands out an id even though the fetch cannot work. The failure comes later through
  // TakeFinished, like that of any other fetch.
  const auto first = fetcher.Start("http://127.0.0.1:1/a.wbmp");
  const auto second = fetcher.Start("http://127.0.0.1:1/b.wbmp");
  EXPECT_EQ(fetcher.Outstanding(), 2u);
  fetcher.Cancel(second);
  // One call without waiting is enough, since the failure is already there. The cancelled fetch
  // must not appear in the result.
  const auto done = fetcher.TakeFinished();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].id, first);
  EXPECT_EQ(done[0].result.failure(), FetchFailure::Failed);
  EXPECT_TRUE(names(done[0].result.message())) << done[0].result.message();
  // Taking the first result and cancelling the second leave nothing to wait for.
  EXPECT_EQ(fetcher.Outstanding(), 0u);
}

}  // namespace
}  // namespace tellmar::net
