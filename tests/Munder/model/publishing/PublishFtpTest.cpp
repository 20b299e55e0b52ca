// Publishing to a real FTP server on loopback: logins, every file's bytes, refusals, a server that dies, cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "FtpTestServer.h"
#include "PublishingTestSupport.h"
#include "model/project/PasswordCrypt.h"

using namespace publishing_test;
using tellmar::test::FtpServerOptions;
using tellmar::test::FtpTestServer;
namespace fs = std::filesystem;

namespace {

// Publishes to an FTP server started inside each test and checks the server's files and login
// counts as well as the statuses on the entries. The fixture points the configuration and
// temporary folders at its own directories for the length of a test and puts the old environment
// back afterwards. FtpInfo builds settings for a running server, so a server has to be started
// before its fixture project is made. Passwords come either from a scripted prompt or from the
// record, where they are stored encrypted before the run. Most tests go through Publish; the one
// on shared connections calls the publishing step directly.
struct FtpTest : ::testing::Test {
  FakeShell shell;
  tellmar::testing::TempDir config{"pubcfg"};
  tellmar::testing::TempDir tmp{"pubtmp"};
  FakeRegeneration regeneration;
  ScriptedDialogs dialogs;
  CPublishingEngine engine{dialogs, regeneration};
  std::string savedTmp;
  std::string savedConfig;

  FtpTest() {
    const char* c = std::getenv("TELLMAR_CONFIG_DIR");
    // The text is copied at once because the setenv call below may invalidate the pointer from
    // getenv.
    savedConfig = c ? c : "";
    // The password secret lives in the configuration folder; temporary
    // files go to a folder of the test's own, so none can be left behind.
    ::setenv("TELLMAR_CONFIG_DIR", config.Str().c_str(), 1);
    const char* t = std::getenv("TMPDIR");
    savedTmp = t ? t : "";
    ::setenv("TMPDIR", tmp.Str().c_str(), 1);
    // Short limits keep a server that has gone away from holding up the tests: connecting and
    // waiting for a reply give up after 5 seconds.
    tellmar::net::FtpTimeouts timeouts;
    timeouts.connect = std::chrono::seconds(5);
    timeouts.response = std::chrono::seconds(5);
    timeouts.transfer = std::chrono::seconds(60);
    timeouts.lowSpeedTime = std::chrono::seconds(10);
    engine.SetFtpTimeouts(timeouts);
  }
  ~FtpTest() override {
    Restore("TMPDIR", savedTmp);
    Restore("TELLMAR_CONFIG_DIR", savedConfig);
  }
  // An empty saved value stands for a variable that was not set, so it is removed rather than set
  // to an empty text.
  static void Restore(const char* name, const std::string& value) {
    if (value.empty()) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value.c_str(), 1);
    }
  }

  // The record counts as a node's own because useProjectPublishingInfo is off. The user name is
  // filled in for anonymous settings too; the flag decides which login is used.
  static CPublishingInfo FtpInfo(const FtpTestServer& server, const std::string& dir, bool anonymous) {
    CPublishingInfo info;
    info.useProjectPublishingInfo = FALSE;
    info.publishByFTP = TRUE;
    info.ftpHost = "127.0.0.1";
    info.ftpPort = server.Port();
    info.ftpPublishDir = dir;
    info.useAnonymous = anonymous ? TRUE : FALSE;
    info.ftpUsername = server.Options().user;
    return info;
  }

  // Reads the files through the server's own root, not through the engine, and compares them byte
  // for byte with the local sources.
  void ExpectServerHoldsEveryFile(FtpTestServer& server, FixtureProject& fixture, const std::string& below) {
    for (const auto& [path, bytes] : fixture.ExpectedFiles()) {
      std::string onServer;
      EXPECT_TRUE(server.ReadServerFile(below + "/" + path, onServer)) << path;
      EXPECT_EQ(onServer, bytes) << path;
    }
    EXPECT_TRUE(fs::is_directory(server.Root() / below / "images"));
  }

  bool TempFilesLeft() {
    for (const auto& entry : fs::directory_iterator(tmp.path())) {
      // Looks for names that begin with TLM directly in the test's temporary folder, so other
      // files there do not count.
      if (entry.path().filename().string().rfind("TLM", 0) == 0) return true;
    }
    return false;
  }
};

// A macro and not a function, because a failed ASSERT returns from the function it stands in;
// inside a helper the test would go on without a server.
#define START_SERVER(server) ASSERT_TRUE((server).Start()) << (server).Error()

}  // namespace

