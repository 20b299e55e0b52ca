// The dialogs' rules without windows: the New Device Node wizard's steps, the device check list, the image and delete texts.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "explorers/CommandTexts.h"
#include "explorers/DeviceChoice.h"
#include "explorers/DeviceNodeWizard.h"
#include "explorers/NewProjectRules.h"
#include "explorers/ProjectCommands.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/CatalogNode.h"
#include "model/project/ProjectEntryTypes.h"
#include "TempDir.h"
#include "model/testing/ScopedShellServices.h"

namespace {

using namespace tellmar;
using Lines = std::vector<std::string>;

/// Pages that answer from a script: for a list page the line text to choose
/// ("" for Cancel, "<" for Back), for the name page the name ("<" Back).
class ScriptedPages : public IDeviceNodeWizardPages {
 public:
  // Holds what a list page was given, stored before the answer is taken, so that tests can check
  // the order of pages, their prompts and the preselected line.
  struct Shown {
    std::string prompt;
    std::string preselect;
    Lines lines;
    bool back;
  };
  // Looks for the line whose text equals the scripted answer. Without a match, chosen keeps the
  // value the wizard passed in, so the page reports Cancel just when that was null.
  int RunPlatformPage(const std::vector<const CCatalogNode*>& entries, const CCatalogNode*& chosen,
                      const std::string& prompt, const std::string& preselect, bool backEnabled,
                      bool showSpecificNames) override {
    Shown page{prompt, preselect, {}, backEnabled};
    for (const CCatalogNode* entry : entries) page.lines.push_back(PlatformLineText(*entry, showSpecificNames));
    shown.push_back(page);
    const std::string answer = Next();
    // Back is tested before the lines are searched, which leaves chosen untouched.
    if (answer == "<") return kWizardBack;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (page.lines[i] == answer) chosen = entries[i];
    }
    return chosen != nullptr ? IDOK : IDCANCEL;
  }
  // Notes the proposed name before anything replaces it. The wizard's string changes on OK alone;
  // Back and Cancel leave it as it was.
  int RunNamePage(std::string& name) override {
    names.push_back(name);
    const std::string answer = Next();
    if (answer == "<") return kWizardBack;
    if (answer.empty()) return IDCANCEL;
    name = answer;
    return IDOK;
  }
  // An exhausted script answers with an empty string. The name page takes that as Cancel, and so
  // does a list page with nothing chosen, so a wizard that shows more pages than expected ends
  // instead of looping.
  std::string Next() {
    if (script.empty()) return "";
    std::string answer = script.front();
    script.pop_front();
    return answer;
  }

  // Both kinds of page take their answers from the front of this one queue, so the entries have to
  // follow the order in which the wizard shows its pages.
  std::deque<std::string> script;
  std::vector<Shown> shown;
  // Gains one entry per showing of the name page: the name proposed, not the one answered.
  Lines names;
};

// Runs the real wizard over the loaded catalogue and replaces just its pages, so the line texts in
// the scripts must match the catalogue's entries.
class Wizard : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no wizard is run on an empty
    // catalogue.
    ASSERT_TRUE(catalogue.LoadPlatforms());
    ASSERT_TRUE(catalogue.LoadSimulators());
  }
  // Each run builds a new wizard. What carries over between two runs of one test is the record and
  // the pages' logs.
  int Run(CSpecificDeviceInfo& record, bool existing) {
    CDeviceNodeWizard wizard(catalogue.GetPlatforms(), catalogue.GetSimulators(), pages);
    wizard.SetDevice(&record, existing);
    return wizard.Run();
  }

  // Declared first, so the shell exists before the catalogue is constructed and is destroyed after
  // it.
  FakeShell shell;
  CCatalogue catalogue;
  ScriptedPages pages;
};

TEST_F(Wizard, ADeviceOfTheFamilyFillsANewTemplate) {
  CSpecificDeviceInfo record;
  // The answers go to the platform list, the device list and the name page, in that order.
  pages.script = {"WAP 1.1", "Nokia phones", "My Nokia"};
  ASSERT_EQ(Run(record, false), IDOK);
  // Choosing a device family leads straight to the name page; the list of specific devices is
  // skipped.
  ASSERT_EQ(pages.shown.size(), 2u);
  EXPECT_EQ(pages.shown[0].prompt, "Select the platform of the device(s) that you wish to target:");
  EXPECT_EQ(pages.shown[0].lines, Lines{"WAP 1.1"}) << "special platforms are left out";
  EXPECT_FALSE(pages.shown[0].back);
  EXPECT_EQ(pages.shown[1].prompt, "Select which WAP 1.1 device you wish to target:");
  EXPECT_EQ(pages.names, Lines{"Nokia"}) << "the device's name is proposed";
  EXPECT_EQ(record.GetDisplayName(), "My Nokia");
  // The id joins the platform and the chosen device with a bar. No simulator was picked, so the
  // specific device stays empty.
  EXPECT_EQ(record.GetPlatformId(), "wap:1.1|nokia:1.0");
  EXPECT_EQ(record.GetSpecificDevice(), "");
  EXPECT_FALSE(record.IsAllDevices());
  EXPECT_FALSE(record.IsBuiltIn());
}

