// Remote path rules: what may be sent, how paths resolve, and the URLs that carry them.
#include <gtest/gtest.h>

#include "FtpPath.h"

using namespace tellmar::net::detail;

TEST(FtpPath, ControlCharactersAreCaught) {
  EXPECT_FALSE(HasControlCharacter("/a b/späße/#?%;"));
  for (const char* bad : {"a\rb", "a\nb", "a\r\n", "\tx", "x\x7f"}) {
    EXPECT_TRUE(HasControlCharacter(bad)) << bad;
  }
  // The explicit length of 3 keeps the NUL inside the string. Built from the bare literal, it
  // would end after "a" and hold nothing to catch.
  EXPECT_TRUE(HasControlCharacter(std::string("a\0b", 3)));
}

TEST(FtpPath, RelativePathsResolveBelowHome) {
  EXPECT_EQ(AbsoluteRemotePath("/home/u", "site/a.wml"), "/home/u/site/a.wml");
  EXPECT_EQ(AbsoluteRemotePath("/", "site"), "/site");
  EXPECT_EQ(AbsoluteRemotePath("/home/u", "/abs"), "/abs");
  EXPECT_EQ(AbsoluteRemotePath("/home/u", ""), "/home/u");
  // Empty pieces from doubled or trailing slashes are dropped, but "." is kept as a name, so this
  // path gives four parts.
  EXPECT_EQ(SplitRemotePath("/a//b/./c/"), (std::vector<std::string>{"a", "b", ".", "c"}));
  EXPECT_TRUE(SplitRemotePath("/").empty());
}

TEST(FtpPath, UrlsEncodeEveryComponent) {
  const std::string base = BaseUrl("ftp.example.org", 2121);
  EXPECT_EQ(base, "ftp://ftp.example.org:2121");
  // Port 0 becomes the FTP default 21, and a bare IPv6 address gets its brackets here, so a host
  // that already has them is refused below.
  EXPECT_EQ(BaseUrl("::1", 0), "ftp://[::1]:21");
  for (const char* bad : {"", "a b", "host/x", "user@host", "h?x", "h#x", "a\r\nb", "[::1]"}) {
    EXPECT_EQ(BaseUrl(bad, 21), "") << bad;
  }
  EXPECT_EQ(DirectoryUrl(base, {}), base + "/%2F");
  // The encoded slash after the host makes the path start at the server's root instead of the
  // login folder. A directory URL ends in a slash, a file URL does not.
  EXPECT_EQ(DirectoryUrl(base, {"a b", "50%"}), base + "/%2Fa%20b/50%25/");
  EXPECT_EQ(FileUrl(base, {"d", "x?#;.wml"}), base + "/%2Fd/x%3F%23%3B.wml");
}
