// The results log: its tables, their widths and rules, the node lines and the line ends.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "TestEntry.h"
#include "publishing/PublishResultsLog.h"

using namespace publishdialogs_test;

namespace {

// One run with two device nodes, Folder publishing to a directory and Ftp by anonymous FTP, each
// owning one page. The page under Ftp has failed with a message.
struct Publication {
  Publication() {
    folderNode.status.destination = "/srv/www/wap/Folder";
    folderNode.info.pathPublishDir = "/srv/www/wap";
    ftpNode.status.destination = "site/Ftp";
    ftpNode.info.publishByFTP = TRUE;
    ftpNode.info.useAnonymous = TRUE;
    ftpNode.info.ftpHost = "ftp.example.org";
    // ftpNode is left out because the tests do not list it as an entry; it reaches the log as the
    // owner of ftpPage.
    for (TestEntry* entry : {&page, &ftpPage, &folderNode}) entry->status.action = kPublishActionCreate;
    page.status.destination = "/srv/www/wap/Folder/index.wml";
    ftpPage.status.destination = "site/Ftp/index.wml";
    ftpPage.status.result = -1;
    ftpPage.status.message = "Publishing canceled.";
  }

  TestEntry folderNode{"Folder", kTypeDeviceNodeEntry, nullptr};
  TestEntry ftpNode{"Ftp", kTypeDeviceNodeEntry, nullptr};
  TestEntry page{"index.wml", kTypePageEntry, &folderNode};
  TestEntry ftpPage{"index.wml", kTypePageEntry, &ftpNode};
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Empty lines are kept. After the last CR LF start equals the text's size, so an unfinished last
  // line fails the check below: "a\r\nb" leaves start at 3 with a size of 4.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

}  // namespace

TEST(PublishResultsLogTest, TheLogHasTheHeadingTheNodeTableAndTheEntryTable) {
  Publication run;
  const CPublishSummary post(FALSE);
  auto rows = post.MakeRows({&run.folderNode, &run.page, &run.ftpPage}, nullptr);
  // The view holds plain pointers into rows, so rows must outlive it.
  std::vector<const CPublishItem*> view;
  for (const auto& row : rows) view.push_back(row.get());
  // Taken once and used for both the log and the expected heading, which would otherwise depend on
  // the clock.
  const auto start = std::chrono::system_clock::now();
  const std::string log =
      FormatResultsLog("Site", start, view, [](IPublishItem& entry) { return entry.GetOwner()->GetPublishingInfo(); });

  // Columns are as wide as their longest cell plus two blanks: the paths take 29 + 2 characters
  // because of "/srv/www/wap/Folder/index.wml". The node table pads its last column as well,
  // whereas an entry line without a message ends at its path.
  const std::vector<std::string> expected = {
      "Results of publishing project 'Site' at " + FormatLogTime(start),
      "",
      "Device Node  Publish Type  Destination             ",
      "-----------------------------------------------------",
      "Folder       File          /srv/www/wap/Folder     ",
      "Ftp          FTP (anon)    ftp.example.org/site/Ftp",
      "",
      "",
      "Status  Device Node  Platform  Action  Directory/Filename             Misc.               ",
      "------------------------------------------------------------------------------------------",
      "OK      Folder                 create  /srv/www/wap/Folder",
      "OK      Folder                 create  /srv/www/wap/Folder/index.wml",
      "Error   Ftp                    create  site/Ftp/index.wml             Publishing canceled.",
      "",
      "",
      "",
  };
  EXPECT_EQ(Lines(log), expected);
}

TEST(PublishResultsLogTest, ANodeGetsOneLineWhereverTheOrderPutsItsEntries) {
  Publication run;
  run.ftpNode.info.useAnonymous = FALSE;
  run.ftpNode.info.ftpUsername = "web";
  // A destination with a leading slash is joined to the host without a second one, unlike
  // "site/Ftp", which gets a slash put in between.
  run.ftpNode.status.destination = "/abs";
  const CPublishSummary post(FALSE);
  // The two entries of Folder stand apart here, so comparing an entry's node with the one just
  // before it would not be enough to avoid a second line.
  auto rows = post.MakeRows({&run.page, &run.ftpPage, &run.folderNode}, nullptr);
  std::vector<const CPublishItem*> view;
  for (const auto& row : rows) view.push_back(row.get());
  const std::string log =
      FormatResultsLog("S", {}, view, [](IPublishItem& e) { return e.GetOwner()->GetPublishingInfo(); });
  const auto lines = Lines(log);
  // Indexes 0 to 3 are the heading, an empty line, the column titles and the rule.
  EXPECT_EQ(lines[4].rfind("Folder ", 0), 0u);
  EXPECT_EQ(lines[5], "Ftp          FTP (web)     ftp.example.org/abs");
  EXPECT_EQ(lines[6], "");  // the node table ends: the Folder node comes back in the list, not here
}

TEST(PublishResultsLogTest, WritingReplacesTheFileWholeAndReportsAFolderThatIsMissing) {
  tellmar::testing::TempDir folder{"pubdlglog"};
  const std::string path = folder.Str() + "/PublishResults.log";
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // log is written over it.
  std::ofstream(path) << "an older and much longer log that must not leave a tail behind";
  ASSERT_TRUE(WriteResultsLog(path, "short\r\n").ok());
  EXPECT_EQ(tellmar::testing::ReadAll(path), "short\r\n");
  // The missing folder is not created; the failure comes back in the status.
  EXPECT_FALSE(WriteResultsLog(folder.Str() + "/missing/PublishResults.log", "x").ok());
}
