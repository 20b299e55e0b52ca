// The user options in the profile: defaults, the reading rules and a round trip.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "registry/AppProfile.h"
#include "shell/AppOptions.h"
#include "shell/GettingStarted.h"
#include "ui/Prompter.h"

namespace tellmar::test {
namespace {

// The tests write raw text through profile_ and then Load from it, or Save into it and read the
// raw text back. gtest builds a new fixture object for every test, so no test sees the profile_
// object of another.
class AppOptionsTest : public ShellFixture {
 protected:
  CAppProfile profile_{"Zorvek", "Tellmar"};
};

// Nothing is written before Load, so an absent entry has to leave each option at its built-in
// value.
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
  // An ASSERT, because the lines below index up to item 9 and would read past the end of a shorter
  // list.
  ASSERT_EQ(options.CodeColors.size(), 12u);
  EXPECT_EQ(options.CodeColors[7].displayName, "Script Delimiter");
  EXPECT_EQ(options.CodeColors[7].background, "#FFFF00");
  EXPECT_EQ(options.CodeColors[9].cssClass, "");
  EXPECT_EQ(options.CodeColors[9].fontFace, "");
}

TEST_F(AppOptionsTest, SwitchesTakeYesInAnyCaseAndKeepTheirValueWhenEmpty) {
  // The yes rows start from FALSE and the other non-empty rows from TRUE, so a Load that ignored
  // the entry would fail them. "1" and "true" end as FALSE: any text here other than yes or empty
  // means off. The empty text is tried from both values, since it must change neither.
  struct Case {
    const char* stored;
    BOOL before;
    BOOL after;
  } cases[] = {{"YES", FALSE, TRUE}, {"yes", FALSE, TRUE}, {"1", TRUE, FALSE}, {"true", TRUE, FALSE},
               {"no", TRUE, FALSE},  {"", TRUE, TRUE},     {"", FALSE, FALSE}};
  for (const Case& c : cases) {
    // Each row overwrites the same entry. If the write failed, Load would read the text of the row
    // before, hence the ASSERT.
    ASSERT_TRUE(profile_.WriteProfileString("Settings", "AutoProjectReopen", c.stored));
    CAppOptions options;
    options.AutoProjectReopen = c.before;
    options.Load(profile_);
    EXPECT_EQ(options.AutoProjectReopen, c.after) << "stored \"" << c.stored << "\"";
  }
}

TEST_F(AppOptionsTest, TabSizeIsTakenOnlyFromOneToTwentyFour) {
  // 0 and 25 lie just outside the range, 1 and 24 on its ends. The leading number decides, but the
  // text is kept as stored: "12abc" passes as 12 and stays "12abc", and " 8" keeps its blank.
  struct Case {
    const char* stored;
    const char* result;
  } cases[] = {{"0", "7"},   {"25", "7"}, {"x", "7"},   {"-3", "7"},       {"250", "7"},
               {"24", "24"}, {"1", "1"},  {" 8", " 8"}, {"12abc", "12abc"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(profile_.WriteProfileString("CodeSettings", "TabSize", c.stored));
    CAppOptions options;
    // "7" is not the default "4", so a refused text is seen to keep the earlier value and not to
    // fall back to the default.
    options.TabSize = "7";
    options.Load(profile_);
    EXPECT_EQ(options.TabSize, c.result) << "stored \"" << c.stored << "\"";
  }
}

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
  // No size was written for item 3, so this default survives beside the two values that were
  // taken.
  EXPECT_EQ(options.CodeColors[3].fontSize, "10");
}

TEST_F(AppOptionsTest, SavedOptionsReadBackTheSame) {
  CAppOptions saved;
  // Each option set here differs from its default. Otherwise the fresh record below would match
  // even if Save wrote nothing.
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

  // The raw entries pin the section, the key and the yes/no spelling, which the round trip can't
  // show if Save and Load agree on a wrong name. Item names are written too, although Load ignores
  // them.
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
  // All twelve items are compared though only 0 and 11 were changed, so a value stored under the
  // wrong index shows up.
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(loaded.CodeColors[i].fontFace, saved.CodeColors[i].fontFace) << i;
    EXPECT_EQ(loaded.CodeColors[i].foreground, saved.CodeColors[i].foreground) << i;
    EXPECT_EQ(loaded.CodeColors[i].background, saved.CodeColors[i].background) << i;
    EXPECT_EQ(loaded.CodeColors[i].fontSize, saved.CodeColors[i].fontSize) << i;
  }
}

// The extension warning reads the switch afresh, asks with its box clear, and
// only Yes with the box checked turns it off, keeping what else changed meanwhile.
TEST_F(AppOptionsTest, TheExtensionWarningAsksWhileOnAndYesWithTheBoxTurnsItOff) {
  struct Case {
    const char* stored;  // AdvancedSettings\WarnFileExtension before
    int answer;
    bool check;
    bool asked;
    bool goOn;
    const char* after;
  };
  // Only the third row, Yes with the box checked, changes the entry. Cancel with the box checked
  // leaves "yes" and stops the action. A stored "no" goes on unasked, so the answer in those rows
  // must have no effect.
  for (const Case& c : {Case{"", IDOK, false, true, true, ""}, Case{"yes", IDCANCEL, true, true, false, "yes"},
                        Case{"", IDOK, true, true, true, "no"}, Case{"no", IDOK, true, false, true, "no"},
                        Case{"no", IDCANCEL, false, false, true, "no"}}) {
    SCOPED_TRACE(std::string(c.stored) + " " + std::to_string(c.answer) + (c.check ? " checked" : ""));
    ASSERT_TRUE(profile_.WriteProfileString("AdvancedSettings", "WarnFileExtension", c.stored));
    ASSERT_TRUE(profile_.WriteProfileString("CodeSettings", "WordWrap", "no"));
    CAppOptions options;  // the record of the run: warning on
    bool asked = false;
    // The lambda plays the dialog: its return value is the button pressed, and dontShowAgain is
    // the state the box was left in.
    const bool goOn = ConfirmOtherExtension(profile_, options, [&](CExtensionWarningDlg& warning) {
      asked = true;
      EXPECT_FALSE(warning.dontShowAgain);
      // Another window changes an option while the warning is up.
      EXPECT_TRUE(profile_.WriteProfileString("CodeSettings", "WordWrap", "yes"));
      warning.dontShowAgain = c.check ? TRUE : FALSE;
      return c.answer;
    });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(goOn, c.goOn);
    EXPECT_EQ(profile_.GetProfileString("AdvancedSettings", "WarnFileExtension"), c.after);
    // The caller's record has to follow the profile: it started with the warning on, yet must end
    // off for a stored "no" too. An empty entry counts as on.
    EXPECT_EQ(options.WarnFileExtension != FALSE, std::string(c.after) != "no");
    // The record still holds WordWrap as FALSE, so saving all of it after the answer would put
    // "no" back over the lambda's "yes".
    EXPECT_EQ(profile_.GetProfileString("CodeSettings", "WordWrap"), c.asked ? "yes" : "no");
  }
}

}  // namespace
}  // namespace tellmar::test
