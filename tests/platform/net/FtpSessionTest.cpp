// FTP sessions against a real server on loopback: login, folders, uploads, listings, failures.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FtpTestServer.h"
#include "ScopedEnvironment.h"
#include "net/FtpSession.h"

namespace fs = std::filesystem;
using tellmar::net::FtpEntryKind;
using tellmar::net::FtpFailure;
using tellmar::net::FtpListing;
using tellmar::net::FtpLogin;
using tellmar::net::FtpSession;
using tellmar::net::FtpStatus;
using tellmar::net::FtpTimeouts;
using tellmar::test::FtpServerOptions;
using tellmar::test::FtpTestServer;

namespace {

// Short limits: a failing test ends in seconds, never hangs.
FtpTimeouts TestTimeouts() {
  FtpTimeouts t;
  t.connect = std::chrono::seconds(5);
  t.response = std::chrono::seconds(5);
  t.transfer = std::chrono::seconds(60);
  // These two work as a pair: an upload that stays below the rate for the whole of lowSpeedTime
  // ends as TimedOut. StalledUploadTimesOut raises the rate to provoke exactly that.
  t.lowSpeedBytesPerSecond = 1;
  t.lowSpeedTime = std::chrono::seconds(10);
  return t;
}

// User and password come from the server's own options, so the login fits whatever a test
// configured. Tests that want a refusal change the returned copy.
FtpLogin LoginFor(const FtpTestServer& server) {
  return {"127.0.0.1", server.Port(), server.Options().user, server.Options().password};
}

// Local files to upload, in a folder of their own that goes with the test.
class LocalFolder {
 public:
  LocalFolder() {
    const char* base = std::getenv("TELLMAR_TEST_TMP");
    // An unset and an empty variable are treated alike: both fall back to the system's temporary
    // folder.
    fs::path dir = base && *base ? fs::path(base) : fs::temp_directory_path();
    fs::create_directories(dir);
    std::string pattern = (dir / "net-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself, so pattern holds the real name
    // afterwards and must be writable. If it fails, path_ stays empty.
    path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~LocalFolder() {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor: an exception leaving it would end the whole test program.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    fs::path file = path_ / name;
    // Binary mode keeps line ends as given. The stream is a temporary that closes at the end of
    // this statement, so the file is complete before its path is returned. Writing to an existing
    // name replaces the old content.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The generator's sequence is fixed by the C++ standard, so the same size and seed give the same
// bytes in each run and a failure can be repeated. Each byte is the low eight bits of one
// generated number.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  for (auto& c : bytes) c = static_cast<char>(gen() & 0xFF);
  return bytes;
}

// Every byte value, and the line ends a text-mode transfer would rewrite.
std::string BinaryProbe() {
  std::string bytes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  bytes += "line\r\nline\nline\r\r\n\x1a\x00end";
  return bytes;
}

// Tests call StartServer first and Connect second, since Connect reads the port and login from
// server_. A test may call StartServer again with other options, which replaces the earlier
// server.
class FtpSessionTest : public ::testing::Test {
 protected:
  void StartServer(FtpServerOptions options = {}) {
    server_ = std::make_unique<FtpTestServer>(std::move(options));
    // A fatal assertion leaves only this helper, not the test that called it. The failure is
    // recorded and the test goes on with its next line.
    ASSERT_TRUE(server_->Start()) << server_->Error();
  }
  void Connect() {
    FtpStatus status = session_.Connect(LoginFor(*server_));
    ASSERT_TRUE(status.ok()) << status.message();
  }

  // Members are destroyed in reverse order, so the local files go first, then the session, and the
  // server last. The session therefore still has its server while it closes.
  std::unique_ptr<FtpTestServer> server_;
  FtpSession session_{TestTimeouts()};
  LocalFolder local_;
};

}  // namespace

TEST_F(FtpSessionTest, LogsInWithUserAndPassword) {
  StartServer();
  Connect();
  EXPECT_TRUE(session_.IsConnected());
  EXPECT_EQ(session_.HomeDirectory(), "/");
  EXPECT_EQ(server_->Logins(), 1);
}

// The system's proxy variables decide the way to the server: the publishing
// settings have no proxy of their own.
TEST_F(FtpSessionTest, TheSystemsProxyVariablesAreFollowed) {
  StartServer();
  // A loopback port where nothing listens stands for an unreachable proxy.
  FtpTestServer closed;
  ASSERT_TRUE(closed.Start()) << closed.Error();
  const std::string deadProxy = "http://127.0.0.1:" + std::to_string(closed.Port());
  closed.Stop();
  {
    tellmar::testing::ScopedEnvironment environment;
    // An exemption inherited from the machine could cover the loopback address and send the login
    // straight to the server, so both spellings are overridden before the proxy is set.
    environment.Set("no_proxy", "");
    environment.Set("NO_PROXY", "");
    environment.Set("ftp_proxy", deadProxy);
    FtpStatus status = session_.Connect(LoginFor(*server_));
    EXPECT_FALSE(status.ok()) << "the proxy variable was not used";
    // A count of 0 shows that the failed attempt did not reach the server by the direct way.
    EXPECT_EQ(server_->Logins(), 0);
    session_.Disconnect();

    // The dead proxy is still set. Only the exemption for the server's address changes, so the
    // login that now succeeds must have gone around the proxy.
    environment.Set("no_proxy", "127.0.0.1");
    Connect();
    EXPECT_EQ(server_->Logins(), 1);
  }
}

TEST_F(FtpSessionTest, RefusedLoginIsItsOwnFailure) {
  StartServer();
  FtpLogin login = LoginFor(*server_);
  login.password = "Wrong-Pw-1c2b3a";
  FtpStatus status = session_.Connect(login);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.failure(), FtpFailure::LoginRefused) << status.message();
  // The server's number is offered twice: as a value for code and inside the message for the
  // reader.
  EXPECT_EQ(status.replyCode(), 530);
  EXPECT_NE(status.message().find("530"), std::string::npos) << status.message();
  EXPECT_FALSE(session_.IsConnected());
  // Exactly one refused attempt is counted, so the session does not try the same login again by
  // itself.
  EXPECT_EQ(server_->FailedLogins(), 1);
}

TEST_F(FtpSessionTest, AnonymousLoginAsTheServerAllows) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "anonymous allowed" : "anonymous refused");
    FtpServerOptions options;
    options.allowAnonymous = allowed;
    // Each round replaces the server, while session_ is the same object in both. The Disconnect at
    // the end of the round lets the next Connect start from a closed session.
    StartServer(options);
    FtpStatus status = session_.Connect(FtpLogin::Anonymous("127.0.0.1", server_->Port(), "someone@example.org"));
    if (allowed) {
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_TRUE(session_.CreateDirectoryPath("/anon").ok());
      EXPECT_TRUE(fs::is_directory(server_->Root() / "anon"));
    } else {
      EXPECT_EQ(status.failure(), FtpFailure::LoginRefused) << status.message();
    }
    session_.Disconnect();
  }
}

