// Resolving relative URLs against paths and URLs, and local paths from URLs.
#include "net/Url.h"

#include <gtest/gtest.h>

namespace tellmar::net {
namespace {

// A row passes by dropping the last segment of the base's path and walking the reference from
// there. With "../Images/logo.wbmp", deck.wml goes first, ".." then removes Phone, and
// Images/logo.wbmp is added to /home/u/Site/. Surplus ".." steps stop at the root, and percent
// escapes pass through undecoded.
TEST(CombineUrl, ResolvesAgainstPathsAndUrls) {
  struct Case {
    const char* base;
    const char* relative;
    const char* expected;
  } cases[] = {
      // The host hands over file paths as current URLs.
      {"/home/u/Site/Phone/deck.wml", "next.wml", "/home/u/Site/Phone/next.wml"},
      {"/home/u/Site/Phone/deck.wml", "../Images/logo.wbmp", "/home/u/Site/Images/logo.wbmp"},
      {"/home/u/Site/Phone/deck.wml", "./a/../b.wml", "/home/u/Site/Phone/b.wml"},
      {"/home/u/Site/Phone/deck.wml", "/etc/other.wml", "/etc/other.wml"},
      {"/home/u/Site/Phone/deck.wml", "../../../../../../x.wml", "/x.wml"},
      {"/home/u/Site/Phone/deck.wml", "other.wml#card2", "/home/u/Site/Phone/other.wml#card2"},
      {"/home/u/Site/Phone/deck.wml", "#card2", "/home/u/Site/Phone/deck.wml#card2"},
      {"/home/u/Site/Phone/deck.wml", "a%20b.wml", "/home/u/Site/Phone/a%20b.wml"},
      // An absolute URL stands alone.
      {"/home/u/deck.wml", "http://wap.example/i.wml", "http://wap.example/i.wml"},
      {"http://wap.example/a/b.wml", "file:///tmp/x.wml", "file:///tmp/x.wml"},
      // RFC 3986's own examples with base http://a/b/c/d;p?q.
      {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
      {"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
      {"http://a/b/c/d;p?q", "/g", "http://a/g"},
      {"http://a/b/c/d;p?q", "//g", "http://g"},
      {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
      {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
      {"http://a/b/c/d;p?q", "", "http://a/b/c/d;p?q"},
      {"http://a/b/c/d;p?q", "../..", "http://a/"},
      {"http://a/b/c/d;p?q", "../../../g", "http://a/g"},
      {"http://a/b/c/d;p?q", "g;x=1/../y", "http://a/b/c/y"},
      {"http://a", "g", "http://a/g"},
      // No base: the reference as it is.
      {"", "deck.wml", "deck.wml"},
  };
  for (const Case& c : cases) {
    const auto got = CombineUrl(c.base, c.relative);
    // ASSERT because the next line dereferences the result; an empty one ends the test at that
    // row.
    ASSERT_TRUE(got) << c.base << " + " << c.relative;
    EXPECT_EQ(*got, c.expected) << c.base << " + " << c.relative;
  }
}

// The limit counts the combined result, not the reference. "/d/deck.wml" contributes "/d/", so
// "abc" gives 6 characters: 6 is accepted and 5 refused, which makes the bound inclusive. The
// default lies between 60008 and 70008 characters, since "/home/u/" adds 8.
TEST(CombineUrl, RefusesResultsOverTheLimit) {
  const std::string longName(70000, 'a');
  EXPECT_FALSE(CombineUrl("/home/u/deck.wml", longName));
  EXPECT_TRUE(CombineUrl("/home/u/deck.wml", std::string(60000, 'a')));
  EXPECT_FALSE(CombineUrl("/d/deck.wml", "abc", 5));
  EXPECT_TRUE(CombineUrl("/d/deck.wml", "abc", 6));
}

// A colon after a slash does not end a scheme, and a broken escape stays as text: "%2x" has a
// digit that is not hex and the last "%" has none.
TEST(Url, SchemesFragmentsAndLocalPaths) {
  EXPECT_EQ(UrlScheme("HTTP://x/"), "http");
  EXPECT_EQ(UrlScheme("/home/u/a:b.wml"), "");
  EXPECT_EQ(UrlScheme("deck.wml"), "");
  EXPECT_EQ(SplitFragment("a.wml#c").second, "#c");
  EXPECT_EQ(SplitFragment("a.wml").second, "");
  EXPECT_EQ(PercentDecode("a%20b%2x%"), "a b%2x%");
  struct Case {
    const char* url;
    const char* path;  // nullptr: no local path
  } cases[] = {
      {"/home/u/a%20b.wml#card", "/home/u/a b.wml"},
      {"file:///home/u/x.wml", "/home/u/x.wml"},
      {"file://localhost/home/u/x.wml", "/home/u/x.wml"},
      {"file://server/share/x.wml", nullptr},
      {"deck.wml", nullptr},
      {"http://a/b.wml", nullptr},
      {"/home/u/%00.wml", nullptr},
  };
  for (const Case& c : cases) {
    // The fragment is cut off and escapes are decoded. A file URL counts as local with an empty
    // host or localhost. "%00" gives no path, because a NUL byte would end a C path string early.
    const auto path = LocalPathFromUrl(c.url);
    if (c.path) {
      ASSERT_TRUE(path) << c.url;
      EXPECT_EQ(*path, c.path) << c.url;
    } else {
      EXPECT_FALSE(path) << c.url;
    }
  }
}

}  // namespace
}  // namespace tellmar::net
