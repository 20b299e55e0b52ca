// Where entries go: destinations by node and settings, extensions, the project-wide settings check.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PublishingTestSupport.h"
#include "model/support/PathHelpers.h"

using namespace publishing_test;

namespace {

// Checks which destination path each entry gets and what happens when the settings give none.
// Resolve runs just the destination step of the engine on the phone's entries, so most tests can
// read the paths without publishing. The last two fixture tests go through Publish to see the
// settings checks stop a run, fail its entries or ask the user first. Scripted dialogs and the
// fake shell supply the answers, which have to be queued before Publish is called.
struct DestinationsTest : ::testing::Test {
  FakeShell shell;
  FakeRegeneration regeneration;
  ScriptedDialogs dialogs;
  CPublishingEngine engine{dialogs, regeneration};
  tellmar::testing::TempDir out{"pubdest"};

  std::string Resolve(FixtureProject& fixture) {
    // The entries and their actions are set by hand because no publish dialog runs here to choose
    // them.
    engine.GetEntries() = fixture.PhoneEntries();
    for (IPublishItem* item : engine.GetEntries()) item->SetPublishAction(kPublishActionPublish);
    engine.ResolveDestinations(fixture.project.GetPublishingInfo());
    return fixture.Phone().status.destination;
  }
};

}  // namespace

TEST_F(DestinationsTest, ProjectSettingsPublishIntoAFolderNamedAfterTheNode) {
  ::setenv("TLM_PUB_OUT", out.Str().c_str(), 1);
  FixtureProject fixture(FolderInfo("", false), FolderInfo("$TLM_PUB_OUT/site/", true));
  // The variable is expanded, the trailing slash does not lead to a doubled one, and the node's
  // name is appended: $TLM_PUB_OUT/site/ becomes out/site/Phone.
  const std::string base = out.Str() + "/site/Phone";
  EXPECT_EQ(Resolve(fixture), base);
  struct {
    const char* entry;
    const char* destination;
  } cases[] = {
      {"index.all", "/index.wml"},  // .all takes the publisher's extension
      {"about", "/about.wml"},      // none: appended
      {"logo.gif", "/logo.gif"},    // any other: kept
      {"images", "/images"},       {"pic.png", "/images/pic.png"}, {"linked.wml", "/linked.wml"},
  };
  for (const auto& c : cases) {
    FixtureItem& item = fixture.Item(c.entry);
    EXPECT_EQ(item.status.destination, base + c.destination) << c.entry;
    EXPECT_EQ(item.status.result, 0);
    EXPECT_EQ(item.status.action, kPublishActionPublish) << "resolving keeps the chosen action";
  }
}

TEST_F(DestinationsTest, TheCommonFormExtensionIsReplacedInAnyCase) {
  FixtureProject fixture(FolderInfo(out.Str() + "/own", true), FolderInfo("", true));
  FixtureItem& page = fixture.Item("index.all");
  const std::string folder = GetPathHead(page.fullPath);
  for (const char* name : {"index.ALL", "index.All", "index.aLL", "index.all"}) {
    // Only the path held by the item changes, and the destination is then resolved anew; the
    // folder part stays, so just the extension's case differs between rounds.
    page.fullPath = folder + "/" + name;
    Resolve(fixture);
    EXPECT_EQ(page.status.destination, out.Str() + "/own/index.wml") << name;
  }
  page.fullPath = folder + "/index.alls";
  Resolve(fixture);
  EXPECT_EQ(page.status.destination, out.Str() + "/own/index.alls") << "only the whole extension";
}

TEST_F(DestinationsTest, OwnSettingsPublishStraightIntoTheirFolder) {
  FixtureProject fixture(FolderInfo(out.Str() + "/own", true), FolderInfo(out.Str() + "/project", true));
  // Both records name a folder here. The node's own one wins, and no Phone folder is added to it.
  EXPECT_EQ(Resolve(fixture), out.Str() + "/own");
  EXPECT_EQ(fixture.Item("index.all").status.destination, out.Str() + "/own/index.wml");
}

