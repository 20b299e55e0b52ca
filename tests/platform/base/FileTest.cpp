/*
 * Tests the file helpers in real temporary folders: replacing a file whole, sweeping temporaries,
 * reading with a limit and making folders. The replace tests look at the target's bytes and often
 * at the folder's listing too, because a leftover temporary shows only there. Saving and sweeping
 * are tied together by the temporaries' names and locks: a save also removes stale temporaries of
 * its own target, and a lock marks one as still being written. The tests at the end need no files;
 * they check how errors and exceptions become HRESULTs.
 */
#include "base/File.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FileMode.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "base/NoThrow.h"

using tellmar::ErrorKind;
using tellmar::testing::ModeOf;
using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;

namespace {

std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  // A directory iterator gives names in no fixed order. Once sorted, names that start with a dot
  // come before those that start with a letter, which the expected lists rely on.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(ReplaceFile, WritesNewFilesAndReplacesOldOnesKeepingTheirPermissionsAndLinks) {
  TempDir dir("replace");
  ASSERT_TRUE(tellmar::ReplaceFile(dir / "secret", "s", {.newFileMode = 0600}).ok());
  EXPECT_EQ(ModeOf(dir / "secret"), 0600u);

  const std::string page = dir.Write("page.wml", "old");
  ::chmod(page.c_str(), 0640);
  std::filesystem::create_symlink(page, dir / "link.wml");
  // The length has to be given, because a plain literal would end at its NUL: 3 + 1 + 5 = 9 bytes.
  // The save goes through the link, so the page behind it changes and the link stays a link.
  ASSERT_TRUE(tellmar::ReplaceFile(dir / "link.wml", std::string("new\0bytes", 9)).ok());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.wml"));
  EXPECT_EQ(ReadAll(page), std::string("new\0bytes", 9));
  EXPECT_EQ(ModeOf(page), 0640u);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.wml", "page.wml", "secret"}));
}

// Read-only is a matter of the mode bits alone: it holds for the superuser too.
TEST(ReplaceFile, RefusesWhatItMustNotReplace) {
  // Renaming one file over another needs write permission on the folder, not on the file replaced,
  // so a read-only file is not protected by the system alone.
  TempDir dir("refuse");
  struct Case {
    const char* name;
    mode_t mode;
    ErrorKind kind;
    int error;
  };
  const Case cases[] = {
      {"r--r--r--", 0444, ErrorKind::AccessDenied, EACCES},
      {"r--------", 0400, ErrorKind::AccessDenied, EACCES},
      {"r-xr-xr-x", 0555, ErrorKind::AccessDenied, EACCES},
      {"---------", 0000, ErrorKind::AccessDenied, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write(c.name, "kept");
    ::chmod(path.c_str(), c.mode);
    const tellmar::Status status = tellmar::ReplaceFile(path, "lost");
    EXPECT_EQ(status.kind(), c.kind);
    EXPECT_EQ(status.sysError(), c.error);
    EXPECT_EQ(tellmar::HResultFromStatus(status), E_ACCESSDENIED);
    ::chmod(path.c_str(), 0600);
    // The mode is back at 0600 by now; with 0000 an ordinary user could not read the file to check
    // it.
    EXPECT_EQ(ReadAll(path), "kept");
  }
  // Any one write bit is enough.
  for (mode_t mode : {0200, 0020, 0002}) {
    const std::string path = dir.Write("writable", "old");
    ::chmod(path.c_str(), mode);
    // 0020 and 0002 give the owner no write bit, and the save still goes through.
    EXPECT_TRUE(tellmar::ReplaceFile(path, "new").ok()) << std::oct << mode;
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadAll(path), "new");
  }

  std::filesystem::create_directory(dir / "folder");
  EXPECT_EQ(tellmar::ReplaceFile(dir / "folder", "x").sysError(), EISDIR);
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0666), 0);
  EXPECT_EQ(tellmar::ReplaceFile(dir / "pipe", "x").sysError(), EACCES);
  EXPECT_EQ(tellmar::ReplaceFile(dir / "none/x", "x").sysError(), ENOENT);
  EXPECT_EQ(tellmar::ReplaceFile("", "x").kind(), ErrorKind::Invalid);
  // The seven are the four read-only files, "writable", "folder" and "pipe". The failed save to
  // none/x did not create its folder either.
  EXPECT_EQ(Names(dir).size(), 7u) << "no temporary file left";
}

TEST(ReplaceFile, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporary) {
  TempDir dir("half");
  const std::string path = dir.Write("page.wml", "the old page");
  tellmar::Status status;
  {
    // 100000 bytes against a limit of 4096 let the write begin and then fail. The inner block ends
    // the limit before the checks run.
    tellmar::testing::FileSizeLimit limit(4096);
    status = tellmar::ReplaceFile(path, std::string(100000, 'x'));
  }

  EXPECT_EQ(status.sysError(), EFBIG);
  EXPECT_EQ(tellmar::HResultFromStatus(status), HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
  EXPECT_EQ(ReadAll(path), "the old page");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"page.wml"});
}

