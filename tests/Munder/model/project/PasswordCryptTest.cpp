// FTP password encryption: round trips, the per-user secret, and texts that must not decrypt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "FileMode.h"
#include "ScopedConfigFolder.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "model/project/PasswordCrypt.h"

namespace {

using tellmar::testing::ModeOf;
using tellmar::testing::ReadAll;
using tellmar::testing::TempDir;

// Runs each test against a key file in its own temporary configuration folder, so secrets never
// mix between tests. EncryptPassword makes or reads that key and DecryptPassword needs the same
// one. Both are expected to answer an empty string on failure. Since an empty password also
// decrypts to an empty string, CanDecryptPassword is checked beside it to tell the two apart.
TEST(PasswordCrypt, RoundTripsAsUpperCaseHexWithoutThePasswordInIt) {
  TempDir dir("crypt");
  ScopedConfigFolder config(dir.Str());
  for (const std::string& password :
       std::vector<std::string>{"s3cret", "", "pässwörd with spaces", std::string(300, 'x')}) {
    const std::string encrypted = EncryptPassword(password);
    ASSERT_FALSE(encrypted.empty());
    EXPECT_EQ(encrypted.find_first_not_of("0123456789ABCDEF"), std::string::npos) << encrypted;
    // Searching for an empty string succeeds at position 0, so the empty password has to skip this
    // check.
    if (!password.empty()) {
      EXPECT_EQ(encrypted.find(password), std::string::npos);
    }
    EXPECT_EQ(DecryptPassword(encrypted), password);
    EXPECT_TRUE(CanDecryptPassword(encrypted));
  }
}

TEST(PasswordCrypt, TheSecretIsMadeOnFirstUsePrivateToTheUser) {
  TempDir dir("crypt");
  const std::string folder = dir / "config/Zorvek/Tellmar";
  ScopedConfigFolder config(folder);
  const std::string encrypted = EncryptPassword("hunter2");
  ASSERT_FALSE(encrypted.empty());

  const std::string key = folder + "/ftp-password.key";
  EXPECT_EQ(ModeOf(key), 0600u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(dir / "config"), 0700u);
  const std::string text = ReadAll(key);
  // 128 hexadecimal digits and one closing character make 129, so the first non-digit below is at
  // index 128.
  ASSERT_EQ(text.size(), 129u);
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), 128u);
  EXPECT_EQ(text.find("hunter2"), std::string::npos);

  // The same secret is used from then on; a second text decrypts just as well.
  EXPECT_EQ(DecryptPassword(EncryptPassword("again")), "again");
  EXPECT_EQ(ReadAll(key), text);
  EXPECT_EQ(DecryptPassword(encrypted), "hunter2");
}

TEST(PasswordCrypt, ASecretOthersCouldReadIsClosedToThem) {
  TempDir dir("crypt");
  // Same shape as a generated key, so the loose mode is the one thing to be put right.
  const std::string key = dir.Write("ftp-password.key", std::string(64, 'A') + std::string(64, '5') + "\n");
  ::chmod(key.c_str(), 0644);
  ScopedConfigFolder config(dir.Str());
  EXPECT_EQ(DecryptPassword(EncryptPassword("pw")), "pw");
  EXPECT_EQ(ModeOf(key), 0600u);
}

TEST(PasswordCrypt, WithoutTheCipherModuleNothingIsKeptOrRead) {
  TempDir dir("crypt");
  ScopedConfigFolder config(dir.Str());
  // Encrypted while the module can still be loaded, so the failing decryption below is given a
  // good text.
  const std::string encrypted = EncryptPassword("s3cret");
  ASSERT_FALSE(encrypted.empty());
  tellmar::testing::ScopedEnvironment environment;
  environment.Set("TELLMAR_MODULE_DIR", dir.Str());
  EXPECT_EQ(EncryptPassword("s3cret"), "");
  EXPECT_EQ(DecryptPassword(encrypted), "");
  EXPECT_FALSE(CanDecryptPassword(encrypted));
}

TEST(PasswordCrypt, ABrokenSecretEncryptsNothing) {
  TempDir dir("crypt");
  dir.Write("ftp-password.key", "not a secret\n");
  ScopedConfigFolder config(dir.Str());
  EXPECT_EQ(EncryptPassword("pw"), "");
}

TEST(PasswordCrypt, ChangedOrForeignTextsDecryptToNothing) {
  TempDir dir("crypt");
  std::string encrypted;
  {
    ScopedConfigFolder config(dir / "mine");
    encrypted = EncryptPassword("top secret");
    ASSERT_EQ(DecryptPassword(encrypted), "top secret");
  }
  auto flipped = [&](std::size_t at) {
    std::string text = encrypted;
    // '0' becomes '1' and any other digit becomes '0', so the text differs yet stays valid
    // hexadecimal of the same length.
    text[at] = text[at] == '0' ? '1' : '0';
    return text;
  };
  // The folder of the first block again, hence the same key: the cases fail for their text and not
  // for a new secret.
  ScopedConfigFolder mine(dir / "mine");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"first digit flipped", flipped(0)},
      {"middle digit flipped", flipped(encrypted.size() / 2)},
      {"last digit flipped", flipped(encrypted.size() - 1)},
      {"not hexadecimal", encrypted.substr(0, 10) + "G" + encrypted.substr(11)},
      {"blank inside", encrypted.substr(0, 10) + " " + encrypted.substr(10)},
      {"cut short", encrypted.substr(0, 20)},
      {"odd length", encrypted.substr(1)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecryptPassword(c.text), "") << c.what;
    EXPECT_FALSE(CanDecryptPassword(c.text)) << c.what;
  }

  // An unaltered text must fail too when the folder in force holds another secret.
  ScopedConfigFolder someoneElse(dir / "other");
  EXPECT_EQ(DecryptPassword(encrypted), "");
  EXPECT_FALSE(CanDecryptPassword(encrypted));
}

}  // namespace
