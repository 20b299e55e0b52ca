// The profile calls of the application object over the user hive.
#include "RegistryFixture.h"

#include <cstdint>
#include <cstdlib>

#include "registry/AppProfile.h"
#include "registry/RegistryHives.h"
#include "registry/ScopedKey.h"

namespace tellmar::test {
namespace {

// The two names place profile_ under Software\Zorvek\Tellmar, the path that the tests below open
// directly when they check the registry behind the profile calls.
class AppProfile : public RegistryFixture {
 protected:
  CAppProfile profile_{"Zorvek", "Tellmar"};
};

// What the profile calls write is read back through plain registry calls, so the test pins the key
// path and the stored type. A round trip through the profile alone would also pass with the
// entries in the wrong place.
TEST_F(AppProfile, EntriesLiveUnderTheMakersAndProgramsKey) {
  ASSERT_TRUE(profile_.WriteProfileString("Settings", "ViewSource", "on"));
  ASSERT_TRUE(profile_.WriteProfileInt("Settings", "UndoLevels", 50));
  ScopedKey settings;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings", 0, KEY_READ, settings.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryString(settings.get(), "ViewSource"), "on");
  // size is read as well as written by the query: it must hold the buffer's length, 4, before the
  // call.
  DWORD type = 0, value = 0, size = sizeof value;
  ASSERT_EQ(RegQueryValueEx(settings.get(), "UndoLevels", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 50u);

  // A section may name a key further down, as the Tools Explorer's does.
  ASSERT_TRUE(profile_.WriteProfileInt("Tools Explorer\\Groups\\A", "Position", 1));
  // Section and entry names are matched without regard to case. The default 7 differs from the
  // stored 1, so a failed lookup can't pass for a hit.
  EXPECT_EQ(profile_.GetProfileInt("tools explorer\\groups\\a", "POSITION", 7), 1u);

  // Nothing has been written to this section yet, so asking for its key creates it, ready for
  // writing. The caller owns the returned handle, and ScopedKey closes it.
  ScopedKey section(profile_.GetSectionKey("EncryptedPasswords"));
  ASSERT_TRUE(section);
  EXPECT_EQ(SetString(section.get(), "ftp://u@host", "0011"), ERROR_SUCCESS);
  EXPECT_EQ(profile_.GetProfileString("EncryptedPasswords", "ftp://u@host"), "0011");
}

// A read does not convert between types. The string "12" is not parsed as a number and the number
// 12 is not printed as text; in both cases the caller gets the default, just as for a missing
// entry or section.
TEST_F(AppProfile, ReadsGiveTheirDefaultWhenTheEntryIsMissingOrOfAnotherKind) {
  ASSERT_TRUE(profile_.WriteProfileString("Settings", "Text", "12"));
  ASSERT_TRUE(profile_.WriteProfileInt("Settings", "Number", 12));
  const BYTE bytes[] = {1, 2, 3, 4};
  ASSERT_TRUE(profile_.WriteProfileBinary("News", "LastTime", bytes, sizeof bytes));

  EXPECT_EQ(profile_.GetProfileString("Settings", "Text", "d"), "12");
  EXPECT_EQ(profile_.GetProfileString("Settings", "Missing", "d"), "d");
  EXPECT_EQ(profile_.GetProfileString("NoSection", "Text", "d"), "d");
  EXPECT_EQ(profile_.GetProfileString("Settings", "Missing"), "");
  EXPECT_EQ(profile_.GetProfileString("Settings", "Number", "d"), "d");
  EXPECT_EQ(profile_.GetProfileInt("Settings", "Number", 200), 12u);
  EXPECT_EQ(profile_.GetProfileInt("Settings", "Text", 200), 200u);
  // The default is passed on as unsigned, so -1 comes back as 0xFFFFFFFF.
  EXPECT_EQ(profile_.GetProfileInt("Settings", "Missing", -1), static_cast<UINT>(-1));

  // The vector starts with a byte of its own to show that a read replaces the contents instead of
  // appending to them. A failed read empties it, so old data can't be taken for a result.
  std::vector<BYTE> data = {9};
  EXPECT_TRUE(profile_.GetProfileBinary("News", "LastTime", &data));
  EXPECT_EQ(data, (std::vector<BYTE>{1, 2, 3, 4}));
  EXPECT_FALSE(profile_.GetProfileBinary("Settings", "Text", &data));
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(profile_.GetProfileBinary("News", "Expires", &data));

  // Text keeps its bytes exactly, and an expandable string reads as text.
  ASSERT_TRUE(profile_.WriteProfileString("Settings", "Folder", "  /home/u/WAP Projects/\xC3\xBC  "));
  // The blanks at both ends and the two UTF-8 bytes C3 BC must come back unchanged: text is
  // neither trimmed nor recoded.
  EXPECT_EQ(profile_.GetProfileString("Settings", "Folder"), "  /home/u/WAP Projects/\xC3\xBC  ");
  ScopedKey section(profile_.GetSectionKey("Settings"));
  // The profile has no call in this test for writing REG_EXPAND_SZ, so the value is set through
  // the section's key. It reads back as the literal %HOME%, with no variable put in.
  ASSERT_EQ(SetString(section.get(), "Expand", "%HOME%", REG_EXPAND_SZ), ERROR_SUCCESS);
  EXPECT_EQ(profile_.GetProfileString("Settings", "Expand"), "%HOME%");

  // Negative numbers come back as the same 32 bits.
  ASSERT_TRUE(profile_.WriteProfileInt("Settings", "Negative", -5));
  EXPECT_EQ(static_cast<int>(profile_.GetProfileInt("Settings", "Negative", 0)), -5);
}

// A null value removes one entry and leaves its neighbours. A null entry name removes the
// section's key with its whole subtree. Both report false when there was nothing to delete, so
// false need not mean that a write failed.
TEST_F(AppProfile, NullValueDeletesTheEntryAndNullEntryTheSection) {
  ASSERT_TRUE(profile_.WriteProfileString("Recent File List", "File1", "/a.wml"));
  ASSERT_TRUE(profile_.WriteProfileString("Recent File List", "File2", "/b.wml"));
  ASSERT_TRUE(profile_.WriteProfileInt("Recent File List\\Sub", "Kept", 1));

  EXPECT_TRUE(profile_.WriteProfileString("Recent File List", "File1", nullptr));
  EXPECT_EQ(profile_.GetProfileString("Recent File List", "File1", "gone"), "gone");
  EXPECT_EQ(profile_.GetProfileString("Recent File List", "File2"), "/b.wml");
  EXPECT_FALSE(profile_.WriteProfileString("Recent File List", "File1", nullptr)) << "nothing left to delete";

  EXPECT_TRUE(profile_.WriteProfileString("Recent File List", nullptr, nullptr));
  EXPECT_EQ(profile_.GetProfileString("Recent File List", "File2", "gone"), "gone");
  EXPECT_EQ(profile_.GetProfileInt("Recent File List\\Sub", "Kept", 0), 0u) << "everything below goes too";
  // Opening the key directly tells a removed section from an emptied one, which the profile's
  // reads can't do: both would give the default.
  ScopedKey section;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Recent File List", 0, KEY_READ, section.out()),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(profile_.WriteProfileString("Recent File List", nullptr, nullptr));
  EXPECT_FALSE(profile_.WriteProfileString("Never Written", "Entry", nullptr));
  // A delete must not open its section in a way that creates it, or a failed delete would leave an
  // empty key behind.
  ScopedKey never;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Never Written", 0, KEY_READ, never.out()),
            ERROR_FILE_NOT_FOUND)
      << "deleting creates nothing";
}

// The hive's file appears with the first write, so its absence proves that the reads above it did
// not create the section on their way to the default.
TEST_F(AppProfile, ReadingCreatesNothingAndNoNamesMeansNoProfile) {
  EXPECT_EQ(profile_.GetProfileString("Settings", "DocTypes", ".wml;.all"), ".wml;.all");
  EXPECT_EQ(profile_.GetProfileInt("Settings", "UndoLevels", 200), 200u);
  EXPECT_FALSE(Exists(ConfigFile("HKEY_CURRENT_USER"))) << "reads never write";

  // Without names there is no key to work under: writes fail, reads give the default, and the key
  // is null. The write attempts must not create a file either.
  CAppProfile unnamed;
  EXPECT_FALSE(unnamed.WriteProfileString("Settings", "ViewSource", "on"));
  EXPECT_FALSE(unnamed.WriteProfileInt("Settings", "UndoLevels", 1));
  EXPECT_EQ(unnamed.GetProfileString("Settings", "ViewSource", "off"), "off");
  EXPECT_EQ(unnamed.GetAppRegistryKey(), nullptr);
  EXPECT_FALSE(Exists(ConfigFile("HKEY_CURRENT_USER")));

  // Names may be set after construction. Once both are there, this object and profile_ address the
  // same key, so what one writes the other reads.
  unnamed.SetRegistryKey("Zorvek");
  unnamed.SetProfileName("Tellmar");
  EXPECT_TRUE(unnamed.WriteProfileString("Settings", "ViewSource", "on"));
  EXPECT_EQ(profile_.GetProfileString("Settings", "ViewSource"), "on");
}

// Machine reads merge two layers: the seed file, and the user's overlay in the configuration
// folder. Machine writes go to the overlay, so the test looks for new values through the profile
// and for their absence in the seed's text.
TEST_F(AppProfile, TheMachineProfileReadsTheSeedAndWritesTheUsersOverlay) {
  WriteText(SeedFile(), R"(<?xml version="1.0" encoding="UTF-8"?>
<hive><key name="SOFTWARE"><key name="Zorvek"><key name="Tellmar">
  <key name="Device Node Templates"/>
  <key name="Settings"><value name="TidyConfigFile" type="REG_SZ">tidy/design.cfg</value>
                       <value name="Depth" type="REG_DWORD">4</value></key>
</key></key></key></hive>)");
  // Drops the hives held in memory, so that the next call reads the seed just put in place.
  RegistryReset();
  EXPECT_EQ(profile_.GetMachineProfileString("Settings", "TidyConfigFile"), "tidy/design.cfg");
  EXPECT_EQ(profile_.GetMachineProfileInt("settings", "DEPTH", 9), 4u);
  EXPECT_EQ(profile_.GetMachineProfileString("Settings", "Missing", "default"), "default");
  EXPECT_EQ(profile_.GetProfileString("Settings", "TidyConfigFile", "none"), "none") << "not the user profile";

  ASSERT_TRUE(profile_.WriteMachineProfileString("Settings", "TidyErrorFile", "tidy.log"));
  ASSERT_TRUE(profile_.WriteMachineProfileInt("New Section", "Count", 2));
  EXPECT_EQ(profile_.GetMachineProfileString("Settings", "TidyErrorFile"), "tidy.log");
  EXPECT_EQ(profile_.GetMachineProfileInt("New Section", "Count", 0), 2u);
  EXPECT_TRUE(Exists(ConfigFile("HKEY_LOCAL_MACHINE")));
  EXPECT_EQ(ReadText(SeedFile()).find("tidy.log"), std::string::npos) << "the seed is never written";
  // Here the deleted section exists in the overlay alone; deleting what the seed supplies is
  // covered by the hive storage tests.
  ASSERT_TRUE(profile_.WriteMachineProfileString("New Section", nullptr, nullptr));
  EXPECT_EQ(profile_.GetMachineProfileInt("New Section", "Count", 0), 0u);
}

// With a plain file where a parent folder should be, the configuration folder can't be created
// even by root. Taking away permissions instead would not stop root. The write must then report
// failure, while reads from the seed go on working.
TEST_F(AppProfile, AMachineProfileThatCannotBeWrittenStillReads) {
  WriteText(SeedFile(), R"(<?xml version="1.0" encoding="UTF-8"?>
<hive><key name="SOFTWARE"><key name="Zorvek"><key name="Tellmar">
  <key name="Device Node Templates"><key name="Phone"><value name="PlatformID" type="REG_SZ">wap:1.1</value></key></key>
</key></key></key></hive>)");
  // A configuration folder that cannot be made (a file stands in its way), whoever runs the test.
  WriteText(root_ + "/blocked", "");
  ::setenv("TELLMAR_CONFIG_DIR", (root_ + "/blocked/config").c_str(), 1);
  // Has to come after the variable is changed, so that the hives are set up again for the blocked
  // folder.
  RegistryReset();
  EXPECT_FALSE(profile_.WriteMachineProfileInt("Settings", "Count", 1));
  ScopedKey templates(profile_.GetMachineSectionKey("Device Node Templates"));
  ASSERT_TRUE(templates) << "reading needs no right to write";
  EXPECT_EQ(SubkeyNames(templates.get()), std::vector<std::string>{"Phone"});
  // A section the seed lacks gives null here instead of a new key, so callers must check the
  // handle before using it.
  EXPECT_EQ(profile_.GetMachineSectionKey("Missing Section"), nullptr);

  // Without names there is no machine profile either (no file stands in for it).
  CAppProfile unnamed;
  EXPECT_EQ(unnamed.GetMachineProfileString("Device Node Templates", "x", "d"), "d");
  EXPECT_FALSE(unnamed.WriteMachineProfileString("Settings", "x", "y"));
  EXPECT_EQ(unnamed.GetMachineSectionKey("Device Node Templates"), nullptr);
}

// The fixed-size read accepts the entry when its stored length equals the buffer's. "Short" holds
// 3 bytes and the buffer 4, so it is refused instead of being padded.
TEST_F(AppProfile, AFixedSizeBinaryIsReadOnlyAtItsExactLength) {
  const BYTE four[] = {1, 2, 3, 4};
  ASSERT_TRUE(profile_.WriteProfileBinary("News", "LastTime", four, 4));
  ASSERT_TRUE(profile_.WriteProfileBinary("News", "Short", four, 3));
  std::uint32_t value = 0xFFFFFFFF;
  EXPECT_TRUE(profile_.GetProfileBinaryFixed("News", "LastTime", &value, sizeof value));
  // The bytes 01 02 03 04 are copied as they are and read as a little-endian number: the first
  // byte is the lowest, which gives 0x04030201.
  EXPECT_EQ(value, 0x04030201u);
  // A known value to detect stray writes. Unlike the vector version, which empties its output, a
  // failed fixed read leaves the caller's variable alone, so a default can be put there
  // beforehand.
  value = 7;
  EXPECT_FALSE(profile_.GetProfileBinaryFixed("News", "Short", &value, sizeof value));
  EXPECT_FALSE(profile_.GetProfileBinaryFixed("News", "Missing", &value, sizeof value));
  EXPECT_EQ(value, 7u) << "left untouched";
}

}  // namespace
}  // namespace tellmar::test