TEST_F(FtpTest, AUserLoginAsksForThePasswordOnceAndUploadsEveryFileIntoNewFolders) {
  FtpTestServer server;
  START_SERVER(server);
  FixtureProject fixture(FtpInfo(server, "site/wap", false), FtpInfo(server, "", true));
  dialogs.choice = fixture.PhoneEntries();
  // Only one answer is queued. A second prompt would find none and count as cancelled, which would
  // make the entries fail.
  dialogs.passwords.push_back({true, server.Options().password, false});

  engine.Publish(nullptr, fixture.project, FALSE, FALSE);

  EXPECT_EQ(dialogs.passwordPrompts, 1);
  // The prompt is requested on the publishing thread, so a real dialog has to cope with being
  // asked from there.
  EXPECT_NE(dialogs.passwordThread, std::this_thread::get_id()) << "asked from the worker";
  for (IPublishItem* item : fixture.PhoneEntries()) {
    EXPECT_EQ(item->GetPublishResult(), 0) << item->GetName() << ": " << item->GetPublishMessage();
    EXPECT_EQ(item->GetPublishAction(), kPublishActionCreate) << item->GetName();
  }
  ExpectServerHoldsEveryFile(server, fixture, "site/wap");
  // Verification and publishing log in once each, which makes 2 for eight entries in two passes.
  EXPECT_EQ(server.Logins(), 2) << "one login per pass, kept for every entry";
  EXPECT_FALSE(TempFilesLeft());
  // Both passes said where they connect.
  bool connecting = false;
  for (const auto& m : dialogs.passMessages[0])
    connecting |= m.message == WM_PUBLISH_CONNECTING && m.text == "127.0.0.1";
  EXPECT_TRUE(connecting);
  // The typed password was not saved: it lives in the record for this run only.
  EXPECT_FALSE(fixture.Phone().info.IsPasswordSaved());

  // Again: the listing shows what is there now.
  engine.Publish(nullptr, fixture.project, FALSE, FALSE);
  // The password typed in the first run is still in the node's record, so the second run does not
  // prompt.
  EXPECT_EQ(dialogs.passwordPrompts, 1);
  EXPECT_EQ(fixture.Item("logo.gif").status.action, kPublishActionReplace);
  EXPECT_EQ(fixture.Item("images").status.action, kPublishActionLeave);
  EXPECT_EQ(fixture.Item("linked.wml").status.result, 0);
}

// A password typed, without saving it, for the project-wide settings is
// asked for once: it stays in the project's record while the project is open.
TEST_F(FtpTest, AProjectWidePasswordTypedOnceIsKeptForTheProject) {
  FtpTestServer server;
  START_SERVER(server);
  // A default record makes the node follow the project's settings.
  CPublishingInfo useProject;
  FixtureProject fixture(useProject, FtpInfo(server, "site", false));
  ASSERT_TRUE(fixture.project.IsOpen());
  dialogs.choice = fixture.PhoneEntries();
  dialogs.passwords.push_back({true, server.Options().password, false});

  engine.Publish(nullptr, fixture.project, FALSE, FALSE);
  EXPECT_EQ(fixture.Item("logo.gif").status.result, 0) << fixture.Item("logo.gif").status.message;
  engine.Publish(nullptr, fixture.project, FALSE, TRUE);
  EXPECT_EQ(dialogs.passwordPrompts, 1);
  EXPECT_EQ(fixture.Item("logo.gif").status.result, 0) << fixture.Item("logo.gif").status.message;
  EXPECT_FALSE(fixture.project.GetPublishingInfo().IsPasswordSaved());
  // The fallback "none" comes back only when the profile has no such value, so this shows that
  // nothing was written there.
  EXPECT_EQ(shell.app.profile.GetProfileString(kEncryptedPasswordsSection,
                                               fixture.project.GetPublishingInfo().GetPasswordValueName(), "none"),
            "none")
      << "not saved in the profile";

  // Another project forgets it.
  ASSERT_EQ(fixture.project.Close(), S_OK);
  ASSERT_EQ(fixture.project.Load(fixture.folder / "Site.zpj"), S_OK);
  // Closing and loading reads the record from disk again, and a password that was never saved
  // cannot survive that.
  EXPECT_EQ(fixture.project.GetPublishingInfo().GetPassword(), "");
}

TEST_F(FtpTest, AnAnonymousLoginPublishesBelowTheHomeDirectory) {
  FtpServerOptions options;
  options.allowAnonymous = true;
  FtpTestServer server(options);
  START_SERVER(server);
  // The node follows the project's settings and their directory is empty, so its files go into
  // Phone below the login directory.
  FixtureProject fixture(FolderInfo("", false), FtpInfo(server, "", true));
  dialogs.choice = fixture.PhoneEntries();
  engine.SetAnonymousEmail("tester@example.org");
  shell.app.profile.WriteProfileString("Settings", "AnonymousEmail", "tester@example.org");

  engine.Publish(nullptr, fixture.project, FALSE, TRUE);

  EXPECT_EQ(dialogs.passwordPrompts, 0);
  for (IPublishItem* item : fixture.PhoneEntries()) {
    EXPECT_EQ(item->GetPublishResult(), 0) << item->GetName() << ": " << item->GetPublishMessage();
  }
  ExpectServerHoldsEveryFile(server, fixture, "Phone");
}