TEST_F(FtpSessionTest, CreatesMissingDirectories) {
  StartServer();
  Connect();
  const fs::path root = server_->Root();

  // A whole missing path, then again (existing is fine).
  ASSERT_TRUE(session_.CreateDirectoryPath("/site/wap/deck folder").ok());
  EXPECT_TRUE(fs::is_directory(root / "site" / "wap" / "deck folder"));
  EXPECT_TRUE(session_.CreateDirectoryPath("/site/wap/deck folder").ok());

  // One level under an existing parent; not under a missing one.
  EXPECT_TRUE(session_.CreateDirectory("/site/images").ok());
  EXPECT_TRUE(fs::is_directory(root / "site" / "images"));
  EXPECT_TRUE(session_.CreateDirectory("/site/images").ok());
  // Unlike CreateDirectoryPath, CreateDirectory makes just the last level. The check on "nowhere"
  // below shows that the refused call left no parent behind either.
  FtpStatus orphan = session_.CreateDirectory("/nowhere/child");
  EXPECT_FALSE(orphan.ok());
  EXPECT_EQ(orphan.failure(), FtpFailure::Refused) << orphan.message();
  EXPECT_FALSE(fs::exists(root / "nowhere"));

  // Relative paths are taken below the home directory.
  ASSERT_TRUE(session_.CreateDirectoryPath("relative/deeper").ok());
  EXPECT_TRUE(fs::is_directory(root / "relative" / "deeper"));

  // Names that mean something in a URL or to a shell arrive as they are.
  for (const char* name : {"#hash", "50%", "semi;colon", "what?", "späße", "..dots", "a b  c"}) {
    SCOPED_TRACE(name);
    FtpStatus status = session_.CreateDirectoryPath(std::string("/odd/") + name);
    EXPECT_TRUE(status.ok()) << status.message();
    EXPECT_TRUE(fs::is_directory(root / "odd" / name));
  }
  // Seven names must give exactly seven folders. A name cut at "#" or "?", or one created a second
  // time in its encoded spelling, would change the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "odd"), fs::directory_iterator()), 7);
}