TEST_F(Wizard, BackFromTheNamePageReturnsToTheStepThatLedThere) {
  const std::string device = "Select which WAP 1.1 device you wish to target:";
  CSpecificDeviceInfo record;
  // Back on the name page returns to the device list, where the empty answer cancels. That makes
  // three list pages: platform, device, device.
  pages.script = {"WAP 1.1", "Nokia phones", "<", ""};
  EXPECT_EQ(Run(record, false), IDCANCEL);
  ASSERT_EQ(pages.shown.size(), 3u);
  EXPECT_EQ(pages.shown[2].prompt, device);

  // The logs survive from the first run and would spoil the counts below.
  pages.shown.clear();
  pages.names.clear();
  // This longer path goes platform, device, specific device, name. The first Back returns to the
  // specific list, the second to the device list, which is then cancelled: five list pages in all
  // and one name page.
  pages.script = {"WAP 1.1", "Specific WAP 1.1 Device", "Nokia Simulator", "<", "<", ""};
  EXPECT_EQ(Run(record, false), IDCANCEL);
  ASSERT_EQ(pages.shown.size(), 5u);
  EXPECT_EQ(pages.shown[2].prompt, "Select which specific WAP 1.1 device you wish to target:");
  EXPECT_EQ(pages.names, Lines{"Nokia Simulator"}) << "the simulator's name is proposed";
  EXPECT_EQ(pages.shown[3].prompt, pages.shown[2].prompt);
  EXPECT_EQ(pages.shown[4].prompt, device);
  // Both cancelled runs used the same record, so this covers the two of them.
  EXPECT_EQ(record.GetPlatformId(), "") << "nothing is written without Finish";
}

TEST_F(Wizard, EditingPreselectsTheTemplatesChoicesAndKeepsItsName) {
  CSpecificDeviceInfo record;
  record.Set("Mine", "", "wap:1.1|nokia:1.0", "", false, false);
  pages.script = {"WAP 1.1", "Nokia phones", "Renamed"};
  ASSERT_EQ(Run(record, true), IDOK);
  // The stored id "wap:1.1|nokia:1.0" is traced back to one line on each list: its first part to
  // the platform, the whole to the device.
  EXPECT_EQ(pages.shown[0].preselect, "WAP 1.1");
  EXPECT_EQ(pages.shown[1].preselect, "Nokia phones");
  // For an existing template the name page offers its own name, where a new one would be offered
  // the device's name "Nokia".
  EXPECT_EQ(pages.names, Lines{"Mine"});
  EXPECT_EQ(record.GetDisplayName(), "Renamed");
}

// Returns a pointer into the vector, which stays valid only while the vector does not reallocate.
// Callers therefore reserve room for all their templates before the first call.
const CSpecificDeviceInfo* Make(std::vector<CSpecificDeviceInfo>& store, const std::string& name, bool all,
                                bool builtIn) {
  store.emplace_back();
  store.back().Set(name, "", "wap:1.1", "", all, builtIn);
  return &store.back();
}

TEST(DeviceChoiceRules, TwoDevicesForceTheAllDevicesLine) {
  std::vector<CSpecificDeviceInfo> store;
  // Four Make() calls follow; without this room a later one could move the records and leave the
  // earlier pointers dangling.
  store.reserve(4);
  const std::vector<const CSpecificDeviceInfo*> templates = {
      Make(store, "All Devices", true, true), Make(store, "Nokia", false, true), Make(store, "Openwave", false, true),
      Make(store, "Mine", false, false)};
  DeviceChoice choice(templates, nullptr);
  // The lines follow the order of the templates, so a line's index below is also its template's
  // index.
  EXPECT_EQ(choice.AllDevicesLine(), 0);
  EXPECT_FALSE(choice.CanFinish());
  choice.SetCheck(1, DeviceCheck::Checked);
  EXPECT_TRUE(choice.CanFinish());
  choice.SetCheck(2, DeviceCheck::Checked);
  EXPECT_EQ(choice.Lines()[0].check, DeviceCheck::Indeterminate);
  EXPECT_FALSE(choice.Lines()[0].enabled);
  EXPECT_EQ(choice.Result(), (std::vector<const CSpecificDeviceInfo*>{templates[0], templates[1], templates[2]}));
  // Back at one device, the all-devices line becomes an ordinary check box again. It stays
  // checked, but the user may now clear it.
  choice.SetCheck(2, DeviceCheck::Unchecked);
  EXPECT_EQ(choice.Lines()[0].check, DeviceCheck::Checked);
  EXPECT_TRUE(choice.Lines()[0].enabled);
  // Only the user's own templates can be changed or deleted.
  EXPECT_FALSE(choice.CanDelete({0, 1}));
  EXPECT_TRUE(choice.CanDelete({1, 3}));
  EXPECT_FALSE(choice.CanChange({1, 3}));
  EXPECT_TRUE(choice.CanChange({3}));
}

