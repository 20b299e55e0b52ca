// Publishing to a folder: the whole run, what verification decides, failures and cancelling.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "PermissionChecks.h"
#include "PublishingTestSupport.h"

using namespace publishing_test;
namespace fs = std::filesystem;

namespace {

// Runs the engine against a local folder and compares the files, the statuses on the entries and
// the messages sent to the progress dialog. The constructor makes the scripted publish dialog
// choose the phone's entries, and a run then goes through verification, a summary, publishing and
// a final summary. Verification turns the chosen action into create, replace, leave or none, and
// publishing acts on that. Some tests call the steps one by one, in that same order, to look at
// the state between passes. The cancelling tests hold the worker inside a message callback until
// the engine reports the cancel, which makes the stopping point predictable.
struct FolderTest : ::testing::Test {
  FakeShell shell;
  FakeRegeneration regeneration;
  ScriptedDialogs dialogs;
  CPublishingEngine engine{dialogs, regeneration};
  tellmar::testing::TempDir out{"pubout"};
  FixtureProject fixture{FolderInfo("", false), FolderInfo(out.Str(), true)};
  std::string base = out.Str() + "/Phone";

  FolderTest() { dialogs.choice = fixture.PhoneEntries(); }

  std::vector<UINT> Kinds(std::size_t pass) {
    std::vector<UINT> kinds;
    for (const auto& m : dialogs.passMessages.at(pass)) kinds.push_back(m.message);
    return kinds;
  }
};

}  // namespace

TEST_F(FolderTest, ARunVerifiesThenCopiesEveryEntryByteForByte) {
  engine.Publish(nullptr, fixture.project, FALSE, FALSE);

  ASSERT_EQ(dialogs.passes, (std::vector<PublishPass>{PublishPass::Verification, PublishPass::Publishing}));
  EXPECT_EQ(dialogs.preSummaries, 1);
  EXPECT_EQ(dialogs.postSummaries, 1);
  EXPECT_EQ(dialogs.totals[1], 8);
  // Verification names each entry, publishing names and then counts them;
  // both end with DONE.
  std::vector<CPublishMessage> verifying = dialogs.passMessages[0];
  // Eight entries with one message each, plus DONE, make 9.
  ASSERT_EQ(verifying.size(), 9u);
  EXPECT_EQ(verifying[0].message, WM_PUBLISH_VERIFYING);
  EXPECT_EQ(verifying[0].text, "Phone");
  EXPECT_EQ(verifying[7].text, "copy.txt");
  EXPECT_EQ(verifying[8].message, WM_PUBLISH_DONE);
  std::vector<CPublishMessage> publishing = dialogs.passMessages[1];
  // Two messages for each of the eight entries, plus DONE, make 17.
  ASSERT_EQ(publishing.size(), 17u);
  for (int i = 0; i < 8; ++i) {
    // Entry i has its messages at 2i and 2i + 1. For i = 3 these are 6, which names the entry, and
    // 7, which reports a count of 4.
    EXPECT_EQ(publishing[2 * i].message, WM_PUBLISH_SENDING);
    EXPECT_EQ(publishing[2 * i].text, verifying[i].text);
    EXPECT_EQ(publishing[2 * i + 1].message, WM_PUBLISH_SUCCEEDED);
    EXPECT_EQ(publishing[2 * i + 1].count, i + 1);
  }
  EXPECT_EQ(publishing[16].message, WM_PUBLISH_DONE);

  for (const auto& [path, bytes] : fixture.ExpectedFiles()) {
    EXPECT_EQ(tellmar::testing::ReadAll(base + "/" + path), bytes) << path;
  }
  EXPECT_TRUE(fs::is_directory(base + "/images"));
  // The linked file was refreshed from its source before it was sent.
  EXPECT_EQ(tellmar::testing::ReadAll(fixture.Item("copy.txt").fullPath), "linked data\nsecond line\n");
  for (IPublishItem* item : fixture.PhoneEntries()) {
    EXPECT_EQ(item->GetPublishResult(), 0) << item->GetName();
    EXPECT_EQ(item->GetPublishMessage(), "") << item->GetName();
    // The action found by verification stays on the entry after publishing, so it still says
    // create although the file now exists.
    EXPECT_EQ(item->GetPublishAction(), kPublishActionCreate) << item->GetName();
  }

  // Again: files are replaced, folders left.
  engine.Publish(nullptr, fixture.project, FALSE, FALSE);
  // The second run verifies against what the first one left, so the same entries get other
  // actions.
  EXPECT_EQ(fixture.Item("logo.gif").status.action, kPublishActionReplace);
  EXPECT_EQ(fixture.Item("images").status.action, kPublishActionLeave);
  EXPECT_EQ(fixture.Phone().status.action, kPublishActionLeave);
  EXPECT_EQ(fixture.Item("logo.gif").status.result, 0);
  EXPECT_EQ(tellmar::testing::ReadAll(base + "/logo.gif"), fixture.ExpectedFiles()[2].second);
}