TEST_F(FtpSessionTest, UploadsFilesByteForByte) {
  StartServer();
  Connect();
  ASSERT_TRUE(session_.CreateDirectoryPath("/pub/img").ok());

  struct Case {
    const char* remote;
    std::string bytes;
  };
  // The large case has 1536 * 1024 + 7 = 1572871 bytes, so it does not end on a round block size.
  // The last path has no leading slash and lands in /pub because the home directory is "/".
  const std::vector<Case> cases = {
      {"/pub/probe.bin", BinaryProbe()},
      {"/pub/empty.wml", ""},
      {"/pub/img/large.wbmp", RandomBytes(1536 * 1024 + 7, 42)},
      {"pub/relative name.wml", "<wml/>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remote);
    // Each round overwrites the same local file, so the remote name has nothing to do with the
    // local one.
    fs::path file = local_.Write("source", c.bytes);
    FtpStatus status = session_.UploadFile(file, c.remote);
    ASSERT_TRUE(status.ok()) << status.message();
    std::string onServer;
    // The server helper takes paths relative to its root: "/pub/probe.bin" is looked up as
    // "pub/probe.bin", and a path without the slash is used unchanged.
    std::string relative = c.remote[0] == '/' ? c.remote + 1 : c.remote;
    ASSERT_TRUE(server_->ReadServerFile(relative, onServer));
    // Comparing inside EXPECT_TRUE prints just the two sizes on a mismatch. EXPECT_EQ would try to
    // print the contents, which run to 1.5 MB here.
    EXPECT_TRUE(onServer == c.bytes) << "sizes " << onServer.size() << " / " << c.bytes.size();
  }

  // A shorter file replaces a longer one completely.
  fs::path shorter = local_.Write("short", "abc");
  ASSERT_TRUE(session_.UploadFile(shorter, "/pub/probe.bin").ok());
  std::string onServer;
  ASSERT_TRUE(server_->ReadServerFile("pub/probe.bin", onServer));
  EXPECT_EQ(onServer, "abc");
}

TEST_F(FtpSessionTest, UploadIntoMissingDirectoryFailsUntilItIsCreated) {
  StartServer();
  Connect();
  fs::path file = local_.Write("page.wml", "<wml/>");

  FtpStatus status = session_.UploadFile(file, "/missing/dir/page.wml");
  ASSERT_FALSE(status.ok());
  // A missing folder is NotFound for an upload, whereas CreateDirectory reports Refused for a
  // missing parent. Callers can use NotFound as the sign to create the folder and upload again, as
  // done below.
  EXPECT_EQ(status.failure(), FtpFailure::NotFound) << status.message();
  EXPECT_EQ(status.replyCode(), 550);
  EXPECT_NE(status.message().find("/missing/dir/page.wml"), std::string::npos);
  // UploadFile does not create folders on its own, not even the first level of the path.
  EXPECT_FALSE(fs::exists(server_->Root() / "missing"));

  ASSERT_TRUE(session_.CreateDirectoryPath("/missing/dir").ok());
  status = session_.UploadFile(file, "/missing/dir/page.wml");
  EXPECT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(fs::exists(server_->Root() / "missing" / "dir" / "page.wml"));
}

TEST_F(FtpSessionTest, UnreadableLocalFileIsALocalFailure) {
  StartServer();
  Connect();
  // The second source is the folder itself: it exists, but it cannot be read as a file and must
  // fail the same way as an absent one.
  for (const fs::path& source : {local_.Path() / "absent.wml", local_.Path()}) {
    SCOPED_TRACE(source.string());
    FtpStatus status = session_.UploadFile(source, "/x.wml");
    EXPECT_EQ(status.failure(), FtpFailure::LocalFile) << status.message();
    EXPECT_NE(status.message().find(source.string()), std::string::npos);
  }
  // A failure on the local side must not leave an empty file under the remote name.
  EXPECT_FALSE(fs::exists(server_->Root() / "x.wml"));
}

TEST_F(FtpSessionTest, OneLoginServesTheWholeSession) {
  StartServer();
  Connect();
  fs::path file = local_.Write("a.wml", "a");
  FtpListing listing;
  bool exists = false;
  ASSERT_TRUE(session_.CreateDirectoryPath("/a/b").ok());
  ASSERT_TRUE(session_.UploadFile(file, "/a/b/a.wml").ok());
  ASSERT_TRUE(session_.ListDirectory("/a/b", listing).ok());
  // The status tells whether the question could be answered, and the answer is in exists. A
  // missing directory is therefore a successful call.
  ASSERT_TRUE(session_.DirectoryExists("/nope", exists).ok());
  ASSERT_FALSE(session_.UploadFile(file, "/nope/a.wml").ok());  // a refusal keeps the connection
  ASSERT_TRUE(session_.UploadFile(file, "/a/a.wml").ok());
  // Six operations, one of them refused, ran on the single login made by Connect.
  EXPECT_EQ(server_->Logins(), 1);
}

// Runs the same listing test with both server kinds. The parameter goes into withoutMlsd: false
// leaves MLSD on offer, true leaves the session with LIST alone.
class FtpListingTest : public FtpSessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FtpListingTest, ListsDirectoriesFreshEachTime) {
  FtpServerOptions options;
  options.withoutMlsd = GetParam();
  StartServer(options);
  Connect();
  ASSERT_TRUE(session_.CreateDirectoryPath("/site/sub dir").ok());
  ASSERT_TRUE(session_.UploadFile(local_.Write("f", "12345"), "/site/index page.wml").ok());