TEST(DeviceChoiceRules, ExistingNodesShowGreyedAndAreNotChosenAgain) {
  std::vector<CSpecificDeviceInfo> store;
  store.reserve(3);
  const std::vector<const CSpecificDeviceInfo*> templates = {
      Make(store, "All Devices", true, true), Make(store, "Nokia", false, true), Make(store, "Openwave", false, true)};
  // Existing nodes are matched to the templates by display name.
  const Lines existing = {"All Devices", "Nokia"};
  DeviceChoice choice(templates, &existing);
  EXPECT_EQ(choice.Lines()[1].check, DeviceCheck::Indeterminate);
  EXPECT_FALSE(choice.Lines()[1].enabled);
  choice.SetCheck(1, DeviceCheck::Checked);  // disabled: ignored
  choice.SetCheck(2, DeviceCheck::Checked);
  // Nokia is already a node and the attempt to check it had no effect, which leaves Openwave as
  // the one new choice.
  EXPECT_EQ(choice.Result(), std::vector<const CSpecificDeviceInfo*>{templates[2]});
}

// With the project's all-devices node there, its line stays as the node is,
// whatever is checked, and never counts as a choice.
TEST(DeviceChoiceRules, AnExistingAllDevicesNodeIsLeftAsItIs) {
  std::vector<CSpecificDeviceInfo> store;
  store.reserve(3);
  const std::vector<const CSpecificDeviceInfo*> templates = {
      Make(store, "All Devices", true, true), Make(store, "Nokia", false, true), Make(store, "Openwave", false, true)};
  const Lines existing = {"All Devices"};
  DeviceChoice choice(templates, &existing);
  // Reads the line afresh at each call, so it can be repeated after every change to the choice.
  const auto allDevicesUntouched = [&] {
    EXPECT_EQ(choice.Lines()[0].check, DeviceCheck::Indeterminate);
    EXPECT_FALSE(choice.Lines()[0].enabled);
  };
  allDevicesUntouched();
  choice.SetCheck(1, DeviceCheck::Checked);
  allDevicesUntouched();
  choice.SetCheck(2, DeviceCheck::Checked);
  allDevicesUntouched();
  // Two devices are chosen, yet templates[0] is missing from the result, unlike in a project
  // without an all-devices node.
  EXPECT_EQ(choice.Result(), (std::vector<const CSpecificDeviceInfo*>{templates[1], templates[2]}));
  choice.SetCheck(1, DeviceCheck::Unchecked);
  choice.SetCheck(2, DeviceCheck::Unchecked);
  allDevicesUntouched();
  EXPECT_FALSE(choice.CanFinish()) << "nothing new is chosen";
  EXPECT_TRUE(choice.Result().empty());
}