TEST_F(FtpTest, ARefusedLoginFailsEveryEntryWithOneAttempt) {
  FtpTestServer server;
  START_SERVER(server);
  CPublishingInfo info = FtpInfo(server, "site", false);
  FixtureProject fixture(info, FtpInfo(server, "", true));
  // A stored password means no prompt, so the refusal comes from the server itself.
  fixture.Phone().info.StorePassword(EncryptPassword("not-the-password"), FALSE);
  dialogs.choice = fixture.PhoneEntries();

  engine.Publish(nullptr, fixture.project, FALSE, TRUE);

  // One refusal settles the whole pass. Trying again for each of the eight entries would give 8
  // failed logins and could lock a real account.
  EXPECT_EQ(server.FailedLogins(), 1);
  EXPECT_EQ(server.Logins(), 0);
  const std::string first = fixture.Phone().status.message;
  EXPECT_NE(first, "");
  // The message is shown to the user, so the password must not appear in it.
  EXPECT_EQ(first.find("not-the-password"), std::string::npos);
  for (IPublishItem* item : fixture.PhoneEntries()) {
    EXPECT_NE(item->GetPublishResult(), 0) << item->GetName();
    EXPECT_EQ(item->GetPublishMessage(), first) << item->GetName();
  }
  // Without a login not even the target directory may be created.
  EXPECT_FALSE(fs::exists(server.Root() / "site"));
  EXPECT_FALSE(TempFilesLeft());
}

TEST_F(FtpTest, AServerThatStopsMidRunLeavesNoLaterEntryShownAsPublished) {
  auto server = std::make_unique<FtpTestServer>();
  START_SERVER(*server);
  FixtureProject fixture(FtpInfo(*server, "site", false), FtpInfo(*server, "", true));
  fixture.Phone().info.StorePassword(EncryptPassword(server->Options().password), FALSE);
  dialogs.choice = fixture.PhoneEntries();
  // The server goes away right after the third entry arrived.
  dialogs.onMessage = [&](const CPublishMessage& m) {
    // Stopping the server from the message callback fixes the moment: Phone, index.all and about
    // are done, and the fourth entry meets a dead server.
    if (m.message == WM_PUBLISH_SUCCEEDED && m.count == 3) server->Stop();
  };

  engine.Publish(nullptr, fixture.project, FALSE, TRUE);

  const auto entries = fixture.PhoneEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CPublishStatus& status = static_cast<FixtureItem*>(entries[i])->status;
    if (i < 3) {
      EXPECT_EQ(status.result, 0) << entries[i]->GetName() << ": " << status.message;
    } else {
      // The rest must fail with a text of their own; a result still at 0 would read as published.
      EXPECT_NE(status.result, 0) << entries[i]->GetName() << " was published after the server stopped";
      EXPECT_NE(status.message, "") << entries[i]->GetName();
    }
  }
  int failed = 0;
  for (const auto& m : dialogs.passMessages[0]) {
    if (m.message == WM_PUBLISH_FAILED) failed = m.count;
  }
  // With eight entries, 8 - 3 = 5 are reported as failed, so the entries after the broken
  // connection are counted too and not passed over.
  EXPECT_EQ(failed, static_cast<int>(entries.size()) - 3);
  EXPECT_FALSE(TempFilesLeft());
}

TEST_F(FtpTest, CancellingAnUploadStopsTheWorkerAndMarksWhatItDidNotSend) {
  FtpServerOptions options;
  // At 2048 bytes per second the 256 KiB file written below needs 128 seconds, so a cancel that
  // waited for the upload to finish would miss the limit of 60 seconds.
  options.throttleBytesPerSecond = 2048;
  FtpTestServer server(options);
  START_SERVER(server);
  FixtureProject fixture(FtpInfo(server, "slow", false), FtpInfo(server, "", true));
  fixture.Phone().info.StorePassword(EncryptPassword(server.Options().password), FALSE);
  // Large enough that each upload takes many seconds at this speed.
  std::ofstream(fixture.Item("logo.gif").fullPath, std::ios::binary) << std::string(256 * 1024, 'g');
  dialogs.choice = fixture.PhoneEntries();
  dialogs.cancelWhen = [](const std::vector<CPublishMessage>& messages) {
    // Looks through the whole list and not just at its end, because the worker is not held here
    // and may have added messages after the third success.
    return std::any_of(messages.begin(), messages.end(),
                       [](const CPublishMessage& m) { return m.message == WM_PUBLISH_SUCCEEDED && m.count == 3; });
  };

  const auto started = std::chrono::steady_clock::now();
  engine.Publish(nullptr, fixture.project, FALSE, TRUE);
  const auto took = std::chrono::steady_clock::now() - started;

  EXPECT_EQ(dialogs.postSummaries, 1);
  EXPECT_LT(took, std::chrono::seconds(60)) << "the worker ended on its own";
  const auto entries = fixture.PhoneEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CPublishStatus& status = static_cast<FixtureItem*>(entries[i])->status;
    if (i < 3) {
      EXPECT_EQ(status.result, 0) << entries[i]->GetName();
    } else {
      // logo.gif is the fourth entry and was under way or about to start when the cancel came, so
      // it counts as not sent, like those after it.
      EXPECT_EQ(status.result, kPublishResultFailed) << entries[i]->GetName();
      EXPECT_EQ(status.message, "Publishing canceled.") << entries[i]->GetName();
    }
  }
  EXPECT_FALSE(TempFilesLeft());
}

