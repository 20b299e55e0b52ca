// The URL loader: the host first, the loader's own fetch, the hand-over cache and the MIME table.
#include "simcommon/UrlLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <vector>

#include "FakeSimulatorHost.h"
#include "LoopbackHttpServer.h"
#include "TempDir.h"
#include "com/ComObject.h"
#include "simcommon/BindStatusObject.h"

namespace {

using tellmar::com::Bstr;
using tellmar::com::BstrView;
using tellmar::com::ComPtr;

using FakeHost = tellmar::testing::FakeSimulatorHost;

std::string Text(IStream* stream) {
  std::string out;
  EXPECT_EQ(tellmar::com::ReadStreamToEnd(stream, &out), S_OK);
  return out;
}

// The loader under test sits between a fake host, which knows two pages, and a fetcher that notes
// the URLs it is given. A test can thus tell from host_->asked and fetched_ which way a request
// went, and from the cache size whether an answer was left lying.
class UrlLoaderTest : public ::testing::Test {
 protected:
  UrlLoaderTest() {
    host_ = tellmar::com::Make<FakeHost>();
    // The key is the URL as the host is asked for it; the value holds the URL it answers under,
    // the MIME type and the text.
    host_->pages["next.wml"] = {"/site/Phone/next.wml", "text/vnd.wap.wml", "<wml>unsaved</wml>"};
    // Asked for with a capital N, answered with a small one: the mismatch that the cache test
    // below relies on.
    host_->pages["/site/Phone/Next.wml"] = {"/site/Phone/next.wml", "text/vnd.wap.wml", "<wml>other spelling</wml>"};
    loader_.SetHost(host_.Get());
    // Notes the URL and then really fetches it, so the tests read true files while seeing what
    // went past the host.
    loader_.SetDirectFetcher([this](const std::string& url) {
      fetched_.push_back(url);
      return tellmar::net::FetchUrl(url);
    });
  }