  FtpListing listing;
  ASSERT_TRUE(session_.ListDirectory("/site", listing).ok());
  ASSERT_TRUE(listing.exists);
  // Exactly the folder and the file are expected, so entries for "." or ".." must not show up
  // here.
  ASSERT_EQ(listing.entries.size(), 2u);
  // Both pointers come from this listing, and their last use is before the same object is filled
  // again further down.
  const auto* page = listing.Find("index page.wml");
  const auto* sub = listing.Find("sub dir");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(page->kind, FtpEntryKind::File);
  EXPECT_EQ(page->size, 5u);
  EXPECT_EQ(sub->kind, FtpEntryKind::Directory);
  ASSERT_TRUE(page->modified.has_value());
  // The server's clock is ours; LIST dates only carry minutes and no zone.
  const auto now = std::chrono::system_clock::now();
  // Zone offsets run from UTC-12 to UTC+14, a span of 26 hours. A time read in the wrong zone
  // still passes, while a wrong year or a date near the epoch does not.
  EXPECT_LT(std::chrono::abs(now - *page->modified), std::chrono::hours(26));

  // What changed on the server shows in the next listing.
  ASSERT_TRUE(session_.UploadFile(local_.Write("g", "x"), "/site/new.wml").ok());
  // Without the leading slash the name resolves below the home directory "/", so this is the same
  // folder as before, now with three entries.
  ASSERT_TRUE(session_.ListDirectory("site", listing).ok());
  EXPECT_EQ(listing.entries.size(), 3u);
  EXPECT_NE(listing.Find("new.wml"), nullptr);