TEST_F(FtpTest, CancellingThePasswordPromptCancelsThePass) {
  FtpTestServer server;
  START_SERVER(server);
  FixtureProject fixture(FtpInfo(server, "site", false), FtpInfo(server, "", true));
  dialogs.choice = fixture.PhoneEntries();  // no password answer: the prompt is cancelled

  engine.Publish(nullptr, fixture.project, FALSE, TRUE);

  EXPECT_EQ(dialogs.passwordPrompts, 1);
  // The password is asked for before a login is tried, so the server sees neither a success nor a
  // failure.
  EXPECT_EQ(server.Logins() + server.FailedLogins(), 0);
  for (IPublishItem* item : fixture.PhoneEntries()) {
    EXPECT_EQ(item->GetPublishResult(), kPublishResultFailed) << item->GetName();
    EXPECT_EQ(item->GetPublishMessage(), "Publishing canceled.") << item->GetName();
  }
}

TEST_F(FtpTest, NodesWithTheSameLoginShareOneConnectionAndAnotherLoginGetsItsOwn) {
  FtpServerOptions options;
  options.allowAnonymous = true;
  FtpTestServer server(options);
  START_SERVER(server);
  // Three nodes, each with a file: two log in as the same user with the
  // password saved once for that user, host and port; the third anonymously.
  std::vector<std::unique_ptr<FixtureItem>> items;
  // Builds an entry ready for publishing. Without a node the item becomes its own owner, as device
  // nodes are; the items are held by unique_ptr so that owner pointers stay valid while the vector
  // grows.
  auto add = [&](DWORD type, const std::string& path, FixtureItem* node) {
    items.push_back(std::make_unique<FixtureItem>());
    FixtureItem& item = *items.back();
    item.type = type;
    item.name = fs::path(path).filename().string();
    item.fullPath = path;
    item.owner = node ? node : &item;
    item.status.action = kPublishActionPublish;
    return &item;
  };
  std::vector<IPublishItem*> entries;
  const char* names[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    FixtureItem* node = add(kTypeDeviceNodeEntry, tmp.Str() + "/" + names[i], nullptr);
    // Nodes a and b log in as the server's user, c anonymously, and each has a directory of its
    // own.
    node->info = FtpInfo(server, std::string("node-") + names[i], i == 2);
    const std::string file = tmp.Write(std::string(names[i]) + "/page.txt", std::string("page ") + names[i]);
    entries.push_back(node);
    entries.push_back(add(kTypeFile, file, node));
  }
  // Only node a is given the password, but it is stored with TRUE, that is, saved. Node b has the
  // same user, host and port and has to find it there, or a prompt would appear.
  static_cast<FixtureItem*>(entries[0])->info.StorePassword(EncryptPassword(server.Options().password), TRUE);

  engine.GetEntries() = entries;
  // The project's settings can stay at their defaults because each node has its own.
  engine.ResolveDestinations(CPublishingInfo());
  // The worker waits for the progress dialog before it begins. No dialog runs here and
  // PublishItems is called on this thread, so the signal has to be given first or the call would
  // not return.
  engine.DialogReady(nullptr);
  engine.PublishItems(engine.GetEntries());

  for (IPublishItem* entry : entries) EXPECT_EQ(entry->GetPublishResult(), 0) << entry->GetPublishMessage();
  // Nodes a and b share one login and the anonymous node adds the second; one login per node would
  // give 3.
  EXPECT_EQ(server.Logins(), 2);
  EXPECT_EQ(dialogs.passwordPrompts, 0);
  std::string bytes;
  // Node b's file shows that the shared connection still writes into that node's own directory.
  EXPECT_TRUE(server.ReadServerFile("node-b/page.txt", bytes));
  EXPECT_EQ(bytes, "page b");
}
