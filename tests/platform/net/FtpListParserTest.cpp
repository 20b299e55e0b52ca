// Reading directory listings in the forms servers send: MLSD, Unix LIST, DOS LIST.
#include <gtest/gtest.h>

#include <chrono>

#include "FtpListParser.h"

using namespace std::chrono;
using tellmar::net::FtpEntry;
using tellmar::net::FtpEntryKind;
using tellmar::net::detail::ParseList;
using tellmar::net::detail::ParseMlsd;

namespace {

// Builds a UTC time to the second from calendar parts; the parts left out give midnight, as in
// At(2021, 7, 4).
sys_seconds At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

// A fixed "now", so that dates listed without a year resolve the same on whatever day the test
// runs: Jan 31 falls before it and stays in 2024, Dec 24 would lie ahead and becomes 2023.
const sys_seconds kNow = At(2024, 3, 15, 12);

}  // namespace

// Seven lines go in and four entries come out: the cdir and pdir lines and the one without facts
// are dropped. Fact names and values match in either case, a fraction of a second is cut off, and
// a bare line feed ends a line too.
TEST(FtpListParser, ReadsMlsdFacts) {
  const auto entries = ParseMlsd(
      "type=cdir;modify=20240101000000; .\r\n"
      "type=pdir;modify=20240101000000; ..\r\n"
      "type=file;size=1234;modify=20240131235959;UNIX.mode=0644; index page.wml\r\n"
      "Type=DIR;Modify=20230704101112.123; images\r\n"
      "type=OS.unix=symlink;size=10; link; with semicolon\r\n"
      "no facts here\r\n"
      "type=file;size=5;modify=bad; odd\n");
  // An assertion, not an expectation: the indexing below needs all four entries.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "index page.wml");
  EXPECT_EQ(entries[0].kind, FtpEntryKind::File);
  EXPECT_EQ(entries[0].size, 1234u);
  EXPECT_EQ(entries[0].modified, At(2024, 1, 31, 23, 59, 59));
  EXPECT_EQ(entries[1].name, "images");
  EXPECT_EQ(entries[1].kind, FtpEntryKind::Directory);
  EXPECT_EQ(entries[1].modified, At(2023, 7, 4, 10, 11, 12));
  // The name starts after the first space that ends the facts, so a later semicolon or space
  // belongs to it.
  EXPECT_EQ(entries[2].name, "link; with semicolon");
  EXPECT_EQ(entries[2].kind, FtpEntryKind::Other);
  EXPECT_EQ(entries[3].name, "odd");
  // An unreadable time costs the entry only its time, not its place in the list.
  EXPECT_FALSE(entries[3].modified.has_value());
}

TEST(FtpListParser, ReadsUnixAndDosListLines) {
  struct Case {
    const char* line;
    const char* name;
    FtpEntryKind kind;
    // Zero where the listing gives no size, as for a DOS <DIR> line.
    std::uint64_t size;
    sys_seconds modified;
  };
  // DOS dates put the month first, and a two-digit year picks its century: 98 is 1998, 24 is 2024.
  // On the 12-hour clock 12:30PM stays 12:30 and 12:00AM becomes 0:00.
  const Case cases[] = {
      {"-rw-r--r--   1 owner group      1234 Jan 31 12:05 deck.wml", "deck.wml", FtpEntryKind::File, 1234,
       At(2024, 1, 31, 12, 5)},
      {"drwxr-xr-x   2 owner group      4096 Jul 04  2021 old images", "old images", FtpEntryKind::Directory, 4096,
       At(2021, 7, 4)},
      // A time without a year ahead of now is last year's.
      {"-rw-r--r--   1 owner group        10 Dec 24 18:00 xmas.wml", "xmas.wml", FtpEntryKind::File, 10,
       At(2023, 12, 24, 18)},
      // No group column.
      {"-rw-r--r-- 1 ftp 77 Mar 01 2020 no group", "no group", FtpEntryKind::File, 77, At(2020, 3, 1)},
      {"lrwxrwxrwx   1 owner group         7 Feb 02 09:00 current -> v2", "current", FtpEntryKind::Other, 7,
       At(2024, 2, 2, 9)},
      {"-rw-r--r--   1 owner group         3 Feb 02 09:00  leading blank", " leading blank", FtpEntryKind::File, 3,
       At(2024, 2, 2, 9)},
      {"01-31-24  10:05AM       <DIR>          Site Folder", "Site Folder", FtpEntryKind::Directory, 0,
       At(2024, 1, 31, 10, 5)},
      {"12-31-1999  12:30PM           987654 y2k.wbmp", "y2k.wbmp", FtpEntryKind::File, 987654,
       At(1999, 12, 31, 12, 30)},
      {"07-04-98  12:00AM                1 midnight", "midnight", FtpEntryKind::File, 1, At(1998, 7, 4, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto entries = ParseList(c.line, kNow);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, c.name);
    EXPECT_EQ(entries[0].kind, c.kind);
    EXPECT_EQ(entries[0].size, c.size);
    EXPECT_EQ(entries[0].modified, c.modified);
  }
}

// A line that can't be read is passed over without ending the parse: the good entry comes last, so
// it is found only if all the lines before it were skipped.
TEST(FtpListParser, SkipsWhatIsNoEntry) {
  const auto entries = ParseList(
      "total 12\r\n"
      "drwxr-xr-x 2 o g 4096 Jan 01 2020 .\r\n"
      "drwxr-xr-x 2 o g 4096 Jan 01 2020 ..\r\n"
      "garbage line\r\n"
      "-rw-r--r-- 1 o g 12 Foo 01 2020 badmonth\r\n"
      "-rw-r--r-- 1 o g 12 Jan 01 2020\r\n"
      "lrwxrwxrwx 1 o g 12 Jan 01 2020  -> target\r\n"  // a link with no name
      "\r\n"
      "-rw-r--r-- 1 o g 12 Jan 01 2020 kept\r\n",
      kNow);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "kept");
}
