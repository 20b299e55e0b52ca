// Fetching URLs: local files, and http over loopback with its time and size limits.
#include "net/UrlFetch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include "net/BackgroundFetcher.h"

namespace tellmar::net {
namespace {

using tellmar::testing::Answer;
using tellmar::testing::HttpAnswer;
using tellmar::testing::LoopbackHttpServer;
using tellmar::testing::StalledAnswer;

// Short limits so that the stalled server costs a fraction of a second.
FetchLimits Quick(std::size_t maxBytes = 1024) {
  FetchLimits limits;
  limits.connect = std::chrono::milliseconds(2000);
  limits.total = std::chrono::milliseconds(400);
  limits.maxBytes = maxBytes;
  return limits;
}

TEST(FetchUrl, LocalFiles) {
  tellmar::testing::TempDir dir("fetch");
  dir.Write("deck.wml", "<wml/>");
  dir.Write("big.wbmp", std::string(2000, 'x'));
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const FetchResult ok = FetchUrl(dir / "deck.wml#card");
  ASSERT_TRUE(ok) << ok.message();
  EXPECT_EQ(ok.body(), "<wml/>");
  EXPECT_TRUE(FetchUrl("file://" + (dir / "deck.wml")));

  struct Case {
    std::string url;
    FetchFailure failure;
  } cases[] = {
      {dir / "missing.wml", FetchFailure::NotFound},
      {dir.Str(), FetchFailure::AccessDenied},     // a folder
      {dir / "pipe", FetchFailure::AccessDenied},  // a pipe is never waited on
      {dir / "big.wbmp", FetchFailure::TooLarge},
      {"deck.wml", FetchFailure::BadUrl},  // relative: no base to read it against
      {"", FetchFailure::BadUrl},
      {"ftp://127.0.0.1/deck.wml", FetchFailure::Unsupported},
      {"javascript:alert(1)", FetchFailure::Unsupported},
  };
  for (const Case& c : cases) {
    const FetchResult r = FetchUrl(c.url, Quick());
    EXPECT_EQ(r.failure(), c.failure) << c.url << ": " << r.message();
  }
}

TEST(HttpGet, AnswersOverLoopback) {
  LoopbackHttpServer server([](const std::string& path) {
    if (path == "/deck.wml") return HttpAnswer{200, "Content-Type: text/vnd.wap.wml\r\n", "<wml/>"};
    if (path == "/moved") return HttpAnswer{302, "Location: /deck.wml\r\n", ""};
    if (path == "/to-file") return HttpAnswer{302, "Location: file:///etc/hostname\r\n", ""};
    if (path == "/secret") return HttpAnswer{403, "", "no"};
    if (path == "/broken") return HttpAnswer{500, "", "oops"};
    return HttpAnswer{404, "", "none"};
  });
  const FetchResult ok = FetchUrl(server.Url("/deck.wml#first"), Quick());
  ASSERT_TRUE(ok) << ok.message();
  EXPECT_EQ(ok.body(), "<wml/>");
  EXPECT_EQ(ok.contentType(), "text/vnd.wap.wml");
  EXPECT_EQ(ok.status(), 200);

  const FetchResult moved = HttpGet(server.Url("/moved"), Quick());
  ASSERT_TRUE(moved) << moved.message();
  EXPECT_EQ(moved.finalUrl(), server.Url("/deck.wml"));

  struct Case {
    const char* path;
    FetchFailure failure;
    long status;
  } cases[] = {
      {"/missing", FetchFailure::NotFound, 404},
      {"/secret", FetchFailure::AccessDenied, 403},
      {"/broken", FetchFailure::HttpStatus, 500},
      {"/to-file", FetchFailure::Unsupported, 302},  // a redirect never reaches the disk
  };
  for (const Case& c : cases) {
    const FetchResult r = HttpGet(server.Url(c.path), Quick());
    EXPECT_EQ(r.failure(), c.failure) << c.path << ": " << r.message();
    if (c.failure != FetchFailure::Unsupported) {
      EXPECT_EQ(r.status(), c.status) << c.path;
    }
  }
}

TEST(HttpGet, SizeLimitWithAndWithoutLength) {
  LoopbackHttpServer server([](const std::string& path) {
    HttpAnswer a{200, "", std::string(5000, 'x')};
    a.contentLength = path == "/told";
    return a;
  });
  EXPECT_EQ(HttpGet(server.Url("/told"), Quick(1000)).failure(), FetchFailure::TooLarge);
  EXPECT_EQ(HttpGet(server.Url("/untold"), Quick(1000)).failure(), FetchFailure::TooLarge);
  EXPECT_TRUE(HttpGet(server.Url("/told"), Quick(5000)));
}

TEST(HttpGet, StalledServerTimesOut) {
  LoopbackHttpServer server([](const std::string&) {
    HttpAnswer a;
    a.stall = true;
    return a;
  });
  const auto start = std::chrono::steady_clock::now();
  const FetchResult r = HttpGet(server.Url("/slow.wml"), Quick());
  EXPECT_EQ(r.failure(), FetchFailure::TimedOut) << r.message();
  // Bounded by the limit, not by the server (generous against a loaded machine).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(HttpGet, UnreachableHost) {
  // A port nobody listens on: the server is made and stopped again.
  std::string url;
  {
    LoopbackHttpServer gone([](const std::string&) { return HttpAnswer{}; });
    url = gone.Url("/x");
  }
  EXPECT_EQ(HttpGet(url, Quick()).failure(), FetchFailure::CouldNotConnect);
}

// Takes finished fetches until `count` came (a guard of many rounds, not a measure of time).
std::vector<BackgroundFetcher::Finished> TakeUntil(BackgroundFetcher& fetcher, std::size_t count) {
  std::vector<BackgroundFetcher::Finished> all;
  for (int round = 0; round < 3000 && all.size() < count; ++round) {
    for (auto& done : fetcher.TakeFinished()) all.push_back(std::move(done));
    if (all.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return all;
}

TEST(BackgroundFetcher, FetchesAtOnceAndDropsWhatIsCancelled) {
  LoopbackHttpServer server([](const std::string& path) {
    if (path == "/stall") return StalledAnswer();
    if (path == "/gone") return Answer(404);
    return Answer(200, "picture " + path);
  });
  BackgroundFetcher fetcher(Quick());
  // The stalled one first: the server answers one connection at a time, so
  // the others wait behind it until it is stopped.
  const auto stalled = fetcher.Start(server.Url("/stall"));
  const auto found = fetcher.Start(server.Url("/a.wbmp#frag"));
  const auto missing = fetcher.Start(server.Url("/gone"));
  const auto other = fetcher.Start("ftp://example.invalid/x.wbmp");
  EXPECT_EQ(fetcher.Outstanding(), 4u);
  fetcher.Cancel(stalled);
  const auto done = TakeUntil(fetcher, 3);
  ASSERT_EQ(done.size(), 3u);
  for (const auto& d : done) {
    EXPECT_NE(d.id, stalled);
    if (d.id == found) {
      EXPECT_EQ(d.result.body(), "picture /a.wbmp");
    } else if (d.id == missing) {
      EXPECT_EQ(d.result.failure(), FetchFailure::NotFound);
    } else {
      EXPECT_EQ(d.id, other);
      EXPECT_EQ(d.result.failure(), FetchFailure::Unsupported);
    }
  }
  EXPECT_EQ(fetcher.Outstanding(), 0u);
  EXPECT_TRUE(fetcher.TakeFinished().empty());
}

TEST(BackgroundFetcher, ReadsLocalFilesOnTheSideWithinTheSizeLimit) {
  tellmar::testing::TempDir dir("background");
  dir.Write("pic.wbmp", "small");
  dir.Write("big.wbmp", std::string(2000, 'x'));
  BackgroundFetcher fetcher(Quick());
  struct Case {
    std::string url;
    FetchFailure failure;
  } cases[] = {
      {dir / "pic.wbmp#frag", FetchFailure::None}, {"file://" + (dir / "pic.wbmp"), FetchFailure::None},
      {dir / "big.wbmp", FetchFailure::TooLarge},  {dir / "missing.wbmp", FetchFailure::NotFound},
      {"pic.wbmp", FetchFailure::BadUrl},  // relative: nothing is read
  };
  std::map<BackgroundFetcher::Id, const Case*> started;
  for (const Case& c : cases) started[fetcher.Start(c.url)] = &c;
  const auto done = TakeUntil(fetcher, std::size(cases));
  ASSERT_EQ(done.size(), std::size(cases));
  for (const auto& d : done) {
    const Case& c = *started.at(d.id);
    EXPECT_EQ(d.result.failure(), c.failure) << c.url;
    if (c.failure == FetchFailure::None) {
      EXPECT_EQ(d.result.body(), "small") << c.url;
    }
  }
  // Limits of its own for one fetch: the small file is too large for them.
  const auto tight = fetcher.Start(dir / "pic.wbmp", Quick(2));
  const auto taken = TakeUntil(fetcher, 1);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].id, tight);
  EXPECT_EQ(taken[0].result.failure(), FetchFailure::TooLarge);
}

TEST(BackgroundFetcher, GoesAwayWithFetchesUnderWay) {
  LoopbackHttpServer tarpit([](const std::string&) { return StalledAnswer(); });
  FetchLimits slow;  // the default limits: the fetches would run for seconds
  auto fetcher = std::make_unique<BackgroundFetcher>(slow);
  for (int i = 0; i < 4; ++i) (void)fetcher->Start(tarpit.Url("/p" + std::to_string(i)));
  EXPECT_EQ(fetcher->Outstanding(), 4u);
  EXPECT_TRUE(fetcher->TakeFinished().empty());
  fetcher.reset();  // stops them: the worker is woken, not waited out
  EXPECT_EQ(tarpit.Requests() <= 1, true);
}

}  // namespace
}  // namespace tellmar::net
