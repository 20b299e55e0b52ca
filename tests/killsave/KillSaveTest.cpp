// Saves killed at random moments: every file reads back as its old or its new version, never torn.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "ChildProcess.h"
#include "KillSaveTexts.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "model/support/FileHelpers.h"
#include "model/support/PathHelpers.h"
#include "model/text/PageFile.h"
#include "model/project/ProjectDocument.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/testing/FolderPublishing.h"
#include "model/testing/ScopedShellServices.h"
#include "registry/RegistryHives.h"
#include "registry/ScopedKey.h"

namespace {

using tellmar::test::ChildProcess;

// The version each file holds; the test fails when one is not whole.
struct Versions {
  // -1 stands for no version found. Real versions start at 0, so the first comparison with a fresh
  // Versions passes.
  long project = -1;
  long page = -1;
  long hive = -1;
  // Held in the order of SiteFile's index, 3 folders of 8 files, so 24 entries. Each file has its
  // own version because a kill inside a publishing pass may leave some files new and others old.
  std::vector<long> site = std::vector<long>(killsave::kSiteFolders * killsave::kSiteFiles, -1);  // by file
};

// Holds the four kinds of saved data in one temporary folder. SetUp writes version 0 of each, the
// helper processes save over them, and Read checks them and reports which version each one holds.
class KillSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // The config folder has to change before the registry is reset, so that the registry calls
    // below work on a hive in the temporary folder and not on state loaded earlier.
    environment.Set("TELLMAR_CONFIG_DIR", dir / "config");
    tellmar::RegistryReset();
    // Version 0 of each, written as the program writes them.
    std::string text = "<?xml version='1.0'?><Project><ProjectSettings><ProjectName/></ProjectSettings><Folder id='0'>";
    // Read counts these entries again. The project's name alone is too short to show that the rest
    // of the file survived.
    for (int i = 1; i <= killsave::kEntries; ++i) {
      text += "<Entry id='" + std::to_string(i) + "'><Type>33</Type><Name>page " + std::to_string(i) +
              ".wml</Name></Entry>";
    }
    ASSERT_EQ(WriteFileAtomically(projectPath, text + "</Folder></Project>"), 0u);
    ASSERT_EQ(project.Load(projectPath), S_OK);
    // Fills the empty ProjectName element of the text above with "v0", which Read needs to find a
    // version.
    ASSERT_TRUE(project.SetProjectName(killsave::ProjectName(0)));
    ASSERT_EQ(project.Close(), S_OK);
    ASSERT_EQ(WritePageFile(pagePath, killsave::PageText(0), killsave::kPageFormat), 0u);
    ScopedKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             key.out(), nullptr),
              ERROR_SUCCESS);
    // HiveText has no terminator of its own. The size passed below adds one byte for the NUL that
    // belongs to a REG_SZ value, and Read cuts the value off at that NUL.
    const std::string value = killsave::HiveText(0);
    ASSERT_EQ(RegSetValueEx(key.get(), "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    // The helper writes its site files without creating their folders, so folder0 to folder2 have
    // to exist from here on.
    for (std::size_t i = 0; i < Versions{}.site.size(); ++i) {
      const std::string file = sitePath + "/" + killsave::SiteFile(static_cast<int>(i));
      ASSERT_TRUE(CreateDirectoryPath(GetPathHead(file)));
      ASSERT_EQ(WriteFileAtomically(file, killsave::SiteText(0, static_cast<int>(i))), 0u);
    }
    CFolderPublishing publishing(sitePath);
    publishing.NodeInfo().pathPublishDir = targetPath;
    ASSERT_TRUE(publishing.Publish());
  }

  // Takes the version from each file's own text, builds the full text of that version again and
  // compares the two. A page that opens with version 100002 but has a later line from 100001
  // therefore fails. The checks are EXPECTs, so one bad file does not hide the others; the caller
  // has to ask HasFailure before it uses the result.
  Versions Read() {
    Versions found;
    CProjectDocument reader;
    EXPECT_EQ(reader.Load(projectPath), S_OK) << reader.GetLoadErrorText();
    if (reader.IsOpen()) {
      const std::string name = reader.GetProjectName();
      // VersionIn wants a character after the digits, and the name ends with them, so a '$' is
      // added: "v100002$" gives 100002. A name without digits gives -1.
      found.project = killsave::VersionIn(name + "$", "v", '$').value_or(-1);
      EXPECT_EQ(name, killsave::ProjectName(found.project));
      auto entries = reader.GetDomDocument().AsNode().SelectNodes("//Entry");
      EXPECT_TRUE(entries.ok() && entries->size() == static_cast<std::size_t>(killsave::kEntries));
      EXPECT_EQ(reader.Close(), S_OK);
    }

    std::string text;
    PageTextFormat format;
    EXPECT_EQ(ReadPageFile(pagePath, text, format), 0u);
    found.page = killsave::VersionIn(text, "<!-- version ", ' ').value_or(-1);
    // On a mismatch EXPECT_TRUE prints just the message, where EXPECT_EQ would print from two
    // texts of over 5000 lines.
    EXPECT_TRUE(text == killsave::PageText(found.page)) << "the page is torn";
    EXPECT_EQ(format, killsave::kPageFormat);

    tellmar::RegistryReset();  // read the hive file again, as the next start would
    ScopedKey key;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, key.out()), ERROR_SUCCESS);
    DWORD size = 0;
    // The first query passes no buffer and learns the size; the second one fills a string of that
    // size.
    EXPECT_EQ(RegQueryValueEx(key.get(), "Version", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    std::string value(size, '\0');
    EXPECT_EQ(RegQueryValueEx(key.get(), "Version", nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size),
              ERROR_SUCCESS);
    value.resize(value.find('\0'));
    found.hive = killsave::VersionIn(value, "v", ':').value_or(-1);
    EXPECT_TRUE(value == killsave::HiveText(found.hive)) << "the hive value is torn";
    EXPECT_TRUE(tellmar::RegistryLoadProblems().empty()) << "the hive file is whole";

    for (std::size_t i = 0; i < found.site.size(); ++i) {
      const int index = static_cast<int>(i);
      std::string published;
      EXPECT_EQ(ReadFileBytes(targetPath + "/" + killsave::SiteFile(index), published), 0u);
      found.site[i] = killsave::VersionIn(published, "<!-- version ", ' ').value_or(-1);
      // The first line of SiteText names the index, so a file published under another file's name
      // fails here too, even when it is whole.
      EXPECT_TRUE(published == killsave::SiteText(found.site[i], index)) << killsave::SiteFile(index) << " is torn";
    }
    return found;
  }

  static constexpr const char* kKey = "Software\\Zorvek\\Tellmar\\KillSave";
  FakeShell shell;
  // Members are built in the order they are declared, and the paths below use dir, so it has to
  // stay above them. Destruction runs the other way: project goes while its folder is still there.
  tellmar::testing::TempDir dir{"killsave"};
  tellmar::testing::ScopedEnvironment environment;
  std::string projectPath = dir / "Kill.zpj";
  std::string pagePath = dir / "page.wml";
  std::string sitePath = dir / "site";
  std::string targetPath = dir / "published";
  CProjectDocument project;
};

