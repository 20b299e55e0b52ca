/*
 * Checks the file helpers on a real file system: making folder paths, reading and writing text,
 * atomic replacement, saving streams, and the texts for error numbers. Each test that touches the
 * disk works in a TempDir of its own. Two demands recur: a write that is refused or fails must
 * leave the old content in place, and no temporary file may stay beside it, which FilesIn detects
 * by counting. The write helpers return an errno number as a DWORD, with 0 for success, and
 * HResultFromErrno maps such numbers to failure codes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "FileSizeLimit.h"
#include "PermissionChecks.h"
#include "TempDir.h"
#include "model/support/FileHelpers.h"
#include "xml/Stream.h"

using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;

namespace {

// Counts the direct entries of the folder, subfolders included, and does not descend into them.
int FilesIn(const std::filesystem::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(CreateDirectoryPath, CreatesEveryMissingLevel) {
  TempDir dir("mkdir");
  EXPECT_TRUE(CreateDirectoryPath(dir / "a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(CreateDirectoryPath(dir / "a/b"));  // already there
}

TEST(CreateDirectoryPath, FailsWhenAFileIsInTheWay) {
  TempDir dir("mkdir-file");
  dir.Write("f", "x");
  // The reason for a failure arrives through errno, so it is cleared first; otherwise a value left
  // by an earlier call could pass for this one's.
  errno = 0;
  EXPECT_FALSE(CreateDirectoryPath(dir / "f"));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_FALSE(CreateDirectoryPath(dir / "f/sub"));
  EXPECT_NE(errno, 0);
  EXPECT_EQ(ReadAll(dir / "f"), "x");
}

TEST(ReadFileText, KeepsEveryByteAndDecodesUtf16) {
  TempDir dir("read");
  // Inputs with NUL bytes are built with an explicit length, since a plain literal would end at
  // the first NUL. A UTF-8 mark stays in the text, while a UTF-16 mark is dropped and the rest
  // becomes UTF-8, a surrogate pair turning into one character. An odd byte count, such as 5, or a
  // surrogate without its partner gives EILSEQ.
  struct Case {
    const char* name;
    std::string bytes;
    DWORD error;
    std::string text;
  } cases[] = {
      {"plain", "<wml>\r\n</wml>", 0, "<wml>\r\n</wml>"},
      {"nul", std::string("a\0b", 3) + std::string(5000, 'c') + std::string("\0d", 2), 0,
       std::string("a\0b", 3) + std::string(5000, 'c') + std::string("\0d", 2)},
      {"utf8 bom", "\xEF\xBB\xBFx", 0, "\xEF\xBB\xBFx"},
      {"utf16le", std::string("\xFF\xFEh\0\xE9\0=\xD8\x00\xDE", 10), 0, "h\u00e9\U0001F600"},
      {"utf16be", std::string("\xFE\xFF\0h\0\xE9", 6), 0, "h\u00e9"},
      {"odd utf16", std::string("\xFF\xFEh\0i", 5), EILSEQ, "untouched"},
      {"lone surrogate", std::string("\xFF\xFE\x00\xD8h\0", 6), EILSEQ, "untouched"},
  };
  for (const auto& c : cases) {
    // Still finding this word after an error proves that a failed read does not write to the
    // output.
    std::string text = "untouched";
    EXPECT_EQ(ReadFileText(dir.Write(c.name, c.bytes), text), c.error) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
  std::string text = "untouched";
  EXPECT_EQ(ReadFileText(dir / "missing", text), static_cast<DWORD>(ENOENT));
  EXPECT_EQ(text, "untouched");
}

TEST(WriteTextToFile, WritesCrLfWithoutDoublingAndCreatesFolders) {
  TempDir dir("write");
  const std::string path = dir / "new/deep/out.txt";
  ASSERT_EQ(WriteTextToFile(path, "a\nb\r\nc\rd\n"), 0u);
  // The bare line feeds after "a" and "d" gain a carriage return, the existing pair after "b" is
  // not doubled, and the lone carriage return between "c" and "d" stays as it is.
  EXPECT_EQ(ReadAll(path), "a\r\nb\r\nc\rd\r\n");
  EXPECT_EQ(FilesIn(dir / "new/deep"), 1);  // no temporary file left
}

TEST(WriteFileAtomically, KeepsPermissionsAndWritesThroughLinks) {
  TempDir dir("atomic");
  const std::string page = dir.Write("page.wml", "old");
  ::chmod(page.c_str(), 0640);
  std::filesystem::create_symlink(page, dir / "link.wml");
  // A rename onto the link itself would put a plain file in its place, so the write has to reach
  // the file behind the link and keep that file's mode.
  ASSERT_EQ(WriteFileAtomically(dir / "link.wml", "new"), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.wml"));
  EXPECT_EQ(ReadAll(page), "new");
  struct stat st {};
  ASSERT_EQ(::stat(page.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(WriteFileAtomically, AWriteThatFailsHalfwayLeavesTheOldFile) {
  TempDir dir("atomic-fail");
  const std::string page = dir.Write("page.wml", "the old page");
  // Declared outside the block so that the checks run after the limit is lifted. The text of
  // 100000 bytes is far over the 4096 allowed, so the write can begin but not finish.
  DWORD error = 0;
  {
    // A file-size limit makes the write stop part-way, as a full disk would.
    tellmar::testing::FileSizeLimit limit(4096);
    error = WriteTextToFile(page, std::string(100000, 'x'));
  }

  EXPECT_EQ(error, static_cast<DWORD>(EFBIG));
  EXPECT_EQ(ReadAll(page), "the old page");
  EXPECT_EQ(FilesIn(dir.path()), 1);
}

TEST(WriteFileAtomically, AReadOnlyFolderLeavesTheOldFile) {
  TempDir dir("atomic-ro");
  const std::string page = dir.Write("ro/page.wml", "the old page");
  ::chmod((dir / "ro").c_str(), 0555);
  {
    // Root, too, is held to the folder's bits.
    const tellmar::testing::ScopedPermissionChecks checks;
    // Without the checks in force root could write into the folder regardless of its mode, and the
    // expected EACCES would not come.
    ASSERT_TRUE(checks.Active());
    EXPECT_EQ(WriteTextToFile(page, "new"), static_cast<DWORD>(EACCES));
  }
  EXPECT_EQ(ReadAll(page), "the old page");
}

// A file whose mode lets nobody write it is protected, as the read-only
// attribute protects it: every replacing write refuses it, root's included
// (a rename over it needs only the folder's permission).
TEST(WriteFileAtomically, AFileNobodyMayWriteIsRefusedEvenForRoot) {
  TempDir dir("atomic-protected");
  const std::string source = dir.Write("source.txt", "new");
  // None of these modes has a bit of 0222 set, so neither owner, group nor others may write.
  for (const mode_t mode : {0444, 0400, 0555, 0000}) {
    const std::string page = dir.Write("page.wml", "the old page");
    ASSERT_EQ(::chmod(page.c_str(), mode), 0);
    const DWORD error = WriteFileAtomically(page, "new");
    EXPECT_EQ(error, static_cast<DWORD>(EACCES)) << std::oct << mode;
    EXPECT_EQ(HResultFromErrno(static_cast<int>(error)), E_ACCESSDENIED);
    EXPECT_EQ(WriteTextToFile(page, "new"), static_cast<DWORD>(EACCES)) << std::oct << mode;
    EXPECT_EQ(CopyFileWhole(source, page, false), static_cast<DWORD>(EACCES)) << std::oct << mode;
    EXPECT_EQ(ReadAll(page), "the old page") << std::oct << mode;
    // The two files are source.txt and page.wml.
    EXPECT_EQ(FilesIn(dir.path()), 2) << "no temporary file left";
    ::chmod(page.c_str(), 0644);
  }
  // Write permission for anyone at all is enough; a missing file is no refusal.
  for (const mode_t mode : {0200, 0420, 0442}) {
    const std::string page = dir.Write("page.wml", "old");
    // Each mode grants writing to a different class: 0200 to the owner, 0420 to the group, 0442 to
    // others. In the last two the owner has no write bit, yet the replacement must succeed.
    ASSERT_EQ(::chmod(page.c_str(), mode), 0);
    EXPECT_EQ(WriteFileAtomically(page, "new"), 0u) << std::oct << mode;
  }
  EXPECT_EQ(CopyFileWhole(source, dir / "none.wml", false), 0u);
}

TEST(WriteFileAtomically, RefusesAFolderAndAMissingFolder) {
  TempDir dir("atomic-dir");
  std::filesystem::create_directory(dir / "d");
  EXPECT_EQ(WriteFileAtomically(dir / "d", "x"), static_cast<DWORD>(EISDIR));
  // WriteFileAtomically does not create missing folders. WriteTextToFile does, and so the case
  // below fails on a plain file standing where a folder is needed.
  EXPECT_EQ(WriteFileAtomically(dir / "none/x", "x"), static_cast<DWORD>(ENOENT));
  dir.Write("file", "x");
  EXPECT_EQ(WriteTextToFile(dir / "file/x", "y"), static_cast<DWORD>(ENOTDIR));
}

TEST(SaveStreamToFile, CopiesTheWholeStream) {
  TempDir dir("stream");
  tellmar::xml::MemoryStream stream(std::string("bin\0\r\n", 6));
  // Starting in the middle shows that saving begins at the start of the stream, not at its current
  // position: all 6 bytes are expected.
  ASSERT_TRUE(stream.Seek(3).ok());
  ASSERT_EQ(SaveStreamToFile(stream, dir / "sub/out.bin"), 0u);
  EXPECT_EQ(ReadAll(dir / "sub/out.bin"), std::string("bin\0\r\n", 6));
}

TEST(GetErrorText, SystemNumbersFailureCodesAndServerResponses) {
  EXPECT_EQ(GetErrorText(ENOENT), "No such file or directory");
  // GetErrorText accepts a plain errno number as well as a failure code made from one, and gives
  // the system's text for both.
  EXPECT_EQ(GetErrorText(static_cast<DWORD>(HResultFromErrno(ENOSPC))), "No space left on device");
  EXPECT_EQ(HResultFromErrno(EACCES), E_ACCESSDENIED);
  EXPECT_EQ(HResultFromErrno(EROFS), E_ACCESSDENIED);
  EXPECT_EQ(HResultFromErrno(0), S_OK);
  EXPECT_EQ(GetErrorText(static_cast<DWORD>(E_ACCESSDENIED)), "Permission denied");
  EXPECT_EQ(GetErrorText(static_cast<DWORD>(E_FAIL)), "Unspecified error");
  // An unknown plain number yields an empty text, unlike an unknown failure code, which is at
  // least named by its number.
  EXPECT_EQ(GetErrorText(99999), "");
  // Every failure code has a text: its own, a detail its failure left, or its number.
  EXPECT_EQ(GetErrorText(0x80041234u), "Error 0x80041234");
  SetErrorDetail(static_cast<HRESULT>(0x80041234u), "page.wml: line 3: tag mismatch");
  EXPECT_EQ(GetErrorText(0x80041234u), "page.wml: line 3: tag mismatch");
  EXPECT_EQ(GetErrorText(static_cast<DWORD>(E_FAIL)), "Unspecified error") << "a detail is its own code's";

  SetLastInternetResponse("550 No such directory.\r\n550 Try again\r\n");
  // The line break between the two replies becomes two spaces, and the one at the end is dropped.
  EXPECT_EQ(GetErrorText(ERROR_INTERNET_EXTENDED_ERROR), "550 No such directory.  550 Try again");
}

}  // namespace