TEST(ReplaceFile, RemovesTemporariesThatAKilledSaveLeftButNotALiveOne) {
  TempDir dir("stale");
  const std::string page = dir.Write("page.wml", "old");
  dir.Write(".page.wml.tellmar-0123abcd", "left by a killed save");
  dir.Write(".other.wml.tellmar-0123abcd", "another file's");
  dir.Write(".page.wml.tellmar-notmine", "not the pattern");
  const std::string live = dir.Write(".page.wml.tellmar-89abcdef", "being written");
  // An flock belongs to the open file, not to the process, so it holds even against another open
  // of the same file in this process. A descriptor opened for reading is enough to take it.
  tellmar::UniqueFd writer(::open(live.c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);

  ASSERT_TRUE(tellmar::ReplaceFile(page, "new").ok());
  EXPECT_EQ(Names(dir), (std::vector<std::string>{".other.wml.tellmar-0123abcd", ".page.wml.tellmar-89abcdef",
                                                  ".page.wml.tellmar-notmine", "page.wml"}));
  // Once its writer is gone, the next load takes it away.
  writer.Reset();
  // Closing the descriptor released the lock, so the same name that was spared above now counts as
  // stale. The other file's temporary and the name outside the pattern still stay.
  tellmar::RemoveStaleTemporaries(page);
  EXPECT_EQ(Names(dir),
            (std::vector<std::string>{".other.wml.tellmar-0123abcd", ".page.wml.tellmar-notmine", "page.wml"}));
  // The name must be built from the very file name and end in eight hex digits: 00ff00f has only
  // seven, ".ab" belongs to another file, and 00FF00FG ends in a G.
  EXPECT_TRUE(tellmar::IsTemporaryNameOf(".a.tellmar-00ff00ff", "a"));
  EXPECT_FALSE(tellmar::IsTemporaryNameOf(".a.tellmar-00ff00f", "a"));
  EXPECT_FALSE(tellmar::IsTemporaryNameOf(".ab.tellmar-00ff00ff", "a"));
  EXPECT_FALSE(tellmar::IsTemporaryNameOf(".a.tellmar-00FF00FG", "a"));
}

// Saves of one file from several threads while loads sweep for stale
// temporaries: every save succeeds and the file is always one whole version.
TEST(ReplaceFile, ConcurrentSavesAndSweepsNeverLoseASave) {
  TempDir dir("race");
  const std::string path = dir.Write("project.zpj", std::string(2000, 'a'));
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::thread sweeper([&] {
    while (!stop) {
      tellmar::RemoveStaleTemporaries(path);
      const std::string now = ReadAll(path);
      // Each version is one letter 2000 times, so another size means a torn file and a second
      // letter means a mix of two versions.
      if (now.size() != 2000 || now.find_first_not_of(now[0]) != std::string::npos) ++failures;
    }
  });
  std::vector<std::thread> savers;
  for (char fill : {'b', 'c'}) {
    // fill is captured by value, because the loop variable changes and goes away while the threads
    // still run.
    savers.emplace_back([&, fill] {
      for (int i = 0; i < 60; ++i) {
        if (!tellmar::ReplaceFile(path, std::string(2000, fill)).ok()) ++failures;
      }
    });
  }
  // The savers are joined first so that the sweeps go on through every save. The sweeper ends only
  // once stop is set, so joining it earlier would wait forever.
  for (auto& saver : savers) saver.join();
  stop = true;
  sweeper.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"project.zpj"});
}

TEST(ReadWholeFile, ReadsEveryByteAndRefusesWhatIsNoFile) {
  TempDir dir("read");
  // Holds a NUL, a byte that is not valid UTF-8 and a CR LF, so a read that stops early or
  // converts text or line ends would show.
  const std::string bytes("a\0\xFF\r\n", 5);
  auto read = tellmar::ReadWholeFile(dir.Write("bin", bytes));
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, bytes);
  EXPECT_EQ(tellmar::ReadWholeFile(dir.Write("empty", "")).value(), "");

  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0666), 0);
  struct Case {
    std::string path;
    tellmar::ReadLimits limits;
    ErrorKind kind;
    int error;
  };
  const Case cases[] = {
      {dir / "missing", {}, ErrorKind::NotFound, ENOENT},
      {dir / "folder", {}, ErrorKind::Io, EISDIR},
      {dir / "pipe", {}, ErrorKind::AccessDenied, EACCES},  // would wait for a writer
      {dir / "bin", {.maxBytes = 4}, ErrorKind::Io, EFBIG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto failed = tellmar::ReadWholeFile(c.path, c.limits);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.status().kind(), c.kind);
    EXPECT_EQ(failed.status().sysError(), c.error);
  }
  // The file is 5 bytes long: a limit equal to the size passes, while the limit of 4 above fails
  // with EFBIG.
  EXPECT_TRUE(tellmar::ReadWholeFile(dir / "bin", {.maxBytes = 5}).ok());
}

