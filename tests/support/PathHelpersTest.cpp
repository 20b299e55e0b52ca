/*
 * Pins down the path helpers with tables of inputs and expected texts, covering both slash and
 * backslash as separators. Most cases are pure string work and need no files. Two need
 * surroundings: project paths depend on the project open in the fake shell's application, and
 * shell paths are resolved against real folders and a symbolic link in a TempDir. The edge cases
 * matter most here, such as empty paths, trailing separators and names that are all extension.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "model/support/PathHelpers.h"
#include "model/testing/ScopedShellServices.h"

namespace {

struct PathCase {
  std::string path;
  char separator;
  std::string head;
  std::string tail;
};

// A path without a separator has the separator itself as its head, so "page.wml" gives "/" and
// "page.wml". A trailing separator leaves the tail empty, and the head never ends in one unless it
// is the root.
TEST(PathHelpers, HeadAndTail) {
  const PathCase cases[] = {
      {"page.wml", '/', "/", "page.wml"},
      {"page.wml", '\\', "\\", "page.wml"},
      {"/page.wml", '/', "/", "page.wml"},
      {"/proj/deck/page.wml", '/', "/proj/deck", "page.wml"},
      {"/proj/deck/", '/', "/proj/deck", ""},
      {"C:\\a\\b.wml", '\\', "C:\\a", "b.wml"},
      {"", '/', "/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPathHead(c.path, c.separator), c.head) << c.path;
    EXPECT_EQ(GetPathTail(c.path, c.separator), c.tail) << c.path;
  }
}

// A separator is added only if neither side has one. Two are not merged, so "/a/" and "/b" give
// "/a//b", and an empty part brings in no separator.
TEST(PathHelpers, JoinPath) {
  struct Case {
    const char *a, *b;
    char separator;
    const char* joined;
  } cases[] = {
      {"/a", "b", '/', "/a/b"},
      {"/a/", "b", '/', "/a/b"},
      {"/a", "/b", '/', "/a/b"},
      {"/a/", "/b", '/', "/a//b"},
      {"", "b", '/', "b"},
      {"/a", "", '/', "/a"},
      {"C:\\a\\", "\\b", '\\', "C:\\a\\\\b"},
      {"ftp", "node", '/', "ftp/node"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.a, c.b, c.separator), c.joined) << c.a << " + " << c.b;
}

TEST(PathHelpers, AbsoluteAndProjectPaths) {
  EXPECT_TRUE(IsAbsolutePath("/dir"));
  EXPECT_FALSE(IsAbsolutePath(""));
  EXPECT_FALSE(IsAbsolutePath("dir/x"));
  EXPECT_FALSE(IsAbsolutePath("C:file"));  // a Windows path names nothing here

  FakeShell shell;
  EXPECT_EQ(MakeProjectPath("deck/page.wml"), "deck/page.wml");  // no project open
  // A relative path is taken from the folder of the project file, so "site.zpj" drops out of the
  // result; an absolute one stays as it is.
  shell.app.projectPath = "/home/u/site/site.zpj";
  EXPECT_EQ(MakeProjectPath("deck/page.wml"), "/home/u/site/deck/page.wml");
  EXPECT_EQ(MakeProjectPath("/abs/page.wml"), "/abs/page.wml");
}

TEST(PathHelpers, Separators) {
  std::string stored = "deck/images/a.gif";
  // Comparing addresses shows that the argument itself is changed and returned by reference, not a
  // copy.
  EXPECT_EQ(&ToBackslashes(stored), &stored);
  EXPECT_EQ(stored, "deck\\images\\a.gif");
  EXPECT_EQ(ToNativeSeparators("deck\\images\\a.gif"), "deck/images/a.gif");
}

// Only the last dot after the last separator of either kind starts an extension: "x.tar.gz" gives
// ".gz", while the dot in "/dir.x/file" belongs to a folder. The case is kept, and ".hidden" is
// all extension with nothing left when stripped.
TEST(PathHelpers, Extensions) {
  struct Case {
    const char *path, *extension, *stripped;
  } cases[] = {
      {"/dir.x/file", "", "/dir.x/file"},
      {"a/b.c/d", "", "a/b.c/d"},
      {"C:\\dir.x\\file", "", "C:\\dir.x\\file"},
      {"x.tar.gz", ".gz", "x.tar"},
      {"deck\\p.WML", ".WML", "deck\\p"},
      {"noext", "", "noext"},
      {".hidden", ".hidden", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(StripExtension(c.path), c.stripped) << c.path;
  }
}

TEST(PathHelpers, ImageNames) {
  // Case does not matter, and a bare ".png" counts although it has no stem.
  for (const char* yes : {"a.JPEG", "b.wbmp", "c.jpg", "d.Gif", "e.bmp", "f.png", ".png"}) {
    EXPECT_TRUE(IsImageFileName(yes)) << yes;
  }
  // The last extension decides, so "a.png.txt" is no image, and "png" without its dot is none
  // either.
  for (const char* no : {"a.tif", ".pn", "png", "a.png.txt", ""}) EXPECT_FALSE(IsImageFileName(no)) << no;
  EXPECT_EQ(GetImageTypeName(".JPG"), "JPEG (JPG)");
  EXPECT_EQ(GetImageTypeName(".jpeg"), "JPEG (JPG)");
  EXPECT_EQ(GetImageTypeName(".wbmp"), "Wireless Bitmap (WBMP)");
  EXPECT_EQ(GetImageTypeName(".gif"), "Graphics Interchange Format (GIF)");
  EXPECT_EQ(GetImageTypeName(".bmp"), "Bitmap (BMP)");
  EXPECT_EQ(GetImageTypeName(".png"), "Portable Network Graphics (PNG)");
  EXPECT_EQ(GetImageTypeName(".tif"), "");
}

TEST(PathHelpers, ShellPathCanonicalisesTheExistingPart) {
  tellmar::testing::TempDir dir("shell-path");
  // Only real/sub exists; "new/file.wml" stays missing, so the helper has to resolve the link and
  // the ".." and then append the rest unresolved.
  std::filesystem::create_directories(dir / "real/sub");
  std::filesystem::create_directory_symlink(dir / "real", dir / "link");
  // The temporary folder may itself lie behind a symbolic link, so the expected text starts from
  // its canonical path.
  const std::string real = std::filesystem::canonical(dir.path()).string() + "/real";
  EXPECT_EQ(GetShellPath(dir / "link/sub/../sub/new/file.wml"), real + "/sub/new/file.wml");
  EXPECT_EQ(GetShellPath("relative/x"), "relative/x");
}

}  // namespace