TEST(CommandTexts, ImageQuestionAndDeleteTexts) {
  FakeShell shell;
  // The fields are the devices, the image's path, the extension to convert to and the number of
  // colors. Here the format changes, so the text names both formats and leaves out the colors.
  EXPECT_EQ(ConvertImageMessage({"WAP 1.1 phones", "/p/a.bmp", ".wbmp", "2"}),
            "WAP 1.1 phones do not support Bitmap (BMP) images. Tellmar can convert this image to a Wireless "
            "Bitmap (WBMP), which these devices do support.");
  // ".GIF" and ".gif" count as the same format whatever their case, so the number of colors
  // becomes the reason for converting.
  EXPECT_EQ(ConvertImageMessage({"Old phones", "/p/a.GIF", ".gif", "2"}),
            "Old phones do not support Graphics Interchange Format (GIF) images with greater than 2 colors. Tellmar "
            "can convert this image to a 2 color Graphics Interchange Format (GIF) image.");
  EXPECT_FALSE(GetAlwaysConvertImages());
  SetAlwaysConvertImages(true);
  EXPECT_TRUE(GetAlwaysConvertImages());
  // A device node and a folder share the check box text but have messages of their own. A type
  // without texts, 0x40 here, gives two empty strings.
  const struct {
    DWORD type;
    const char* message;
    const char* check;
  } cases[] = {
      {kTypeDeviceNodeEntry,
       "Are you sure you want to remove the device node 'n' and all of its contents from the project?",
       "Also delete folder and its contents from file system."},
      {kTypePageEntry, "Are you sure you want to remove 'n' from the project?", "Also delete file from file system."},
      {kTypeFolderEntry, "Are you sure you want to remove the folder 'n' and all of its contents from the project?",
       "Also delete folder and its contents from file system."},
      {0x40, "", ""},
  };
  for (const auto& c : cases) {
    const ConfirmDeleteTexts texts = ConfirmDeleteTextsFor(c.type, "n");
    EXPECT_EQ(texts.message, c.message) << c.type;
    EXPECT_EQ(texts.checkBox, c.check) << c.type;
  }
  // The box's first state is what the last Yes left, in any case.
  EXPECT_FALSE(GetDeleteOnFileSystem());
  SetDeleteOnFileSystem(true);
  // The setting is stored in the profile as the text "true".
  EXPECT_EQ(shell.app.profile.GetProfileString("Settings", "DeleteOnFileSystem", ""), "true");
  EXPECT_TRUE(GetDeleteOnFileSystem());
  // Reading accepts more than what the setter writes: "YES" counts as true as well.
  shell.app.profile.WriteProfileString("Settings", "DeleteOnFileSystem", "YES");
  EXPECT_TRUE(GetDeleteOnFileSystem());
  SetDeleteOnFileSystem(false);
  EXPECT_FALSE(GetDeleteOnFileSystem());
}

}  // namespace

namespace {

using namespace tellmar;

TEST(NewProjectRulesTest, TheProposedFolderAndTheEditedPaths) {
  struct Case {
    const char* setting;
    const char* expected;
  };
  // "0x" with hex digits selects a known folder: 0x5 gives the documents folder passed in and 0X0
  // the Desktop below the home folder. "0xzz" is no number, so it is kept as a path, and an empty
  // setting gives "Tellmar Projects" in the home folder.
  for (const Case& c : {Case{"", "/home/u/Tellmar Projects"}, Case{"0x5", "/home/u/Documents"},
                        Case{"0X0", "/home/u/Desktop"}, Case{"0xzz", "0xzz"}, Case{"/srv/sites", "/srv/sites"}}) {
    EXPECT_EQ(DefaultNewProjectLocation(c.setting, "/home/u", "/home/u/Documents", "Tellmar"), c.expected) << c.setting;
  }
  NewProjectPaths paths("/base");
  paths.OnNameChanged("Site");
  EXPECT_EQ(paths.Folder(), "/base/Site");
  // The last part matches the name "Site" when case is ignored, so it is taken off and the base
  // becomes "/other". The folder keeps the spelling that was typed.
  paths.OnFolderEdited("/other/SITE");
  EXPECT_EQ(paths.Base(), "/other");
  EXPECT_EQ(paths.Folder(), "/other/SITE");
  // "Name" does not match the project's name "Site", so the whole path becomes the base and later
  // names are appended to it.
  paths.OnFolderEdited("/elsewhere/Name");
  EXPECT_EQ(paths.Base(), "/elsewhere/Name");
  // The name already ends in ".zpj", so the file gets no second extension, while the folder uses
  // the name as it is.
  paths.OnNameChanged("x.zpj");
  EXPECT_EQ(paths.ProjectFile(), "/elsewhere/Name/x.zpj/x.zpj");
}

TEST(NewProjectRulesTest, OkChecksTheNameAndAsksBeforeReplacing) {
  FakeShell shell;
  tellmar::testing::TempDir dir{"newproject"};
  NewProjectPaths paths(dir.Str());
  // A slash in the name is refused with a single message, and no question about replacing is
  // asked.
  paths.OnNameChanged("a/b");
  EXPECT_FALSE(paths.Accept());
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  paths.OnNameChanged("Site");
  dir.Write("Site/Site.zpj", "<Project/>");
  // The project file now exists, so each Accept() asks once: No makes it return false, and Yes on
  // the second try lets it pass.
  shell.prompter.answers = {IDNO, IDYES};
  EXPECT_FALSE(paths.Accept());
  EXPECT_EQ(shell.prompter.messages.back().caption, "Project already exists!");
  EXPECT_TRUE(paths.Accept());
  // What is remembered is the base folder, without the project's own "Site".
  EXPECT_EQ(shell.app.profile.GetProfileString("Settings", "DefaultNewProjectLocation", ""), dir.Str());
}

}  // namespace
