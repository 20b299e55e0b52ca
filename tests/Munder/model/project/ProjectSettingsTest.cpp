// The project-wide settings: publishing settings that never leak between projects, and the simulator layout.
#include <gtest/gtest.h>

#include <string>

#include "ProjectTestSupport.h"
#include "ScopedConfigFolder.h"
#include "model/project/PasswordCrypt.h"

namespace {

using project_test::ValueIn;
using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;

// The configuration folder lies inside the temporary one and is declared after it, so it is
// released before that folder is removed, and the tests do not depend on the user's own settings.
class ProjectSettingsTest : public ::testing::Test {
 protected:
  // Returns what Write returns, which the tests pass to Load as the path. The given settings go
  // inside ProjectSettings, and an empty string leaves a project without a PublishInfo.
  std::string WriteProject(const std::string& name, const std::string& settings) {
    return dir.Write(name, "<?xml version='1.0'?><Project><ProjectSettings><ProjectName>" + name +
                               "</ProjectName><NextEntryID>1</NextEntryID>" + settings +
                               "</ProjectSettings><Folder id='0'/></Project>");
  }

  project_test::VersionedShell shell;
  TempDir dir{"settings"};
  ScopedConfigFolder config{dir / "config"};
  CProjectDocument project;
};

TEST_F(ProjectSettingsTest, PublishingSettingsAreStoredWithoutThePassword) {
  const std::string path = dir / "A.zpj";
  ASSERT_EQ(project.Create(path, "A"), S_OK);
  CPublishingInfo info;
  info.publishByFTP = TRUE;
  info.ftpHost = "ftp.example.org";
  info.ftpUsername = "ann";
  info.ftpPort = 21;
  info.ftpPublishDir = "public_html";
  info.pathPublishDir = "%HOME%/site";
  info.useProjectPublishingInfo = FALSE;
  // StorePassword receives the password already encrypted; the plain text exists only in this
  // call.
  info.StorePassword(EncryptPassword("hunter2"), FALSE);
  // Kept in order to search the file for this form as well as for the plain text.
  const std::string encrypted = info.GetPassword();
  ASSERT_TRUE(project.SetPublishingInfo(info));

  // Read without closing the project: SetPublishingInfo has already saved.
  const std::string text = ReadAll(path);
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  EXPECT_EQ(text.find(encrypted), std::string::npos) << "not even encrypted";
  EXPECT_EQ(ValueIn(path, "//ProjectSettings/PublishInfo/FTPHost"), "ftp.example.org");
  EXPECT_EQ(ValueIn(path, "//ProjectSettings/PublishInfo/FTPPort"), "21");
  EXPECT_EQ(ValueIn(path, "//ProjectSettings/PublishInfo/PublishByFTP"), "true");

  CPublishingInfo& read = project.GetPublishingInfo();
  EXPECT_EQ(read.ftpHost, "ftp.example.org");
  // The variable comes back unexpanded, so the same project file can serve different home folders.
  EXPECT_EQ(read.pathPublishDir, "%HOME%/site");
  EXPECT_FALSE(read.useProjectPublishingInfo);
  // The file holds no password, so this one can only come from memory.
  EXPECT_EQ(read.GetPassword(), encrypted) << "the typed password stays for the same login";
}

// All four projects pass through the same object, because a leak could only come from state that
// outlives Close.
TEST_F(ProjectSettingsTest, OneProjectsSettingsAndPasswordNeverReachTheNext) {
  const std::string a = WriteProject("A.zpj",
                                     "<PublishInfo><FTPHost>a.example.org</FTPHost><FTPUsername>ann</FTPUsername>"
                                     "<FTPPort>21</FTPPort><PublishByFTP>true</PublishByFTP>"
                                     "<UseProjectPublishingInfo>false</UseProjectPublishingInfo></PublishInfo>");
  ASSERT_EQ(project.Load(a), S_OK);
  // A reference to the project's own settings: storing the password through it changes the
  // project, with no SetPublishingInfo needed.
  CPublishingInfo& first = project.GetPublishingInfo();
  first.StorePassword(EncryptPassword("typed for a"), FALSE);  // as the password prompt does
  ASSERT_EQ(project.Close(), S_OK);

  // B gives no FTP settings of its own: nothing of A's may stand in for them.
  const std::string b = WriteProject("B.zpj", "<PublishInfo><PathPublishDir>/srv/b</PathPublishDir></PublishInfo>");
  ASSERT_EQ(project.Load(b), S_OK);
  CPublishingInfo& second = project.GetPublishingInfo();
  // Each FTP value and flag expected here differs from A's, so a leftover would show: port 0
  // against 21, publishByFTP false against true, useProjectPublishingInfo true against false.
  EXPECT_EQ(second.ftpHost, "");
  EXPECT_EQ(second.ftpUsername, "");
  EXPECT_EQ(second.ftpPort, 0);
  EXPECT_FALSE(second.publishByFTP);
  EXPECT_TRUE(second.useProjectPublishingInfo);
  EXPECT_EQ(second.pathPublishDir, "/srv/b");
  EXPECT_EQ(second.GetPassword(), "");
  ASSERT_EQ(project.Close(), S_OK);

  // C names A's very login: it still asks for its own password.
  const std::string c = WriteProject("C.zpj",
                                     "<PublishInfo><FTPHost>a.example.org</FTPHost><FTPUsername>ann</FTPUsername>"
                                     "<FTPPort>21</FTPPort><PublishByFTP>true</PublishByFTP></PublishInfo>");
  ASSERT_EQ(project.Load(c), S_OK);
  // Host, user and port all equal A's, so comparing logins alone would wrongly hand over the
  // password typed for A.
  EXPECT_EQ(project.GetPublishingInfo().GetPassword(), "");
  ASSERT_EQ(project.Close(), S_OK);

  // No settings at all: the defaults, not what was read before.
  const std::string d = WriteProject("D.zpj", "");
  // A is loaded and its settings are read once more, so that values worth leaking exist just
  // before D, which has no PublishInfo to overwrite them.
  ASSERT_EQ(project.Load(a), S_OK);
  (void)project.GetPublishingInfo();
  ASSERT_EQ(project.Close(), S_OK);
  ASSERT_EQ(project.Load(d), S_OK);
  EXPECT_EQ(project.GetPublishingInfo().ftpHost, "");
}

TEST_F(ProjectSettingsTest, APasswordIsDroppedWhenTheLoginChangesInTheFile) {
  const std::string a = WriteProject("A.zpj",
                                     "<PublishInfo><FTPHost>a.example.org</FTPHost><FTPUsername>ann</FTPUsername>"
                                     "<FTPPort>21</FTPPort></PublishInfo>");
  ASSERT_EQ(project.Load(a), S_OK);
  project.GetPublishingInfo().StorePassword(EncryptPassword("pw"), FALSE);
  EXPECT_NE(project.GetPublishingInfo().GetPassword(), "") << "kept while the login is the same";

  // A copy, not a reference: the project keeps the old login until SetPublishingInfo is called.
  CPublishingInfo moved = project.GetPublishingInfo();
  moved.ftpHost = "elsewhere.example.org";
  // The password is dropped from the copy only. The check below shows that SetPublishingInfo does
  // not bring back the one the project held for the former host.
  moved.ForgetPassword();
  ASSERT_TRUE(project.SetPublishingInfo(moved));
  EXPECT_EQ(project.GetPublishingInfo().GetPassword(), "");
}

TEST_F(ProjectSettingsTest, TheSimulatorLayoutRoundTrips) {
  const std::string path = dir / "L.zpj";
  ASSERT_EQ(project.Create(path, "L"), S_OK);
  EXPECT_TRUE(project.ReadSimulatorLayout().empty());
  // The values are chosen to show losses: a negative position tests the sign, and maxMode false
  // and barID 59425 differ from what a missing element would give.
  SimulatorBarLayout openwave;
  openwave.displayName = "Openwave Simulator";
  openwave.maxMode = false;
  openwave.barID = 59425;
  openwave.mruWidth = 32767;
  openwave.floating = true;
  openwave.docking = true;
  openwave.mruFloatStyle = 8196;
  openwave.xPointPos = -4;
  openwave.yMruFloatPos = 120;
  openwave.leftMruDockPos = 1;
  openwave.bottomMruDockPos = 640;
  // Fields not set here keep their defaults and must come back as such.
  SimulatorBarLayout nokia;
  nokia.displayName = "Nokia Simulator";
  nokia.horz = true;
  nokia.dockBar = true;
  ASSERT_TRUE(project.WriteSimulatorLayout({openwave, nokia}));
  // Bars are numbered from 1 in list order, so the second of the list becomes Simulator2.
  EXPECT_EQ(ValueIn(path, "//SimulatorInfo/Simulator2/DisplayName"), "Nokia Simulator") << "saved at once";
  EXPECT_EQ(ValueIn(path, "//SimulatorInfo/Simulator1/MaxMode"), "false");

  // Going from two bars to one matters: a Simulator2 left in the file would be read back as a
  // second bar.
  ASSERT_TRUE(project.WriteSimulatorLayout({nokia}));  // replaces the stored list
  ASSERT_EQ(project.Close(), S_OK);
  ASSERT_EQ(project.Load(path), S_OK);
  // Closing and loading again makes the comparison rest on the file, not on a list still in
  // memory.
  EXPECT_EQ(project.ReadSimulatorLayout(), CSimulatorLayoutList{nokia});
  ASSERT_TRUE(project.WriteSimulatorLayout({openwave, nokia}));
  ASSERT_EQ(project.Close(), S_OK);
  ASSERT_EQ(project.Load(path), S_OK);
  // The parentheses are needed because the preprocessor would otherwise take the comma between the
  // braces as separating macro arguments.
  EXPECT_EQ(project.ReadSimulatorLayout(), (CSimulatorLayoutList{openwave, nokia}));
}

// Reading counts upwards from Simulator1. With 1 and 3 present, number 2 is not found and the
// reading ends, so "Three" is never reached. If Simulator2 exists without a DisplayName, it is
// left out but the count goes on to 3.
TEST_F(ProjectSettingsTest, ReadingTheLayoutStopsAtAGapAndSkipsNamelessBars) {
  const struct {
    const char* what;
    const char* info;
    std::vector<std::string> names;
  } cases[] = {
      {"gap after 1",
       "<Simulator1><DisplayName>One</DisplayName></Simulator1>"
       "<Simulator3><DisplayName>Three</DisplayName></Simulator3>",
       {"One"}},
      {"nameless 2",
       "<Simulator1><DisplayName>One</DisplayName></Simulator1><Simulator2><BarID>4</BarID></Simulator2>"
       "<Simulator3><DisplayName>Three</DisplayName></Simulator3>",
       {"One", "Three"}},
      {"none", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file, which is why the project is closed at the end of every
    // pass.
    ASSERT_EQ(project.Load(WriteProject("G.zpj", std::string("<SimulatorInfo>") + c.info + "</SimulatorInfo>")), S_OK);
    std::vector<std::string> names;
    for (const SimulatorBarLayout& bar : project.ReadSimulatorLayout()) {
      names.push_back(bar.displayName);
      EXPECT_TRUE(bar.maxMode) << "a missing value takes its default";
      // In the nameless case the skipped bar has BarID 4; 0 here shows that its value does not
      // slip into a neighbour.
      EXPECT_EQ(bar.barID, 0);
    }
    // Compares order as well as content, so the bars must come in the order of their numbers.
    EXPECT_EQ(names, c.names);
    ASSERT_EQ(project.Close(), S_OK);
  }
}

}  // namespace