TEST_F(DestinationsTest, FtpDirectoriesAreNeitherExpandedNorMadeLocal) {
  ::setenv("TLM_PUB_OUT", "/local", 1);
  // The variable is set to /local, so an expansion would show up in the result. The same record
  // serves first as the project's settings and later as the node's own.
  CPublishingInfo ftp;
  ftp.useProjectPublishingInfo = FALSE;
  ftp.publishByFTP = TRUE;
  ftp.ftpHost = "127.0.0.1";
  FixtureProject fixture(FolderInfo("", false), ftp);
  // An empty directory is the home directory, kept relative for the server.
  EXPECT_EQ(Resolve(fixture), "./Phone");
  // The folder an entry sits in on the local side is kept below the node's directory.
  EXPECT_EQ(fixture.Item("pic.png").status.destination, "./Phone/images/pic.png");

  ftp.ftpPublishDir = "$TLM_PUB_OUT\\wap";
  // As the node's own settings, the directory is used without the node's name. The backslash turns
  // into a slash, but $TLM_PUB_OUT stays as text.
  fixture.Phone().info = ftp;
  EXPECT_EQ(Resolve(fixture), "$TLM_PUB_OUT/wap");
}

TEST_F(DestinationsTest, ANodeWithoutADestinationFailsItsEntriesInsteadOfUsingTheWorkingFolder) {
  // The node has its own settings with an empty folder. The project's valid folder must not step
  // in for it, which the empty output folder at the end confirms.
  FixtureProject fixture(FolderInfo("", true), FolderInfo(out.Str(), true));
  dialogs.choice = fixture.PhoneEntries();
  engine.Publish(nullptr, fixture.project, FALSE, FALSE);
  for (IPublishItem* item : fixture.PhoneEntries()) {
    EXPECT_EQ(item->GetPublishResult(), kPublishResultFailed);
    EXPECT_EQ(item->GetPublishAction(), kPublishActionNone);
    EXPECT_EQ(item->GetPublishMessage(), "No publishing destination is set for this device node.");
  }
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

TEST_F(DestinationsTest, MissingProjectSettingsAreAskedForOrTheRunStops) {
  FixtureProject fixture(FolderInfo("", false), FolderInfo("", false));  // project record incomplete
  dialogs.choice = fixture.PhoneEntries();

  // The cancelled prompt ends the run before a single pass starts, so no entry is touched by
  // verification or publishing.
  shell.prompter.answers.push_back(IDCANCEL);
  engine.Publish(nullptr, fixture.project, FALSE, FALSE);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text,
            "You must specify project-wide default publishing settings.\n"
            "Click OK to set these now, or Cancel to abort publishing.");
  EXPECT_TRUE(dialogs.passes.empty());

  // OK opens the Publishing page of the project properties; what the user
  // enters there lets the run go on.
  shell.prompter.answers.push_back(IDOK);
  // Stands in for the user filling in the properties page. The engine has to read the project's
  // settings again after this returns, or the run would still see the incomplete record.
  shell.projectExplorer.onProjectProperties = [&](int) {
    EXPECT_TRUE(fixture.project.SetPublishingInfo(FolderInfo(out.Str(), true)));
  };
  engine.Publish(nullptr, fixture.project, FALSE, TRUE);
  // The explorer was asked for the properties once, with page 1.
  EXPECT_EQ(shell.projectExplorer.propertiesPages, std::vector<int>{1});
  EXPECT_EQ(fixture.Item("logo.gif").status.result, 0);
  EXPECT_TRUE(std::filesystem::exists(out.path() / "Phone/logo.gif"));
}

TEST(PublishTextsTest, StatusAndActionNames) {
  EXPECT_EQ(CPublishingEngine::GetStatusText(0), "OK");
  // Anything but 0 reads as an error, whether negative or a large positive code.
  EXPECT_EQ(CPublishingEngine::GetStatusText(-1), "Error");
  EXPECT_EQ(CPublishingEngine::GetStatusText(12003), "Error");
  const char* names[] = {"", "publish", "create", "replace", "leave", ""};
  // Actions 1 to 4 have names; 0 and the out-of-range 5 both give an empty text.
  for (int action = 0; action < 6; ++action) EXPECT_EQ(CPublishingEngine::GetActionName(action), names[action]);
}
