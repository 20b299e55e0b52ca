// The hive files: their form, persistence, the machine seed and overlay, damaged files, the folder override, concurrent programs.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>

#include "ChildProcess.h"
#include "RegistryFixture.h"
#include "registry/RegistryHives.h"
#include "registry/ScopedKey.h"

namespace tellmar::test {
namespace {

using HiveStorage = RegistryFixture;

// Asks for the size with a null buffer, then fetches that many bytes. A failure returns the two
// marker bytes DE AD rather than an empty vector, because an empty REG_BINARY is a valid value and
// the caller must be able to tell them apart. No test value here consists of those two bytes.
std::vector<BYTE> Query(HKEY key, const char* name, DWORD* type) {
  DWORD size = 0;
  if (RegQueryValueEx(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return {0xDE, 0xAD};
  std::vector<BYTE> data(size);
  if (RegQueryValueEx(key, name, nullptr, type, data.data(), &size) != ERROR_SUCCESS) return {0xDE, 0xAD};
  return data;
}

// Registry strings are stored with their closing NUL, and it counts in the size: "Tellmar" becomes
// 8 bytes. An empty string is thus one byte, not none.
std::vector<BYTE> Bytes(const std::string& s, bool withNul) {
  std::vector<BYTE> out(s.begin(), s.end());
  if (withNul) out.push_back(0);
  return out;
}

// Writes values of several types, drops the hives from memory and compares bytes and types after
// reading the files again. Without the reset the comparison would be met from memory and say
// nothing about the files.
TEST_F(HiveStorage, EverythingSurvivesReopening) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // The strings are picked for what XML tends to change. A parser turns a plain CR LF into LF and
  // a tab in an attribute into a blank, so both have to be escaped to survive. The DWORD bytes are
  // little-endian: 0F C6 00 00 is 0xC60F, or 50703. The split literal keeps the "e" from being
  // read as part of the hex escape before it.
  const std::vector<Case> cases = {
      {"Plain", REG_SZ, Bytes("Tellmar", true)},
      {"Markup & quotes", REG_SZ, Bytes("<a href=\"x\">&amp;</a> 'q'", true)},
      {"Blanks", REG_SZ, Bytes("  lead, tab\there, trail  ", true)},
      {"Lines", REG_SZ, Bytes("one\r\ntwo\rthree\n", true)},
      {"Only blanks", REG_SZ, Bytes("   ", true)},
      {"Empty", REG_SZ, Bytes("", true)},
      {"Unicode Gr\xC3\xBC\xC3\x9F"
       "e",
       REG_SZ, Bytes("\xE2\x82\xAC 10 \xF0\x9F\x93\xB1", true)},
      {"back\\slash \"name\"\ttab", REG_EXPAND_SZ, Bytes("%HOME%\\x", true)},
      {"", REG_SZ, Bytes("the default value", true)},
      {"Zero", REG_DWORD, {0, 0, 0, 0}},
      {"Max", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"Bits", REG_DWORD, {0x0F, 0xC6, 0, 0}},
      {"Blob", REG_BINARY, {0x00, 0x0A, 0x1B, 0xFF, 0x80}},
      {"No bytes", REG_BINARY, {}},
  };
  {
    // The inner block closes this handle before the reset, so the values are read below through a
    // handle opened afresh.
    ScopedKey key(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings"));
    for (const Case& c : cases) {
      ASSERT_EQ(RegSetValueEx(key.get(), c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                ERROR_SUCCESS)
          << c.name;
    }
    // The unnamed ScopedKey closes its handle at the end of the statement; the call is made just
    // to create the key. The class key is looked up later in lower case, to show that the case of
    // names does not matter after reloading either.
    ScopedKey(Create(HKEY_CLASSES_ROOT, "CLSID\\{878EB859-800D-4091-BBD0-950B060967C4}"));
    // Backslash separates the parts of a path; colon, dot and bar are ordinary characters in a
    // key's name.
    ScopedKey(Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Platforms\\wap:1.1|nokia:1.0"));
  }

  RegistryReset();  // as the next start of the program does
  ScopedKey key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings", 0, KEY_READ, key.out()),
            ERROR_SUCCESS);
  for (const Case& c : cases) {
    DWORD type = 0;
    EXPECT_EQ(Query(key.get(), c.name, &type), c.data) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  ScopedKey other;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{878eb859-800d-4091-bbd0-950b060967c4}", 0, KEY_READ, other.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(
      RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Platforms\\wap:1.1|nokia:1.0", 0, KEY_READ, other.out()),
      ERROR_SUCCESS);
  EXPECT_TRUE(RegistryLoadProblems().empty());
}

// Compares the whole file, so a change in indentation, order or number format fails here. Values
// come before subkeys and in the order they were set, the default value has an empty name, a DWORD
// is decimal, binary is lower-case hex, and a key without contents closes itself.
TEST_F(HiveStorage, WritesTheDocumentedFileForm) {
  ScopedKey key(Create(HKEY_CURRENT_USER, "SOFTWARE\\Zorvek"));
  ASSERT_EQ(SetString(key.get(), "", "the key's default value"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key.get(), "Title", "a < b & \"c\""), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key.get(), "Count", 42), ERROR_SUCCESS);
  const BYTE blob[] = {0x0a, 0x1b, 0xff};
  ASSERT_EQ(RegSetValueEx(key.get(), "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key.get(), "Path", "%HOME%/x", REG_EXPAND_SZ), ERROR_SUCCESS);
  ScopedKey(Create(key.get(), "Child"));

  // The file is read while the key is still open and without a flush or reset: a value has reached
  // the disk by the time its call returns.
  EXPECT_EQ(ReadText(ConfigFile("HKEY_CURRENT_USER")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<hive>\n"
            "  <key name=\"SOFTWARE\">\n"
            "    <key name=\"Zorvek\">\n"
            "      <value name=\"\" type=\"REG_SZ\">the key's default value</value>\n"
            "      <value name=\"Title\" type=\"REG_SZ\">a &lt; b &amp; \"c\"</value>\n"
            "      <value name=\"Count\" type=\"REG_DWORD\">42</value>\n"
            "      <value name=\"Blob\" type=\"REG_BINARY\">0a1bff</value>\n"
            "      <value name=\"Path\" type=\"REG_EXPAND_SZ\">%HOME%/x</value>\n"
            "      <key name=\"Child\"/>\n"
            "    </key>\n"
            "  </key>\n"
            "</hive>\n");
  // Masking with perms::all keeps the nine access bits and leaves out set-id and sticky bits. What
  // remains must be 0600, whatever the umask.
  EXPECT_EQ(std::filesystem::status(ConfigFile("HKEY_CURRENT_USER")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "the user profile is private";
  EXPECT_FALSE(Exists(ConfigFile("HKEY_LOCAL_MACHINE"))) << "only the hive written to gets a file";
}

// The reader accepts more than the writer produces: single quotes, comments, blanks around a
// number, hex in either case with blanks and line breaks between the bytes, and CDATA text. A
// signed number is taken too, -1 being stored as FF FF FF FF.
TEST_F(HiveStorage, ReadsAFileWrittenByHand) {
  WriteText(ConfigFile("HKEY_CURRENT_USER"),
            "<?xml version=\"1.0\"?>\n<!-- written by hand -->\n<hive><key name='Software'>"
            "<value name='Neg' type='REG_DWORD'> -1 </value>"
            "<value name='Hex' type='REG_BINARY'>0A 1b\n ff</value>"
            "<value name='Cdata' type='REG_SZ'><![CDATA[<raw> & text]]></value>"
            "</key></hive>");
  ScopedKey key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_READ, key.out()), ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(Query(key.get(), "Neg", &type), (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Query(key.get(), "Hex", &type), (std::vector<BYTE>{0x0A, 0x1B, 0xFF}));
  EXPECT_EQ(QueryString(key.get(), "Cdata"), "<raw> & text");
  EXPECT_TRUE(RegistryLoadProblems().empty());
}

// The overlay records differences from the seed: changed and added values, new keys, and marks for
// what was deleted. The test makes one change of each kind, checks the overlay's exact text, and
// then checks that a reload merges both layers to the same view.
TEST_F(HiveStorage, MachineWritesGoToTheOverlayAndLeaveTheSeed) {
  const std::string seed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<hive>\n"
      "  <key name=\"SOFTWARE\">\n"
      "    <key name=\"Zorvek\">\n"
      "      <key name=\"Platforms\">\n"
      "        <key name=\"wap:1.1\">\n"
      "          <value name=\"DisplayName\" type=\"REG_SZ\">WAP 1.1</value>\n"
      "          <value name=\"PlatformUI\" type=\"REG_DWORD\">50703</value>\n"
      "          <key name=\"nokia:1.0\"><value name=\"DisplayName\" type=\"REG_SZ\">Nokia</value></key>\n"
      "          <key name=\"openwave:3.1\"/>\n"
      "        </key>\n"
      "      </key>\n"
      "      <key name=\"Tellmar\">\n"
      "        <key name=\"Device Node Templates\"><key name=\"Built-in\"/></key>\n"
      "        <key name=\"Settings\"><value name=\"TidyConfigFile\" type=\"REG_SZ\">tidy/design.cfg</value></key>\n"
      "      </key>\n"
      "    </key>\n"
      "  </key>\n"
      "</hive>\n";
  WriteText(SeedFile(), seed);

  ScopedKey wap;
  // Full access, because this one handle is used for reading, setting values and deleting below.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Platforms\\wap:1.1", 0, KEY_ALL_ACCESS, wap.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryString(wap.get(), "DisplayName"), "WAP 1.1");
  EXPECT_EQ(SubkeyNames(wap.get()), (std::vector<std::string>{"nokia:1.0", "openwave:3.1"}));

  // The program writes what it writes to the machine profile without root.
  ASSERT_EQ(SetString(wap.get(), "DisplayName", "WAP 1.1 (mine)"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(wap.get(), "Homepage", "index.wml"), ERROR_SUCCESS);
  // Spelled "software" here, yet the overlay below has a single "SOFTWARE" key: an existing key is
  // found whatever the case and keeps its spelling.
  ScopedKey templates(Create(HKEY_LOCAL_MACHINE, "software\\Zorvek\\Tellmar\\Device Node Templates\\My Phone"));
  // Deleting seed entries is remembered in the overlay.
  ASSERT_EQ(RegDeleteValue(wap.get(), "PlatformUI"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTree(wap.get(), "nokia:1.0"), ERROR_SUCCESS);
  // Removes a key that comes wholly from the seed. Since the seed stays as it is, leaving the key
  // out of the overlay would bring it back at the next merge.
  ASSERT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Tellmar\\Settings"), ERROR_SUCCESS);
  // A deleted seed key made again starts empty: the seed's values stay gone.
  ScopedKey(Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Tellmar\\Settings"));

  EXPECT_EQ(ReadText(SeedFile()), seed) << "the seed is never written";
  // Untouched seed entries such as openwave:3.1 and Built-in are absent. The deleted nokia:1.0 key
  // needs one mark for its whole subtree. Settings was made again, so it has no mark itself, but
  // its seed value does; without that mark TidyConfigFile would show through again.
  EXPECT_EQ(ReadText(ConfigFile("HKEY_LOCAL_MACHINE")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<hive>\n"
            "  <key name=\"SOFTWARE\">\n"
            "    <key name=\"Zorvek\">\n"
            "      <key name=\"Platforms\">\n"
            "        <key name=\"wap:1.1\">\n"
            "          <value name=\"DisplayName\" type=\"REG_SZ\">WAP 1.1 (mine)</value>\n"
            "          <value name=\"Homepage\" type=\"REG_SZ\">index.wml</value>\n"
            "          <value name=\"PlatformUI\" deleted=\"1\"/>\n"
            "          <key name=\"nokia:1.0\" deleted=\"1\"/>\n"
            "        </key>\n"
            "      </key>\n"
            "      <key name=\"Tellmar\">\n"
            "        <key name=\"Device Node Templates\">\n"
            "          <key name=\"My Phone\"/>\n"
            "        </key>\n"
            "        <key name=\"Settings\">\n"
            "          <value name=\"TidyConfigFile\" deleted=\"1\"/>\n"
            "        </key>\n"
            "      </key>\n"
            "    </key>\n"
            "  </key>\n"
            "</hive>\n");

  RegistryReset();
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Platforms\\wap:1.1", 0, KEY_READ, wap.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryString(wap.get(), "DisplayName"), "WAP 1.1 (mine)");
  // Error 2 is ERROR_FILE_NOT_FOUND: a value deleted in the overlay looks the same to a caller as
  // one that was never there.
  EXPECT_EQ(QueryString(wap.get(), "PlatformUI"), "<error 2>");
  EXPECT_EQ(SubkeyNames(wap.get()), std::vector<std::string>{"openwave:3.1"});
  ScopedKey settings;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Tellmar\\Settings", 0, KEY_READ, settings.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryString(settings.get(), "TidyConfigFile"), "<error 2>");
  ScopedKey templatesAgain;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Tellmar\\Device Node Templates", 0, KEY_READ,
                         templatesAgain.out()),
            ERROR_SUCCESS);
  // The merged view lists the seed's key beside the one from the overlay.
  EXPECT_EQ(SubkeyNames(templatesAgain.get()), (std::vector<std::string>{"Built-in", "My Phone"}));

  // Setting a seed value back to the seed's own drops it from the overlay.
  ScopedKey writable;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zorvek\\Platforms\\wap:1.1", 0, KEY_WRITE, writable.out()),
            ERROR_SUCCESS);
  ASSERT_EQ(SetString(writable.get(), "DisplayName", "WAP 1.1"), ERROR_SUCCESS);
  // Searching the whole file is enough, although the seed has a second DisplayName under
  // nokia:1.0: that key is stored as a bare deletion mark without its values.
  EXPECT_EQ(ReadText(ConfigFile("HKEY_LOCAL_MACHINE")).find("DisplayName"), std::string::npos);
}

// A file that can't be loaded is moved to a name with ".broken-" in it and reported, and the hive
// starts empty. Moving it first matters because the next write creates a file at the original path
// and would otherwise destroy what could still be repaired by hand.
TEST_F(HiveStorage, DamagedFilesAreReportedKeptAsideAndNeverWrittenOver) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // a part of the reported text
  };
  // The rows run from text that isn't XML to well-formed XML that breaks the hive's rules.
  // 4294967296 is one more than a DWORD holds, "abc" leaves half a byte over, 'A' and 'a' are the
  // same key, and a backslash in a name would read as a path separator.
  const std::vector<Case> cases = {
      {"not XML", "garbage", "line 1: "},
      {"cut short", "<?xml version=\"1.0\"?>\n<hive>\n  <key name=\"Software\">\n", "Premature end of data"},
      {"empty file", "", "line "},
      {"wrong root", "<registry/>", "line 1: the root element is <registry>"},
      {"unknown type", "<hive>\n<key name='A'>\n<value name='v' type='REG_QWORD'>1</value></key></hive>",
       "line 3: value \"v\" has the unknown type \"REG_QWORD\""},
      {"bad number", "<hive><key name='A'><value name='v' type='REG_DWORD'>4294967296</value></key></hive>",
       "not a valid REG_DWORD"},
      {"odd hex", "<hive><key name='A'><value name='v' type='REG_BINARY'>abc</value></key></hive>",
       "not a valid REG_BINARY"},
      {"twice", "<hive><key name='A'/><key name='a'/></hive>", "key \"a\" appears twice"},
      {"backslash", "<hive><key name='A\\B'/></hive>", "a key needs a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order counts: first forget the hive from the last round, then remove its file and the
    // copy kept aside, then put the damaged file in place. The next registry call then has to load
    // that file.
    RegistryReset();
    for (const std::string& old : ConfigFilesStartingWith("HKEY_CURRENT_USER.xml")) std::filesystem::remove(old);
    const std::string path = ConfigFile("HKEY_CURRENT_USER");
    WriteText(path, c.text);

    // No registry call has been made since the reset, so asking for problems loads the hives
    // itself. A program can thus ask at its start, before it reads a setting.
    const auto problems = RegistryLoadProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, path);
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    // Has to hold before the lines below use the name to read the kept copy.
    ASSERT_FALSE(problems[0].keptAs.empty());
    // rfind with position 0 can match at the very start only, so this tests for the prefix. The
    // rest of the name is left open.
    EXPECT_EQ(problems[0].keptAs.rfind(path + ".broken-", 0), 0u) << problems[0].keptAs;
    EXPECT_EQ(ReadText(problems[0].keptAs), c.text) << "kept as it was";
    EXPECT_FALSE(Exists(path));

    // The hive starts empty; the next write makes a new file beside the kept one.
    EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER), std::vector<std::string>{});
    ScopedKey key(Create(HKEY_CURRENT_USER, "Software"));
    EXPECT_NE(ReadText(path).find("<key name=\"Software\"/>"), std::string::npos);
    EXPECT_EQ(ReadText(problems[0].keptAs), c.text);
    // Reading the empty hive and writing its new file add no second report, and the first one
    // stays in the list.
    EXPECT_EQ(RegistryLoadProblems().size(), 1u) << "reported once";
  }
}

// The two layers fail separately. A damaged overlay costs the user's changes but leaves the seed's
// values readable. A damaged seed is reported with an empty keptAs, since it is neither moved nor
// altered.
TEST_F(HiveStorage, ABrokenOverlayFallsBackToTheSeedAndABrokenSeedStaysPut) {
  WriteText(SeedFile(), "<hive><key name='SOFTWARE'><value name='v' type='REG_SZ'>seed</value></key></hive>");
  WriteText(ConfigFile("HKEY_LOCAL_MACHINE"), "<hive><key name='SOFTWARE'>");
  ScopedKey key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, key.out()), ERROR_SUCCESS);
  EXPECT_EQ(QueryString(key.get(), "v"), "seed");
  auto problems = RegistryLoadProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].path, ConfigFile("HKEY_LOCAL_MACHINE"));

  const std::string brokenSeed = "<hive><key name='SOFTWARE'></hive>";
  WriteText(SeedFile(), brokenSeed);
  // The damaged overlay may already have been moved aside; remove reports a missing file by
  // returning false and does not throw.
  std::filesystem::remove(ConfigFile("HKEY_LOCAL_MACHINE"));
  RegistryReset();
  problems = RegistryLoadProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].path, SeedFile());
  EXPECT_NE(problems[0].message.find("line 1: "), std::string::npos);
  EXPECT_TRUE(problems[0].keptAs.empty()) << "the install folder is not ours to change";
  EXPECT_EQ(ReadText(SeedFile()), brokenSeed);
  // With the seed unreadable and no overlay left, the machine hive is empty, so even its top key
  // is not found.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, key.out()), ERROR_FILE_NOT_FOUND);
}

