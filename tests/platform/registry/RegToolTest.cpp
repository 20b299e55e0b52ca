// tellmar-reg: exporting and importing hive files, run as its own program.
#include <chrono>
#include <filesystem>

#include "ChildProcess.h"
#include "RegistryFixture.h"
#include "registry/RegistryHives.h"
#include "registry/ScopedKey.h"

namespace tellmar::test {
namespace {

// Adds one helper to the fixture: running the tool as a child process. The tool's work is then
// checked through files and through the Reg* calls of this process, so both sides must use the
// folders that SetUp put into the environment.
class RegTool : public RegistryFixture {
 protected:
  // Runs tellmar-reg with `args`; its exit status, or -1 when it did not end.
  static int Run(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {TELLMAR_REG_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess tool;
    if (!tool.Start(argv)) return -1;
    // The limit of thirty seconds keeps a hung tool from blocking the run. An empty result becomes
    // -1, a status that none of the tests expects, so the comparison in the caller fails.
    return tool.Wait(std::chrono::seconds(30)).value_or(-1);
  }
};

// The export is compared with this text byte for byte, so its indentation, attribute order, subkey
// order and the short form of the empty Simulators key must be just what the tool writes.
const char* const kCatalogue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<hive>\n"
    "  <key name=\"SOFTWARE\">\n"
    "    <key name=\"Zorvek\">\n"
    "      <key name=\"Platforms\">\n"
    "        <key name=\"wap:1.1\">\n"
    "          <value name=\"DisplayName\" type=\"REG_SZ\">WAP 1.1</value>\n"
    "          <value name=\"PlatformUI\" type=\"REG_DWORD\">50703</value>\n"
    "        </key>\n"
    "      </key>\n"
    "      <key name=\"Simulators\"/>\n"
    "    </key>\n"
    "  </key>\n"
    "</hive>\n";

TEST_F(RegTool, ImportsAndExportsHiveFiles) {
  const std::string in = root_ + "/catalogue.xml";
  WriteText(in, kCatalogue);
  ASSERT_EQ(Run({"import", "HKEY_LOCAL_MACHINE", in}), 0);
  // The import went to the overlay; the program sees it.
  EXPECT_FALSE(Exists(SeedFile()));
  ScopedKey wap;
  // No Reg* call has run in this process since SetUp reset the registry, so this is the first one
  // here to need the machine hive, and it comes after the tool has written it.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Platforms\\wap:1.1", 0, KEY_READ, wap.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryString(wap.get(), "DisplayName"), "WAP 1.1");

  const std::string whole = root_ + "/whole.xml";
  // The short root name must reach the same hive as the long one used for the import.
  ASSERT_EQ(Run({"export", "HKLM", whole}), 0);
  EXPECT_EQ(ReadText(whole), kCatalogue);

  // A subtree keeps the path to it, so it imports back to the same place.
  const std::string part = root_ + "/part.xml";
  // The path is given in lower case, yet the exported text must carry the stored spelling,
  // SOFTWARE and Zorvek.
  ASSERT_EQ(Run({"export", "HKEY_LOCAL_MACHINE", part, "software\\zorvek\\platforms"}), 0);
  std::string expected = kCatalogue;
  const std::string simulators = "      <key name=\"Simulators\"/>\n";
  // Cutting this one line leaves Platforms and its parents. If the line were no longer in
  // kCatalogue, find would return npos and erase would throw.
  expected.erase(expected.find(simulators), simulators.size());
  EXPECT_EQ(ReadText(part), expected) << "the catalogue without the Simulators key";
  ASSERT_EQ(Run({"import", "HKCU", part}), 0);
  // Drops what this process has loaded, so the open below has to read what the tool wrote.
  RegistryReset();
  ScopedKey copied;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Zorvek\\Platforms\\wap:1.1", 0, KEY_READ, copied.out()),
            ERROR_SUCCESS);
  DWORD ui = 0, size = sizeof ui;
  ASSERT_EQ(RegQueryValueEx(copied.get(), "PlatformUI", nullptr, nullptr, reinterpret_cast<BYTE*>(&ui), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(ui, 50703u);

  // An exported machine hive serves as the install folder's seed as it is.
  WriteText(SeedFile(), ReadText(whole));
  // With the overlay gone, the seed file is the only source left for the key; otherwise the open
  // could succeed from the overlay and prove nothing about the seed.
  std::filesystem::remove(ConfigFile("HKEY_LOCAL_MACHINE"));
  RegistryReset();
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Platforms\\wap:1.1", 0, KEY_READ, wap.out()),
            ERROR_SUCCESS);
  EXPECT_TRUE(RegistryLoadProblems().empty());
}

TEST_F(RegTool, ImportAppliesDeletedMarksAndRefusesBadFilesWhole) {
  ScopedKey key(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings"));
  ASSERT_EQ(SetString(key.get(), "Old", "x"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key.get(), "Kept", "y"), ERROR_SUCCESS);
  // The file's text is kept for comparison, because the tool is another process and can change
  // only the file, not the hive loaded here.
  const std::string before = ReadText(ConfigFile("HKEY_CURRENT_USER"));

  const std::string bad = root_ + "/bad.xml";
  // The well-formed key New comes before the DWORD that is not a number. A tool that applied
  // entries while reading would leave New behind, and the comparison with the earlier text would
  // show it.
  WriteText(bad,
            "<hive><key name='Software'><key name='New'/>"
            "<value name='n' type='REG_DWORD'>twelve</value></key></hive>");
  EXPECT_EQ(Run({"import", "HKCU", bad}), 1);
  EXPECT_EQ(ReadText(ConfigFile("HKEY_CURRENT_USER")), before) << "nothing of a bad file is taken";
  EXPECT_EQ(Run({"import", "HKCU", root_ + "/missing.xml"}), 1);
  // Status 2 answers a command that is itself not accepted, such as this root or an unknown verb.
  // Status 1 answers an accepted command that fails: a bad file, a missing file or a key that is
  // not there.
  EXPECT_EQ(Run({"import", "HKEY_USERS", bad}), 2);
  EXPECT_EQ(Run({"export", "HKCU", root_ + "/out.xml", "No\\Such\\Key"}), 1);
  EXPECT_EQ(Run({"frobnicate"}), 2);

  const std::string marks = root_ + "/marks.xml";
  // Kept is not mentioned here and must survive, since an import merges into the hive and does not
  // replace it. Old is removed only because of its mark, which needs no type.
  WriteText(marks,
            "<hive><key name='Software'><key name='Zorvek'><key name='Tellmar'><key name='Settings'>"
            "<value name='Old' deleted='1'/><value name='New' type='REG_SZ'>z</value>"
            "</key></key></key></key></hive>");
  ASSERT_EQ(Run({"import", "HKCU", marks}), 0);
  RegistryReset();
  // The handle was opened before the reset and must still work after it. Error 2 is
  // ERROR_FILE_NOT_FOUND, in the form QueryString gives to failures.
  EXPECT_EQ(QueryString(key.get(), "Old"), "<error 2>");
  EXPECT_EQ(QueryString(key.get(), "Kept"), "y");
  EXPECT_EQ(QueryString(key.get(), "New"), "z");
}

}  // namespace
}  // namespace tellmar::test