  ASSERT_TRUE(session_.ListDirectory("/", listing).ok());
  EXPECT_NE(listing.Find("site"), nullptr);

  // The listing still holds the root's entries from the call above. A missing folder is no
  // failure, but it must clear them and set exists to false.
  ASSERT_TRUE(session_.ListDirectory("/site/missing", listing).ok());
  EXPECT_FALSE(listing.exists);
  EXPECT_TRUE(listing.entries.empty());

  bool exists = false;
  ASSERT_TRUE(session_.DirectoryExists("/site/sub dir", exists).ok());
  EXPECT_TRUE(exists);
  // The path exists but is a file, so the answer is the same as for a missing one.
  ASSERT_TRUE(session_.DirectoryExists("/site/index page.wml", exists).ok());
  EXPECT_FALSE(exists);
  ASSERT_TRUE(session_.DirectoryExists("/site/missing", exists).ok());
  EXPECT_FALSE(exists);
}

// Bool() yields false and true, and the lambda turns them into the test name endings "Mlsd" and
// "ListOnly".
INSTANTIATE_TEST_SUITE_P(WithAndWithoutMlsd, FtpListingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ListOnly" : "Mlsd"; });

TEST_F(FtpSessionTest, ServerStoppedBetweenCallsIsAFailure) {
  StartServer();
  Connect();
  fs::path file = local_.Write("a.wml", "a");
  ASSERT_TRUE(session_.UploadFile(file, "/a.wml").ok());
  server_->Stop();

  // Nothing tells the session of the stop in advance. It meets the dead connection on its next
  // command and must report that as ConnectionLost, not as a refusal by the server.
  FtpStatus upload = session_.UploadFile(file, "/b.wml");
  EXPECT_EQ(upload.failure(), FtpFailure::ConnectionLost) << upload.message();
  FtpListing listing;
  FtpStatus list = session_.ListDirectory("/", listing);
  EXPECT_EQ(list.failure(), FtpFailure::ConnectionLost) << list.message();
  EXPECT_FALSE(listing.exists);
  EXPECT_FALSE(session_.CreateDirectoryPath("/c").ok());

  // A session that never had a connection reports CouldNotConnect, which keeps it apart from the
  // ConnectionLost of the session that had one.
  FtpSession fresh(TestTimeouts());
  FtpStatus connect = fresh.Connect(LoginFor(*server_));
  EXPECT_EQ(connect.failure(), FtpFailure::CouldNotConnect) << connect.message();
}

TEST_F(FtpSessionTest, ServerStoppedDuringUploadIsAFailure) {
  FtpServerOptions options;
  options.throttleBytesPerSecond = 64 * 1024;  // the upload takes long enough to be cut
  StartServer(options);
  Connect();
  // At 64 KiB per second these 4 MiB would take about 64 seconds, longer than the 20 seconds after
  // which the loop below gives up waiting.
  fs::path file = local_.Write("big.wbmp", RandomBytes(4 * 1024 * 1024, 7));

  // UploadFile blocks the test's own thread, so the server has to be stopped from a second one.
  std::thread killer([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < deadline && fs::file_size(server_->Root() / "big.wbmp", ec) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server_->Stop();
  });
  FtpStatus status = session_.UploadFile(file, "/big.wbmp");
  // The join comes before the first assertion that can leave the test. Destroying a thread that is
  // still joinable would end the program.
  killer.join();
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.failure(), FtpFailure::ConnectionLost) << status.message();
}

