// The user options in the profile: defaults, the reading rules and a round trip.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "registry/AppProfile.h"
#include "shell/AppOptions.h"

namespace tellmar::test {
namespace {

// Exercises the loading and saving of CAppOptions through a real CAppProfile. A test puts raw
// strings or a saved set of options under the profile's sections and keys, loads a CAppOptions
// from there and compares its fields. Load works on top of what the object already holds, so the
// tests set a field beforehand to tell a value that was read from one that was kept. The round
// trip also looks at the raw strings between saving and loading.
class AppOptionsTest : public ShellFixture {
 protected:
  // Built after the ShellFixture base but before SetUp runs; GoogleTest makes a new fixture, and
  // so a new profile object, for each test.
  CAppProfile profile_{"Zorvek", "Tellmar"};
};

TEST_F(AppOptionsTest, AnEmptyProfileKeepsTheDefaults) {
  CAppOptions options;
  options.Load(profile_);
  EXPECT_FALSE(options.KeepTabs);
  EXPECT_TRUE(options.AutoProjectReopen);
  EXPECT_TRUE(options.ShowInvisibleElements);
  EXPECT_TRUE(options.UseFriendlyNames);
  EXPECT_FALSE(options.WordWrap);
  EXPECT_TRUE(options.WarnFileExtension);
  EXPECT_FALSE(options.AutoSaveOpenDocuments);
  EXPECT_FALSE(options.AlwaysTranslateImages);
  EXPECT_TRUE(options.ShowGettingStarted);
  EXPECT_EQ(options.TabSize, "4");
  // An assertion that ends the test here, since the lines below index into the list.
  ASSERT_EQ(options.CodeColors.size(), 12u);
  EXPECT_EQ(options.CodeColors[7].displayName, "Script Delimiter");
  EXPECT_EQ(options.CodeColors[7].background, "#FFFF00");
  EXPECT_EQ(options.CodeColors[9].cssClass, "");
  EXPECT_EQ(options.CodeColors[9].fontFace, "");
}

// Any stored text other than yes switches the option off, even "1" and "true". Those rows start
// from TRUE, so a Load that skipped the entry would fail them.
TEST_F(AppOptionsTest, SwitchesTakeYesInAnyCaseAndKeepTheirValueWhenEmpty) {
  struct Case {
    const char* stored;
    BOOL before;
    BOOL after;
  } cases[] = {{"YES", FALSE, TRUE}, {"yes", FALSE, TRUE}, {"1", TRUE, FALSE}, {"true", TRUE, FALSE},
               {"no", TRUE, FALSE},  {"", TRUE, TRUE},    {"", FALSE, FALSE}};
  for (const Case& c : cases) {
    ASSERT_TRUE(profile_.WriteProfileString("Settings", "AutoProjectReopen", c.stored));
    CAppOptions options;
    options.AutoProjectReopen = c.before;
    options.Load(profile_);
    EXPECT_EQ(options.AutoProjectReopen, c.after) << "stored \"" << c.stored << "\"";
  }
}

// The starting "7" is stored by no row, so finding it afterwards means the entry was rejected. An
// accepted entry keeps its text as written: "12abc" passes as 12 but stays "12abc".
TEST_F(AppOptionsTest, TabSizeIsTakenOnlyFromOneToTwentyFour) {
  struct Case {
    const char* stored;
    const char* result;
  } cases[] = {{"0", "7"}, {"25", "7"}, {"x", "7"}, {"-3", "7"}, {"250", "7"},
               {"24", "24"}, {"1", "1"}, {" 8", " 8"}, {"12abc", "12abc"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(profile_.WriteProfileString("CodeSettings", "TabSize", c.stored));
    CAppOptions options;
    options.TabSize = "7";
    options.Load(profile_);
    EXPECT_EQ(options.TabSize, c.result) << "stored \"" << c.stored << "\"";
  }
}

// The index is part of the key, so ForegroundColor3 belongs to CodeColors[3]. No font size is
// written here, which leaves the default "10".
TEST_F(AppOptionsTest, ColourItemsTakeOnlyNonEmptyValuesAndNeverTheirStoredName) {
  ASSERT_TRUE(profile_.WriteProfileString("CodeSettings", "ItemName3", "Renamed"));
  ASSERT_TRUE(profile_.WriteProfileString("CodeSettings", "ForegroundColor3", "#123456"));
  ASSERT_TRUE(profile_.WriteProfileString("CodeSettings", "BackgroundColor3", ""));
  ASSERT_TRUE(profile_.WriteProfileString("CodeSettings", "Font3", "Monospace"));
  CAppOptions options;
  options.Load(profile_);
  EXPECT_EQ(options.CodeColors[3].displayName, "Attribute Value");
  EXPECT_EQ(options.CodeColors[3].foreground, "#123456");
  EXPECT_EQ(options.CodeColors[3].background, "#FFFFFF");
  EXPECT_EQ(options.CodeColors[3].fontFace, "Monospace");
  EXPECT_EQ(options.CodeColors[3].fontSize, "10");
}

// Each switch and the tab size get a value other than the default, so a field that Save or Load
// leaves out comes back different.
TEST_F(AppOptionsTest, SavedOptionsReadBackTheSame) {
  CAppOptions saved;
  saved.KeepTabs = TRUE;
  saved.AutoProjectReopen = FALSE;
  saved.WordWrap = TRUE;
  saved.WarnFileExtension = FALSE;
  saved.AlwaysTranslateImages = TRUE;
  saved.ShowGettingStarted = FALSE;
  saved.TabSize = "2";
  saved.CodeColors[0].fontFace = "DejaVu Sans Mono";
  saved.CodeColors[11].foreground = "#00FF00";
  saved.Save(profile_);

  // Pins the stored spelling and section, which a round trip alone would not notice if both sides
  // changed together.
  EXPECT_EQ(profile_.GetProfileString("CodeSettings", "WordWrap"), "yes");
  EXPECT_EQ(profile_.GetProfileString("Settings", "AutoProjectReopen"), "no");
  EXPECT_EQ(profile_.GetProfileString("CodeSettings", "ItemName11"), "Comment Delimiter");
  EXPECT_EQ(profile_.GetProfileString("AdvancedSettings", "WarnFileExtension"), "no");

  CAppOptions loaded;
  loaded.Load(profile_);
  EXPECT_EQ(loaded.KeepTabs, saved.KeepTabs);
  EXPECT_EQ(loaded.AutoProjectReopen, saved.AutoProjectReopen);
  EXPECT_EQ(loaded.WordWrap, saved.WordWrap);
  EXPECT_EQ(loaded.WarnFileExtension, saved.WarnFileExtension);
  EXPECT_EQ(loaded.AlwaysTranslateImages, saved.AlwaysTranslateImages);
  EXPECT_EQ(loaded.ShowGettingStarted, saved.ShowGettingStarted);
  EXPECT_EQ(loaded.TabSize, "2");
  // Covers the untouched entries too, which must come back with their defaults; the index names
  // the entry that fails.
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(loaded.CodeColors[i].fontFace, saved.CodeColors[i].fontFace) << i;
    EXPECT_EQ(loaded.CodeColors[i].foreground, saved.CodeColors[i].foreground) << i;
    EXPECT_EQ(loaded.CodeColors[i].background, saved.CodeColors[i].background) << i;
    EXPECT_EQ(loaded.CodeColors[i].fontSize, saved.CodeColors[i].fontSize) << i;
  }
}

}  // namespace
}  // namespace tellmar::test
