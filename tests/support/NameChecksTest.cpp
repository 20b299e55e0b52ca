/*
 * Runs the name and length checks of a dialog's data exchange and looks at both of their effects:
 * the failed flag left in the CDataExchange and the messages caught by the fake shell's prompter.
 * A table of names drives ValidateItemName, with plain names and whole paths judged by different
 * rules. The other tests show that nothing is checked while a dialog loads, and that DDX_MinLength
 * counts characters where the name limit counts bytes. A FakeShell has to exist before a check
 * runs, since it receives the messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/support/NameChecks.h"
#include "model/testing/ScopedShellServices.h"

namespace {

struct NameCase {
  const char* name;
  bool pathsAllowed;
  const char* message;  // nullptr: accepted
};

TEST(ValidateItemName, RefusesForbiddenCharactersEmptyAndDotNames) {
  // The two lists differ by the slash, backslash and colon, which are refused in a bare name and
  // left out of the message for paths. That is why "a:b" appears twice below with opposite
  // results.
  const std::string bare = "A project or folder name cannot contain any of the following characters:\n\n\t?/*\"|<>\\:";
  const std::string path = "A project or folder name cannot contain any of the following characters:\n\n\t?*\"|<>";
  const std::string tooLong = "A project or folder name cannot be longer than 255 bytes.";
  const std::string controls =
      "A project or folder name cannot contain control characters, such as line breaks or tabs.";
  const std::string longest(255, 'n');
  const std::string longer = longest + "n";
  const std::string longInPath = "/home/" + longer + "/site";
  std::string longerUtf8(128, 'n');  // 256 bytes in 192 characters
  // Each of these characters takes two bytes in UTF-8, so a limit counted in characters would
  // wrongly accept the 192.
  for (int i = 0; i < 64; ++i) longerUtf8 += "\u00e9";
  // The table holds bare pointers into the strings above, so those must stay alive and unchanged
  // while it is used.
  const NameCase cases[] = {
      {"site", false, nullptr},
      {"my site", false, nullptr},
      {"a:b", false, bare.c_str()},
      {"a:b", true, nullptr},
      {"/home/u/sites", true, nullptr},
      {"home/u", false, bare.c_str()},
      {"a\\b", false, bare.c_str()},
      {"what?", true, path.c_str()},
      {"", false, "A project or folder name cannot be empty."},
      {"", true, "A project or folder name cannot be empty."},
      {"..", false, "A project or folder name cannot be \".\" or \"..\"."},
      {".", false, "A project or folder name cannot be \".\" or \"..\"."},
      {longest.c_str(), false, nullptr},
      {longer.c_str(), false, tooLong.c_str()},
      {longInPath.c_str(), true, tooLong.c_str()},
      {longerUtf8.c_str(), false, tooLong.c_str()},
      {"line\nbreak", false, controls.c_str()},
      {"tab\there", true, controls.c_str()},
      {"del\x7f", false, controls.c_str()},
      {"caf\u00e9", false, nullptr},
  };
  // Shell and exchange are new for each case, so neither a message nor the failed flag carries
  // over to the next.
  for (const auto& c : cases) {
    FakeShell shell;
    CDataExchange dx;
    ValidateItemName(&dx, c.name, c.pathsAllowed);
    EXPECT_EQ(dx.m_bFailed, c.message != nullptr) << c.name;
    if (c.message == nullptr) {
      EXPECT_TRUE(shell.prompter.messages.empty()) << c.name;
      continue;
    }
    // An assertion that ends the test, because the lines after it read the first message.
    ASSERT_EQ(shell.prompter.messages.size(), 1u) << c.name;
    EXPECT_EQ(shell.prompter.messages[0].text, c.message);
    EXPECT_EQ(shell.prompter.messages[0].flags, MB_OK);
  }
}

// Both inputs would be refused while saving: an empty name, and no characters where three are
// needed. With the flag off they pass without a message.
TEST(DataExchangeChecks, OnlyWhileSaving) {
  FakeShell shell;
  CDataExchange loading;
  loading.m_bSaveAndValidate = false;
  ValidateItemName(&loading, "", FALSE);
  DDX_MinLength(&loading, "", 3);
  EXPECT_FALSE(loading.m_bFailed);
  EXPECT_TRUE(shell.prompter.messages.empty());
}

// Both checks share one shell, so the single message at the end also proves that the accepted text
// caused none.
TEST(DataExchangeChecks, MinLengthCountsCharacters) {
  FakeShell shell;
  CDataExchange dx;
  DDX_MinLength(&dx, "\u00e9\u00e9", 2);  // four bytes, two characters
  EXPECT_FALSE(dx.m_bFailed);
  DDX_MinLength(&dx, "ab", 3);
  EXPECT_TRUE(dx.m_bFailed);
  ASSERT_EQ(shell.prompter.messages.size(), 1u);
  EXPECT_EQ(shell.prompter.messages[0].text, "Please enter at least 3 character(s).");
  EXPECT_EQ(shell.prompter.messages[0].flags, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(shell.prompter.messages[0].helpContext, 21470u);
  EXPECT_FALSE(ReturnFalse(nullptr));
}

}  // namespace