// While TELLMAR_CONFIG_DIR is set it wins over XDG_CONFIG_HOME. The test points the second at a
// folder that doesn't exist and shows that creating keys in three hives leaves it that way.
TEST_F(HiveStorage, TheEnvironmentMovesEveryHive) {
  const std::string elsewhere = root_ + "/xdg";
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because a later setenv may invalidate the pointer from getenv. After that,
  // before serves just to tell whether the variable was set.
  const std::string saved = before ? before : "";
  ::setenv("XDG_CONFIG_HOME", elsewhere.c_str(), 1);
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE}) {
    ScopedKey(Create(root, "Software\\Zorvek"));
  }
  for (const char* hive : {"HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE"}) {
    EXPECT_TRUE(Exists(ConfigFile(hive))) << hive;
  }
  EXPECT_FALSE(Exists(elsewhere));

  // Without the override the hives live in $XDG_CONFIG_HOME/Zorvek/Tellmar.
  ::unsetenv("TELLMAR_CONFIG_DIR");
  // The folder change takes effect after a reset; the hive then starts empty, as the new folder
  // has no file yet.
  RegistryReset();
  EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER), std::vector<std::string>{});
  ScopedKey(Create(HKEY_CURRENT_USER, "Other"));
  EXPECT_TRUE(Exists(elsewhere + "/Zorvek/Tellmar/HKEY_CURRENT_USER.xml"));
  ::setenv("TELLMAR_CONFIG_DIR", configDir_.c_str(), 1);
  RegistryReset();
  // Back in the first folder, "Software" is there and "Other" is not: the two folders are
  // independent and nothing is carried across.
  EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER), std::vector<std::string>{"Software"});
  // The environment belongs to the whole process, so it is put back for later tests. A variable
  // that was unset is removed again, which is not the same as setting it to an empty string. The
  // checks above are EXPECTs, so a failed one still gets here.
  if (before) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

