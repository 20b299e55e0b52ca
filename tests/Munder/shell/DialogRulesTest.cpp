// The rules of the shell's dialogs against their models: options, New Project wizard, Getting Started, the small questions and the HTML dialog's bridge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MemoryProfile.h"
#include "TempDir.h"
#include "model/testing/FakePrompter.h"
#include "shell/GettingStarted.h"
#include "shell/HtmlDialogBridge.h"
#include "shell/NewProjectWizard.h"
#include "shell/OptionsSheet.h"
#include "shell/ProjectItemDialogs.h"

namespace {

using tellmar::test::MemoryProfile;

// -- Options sheet ---------------------------------------------------------------

CAppOptions Customised() {
  // Item 3 gets a changed colour and a changed display name, so a test can tell which of the two
  // survives a pass through the sheet.
  CAppOptions o;
  o.UseFriendlyNames = FALSE;
  o.TabSize = "8";
  o.KeepTabs = TRUE;
  o.CodeColors[3].foreground = "#123456";
  o.CodeColors[3].displayName = "not mine";
  return o;
}

// A page takes its values from the sheet in OnInit and puts them back in OnOK. Without an edit in
// between, neither change flag may be raised, even though the options differ from the defaults.
TEST(OptionsSheetTest, LookingOnlyChangesNothing) {
  COptionsSheet sheet;
  sheet.SetOptions(Customised());
  CGeneralOptionsPage general;
  general.OnInit(sheet);
  general.OnOK(sheet);
  CAppOptions out;
  sheet.GetOptions(out);
  EXPECT_EQ(out.CodeColors[3].foreground, "#123456");
  // The name "not mine" is replaced by the default name of item 3, while the colour "#123456" set
  // beside it is kept.
  EXPECT_EQ(out.CodeColors[3].displayName, CAppOptions().CodeColors[3].displayName);  // names never change
  EXPECT_EQ(out.TabSize, "8");
  EXPECT_FALSE(sheet.codeDisplayChanged);
  EXPECT_FALSE(sheet.friendlyNamesChanged);
}

TEST(OptionsSheetTest, FriendlyNamesFlagOnlyForARealChange) {
  // Customised() starts with FALSE. One toggle ends at TRUE, a real change; two toggles end at
  // FALSE again and must not raise the flag. The flag therefore has to come from comparing values
  // at OK, not from noticing that the box was clicked.
  for (int toggles : {1, 2}) {
    COptionsSheet sheet;
    sheet.SetOptions(Customised());
    CGeneralOptionsPage general;
    general.OnInit(sheet);
    for (int i = 0; i < toggles; ++i) general.useFriendlyNames = !general.useFriendlyNames;
    general.OnOK(sheet);
    EXPECT_EQ(sheet.friendlyNamesChanged, toggles == 1) << toggles;
  }
}

TEST(OptionsSheetTest, CodePageEditsItemsAndRestoresDefaults) {
  COptionsSheet sheet;
  sheet.SetOptions(Customised());
  CCodeOptionsPage code;
  code.OnInit(sheet);
  EXPECT_EQ(code.keepTabs, TRUE);
  code.SelectItem(3);
  EXPECT_EQ(code.ForegroundText(), "#123456");
  code.SetForegroundText("#abcdef");
  // Going to item 0 and back makes the page reload its texts, which shows that the edit was stored
  // in item 3 itself and not just in the text shown.
  code.SelectItem(0);
  code.SelectItem(3);
  EXPECT_EQ(code.ForegroundText(), "#abcdef");
  // A cancelled colour popup brings back what the item holds.
  code.SetBackgroundText("#000001");
  // SetBackgroundText has already stored "#000001" in the item, so cancelling returns to that
  // value and not to the background from before the edit.
  code.CancelColors();
  EXPECT_EQ(code.BackgroundText(), "#000001");
  code.OnOK(sheet);
  EXPECT_TRUE(sheet.codeDisplayChanged);
  CAppOptions out;
  sheet.GetOptions(out);
  EXPECT_EQ(out.CodeColors[3].foreground, "#abcdef");

  // A second sheet starts again from the customised options, so the edit made above cannot
  // influence the restore.
  COptionsSheet again;
  again.SetOptions(Customised());
  CCodeOptionsPage restore;
  restore.OnInit(again);
  restore.RestoreDefaults();  // item 0 already default: the change lies in item 3
  restore.OnOK(again);
  again.GetOptions(out);
  const CAppOptions defaults;
  EXPECT_TRUE(again.codeDisplayChanged);
  EXPECT_EQ(out.TabSize, "4");
  EXPECT_EQ(out.KeepTabs, FALSE);
  EXPECT_EQ(out.WordWrap, FALSE);
  // The loop covers the whole table because the restore has to reach items that were never
  // selected on the page, here item 3 with "#123456".
  for (std::size_t i = 0; i < out.CodeColors.size(); ++i) {
    EXPECT_EQ(out.CodeColors[i].foreground, defaults.CodeColors[i].foreground) << i;
  }
  EXPECT_EQ(CCodeOptionsPage::FontSizes().size(), 15u);
  EXPECT_EQ(CCodeOptionsPage::FontSizes().front(), "8");
  EXPECT_EQ(CCodeOptionsPage::FontSizes().back(), "48");
}

TEST(OptionsSheetTest, AdvancedPageWritesItsSwitches) {
  COptionsSheet sheet;
  sheet.SetOptions(CAppOptions{});
  CAdvancedOptionsPage advanced;
  advanced.OnInit(sheet);
  // The switch is on by default, so writing FALSE below is a real change and the check on the
  // result cannot pass by accident.
  EXPECT_EQ(advanced.showGettingStarted, TRUE);
  advanced.showGettingStarted = FALSE;
  advanced.autoSaveOpenDocuments = TRUE;
  advanced.OnOK(sheet);
  CAppOptions out;
  sheet.GetOptions(out);
  EXPECT_EQ(out.ShowGettingStarted, FALSE);
  EXPECT_EQ(out.AutoSaveOpenDocuments, TRUE);
}

// -- New Project wizard ----------------------------------------------------------

class NewProjectWizardTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the profile starts without a remembered
  // location and the message counts start from zero.
  MemoryProfile profile_;
  FakePrompter prompter_;
  tellmar::testing::TempDir home_{"home"};
};