TEST_F(FtpSessionTest, SilentServerTimesOutInsteadOfHanging) {
  FtpServerOptions options;
  options.silent = true;
  StartServer(options);
  FtpTimeouts timeouts = TestTimeouts();
  timeouts.connect = std::chrono::milliseconds(800);
  timeouts.response = std::chrono::seconds(1);
  // Limits are handed over when a session is built, and the fixture's session_ already has the
  // longer ones, so this test needs a session of its own.
  FtpSession session(timeouts);

  const auto start = std::chrono::steady_clock::now();
  FtpStatus status = session.Connect(LoginFor(*server_));
  const auto took = std::chrono::steady_clock::now() - start;
  // The kind of failure matters as much as the end of the wait: silence must not be reported as
  // CouldNotConnect or ConnectionLost.
  EXPECT_EQ(status.failure(), FtpFailure::TimedOut) << status.message();
  // Bounded by the limits set, not by the server (a wide margin for slow machines).
  EXPECT_LT(took, std::chrono::seconds(15));
  EXPECT_FALSE(session.IsConnected());
}

TEST_F(FtpSessionTest, StalledUploadTimesOut) {
  FtpServerOptions options;
  options.throttleBytesPerSecond = 1024;
  StartServer(options);
  FtpTimeouts timeouts = TestTimeouts();
  // The server takes 1 KiB per second and the session demands 256 KiB per second, so the rate
  // stays too low for the one second allowed.
  timeouts.lowSpeedBytesPerSecond = 256 * 1024;
  timeouts.lowSpeedTime = std::chrono::seconds(1);
  FtpSession session(timeouts);
  ASSERT_TRUE(session.Connect(LoginFor(*server_)).ok());

  // More than the socket buffers on both sides hold, so the sender must wait.
  fs::path file = local_.Write("big.wbmp", RandomBytes(24 * 1024 * 1024, 3));
  FtpStatus status = session.UploadFile(file, "/big.wbmp");
  EXPECT_EQ(status.failure(), FtpFailure::TimedOut) << status.message();
}

TEST_F(FtpSessionTest, CancelCheckStopsAnUpload) {
  FtpServerOptions options;
  options.throttleBytesPerSecond = 32 * 1024;
  StartServer(options);
  Connect();
  fs::path file = local_.Write("big.wbmp", RandomBytes(4 * 1024 * 1024, 9));
  // Written by the canceller thread and read through the check during the upload, so a plain bool
  // would be a data race.
  std::atomic<bool> cancel{false};
  session_.SetCancelCheck([&] { return cancel.load(); });
  std::thread canceller([&] {
    // The full upload would take about 128 seconds at 32 KiB per second, so 300 milliseconds fall
    // well within it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
  });
  FtpStatus status = session_.UploadFile(file, "/big.wbmp");
  canceller.join();
  EXPECT_EQ(status.failure(), FtpFailure::Cancelled) << status.message();
}

