// The small texts of the shell: window placements, the open command and the page extensions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempDir.h"
#include "model/support/DocumentTypes.h"
#include "shell/OpenCommand.h"
#include "shell/WindowPlacement.h"

namespace {

// Checks the shell's text functions with fixed inputs, and CheckOpenPath with real files in a
// temporary folder. Placements and open commands are written out and parsed back, so both
// directions must agree on one format. The malformed inputs run in loops that print the failing
// text.
TEST(WindowPlacementText, NineNumbersInTheirStoredOrder) {
  WindowPlacement p;
  p.showCmd = SW_SHOWMAXIMIZED;
  p.maxPosition = {-4, -5};
  p.minPosition = {-1, -1};
  p.normal = {10, 20, 810, 620};
  const std::string text = FormatWindowPlacement(p);
  // The rectangle's last number is stored first: {10, 20, 810, 620} becomes 620 10 20 810.
  EXPECT_EQ(text, "3 -4 -5 -1 -1 620 10 20 810");
  EXPECT_EQ(ParseWindowPlacement(text), p);
}

TEST(WindowPlacementText, AnythingButExactlyNineIntegersIsRefused) {
  // Too few, too many, letters, commas, and a last number that does not fit in 32 bits.
  for (const char* text : {"", "1 2 3 4 5 6 7 8", "1 2 3 4 5 6 7 8 9 10", "1 2 3 4 5 6 7 8 x", "1 2 3 4 5 6 7 8 9x",
                           "1,2,3,4,5,6,7,8,9", "1 2 3 4 5 6 7 8 99999999999"}) {
    EXPECT_FALSE(ParseWindowPlacement(text).has_value()) << '"' << text << '"';
  }
  EXPECT_TRUE(ParseWindowPlacement("1  2 3 4 5 6 7 8 9 ").has_value());
}

// isOpen tells that the prefix matched, in lower case and with its quote; path is set only if a
// closing quote follows. An empty pair of quotes therefore gives an empty path, not a missing one.
TEST(OpenCommandText, PathRunsFromThePrefixToTheNextQuote) {
  struct Case {
    const char* command;
    bool isOpen;
    const char* path;  // nullptr: no closing quote
  } cases[] = {
      {"[open(\"/home/a b/p.zpj\")]", true, "/home/a b/p.zpj"},
      {"[open(\"C:\\x\\p.zpj\")]", true, "C:\\x\\p.zpj"},
      {"[open(\"/p.zpj", true, nullptr},
      {"[open(\"\")]", true, ""},
      {"[OPEN(\"/p.zpj\")]", false, nullptr},
      {"[print(\"/p.zpj\")]", false, nullptr},
      {"[open(/p.zpj)]", false, nullptr},
  };
  for (const Case& c : cases) {
    const OpenCommand parsed = ParseOpenCommand(c.command);
    EXPECT_EQ(parsed.isOpen, c.isOpen) << c.command;
    EXPECT_EQ(parsed.path.has_value(), c.path != nullptr) << c.command;
    if (c.path && parsed.path) {
      EXPECT_EQ(*parsed.path, c.path) << c.command;
    }
  }
  EXPECT_EQ(*ParseOpenCommand(MakeOpenCommand("/a/b.zpj")).path, "/a/b.zpj");
}

TEST(OpenCommandText, OnlyReadableFilesGivenByAbsolutePathAreOpened) {
  tellmar::testing::TempDir dir("open");
  const std::string file = dir.Write("p/Project.zpj", "<Project/>");
  EXPECT_EQ(CheckOpenPath(file), file);
  // Dots are resolved, so two spellings of one file give the same result.
  EXPECT_EQ(CheckOpenPath(dir / "p/../p/./Project.zpj"), file);
  EXPECT_FALSE(CheckOpenPath("p/Project.zpj"));
  EXPECT_FALSE(CheckOpenPath(dir / "p"));
  EXPECT_FALSE(CheckOpenPath(dir / "missing.zpj"));
  EXPECT_FALSE(CheckOpenPath(""));
  // The length 7 keeps the NUL in the string; without it the literal would end there and append
  // nothing.
  EXPECT_FALSE(CheckOpenPath(file + std::string("\0.other", 7))) << "the system would open the file before the NUL";
  // Root may read a file whatever its mode, so the check would not fail for it.
  if (::geteuid() != 0) {
    ::chmod(file.c_str(), 0);
    EXPECT_FALSE(CheckOpenPath(file));
  }
}

// An empty entry, as between two semicolons, matches names without an extension, and the dot in
// the folder p.d does not count as one. A wholly empty list matches nothing.
TEST(DocumentTypesList, ExtensionsMatchAnyEntryIgnoringCase) {
  struct Case {
    const char* list;
    const char* path;
    bool page;
  } cases[] = {
      {".wml;.ASP", "/p/a.asp", true},
      {".wml;.ASP", "/p/A.WML", true},
      {".wml;.ASP", "/p/a.all", false},
      {".wml;.ASP", "/p.d/readme", false},
      {".wml;;.ASP", "/p.d/readme", true},
      {"", "/p/a.wml", false},
      {".wml", "/p/a.WmL", true},
      {kDefaultDocTypes, "/p/index.jsp", true},
      {kDefaultDocTypes, "/p/logo.wbmp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDocumentExtension(c.list, c.path), c.page) << c.list << " " << c.path;
}

}  // namespace