// Runs 16 helpers one after the other on the same files, so each one starts from whatever the kill
// before it left behind.
TEST_F(KillSave, EveryFileIsTheOldOrTheNewVersionAfterASaveIsKilled) {
  constexpr int kKills = 16;
  // A fixed seed: a failure comes back the same way.
  std::mt19937 random(21);
  Versions last;
  // Takes the values 1, 100001, 200001 and so on. As long as a helper makes fewer than 100000
  // rounds, a file still holding an earlier helper's version falls below first and fails the check
  // at the end of the loop.
  long first = 1;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    ChildProcess helper;
    ASSERT_TRUE(helper.Start({KILL_SAVE_HELPER, projectPath, pagePath, sitePath, targetPath, std::to_string(first),
                              std::to_string(random())}));
    // SIGKILL is 9, so 137 is expected. A helper whose own save fails returns 1, and one with
    // wrong arguments returns 2, so neither can pass for a killed one.
    ASSERT_EQ(helper.Wait(std::chrono::seconds(60)), 128 + SIGKILL) << "the helper ends only by its kill";

    const Versions now = Read();
    // After a failed Read some versions may be -1, and the comparisons below would only repeat
    // that failure in another form.
    if (::testing::Test::HasFailure()) return;
    // Old or new: never older than what was read before, never past what was written.
    std::vector<std::pair<long, long>> pairs{{last.project, now.project}, {last.page, now.page}, {last.hive, now.hive}};
    for (std::size_t i = 0; i < now.site.size(); ++i) pairs.emplace_back(last.site[i], now.site[i]);
    for (const auto& [before, after] : pairs) EXPECT_GE(after, before);
    last = now;
    // Each helper saves every file once before it may be killed.
    EXPECT_GE(std::min({now.project, now.page, now.hive, *std::min_element(now.site.begin(), now.site.end())}), first);
    // The next helper goes on with versions no earlier one wrote.
    first += 100000;
  }
}

}  // namespace