// One file holds the whole hive, so a program that saved from a stale copy would wipe out what
// others had added since. Four child programs and this one write 40 values each to the same key;
// the names differ by prefix, so a lost update shows as a total below 200.
TEST_F(HiveStorage, ProgramsWritingAtOnceLoseNothing) {
  constexpr int kPrograms = 4;
  constexpr int kValuesEach = 40;
  // Created before the children start, and held open throughout, so this program's handle must
  // also pick up values that others add to the file.
  ScopedKey shared(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Shared"));
  std::vector<std::unique_ptr<ChildProcess>> programs;
  for (int p = 0; p < kPrograms; ++p) {
    // Held by pointer, so a running child's object stays where it is when the vector grows.
    programs.push_back(std::make_unique<ChildProcess>());
    // The writer gets the key path, a prefix such as "P0_" and the number of values. Start does
    // not wait for it to end, so the children overlap with each other and with the loop below.
    ASSERT_TRUE(programs.back()->Start({REGISTRY_TEST_WRITER, "Software\\Zorvek\\Tellmar\\Shared",
                                        "P" + std::to_string(p) + "_", std::to_string(kValuesEach)}));
  }
  // This program writes at the same time, through the handle it already holds.
  for (int i = 0; i < kValuesEach; ++i) {
    ASSERT_EQ(SetDword(shared.get(), ("Here_" + std::to_string(i)).c_str(), i), ERROR_SUCCESS);
  }
  // The children must have finished before the values are counted. Exit code 0 is required of
  // each, so a child's own failure shows here and not just as a wrong total.
  for (auto& program : programs) EXPECT_EQ(program->Wait(std::chrono::seconds(60)), 0);

  // The first pass asks what this process sees after the others' writes, the second what the file
  // holds once memory is dropped. The handle from before the reset is used in both, so it has to
  // stay usable across one.
  for (bool reread : {false, true}) {
    if (reread) RegistryReset();
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(shared.get(), nullptr, nullptr, &values, nullptr, nullptr), ERROR_SUCCESS);
    // (4 + 1) * 40 = 200. More would point to stray names, fewer to lost writes.
    EXPECT_EQ(values, static_cast<DWORD>((kPrograms + 1) * kValuesEach));
    for (int p = 0; p < kPrograms; ++p) {
      // The last value of each child, P0_39 for the first, must hold its own index, 39. This
      // checks contents where the total checks numbers.
      const std::string last = "P" + std::to_string(p) + "_" + std::to_string(kValuesEach - 1);
      DWORD n = 0, size = sizeof n;
      EXPECT_EQ(RegQueryValueEx(shared.get(), last.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&n), &size),
                ERROR_SUCCESS)
          << last;
      EXPECT_EQ(n, static_cast<DWORD>(kValuesEach - 1));
    }
  }
  EXPECT_TRUE(RegistryLoadProblems().empty());
  // The dot at the end of the prefix leaves out the hive file itself but also matches a copy set
  // aside as ".broken-", so a file caught half written would show here too.
  EXPECT_TRUE(ConfigFilesStartingWith("HKEY_CURRENT_USER.xml.").empty()) << "no temporary file left";
}

}  // namespace
}  // namespace tellmar::test