TEST_F(FtpSessionTest, LineBreaksInNamesAreRefusedBeforeSending) {
  StartServer();
  ASSERT_TRUE(fs::create_directory(server_->Root() / "keep"));
  // The canary is what the first path below would delete if its line break went out as it is,
  // because FTP ends a command at the line break and would read the rest as a new one.
  std::ofstream(server_->Root() / "keep" / "canary.txt") << "still here";
  Connect();
  fs::path file = local_.Write("a.wml", "a");

  // The last path needs its length of 9 (four characters, the NUL, four more), or it would be cut
  // to the harmless "/nul".
  const std::vector<std::string> hostile = {
      "/keep\r\nDELE /keep/canary.txt", "/keep\nRMD /keep", "/keep\rx", "/new\r\nMKD /evil", "/tab\tname",
      std::string("/nul\0name", 9)};
  for (const auto& path : hostile) {
    // PrintToString writes the control characters as escapes, so the trace stays on one readable
    // line.
    SCOPED_TRACE(testing::PrintToString(path));
    bool exists = true;
    FtpListing listing;
    EXPECT_EQ(session_.DirectoryExists(path, exists).failure(), FtpFailure::InvalidArgument);
    EXPECT_EQ(session_.ListDirectory(path, listing).failure(), FtpFailure::InvalidArgument);
    EXPECT_EQ(session_.CreateDirectory(path).failure(), FtpFailure::InvalidArgument);
    EXPECT_EQ(session_.CreateDirectoryPath(path).failure(), FtpFailure::InvalidArgument);
    // Here the bad character sits in the middle of the path, so a check of the last component
    // alone would miss it.
    EXPECT_EQ(session_.UploadFile(file, path + "/a.wml").failure(), FtpFailure::InvalidArgument);
  }
  EXPECT_TRUE(fs::exists(server_->Root() / "keep" / "canary.txt"));
  // Only "keep" may be in the root. A folder "evil" or "new" would mean that part of a path was
  // carried out.
  EXPECT_EQ(std::distance(fs::directory_iterator(server_->Root()), fs::directory_iterator()), 1);

  // Nor in the login: nothing reaches the server.
  session_.Disconnect();
  FtpLogin login = LoginFor(*server_);
  login.user += "\r\nSITE x";
  EXPECT_EQ(session_.Connect(login).failure(), FtpFailure::InvalidArgument);
  login = LoginFor(*server_);
  login.password += "\nDELE x";
  EXPECT_EQ(session_.Connect(login).failure(), FtpFailure::InvalidArgument);
  // The one login is the Connect at the start of the test. With no failed login counted either,
  // both bad logins were turned away before the server saw them.
  EXPECT_EQ(server_->Logins(), 1);
  EXPECT_EQ(server_->FailedLogins(), 0);
}

TEST_F(FtpSessionTest, PasswordNeverAppearsInAnyMessage) {
  const std::string password = "Pw-in-no-message-93ab";
  std::vector<std::string> messages;
  // Collects the message of each failure. A call that unexpectedly succeeds fails the test here,
  // as it would have no failure message worth checking.
  auto keep = [&](const FtpStatus& status) {
    EXPECT_FALSE(status.ok());
    messages.push_back(status.message());
  };

  // A hostile server that quotes a wrong password back in its refusal.
  FtpServerOptions hostile;
  hostile.echoPassword = true;
  StartServer(hostile);
  FtpLogin login = LoginFor(*server_);
  login.password = password;
  FtpStatus echoed = session_.Connect(login);
  EXPECT_EQ(echoed.failure(), FtpFailure::LoginRefused);
  // The stars show that the server's words were kept with the password masked, so the test does
  // not pass merely because the reply was dropped.
  EXPECT_NE(echoed.message().find("****"), std::string::npos) << echoed.message();
  keep(echoed);

  // A well-behaved server, with this password as the right one.
  FtpServerOptions options;
  options.password = password;
  StartServer(options);
  login = LoginFor(*server_);
  // The line break makes this login invalid before it is sent, a path on which the message is made
  // locally and must not quote the value.
  login.password += "\r\n";
  keep(session_.Connect(login));
  // The wrong password contains the right one, so the search at the end finds either of them in a
  // message.
  login.password = "x" + password;
  keep(session_.Connect(login));
  Connect();
  fs::path file = local_.Write("a.wml", "a");
  keep(session_.UploadFile(file, "/missing/a.wml"));
  keep(session_.UploadFile(local_.Path() / "absent", "/a.wml"));
  keep(session_.CreateDirectory("/missing/b"));
  keep(session_.UploadFile(file, "/a\n.wml"));
  // The stop comes after the refusals because the last two messages must stem from a lost
  // connection and from a failed connect.
  server_->Stop();
  keep(session_.UploadFile(file, "/a.wml"));
  keep(session_.Connect(LoginFor(*server_)));

  for (const auto& message : messages) {
    // An empty message would pass the search below without proving anything.
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find(password), std::string::npos) << message;
  }
}