// The wizard is driven through its page methods without a window. Its starting location is the
// "Tellmar Projects" folder under home, because the profile holds no remembered location yet.
TEST_F(NewProjectWizardTest, PagesFlowFromNameToRememberedLocation) {
  CNewProjectWizard wizard(profile_, prompter_, home_.Str(), "Tellmar");
  EXPECT_EQ(wizard.Settings().location, home_.Str() + "/Tellmar Projects");
  // The buttons follow from the page number and the project name. Page 0 offers Next alone, page 2
  // adds Next to Back once a name is there, and page 3 shows Finish disabled while the name is
  // empty.
  EXPECT_EQ(CNewProjectWizard::Buttons(0, ""), kWizNext);
  EXPECT_EQ(CNewProjectWizard::Buttons(2, ""), kWizBack);
  EXPECT_EQ(CNewProjectWizard::Buttons(2, "Shop"), kWizBack | kWizNext);
  EXPECT_EQ(CNewProjectWizard::Buttons(3, ""), kWizBack | kWizDisabledFinish);

  EXPECT_FALSE(wizard.LeaveName(""));
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].text, "You must supply a project name.");
  ASSERT_TRUE(wizard.LeaveName("Shop"));
  EXPECT_EQ(wizard.ProjectFolder(), home_.Str() + "/Tellmar Projects/Shop");
  // Back, a new name, forward again: rebuilt from the parent folder.
  ASSERT_TRUE(wizard.LeaveName("Store"));
  EXPECT_EQ(wizard.ProjectFolder(), home_.Str() + "/Tellmar Projects/Store");

  // The name is Store at this point. A folder ending in that name is the project's own, so its
  // parent, Work, is remembered; otherwise the next project would be placed inside this one.
  ASSERT_TRUE(wizard.Finish(home_.Str() + "/Work/Store"));
  EXPECT_EQ(wizard.Settings().location, home_.Str() + "/Work/Store");
  EXPECT_EQ(profile_.GetProfileString("Settings", "DefaultNewProjectLocation", ""), home_.Str() + "/Work");
  // Elsewhere does not end in the project's name, so the folder itself is remembered and not its
  // parent.
  ASSERT_TRUE(wizard.Finish(home_.Str() + "/Elsewhere"));
  EXPECT_EQ(profile_.GetProfileString("Settings", "DefaultNewProjectLocation", ""), home_.Str() + "/Elsewhere");
  // The remembered place is where the next wizard starts.
  EXPECT_EQ(CNewProjectWizard(profile_, prompter_, home_.Str(), "Tellmar").Settings().location,
            home_.Str() + "/Elsewhere");
}