TEST_F(FolderTest, VerificationRecordsWhatStandsInTheWay) {
  fs::create_directories(base + "/logo.gif");  // a folder where a file goes
  fs::create_directories(base);
  std::ofstream(base + "/images") << "file";  // a file where a folder goes
  // The passes are run by hand so that the statuses can be read between them. Destinations must be
  // resolved before verification, which looks at what exists there.
  engine.GetEntries() = fixture.PhoneEntries();
  for (IPublishItem* item : engine.GetEntries()) item->SetPublishAction(kPublishActionPublish);
  engine.ResolveDestinations(fixture.project.GetPublishingInfo());
  ASSERT_EQ(engine.RunVerification(), IDOK);

  FixtureItem& logo = fixture.Item("logo.gif");
  EXPECT_EQ(logo.status.message, "The specified page path is a directory.");
  EXPECT_EQ(logo.status.result, 1);
  // An entry that is blocked loses its action, and that is what keeps it out of the publishing
  // pass.
  EXPECT_EQ(logo.status.action, kPublishActionNone);
  FixtureItem& images = fixture.Item("images");
  EXPECT_EQ(images.status.message, "The specified path is not a directory.");
  EXPECT_EQ(images.status.action, kPublishActionNone);
  EXPECT_EQ(fixture.Phone().status.action, kPublishActionLeave);
  // Only the start of the message is compared, because the time that follows differs from run to
  // run.
  EXPECT_EQ(fixture.Phone().status.message.rfind("Last Time Modified: ", 0), 0u);
  EXPECT_EQ(fixture.Item("about").status.action, kPublishActionCreate);

  // Entries with action 0 are not published.
  ASSERT_EQ(engine.RunPublishing(), IDOK);
  // Of the eight entries, logo.gif and images were ruled out, which leaves 6.
  EXPECT_EQ(dialogs.totals.back(), 6);
  EXPECT_TRUE(fs::is_directory(base + "/logo.gif"));
  // The publishing pass leaves the result recorded by verification on an entry it skips.
  EXPECT_EQ(logo.status.result, 1);
}

TEST_F(FolderTest, FailedEntriesAreCountedAndTheRestStillPublish) {
  // The phone's own copy.txt still exists, so publishing it would succeed with old content; the
  // failed refresh has to prevent that.
  fs::remove(fixture.folder.path() / "AllDevices/data.txt");  // the linked file's source is gone
  regeneration.transformResult = 1;                           // the linked page does not transform
  ::chmod(out.Str().c_str(), 0755);
  engine.Publish(nullptr, fixture.project, FALSE, TRUE);
  EXPECT_TRUE(dialogs.passes == std::vector<PublishPass>{PublishPass::Publishing}) << "Shift skips verification";
  EXPECT_EQ(dialogs.preSummaries, 0);

  FixtureItem& copy = fixture.Item("copy.txt");
  // A failed refresh is recorded as an HRESULT, unlike the plain errno values that writing to the
  // target gives in the tests below.
  EXPECT_EQ(copy.status.result, static_cast<int>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)));
  EXPECT_NE(copy.status.message, "");
  EXPECT_FALSE(fs::exists(base + "/copy.txt")) << "the stale copy is not published";
  EXPECT_EQ(fixture.Item("linked.wml").status.message, "Error in Transform");
  EXPECT_EQ(fixture.Item("linked.wml").status.result, 1);
  EXPECT_EQ(fixture.Item("logo.gif").status.result, 0);
  const auto& messages = dialogs.passMessages[0];
  int failed = 0, succeeded = 0;
  for (const auto& m : messages) {
    // The counts in the messages are running totals, so the last one seen is the final number.
    // Here 2 failed and 6 succeeded, eight in all.
    if (m.message == WM_PUBLISH_FAILED) failed = m.count;
    if (m.message == WM_PUBLISH_SUCCEEDED) succeeded = m.count;
  }
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(succeeded, 6);
}

TEST_F(FolderTest, AnUnwritableTargetGivesTheSystemsText) {
  ::chmod(out.Str().c_str(), 0555);
  {
    // Root, too, is held to the folder's bits (the publishing threads start inside).
    const tellmar::testing::ScopedPermissionChecks checks;
    // Without working permission checks a root user could write into the folder and the
    // expectations below would mean nothing.
    ASSERT_TRUE(checks.Active());
    engine.Publish(nullptr, fixture.project, FALSE, TRUE);
  }
  EXPECT_EQ(fixture.Item("logo.gif").status.result, EACCES);
  EXPECT_EQ(fixture.Item("logo.gif").status.message, "Permission denied");
  EXPECT_EQ(fixture.Item("linked.wml").status.result, EACCES);
}