  tellmar::testing::TempDir dir_{"loader"};
  ComPtr<FakeHost> host_;
  CUrlLoader loader_;
  std::vector<std::string> fetched_;
};

TEST_F(UrlLoaderTest, TheHostServesProjectPagesWithTheirUnsavedText) {
  std::string responseUrl, mime;
  ComPtr<IStream> stream;
  ASSERT_EQ(loader_.FetchRelative("next.wml", "/site/Phone/deck.wml", responseUrl, mime, stream.GetAddressOf()), S_OK);
  EXPECT_EQ(Text(stream.Get()), "<wml>unsaved</wml>");
  EXPECT_EQ(responseUrl, "/site/Phone/next.wml");
  EXPECT_EQ(mime, "text/vnd.wap.wml");
  ASSERT_EQ(host_->asked.size(), 1u);
  // The host gets the link as written together with the URL of the deck it stands in; resolving it
  // is left to the host.
  EXPECT_EQ(host_->asked[0], std::make_pair(std::string("next.wml"), std::string("/site/Phone/deck.wml")));
  EXPECT_EQ(loader_.CacheSize(), 0u);  // handed over and gone
  // A page that the host has does not reach the direct fetcher.
  EXPECT_TRUE(fetched_.empty());
}

TEST_F(UrlLoaderTest, UnknownUrlsAreResolvedAndReadFromDisk) {
  dir_.Write("Phone/other.wml", "<wml>from disk</wml>");
  dir_.Write("Images/logo.WBMP", "pixels");
  const std::string base = dir_ / "Phone/deck.wml";
  std::string responseUrl, mime;
  ComPtr<IStream> stream;
  ASSERT_EQ(loader_.FetchRelative("other.wml", base, responseUrl, mime, stream.GetAddressOf()), S_OK);
  EXPECT_EQ(Text(stream.Get()), "<wml>from disk</wml>");
  EXPECT_EQ(responseUrl, dir_ / "Phone/other.wml");
  // The host would have named its own type; a direct fetch derives it from the file name, here for
  // a deck.
  EXPECT_EQ(mime, "text/ml");
  // ReleaseAndGetAddressOf drops the stream of the fetch before, so the pointer is empty when the
  // new one is stored.
  ASSERT_EQ(loader_.FetchRelative("../Images/logo.WBMP", base, responseUrl, mime, stream.ReleaseAndGetAddressOf()),
            S_OK);
  EXPECT_EQ(mime, "image/bitmap");
  // The relative links were resolved against the folder of the base deck before the fetch:
  // "../Images" from Phone leads to Images beside it.
  EXPECT_EQ(fetched_, (std::vector<std::string>{dir_ / "Phone/other.wml", dir_ / "Images/logo.WBMP"}));
  EXPECT_EQ(loader_.FetchRelative("missing.wml", base, responseUrl, mime, stream.ReleaseAndGetAddressOf()), E_FAIL);
  // The pointer was emptied for the call, so null means that the failed fetch handed out nothing.
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(loader_.CacheSize(), 0u);
}

TEST_F(UrlLoaderTest, WithoutAHostEveryFetchIsDirect) {
  dir_.Write("a.wml", "A");
  loader_.SetHost(nullptr);
  std::string mime;
  ComPtr<IStream> stream;
  ASSERT_EQ(loader_.Fetch(dir_ / "a.wml", mime, stream.GetAddressOf()), S_OK);
  EXPECT_EQ(Text(stream.Get()), "A");
  std::string responseUrl;
  // Asking a host directly needs one, whereas Fetch above simply goes to the disk without it.
  EXPECT_EQ(loader_.RequestFromHost("a.wml", "", responseUrl), E_POINTER);
  // The fake host still exists but is no longer attached to the loader.
  EXPECT_TRUE(host_->asked.empty());
}

TEST_F(UrlLoaderTest, AnEmptyUrlFailsWithoutAskingTheHost) {
  std::string responseUrl, mime;
  ComPtr<IStream> stream;
  EXPECT_EQ(loader_.FetchRelative("", "/site/deck.wml", responseUrl, mime, stream.GetAddressOf()), E_FAIL);
  // The direct way refuses an empty URL as well, before it gets to the fetcher, as the empty list
  // below shows.
  EXPECT_EQ(loader_.FetchDirect(""), E_FAIL);
  EXPECT_TRUE(host_->asked.empty());
  EXPECT_TRUE(fetched_.empty());
}

TEST_F(UrlLoaderTest, AnAnswerUnderAnotherSpellingStaysInTheCache) {
  std::string mime;
  ComPtr<IStream> stream;
  // prev asks for the URL as it was written; the host answers under its own spelling.
  EXPECT_EQ(loader_.Fetch("/site/Phone/Next.wml", mime, stream.GetAddressOf()), E_FAIL);
  // Fetch has no deck to resolve against, so the base it passes to the host is empty.
  EXPECT_EQ(host_->asked.back(), std::make_pair(std::string("/site/Phone/Next.wml"), std::string()));
  // The answer was stored under "/site/Phone/next.wml", but Fetch looks for the spelling it was
  // asked for and case counts, so the entry is not found and stays.
  EXPECT_EQ(loader_.CacheSize(), 1u);
  // The next answer under that spelling replaces the entry, and taking it empties the cache.
  std::string responseUrl;
  // FetchRelative looks the answer up under the URL that the host gave back, so here the spellings
  // agree.
  ASSERT_EQ(loader_.FetchRelative("next.wml", "/site/Phone/deck.wml", responseUrl, mime, stream.GetAddressOf()), S_OK);
  // "other spelling" would mean that the stale entry had been served.
  EXPECT_EQ(Text(stream.Get()), "<wml>unsaved</wml>");
  EXPECT_EQ(loader_.CacheSize(), 0u);
}

TEST_F(UrlLoaderTest, FragmentsNameTheCardNotTheFile) {
  dir_.Write("other.wml", "<wml>other</wml>");
  std::string responseUrl, mime;
  ComPtr<IStream> stream;
  // The host is asked for the deck itself, and the card comes back on the response URL.
  ASSERT_EQ(
      loader_.FetchRelative("next.wml#card2", "/site/Phone/deck.wml#card1", responseUrl, mime, stream.GetAddressOf()),
      S_OK);
  // The fragment is cut from both the link and the base; neither #card2 nor #card1 reaches the
  // host.
  EXPECT_EQ(host_->asked.back(), std::make_pair(std::string("next.wml"), std::string("/site/Phone/deck.wml")));
  EXPECT_EQ(responseUrl, "/site/Phone/next.wml#card2");
  ASSERT_EQ(loader_.FetchRelative("other.wml#c", dir_ / "deck.wml", responseUrl, mime, stream.ReleaseAndGetAddressOf()),
            S_OK);
  EXPECT_EQ(responseUrl, (dir_ / "other.wml") + "#c");
  // The same holds for the direct way: the file is read without "#c", which returns on the
  // response URL alone.
  EXPECT_EQ(fetched_.back(), dir_ / "other.wml");
}

TEST_F(UrlLoaderTest, ADeckFromTheWebCannotReachTheDisk) {
  dir_.Write("secret.txt", "secret");
  std::string responseUrl, mime;
  ComPtr<IStream> stream;
  EXPECT_EQ(loader_.FetchRelative("file://" + (dir_ / "secret.txt"), "http://127.0.0.1:9/deck.wml", responseUrl, mime,
                                  stream.GetAddressOf()),
            E_FAIL);
  // The refusal comes before a fetch is tried, so the failure is not due to a file that could not
  // be read. What decides is the base: the same link is read below from a deck on disk.
  EXPECT_TRUE(fetched_.empty());
  // From a local deck the same link is read.
  EXPECT_EQ(loader_.FetchRelative("file://" + (dir_ / "secret.txt"), dir_ / "deck.wml", responseUrl, mime,
                                  stream.GetAddressOf()),
            S_OK);
}

TEST_F(UrlLoaderTest, CacheOperations) {
  ComPtr<IStream> stream;
  ASSERT_EQ(tellmar::com::CreateMemoryStream("abc", 3, stream.GetAddressOf()), S_OK);
  // The URL is the key of the entry, so an empty one is refused, for storing here and for removing
  // further down.
  EXPECT_EQ(loader_.AddToCache("", "x", stream.Get()), E_FAIL);
  EXPECT_EQ(loader_.AddToCache("u", "x", nullptr), E_POINTER);
  EXPECT_EQ(loader_.AddToCache("u", "first", stream.Get()), S_OK);
  EXPECT_EQ(loader_.AddToCache("u", "second", stream.Get()), S_OK);  // replaces
  EXPECT_EQ(loader_.CacheSize(), 1u);
  std::string mime;
  ComPtr<IStream> out;
  EXPECT_EQ(loader_.GetFromCache("U", mime, out.GetAddressOf()), E_FAIL);  // case counts
  EXPECT_EQ(loader_.GetFromCache("u", mime, out.GetAddressOf()), S_OK);
  EXPECT_EQ(mime, "second");
  // The cache hands back the very stream it was given, not a copy.
  EXPECT_EQ(out, stream);
  // Taking an entry removes it, so the same URL works once per answer.
  EXPECT_EQ(loader_.GetFromCache("u", mime, out.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(loader_.AddToCache("v", "x", stream.Get()), S_OK);
  EXPECT_EQ(loader_.RemoveFromCache(""), E_FAIL);
  // Removing a URL that is not in the cache counts as success.
  EXPECT_EQ(loader_.RemoveFromCache("nothing"), S_OK);
  EXPECT_EQ(loader_.RemoveFromCache("v"), S_OK);
  EXPECT_EQ(loader_.CacheSize(), 0u);
}

TEST(UrlLoader, FetchesFromTheWebWithinItsLimits) {
  using tellmar::testing::HttpAnswer;
  // Gives one good picture, one body over the size limit and, for other paths, a connection that
  // stalls.
  tellmar::testing::LoopbackHttpServer server([](const std::string& path) {
    if (path == "/phone/logo.wbmp") {
      // The length is given because the body starts with zero bytes, at which a plain literal
      // would end.
      return HttpAnswer{200, "Content-Type: image/vnd.wap.wbmp\r\n", std::string("\x00\x00\x01\x01\x80", 5)};
    }
    if (path == "/phone/big.wml") return HttpAnswer{200, "", std::string(4096, ' ')};
    HttpAnswer stall;
    stall.stall = true;
    return stall;
  });
  CUrlLoader loader;  // no host: straight to the web
  tellmar::net::FetchLimits limits;
  // Bounds the whole fetch, so the stalled request below fails after about 0.3 seconds instead of
  // hanging the test.
  limits.total = std::chrono::milliseconds(300);
  // big.wml has 4096 bytes, four times this limit, so it fails although the server answers with
  // 200.
  limits.maxBytes = 1024;
  loader.SetFetchLimits(limits);
  std::string responseUrl, mime;
  ComPtr<IStream> stream;
  ASSERT_EQ(loader.FetchRelative("logo.wbmp", server.Url("/phone/deck.wml"), responseUrl, mime, stream.GetAddressOf()),
            S_OK);
  EXPECT_EQ(responseUrl, server.Url("/phone/logo.wbmp"));
  EXPECT_EQ(mime, "image/bitmap");  // from the name, as for every direct fetch
  EXPECT_EQ(Text(stream.Get()).size(), 5u);
  EXPECT_EQ(loader.FetchRelative("big.wml", server.Url("/phone/deck.wml"), responseUrl, mime,
                                 stream.ReleaseAndGetAddressOf()),
            E_FAIL);
  EXPECT_EQ(loader.FetchRelative("slow.wml", server.Url("/phone/deck.wml"), responseUrl, mime,
                                 stream.ReleaseAndGetAddressOf()),
            E_FAIL);
  // Direct fetches, good or failed, leave no entry behind.
  EXPECT_EQ(loader.CacheSize(), 0u);
}

// The last extension decides, without regard to case: "a.wbmp.txt" is text although it contains
// .wbmp. A name without an extension or with an unknown one gets the type of a deck.
TEST(MimeTypes, FromTheExtension) {
  struct Case {
    const char* url;
    const char* mime;
  } cases[] = {
      {"a.jpg", "image/jpeg"}, {"a.JPEG", "image/jpeg"},  {"a.png", "image/PNG"},
      {"a.Gif", "image/GIF"},  {"a.bmp", "image/bitmap"}, {"/x/a.wbmp", "image/bitmap"},
      {"deck.WML", "text/ml"}, {"noext", "text/ml"},      {"a.wbmp.txt", "text/ml"},
  };
  for (const Case& c : cases) EXPECT_EQ(MimeTypeFromExtension(c.url), c.mime) << c.url;
}

TEST(BindStatusObject, AnswersForBothInterfacesAndLocksTheServer) {
  // Taken as a base line, since other objects in the test program may hold locks of their own.
  const ULONG locks = tellmar::com::ModuleLockCount();
  {
    // The object holds a lock on the module for as long as it lives. The inner block makes its
    // three pointers go out of scope before the count is compared again.
    ComPtr<CBindStatusObject> object = tellmar::com::Make<CBindStatusObject>();
    EXPECT_EQ(tellmar::com::ModuleLockCount(), locks + 1);
    ComPtr<IBindStatusCallback> callback;
    ComPtr<IBindStatusObject> self;
    ASSERT_EQ(object.As(&callback), S_OK);
    EXPECT_EQ(object.As(&self), S_OK);
    // Progress is accepted, while the other three notifications tried here answer that they are
    // not implemented, even with null arguments.
    EXPECT_EQ(callback->OnProgress(1, 2, 3, "x"), S_OK);
    EXPECT_EQ(callback->OnStartBinding(0, nullptr), E_NOTIMPL);
    EXPECT_EQ(callback->GetBindInfo(nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(callback->OnStopBinding(S_OK, nullptr), E_NOTIMPL);
  }
  EXPECT_EQ(tellmar::com::ModuleLockCount(), locks);
}

}  // namespace