TEST_F(NewProjectWizardTest, FinishRefusesBadFoldersAndAsksBeforeReplacing) {
  CNewProjectWizard wizard(profile_, prompter_, home_.Str(), "Tellmar");
  ASSERT_TRUE(wizard.LeaveName("Shop"));
  // An empty and a relative folder are refused with different messages, and neither reaches the
  // question about replacing a project.
  EXPECT_FALSE(wizard.Finish(""));
  EXPECT_FALSE(wizard.Finish("Work/Shop"));
  ASSERT_EQ(prompter_.messages.size(), 2u);
  EXPECT_EQ(prompter_.messages[0].text, "You must supply a project location.");
  EXPECT_EQ(prompter_.messages[1].text, "You must supply an absolute path to the project location.");

  // The replace question depends on a project file being on disk, so the test creates
  // Shop/Shop.zpj, the path that the folder and the name Shop lead to.
  std::filesystem::create_directories(home_.path() / "Shop");
  std::ofstream((home_.path() / "Shop" / "Shop.zpj").string()) << "<project/>";
  // The answers are used in order: No makes the first Finish return false, and Yes lets the second
  // one through with the same folder.
  prompter_.answers = {IDNO, IDYES};
  EXPECT_FALSE(wizard.Finish(home_.Str() + "/Shop"));
  EXPECT_TRUE(wizard.Finish(home_.Str() + "/Shop"));
  EXPECT_EQ(prompter_.messages.back().caption, "Project Exists");
  EXPECT_EQ(prompter_.messages.back().text, "A project names Shop already exists. Would you like to replace it?");
  // A name that already ends in the extension, in whatever case, gets no second one: a.ZPJ does
  // not become a.ZPJ.zpj.
  EXPECT_EQ(CNewProjectWizard::ProjectFilePath("/w", "a.ZPJ"), "/w/a.ZPJ");
}

TEST_F(NewProjectWizardTest, SimulatorPageFollowsTheFamily) {
  // The identifiers mix upper and lower case on purpose: Nokia 7110 has to be found for family 1
  // although its entry is written in capitals.
  const std::vector<CNewProjectWizard::Simulator> catalogue = {
      {"wap:1.1|openwave:3.1", "Openwave 3.1"}, {"WAP:1.1|NOKIA:1.0", "Nokia 7110"}, {"wap:1.1|other", "Other"}};
  // Family 0 takes the Openwave entry and family 1 the Nokia one, while family 2 takes all three
  // in catalogue order, including the one that belongs to neither.
  const struct {
    int family;
    std::vector<std::string> names;
  } cases[] = {{0, {"Openwave 3.1"}}, {1, {"Nokia 7110"}}, {2, {"Openwave 3.1", "Nokia 7110", "Other"}}};
  for (const auto& c : cases) {
    CNewProjectWizard wizard(profile_, prompter_, home_.Str(), "Tellmar");
    wizard.Settings().deviceFamily = c.family;
    const auto page = wizard.FillSimulators(catalogue);
    EXPECT_EQ(page.names, c.names) << c.family;
    EXPECT_TRUE(page.choicesEnabled);
    EXPECT_EQ(wizard.Settings().simulatorChoice, 1);
    // Leaving the page turns the selected row into a name: row 0 stores the first of the names
    // that FillSimulators returned for this family.
    wizard.LeaveSimulators(0, page, 0);
    EXPECT_EQ(wizard.Settings().simulatorName, c.names[0]);
  }
  CNewProjectWizard none(profile_, prompter_, home_.Str(), "Tellmar");
  none.Settings().deviceFamily = 0;
  // The catalogue holds no Openwave entry for family 0. The list is then empty, its choices are
  // disabled and the setting moves to 2, so the wizard does not wait for a choice that cannot be
  // made.
  const auto empty = none.FillSimulators({{"wap:1.1|nokia:1.0", "Nokia"}});
  EXPECT_TRUE(empty.names.empty());
  EXPECT_FALSE(empty.choicesEnabled);
  EXPECT_EQ(none.Settings().simulatorChoice, 2);
}