TEST_F(FolderTest, AProtectedTargetFileIsNeverReplaced) {
  fs::create_directories(base);
  // One plain file and one transformed page are covered, so both kinds of entry have to respect
  // the target's mode.
  for (const char* name : {"logo.gif", "linked.wml"}) {
    std::ofstream(base + "/" + name) << "protected";
    // The folder itself stays writable. POSIX lets a rename replace a read-only file in such a
    // folder, so the file's own mode must be respected separately.
    ASSERT_EQ(::chmod((base + "/" + name).c_str(), 0444), 0);
  }
  engine.Publish(nullptr, fixture.project, FALSE, TRUE);
  for (const char* name : {"logo.gif", "linked.wml"}) {
    EXPECT_EQ(fixture.Item(name).status.result, EACCES) << name;
    EXPECT_EQ(fixture.Item(name).status.message, "Permission denied") << name;
    std::ifstream in(base + "/" + name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "protected") << name;
  }
  EXPECT_EQ(fixture.Item("copy.txt").status.result, 0) << "the other entries are published";
}

TEST_F(FolderTest, CancelledPassesMarkEveryUnreachedEntry) {
  // A progress dialog that never came up and was cancelled: the worker,
  // waiting for it, wakes and ends.
  dialogs.skipDialogReady = true;
  engine.Publish(nullptr, fixture.project, FALSE, FALSE);
  EXPECT_EQ(dialogs.preSummaries, 0);
  // Nothing was reached, so each entry carries the cancel text, a failed result and no action.
  for (IPublishItem* item : fixture.PhoneEntries()) {
    EXPECT_EQ(item->GetPublishMessage(), "Publishing canceled.");
    EXPECT_EQ(item->GetPublishResult(), kPublishResultFailed);
    EXPECT_EQ(item->GetPublishAction(), kPublishActionNone);
  }

  // "Skip verification": the entries not reached stay unchecked for the summary.
  dialogs.skipDialogReady = false;
  dialogs.progressAnswer = kSkipVerification;
  // Ends the progress dialog once the logo.gif message has arrived. The callback below keeps the
  // worker from running ahead in the meantime; without it, later entries could be verified before
  // the cancel takes effect.
  dialogs.cancelWhen = [](const std::vector<CPublishMessage>& messages) {
    return !messages.empty() && messages.back().text == "logo.gif";
  };
  dialogs.onMessage = [&](const CPublishMessage& m) {
    // Holds the worker at its fourth entry until the dialog has ended.
    if (m.message == WM_PUBLISH_VERIFYING && m.text == "logo.gif") {
      while (!engine.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  // Skipping verification still leads to the summary, so the run is stopped there and nothing gets
  // published.
  dialogs.summaryAnswers.push_back(IDCANCEL);
  engine.Publish(nullptr, fixture.project, FALSE, FALSE);
  EXPECT_EQ(dialogs.preSummaries, 1);
  // index.all comes before logo.gif and was verified, while pic.png comes after it and was not.
  EXPECT_EQ(fixture.Item("index.all").status.action, kPublishActionCreate);
  EXPECT_EQ(fixture.Item("pic.png").status.action, kPublishActionNone);
  EXPECT_EQ(fixture.Item("pic.png").status.message, "Publishing canceled.");
  // Verification alone must not create the target folder.
  EXPECT_FALSE(fs::exists(base));
}

TEST_F(FolderTest, CancellingThePublishingPassNeverShowsUnsentEntriesAsPublished) {
  dialogs.cancelWhen = [](const std::vector<CPublishMessage>& messages) {
    return !messages.empty() && messages.back().message == WM_PUBLISH_SUCCEEDED;
  };
  // Blocks the worker after its first success until the cancel is in, so that exactly one entry
  // gets through.
  dialogs.onMessage = [&](const CPublishMessage& m) {
    if (m.message == WM_PUBLISH_SUCCEEDED && m.count == 1) {
      while (!engine.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  engine.Publish(nullptr, fixture.project, FALSE, TRUE);
  // The final summary is shown even after a cancel, since it is where the user sees what was not
  // sent.
  EXPECT_EQ(dialogs.postSummaries, 1);
  int ok = 0;
  for (IPublishItem* item : fixture.PhoneEntries()) {
    const CPublishStatus& status = static_cast<FixtureItem*>(item)->status;
    if (status.result == 0) {
      ++ok;
      EXPECT_TRUE(fs::exists(status.destination)) << item->GetName();
    } else {
      EXPECT_EQ(status.message, "Publishing canceled.") << item->GetName();
      // A folder at the destination is tolerated; only a file there would show that an unsent
      // entry was written after all.
      EXPECT_FALSE(fs::exists(status.destination) && !fs::is_directory(status.destination)) << item->GetName();
    }
  }
  // The one success is the first entry, the Phone folder.
  EXPECT_EQ(ok, 1);
}

TEST_F(FolderTest, BackInTheSummaryReturnsToThePublishDialog) {
  // The answers are used in order: the first summary goes back, the second ends the run.
  dialogs.summaryAnswers = {kPublishBack, IDCANCEL};
  engine.Publish(nullptr, fixture.project, FALSE, FALSE);
  // The publish dialog is opened twice, and the second time it is told that the user came back to
  // it.
  EXPECT_EQ(dialogs.backFlags, (std::vector<BOOL>{FALSE, TRUE}));
  EXPECT_EQ(dialogs.preSummaries, 2);
  EXPECT_EQ(dialogs.postSummaries, 0);
  EXPECT_FALSE(fs::exists(base));
}