TEST(ReadWholeFile, IntoAReusedBufferHoldsOnlyTheLastFile) {
  TempDir dir("reuse");
  const std::string big(100000, 'x');
  std::string buffer;
  ASSERT_TRUE(tellmar::ReadWholeFileInto(dir.Write("big", big), buffer).ok());
  EXPECT_EQ(buffer, big);
  // A short file after a long one shows that the buffer shrinks to the new size and keeps no tail
  // of the 100000 bytes.
  ASSERT_TRUE(tellmar::ReadWholeFileInto(dir.Write("small", std::string("a\0b", 3)), buffer).ok());
  EXPECT_EQ(buffer, std::string("a\0b", 3));
  ASSERT_TRUE(tellmar::ReadWholeFileInto(dir.Write("empty", ""), buffer).ok());
  EXPECT_EQ(buffer, "");
  // A failed read empties the buffer too, so old content cannot be taken for that of the missing
  // file.
  buffer = "stale";
  EXPECT_FALSE(tellmar::ReadWholeFileInto(dir / "missing", buffer).ok());
  EXPECT_EQ(buffer, "");
}

TEST(MakeFolders, CreatesWhatIsMissingAndStopsAtAFile) {
  TempDir dir("folders");
  ASSERT_TRUE(tellmar::MakeFolders(dir / "a/b/c", 0700).ok());
  // The mode goes to the folders made along the way, not only to the last one.
  EXPECT_EQ(ModeOf(dir / "a/b"), 0700u);
  EXPECT_TRUE(tellmar::MakeFolders(dir / "a/b", 0755).ok());
  EXPECT_EQ(ModeOf(dir / "a/b"), 0700u) << "a folder that exists keeps its mode";
  dir.Write("file", "x");
  EXPECT_EQ(tellmar::MakeFolders(dir / "file/x", 0700).sysError(), ENOTDIR);
  // A file as the last part of the path gives ENOTDIR, just as one in the middle does, although
  // mkdir itself would report EEXIST.
  EXPECT_EQ(tellmar::MakeFolders(dir / "file", 0700).sysError(), ENOTDIR);
}

TEST(HResultFromErrno, OneMappingAndItsInverse) {
  struct Case {
    int error;
    HRESULT result;
    int back;  // the errno whose text describes the result
  };
  // Several errnos share one HRESULT, so the way back gives one errno for the group: ELOOP becomes
  // ERROR_PATH_NOT_FOUND and returns as ENOTDIR, EPERM returns as EACCES. EXDEV has no Windows
  // code of its own here; its number is wrapped as it is and comes back unchanged.
  const Case cases[] = {
      {0, S_OK, 0},
      {ENOENT, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), ENOENT},
      {ENOTDIR, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), ENOTDIR},
      {ELOOP, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), ENOTDIR},
      {EACCES, E_ACCESSDENIED, EACCES},
      {EPERM, E_ACCESSDENIED, EACCES},
      {EROFS, E_ACCESSDENIED, EACCES},
      {EISDIR, E_ACCESSDENIED, EACCES},
      {ENOSPC, HRESULT_FROM_WIN32(ERROR_DISK_FULL), ENOSPC},
      {EDQUOT, HRESULT_FROM_WIN32(ERROR_DISK_FULL), ENOSPC},
      {EFBIG, HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE), EFBIG},
      {EIO, HRESULT_FROM_WIN32(ERROR_WRITE_FAULT), EIO},
      {ENOMEM, E_OUTOFMEMORY, ENOMEM},
      {EXDEV, HRESULT_FROM_WIN32(EXDEV), EXDEV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(tellmar::HResultFromErrno(c.error), c.result);
    if (c.error != 0) {
      EXPECT_EQ(tellmar::ErrnoFromHResult(c.result), c.back);
    }
  }
  // E_FAIL stands for no particular errno, so the answer is 0.
  EXPECT_EQ(tellmar::ErrnoFromHResult(E_FAIL), 0);

  using tellmar::Status;
  EXPECT_EQ(tellmar::HResultFromStatus(Status::Ok()), S_OK);
  // An errno in the status decides the result; without one the kind does, as the two checks below
  // show.
  EXPECT_EQ(tellmar::HResultFromStatus(Status::Error(ErrorKind::Io, "x", ENOSPC)), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
  EXPECT_EQ(tellmar::HResultFromStatus(Status::Error(ErrorKind::Io, "x")), E_FAIL) << "a failure is never S_OK";
  EXPECT_EQ(tellmar::HResultFromStatus(Status::Error(ErrorKind::AccessDenied, "x")), E_ACCESSDENIED);
}

TEST(NoThrow, NothingThrownLeaves) {
  // S_FALSE is a success code other than S_OK and has to come through unchanged.
  EXPECT_EQ(tellmar::NoThrow([] { return S_FALSE; }), S_FALSE);
  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void.
  EXPECT_EQ(tellmar::NoThrow([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
  EXPECT_EQ(tellmar::NoThrow([]() -> HRESULT { throw std::runtime_error("x"); }), E_FAIL);
}