// -- Getting Started and the small questions -------------------------------------

TEST(GettingStartedTest, RecentListAndAnswers) {
  CGettingStartedDlg empty;
  // Entries that are empty strings count as no recent projects, so two of them still leave both
  // the choice and the list disabled.
  empty.OnInit({"", ""});
  EXPECT_FALSE(empty.RecentChoiceEnabled());
  EXPECT_FALSE(empty.ListEnabled());
  // No selected row, given as -1, is turned into index 0, so the caller does not receive a
  // negative index.
  EXPECT_EQ(empty.OnOK(-1), IDOK);
  EXPECT_EQ(empty.GetRecentIndex(), 0);

  CGettingStartedDlg dlg;
  // The empty entry in the middle is left out of the lines, and the other two keep their order.
  dlg.OnInit({"/p/a.zpj", "", "/p/b.zpj"});
  EXPECT_EQ(dlg.RecentLines(), (std::vector<std::string>{"/p/a.zpj", "/p/b.zpj"}));
  EXPECT_EQ(dlg.choice, CGettingStartedDlg::kNewProject);
  dlg.choice = CGettingStartedDlg::kDocumentation;
  EXPECT_EQ(dlg.OnDoubleClick(1), IDOK);
  EXPECT_EQ(dlg.GetRecentIndex(), 1);
  EXPECT_EQ(dlg.choice, CGettingStartedDlg::kDocumentation);
}

TEST(SaveBeforePublishTest, ButtonsAndTheAlwaysBox) {
  MemoryProfile profile;
  CSaveBeforePublishDlg dlg;
  dlg.OnInit(profile);
  // Without a stored setting the box starts clear. The second OnInit reads the profile again and
  // finds "yes".
  EXPECT_FALSE(dlg.alwaysSave);
  profile.WriteProfileString("Settings", "AutoSaveOpenDocuments", "yes");
  dlg.OnInit(profile);
  EXPECT_TRUE(dlg.alwaysSave);
  // The No button also returns IDOK, because publishing continues. A caller has to look at save as
  // well as the result; of the three buttons tried here, Cancel alone stops the publishing.
  EXPECT_EQ(dlg.OnButton(CSaveBeforePublishDlg::kNoButton, FALSE), IDOK);
  EXPECT_FALSE(dlg.save);  // publishing goes on, unsaved
  EXPECT_EQ(dlg.OnButton(IDOK, TRUE), IDOK);
  EXPECT_TRUE(dlg.save);
  EXPECT_EQ(dlg.OnButton(IDCANCEL, TRUE), IDCANCEL);
}

