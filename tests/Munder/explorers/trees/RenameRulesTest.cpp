// Names a rename accepts, when it must ask to replace, and where mirrors lie.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "explorers/RenameRules.h"

namespace {

using namespace tellmar;

// Checks the rename rules that work on names and paths alone, without a tree or project: which
// names are allowed, when to ask before replacing, and where the mirror of an all-devices item
// lies. Most checks are tables of input and expected result; the replace question also needs real
// files in a temporary folder.
TEST(RenameRules, NamesThatWouldLeaveTheFolderOrBreakThePathAreRefused) {
  // The name is a std::string because the last case holds a null character, which a plain C string
  // would cut to "a".
  const struct {
    std::string name;
    bool allowed;
  } cases[] = {
      {"index.wml", true}, {".hidden", true}, {"a b", true},  {"", false},     {".", false},
      {"..", false},       {". .", false},    {"a/b", false}, {"a\\b", false}, {"a:b", false},
      {"a*", false},       {"\"q\"", false},  {"a|b", false}, {"<a>", false},  {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAllowedItemName(c.name), c.allowed) << c.name;
  EXPECT_EQ(std::string(kInvalidNameMessage),
            "A file or folder name cannot contain any of the following characters:\n\n\t\\ / * \" | < > :");
}

TEST(RenameRules, ACaseOnlyRenameAsksOnlyWhenAnotherFileIsThere) {
  tellmar::testing::TempDir dir("rename");
  const std::string lower = dir.Write("index.wml", "a");
  EXPECT_FALSE(NeedsReplaceQuestion(lower, dir / "Index.wml", "index.wml", "Index.wml", false));
  EXPECT_FALSE(NeedsReplaceQuestion(lower, dir / "other.wml", "index.wml", "other.wml", false));
  // The last argument alone is enough to ask, even with no such file on disk.
  EXPECT_TRUE(NeedsReplaceQuestion(lower, dir / "other.wml", "index.wml", "other.wml", true)) << "in the tree";

  // From here two files differ only in case, so a case-only rename would overwrite the other one.
  const std::string upper = dir.Write("Index.wml", "b");
  EXPECT_TRUE(NeedsReplaceQuestion(lower, upper, "index.wml", "Index.wml", false));
  EXPECT_TRUE(NeedsReplaceQuestion(lower, upper, "index.wml", "INDEX.WML", false));
  EXPECT_FALSE(NeedsReplaceQuestion(lower, lower, "index.wml", "index.wml", false));

  EXPECT_EQ(ReplaceQuestionText(true, "/p/f"), "A folder named \"/p/f\" already exists. Would you like to replace it?");
  EXPECT_EQ(ReplaceQuestionTitle(false), "File exists!");
}

TEST(RenameRules, MirrorPathsSwapTheExtensionByKind) {
  const struct {
    const char* path;
    bool folder, image;
    const char* mirror;
  } cases[] = {
      {"/p/All/f", true, false, "/p/Nokia/f"},
      {"/p/All/f/a.all", false, false, "/p/Nokia/f/a.wml"},
      {"/p/All/a.ALL", false, false, "/p/Nokia/a.wml"},
      {"/p/All/readme", false, false, "/p/Nokia/readme.wml"},
      {"/p/All/a.hdml", false, false, "/p/Nokia/a.hdml"},
      {"/p/All/i.gif", false, true, "/p/Nokia/i.wbmp"},
      {"/p/All/v1.2/x", false, false, "/p/Nokia/v1.2/x.wml"},
  };
  // For /p/All/f/a.all the part below /p/All is kept, moved under /p/Nokia, and .all becomes .wml.
  // Another page extension such as .hdml stays, a missing one is added, and an image gets .wbmp.
  for (const auto& c : cases)
    EXPECT_EQ(MirrorPath(c.path, c.folder, c.image, "/p/All", "/p/Nokia", ".wbmp", ".wml"), c.mirror) << c.path;
  // A dot in a folder name is no extension, which is also why v1.2/x above gets .wml.
  EXPECT_EQ(ExtensionOf("/a.b/c"), "");
}

}  // namespace