TEST(FolderBrowserTest, ChooserAndStatusLine) {
  FakePrompter prompter;
  // The scripted choices are used in order, and nullopt plays a cancelled chooser. Browse then
  // returns IDCANCEL and the folder given at construction stays in place.
  prompter.folderChoices = {std::nullopt, std::string("/home/u/Work")};
  CFolderBrowser browser(prompter, nullptr, "/start");
  EXPECT_EQ(browser.Browse(), IDCANCEL);
  EXPECT_EQ(browser.GetFolder(), "/start");
  EXPECT_EQ(browser.Browse(), IDOK);
  EXPECT_EQ(browser.GetFolder(), "/home/u/Work");
  EXPECT_EQ(prompter.folderRequests[0].title, "Choose a folder:");
  EXPECT_EQ(prompter.folderRequests[0].initialFolder, "/start");
  // The 40 characters are cut to the first 35 and three dots, 38 in all. A short path is returned
  // unchanged.
  const std::string forty(40, 'a');
  EXPECT_EQ(CFolderBrowser::StatusText(forty), std::string(35, 'a') + "...");
  EXPECT_EQ(CFolderBrowser::StatusText("/short"), "/short");
}

// -- HTML dialog bridge ------------------------------------------------------------

TEST(HtmlDialogBridgeTest, OpensLocalPagesOfItsFoldersOnly) {
  tellmar::testing::TempDir root{"html"};
  // Just the folders are created. The pages named in the cases do not exist, so the answer depends
  // on where a path leads and not on a file being there.
  std::filesystem::create_directories(root.path() / "install" / "Tools");
  std::filesystem::create_directories(root.path() / "elsewhere");
  const std::string install = (root.path() / "install").string();
  // The empty second root must not match. Every path begins with an empty string, so a plain
  // prefix test against it would let the elsewhere folder through.
  const std::vector<std::string> roots = {install, ""};
  // The third case begins with the install folder as text, but its two parent steps lead out to
  // elsewhere. The path has to be resolved before it is compared with the roots.
  const struct {
    std::string url;
    bool allowed;
  } cases[] = {
      {install + "/Tools/dialog.htm", true},
      {"file://" + install + "/Tools/dialog.htm", true},
      {install + "/Tools/../../elsewhere/x.htm", false},
      {(root.path() / "elsewhere" / "x.htm").string(), false},
      {"https://example.com/dialog.htm", false},
      {"Tools/dialog.htm", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlDialogPagePath(c.url, roots).has_value(), c.allowed) << c.url;
}

TEST(HtmlDialogBridgeTest, TextsAndReturnValues) {
  // The address becomes part of the error page's HTML, so its markup characters have to arrive as
  // entities; otherwise the script element in it would run.
  const std::string page = HtmlDialogErrorPage("file:///x/<script>alert(1)</script>&'");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;&amp;&#39;"), std::string::npos);
  EXPECT_EQ(HtmlDialogCaption(""), "Munder");
  EXPECT_EQ(HtmlDialogCaption("Insert Link"), "Insert Link");

  std::string result = "\"kept\"";
  // The object writes through this pointer into the caller's string, so the string has to outlive
  // it. The first letter of a message selects the action: R stores the rest as the result and C
  // asks to close, while the unknown X leaves "kept" alone.
  CHtmlDlgExternal external(&result);
  external.OnMessage("Xjunk");
  EXPECT_EQ(result, "\"kept\"");
  external.OnMessage("R\"first\"");
  // A later result replaces the earlier one, and storing a result does not by itself ask for the
  // dialog to close.
  external.OnMessage("R{\"a\":2}");
  EXPECT_EQ(result, "{\"a\":2}");
  EXPECT_FALSE(external.CloseRequested());
  external.OnMessage("C");
  EXPECT_TRUE(external.CloseRequested());
  CHtmlDlgExternal dropped(nullptr);
  dropped.OnMessage("R1");  // no result: dropped without harm

  // The argument reaches the page only as a JSON value, inside a string literal.
  const std::string argument = "\"</script><b>\\\"";
  const std::string script = HtmlDialogBridgeScript(&argument);
  EXPECT_EQ(script.find("</script>"), std::string::npos);
  // An argument that is not JSON is handled like a missing one: both leave args undefined in the
  // page, and the raw text is not placed there as code.
  const std::string bad = "not json";
  EXPECT_NE(HtmlDialogBridgeScript(&bad).find("var args = undefined"), std::string::npos);
  EXPECT_NE(HtmlDialogBridgeScript(nullptr).find("var args = undefined"), std::string::npos);
}

}  // namespace
