// The Reg* calls: names without case, enumeration order, sizes and ERROR_MORE_DATA, rights, deletion.
#include <atomic>
#include <cstring>
#include <thread>

#include "RegistryFixture.h"
#include "registry/RegistryHives.h"
#include "registry/ScopedKey.h"

namespace tellmar::test {
namespace {

using RegistryCalls = RegistryFixture;

TEST_F(RegistryCalls, NamesMatchWithoutCaseAndKeepTheirCase) {
  ScopedKey key(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar"));
  ASSERT_EQ(SetString(key.get(), "ViewSource", "on"), ERROR_SUCCESS);

  ScopedKey again;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\zorvek\\TELLMAR", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           again.out(), &disposition),
            ERROR_SUCCESS);
  // The disposition proves that the path in other letter cases found the existing key instead of
  // creating a second one.
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(QueryString(again.get(), "VIEWSOURCE"), "on");

  // Writing under another case replaces the value and keeps the first spelling.
  ASSERT_EQ(SetString(again.get(), "viewsource", "off"), ERROR_SUCCESS);
  char name[64];
  DWORD cch = sizeof name;
  ASSERT_EQ(RegEnumValue(key.get(), 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "ViewSource");
  // Nothing at index 1 shows that writing "viewsource" did not add a value beside "ViewSource".
  EXPECT_EQ(RegEnumValue(key.get(), 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(QueryString(key.get(), "ViewSource"), "off");

  ScopedKey software;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_READ, software.out()), ERROR_SUCCESS);
  // The key was opened again as "zorvek" above, but the spelling from its creation is the one
  // listed.
  EXPECT_EQ(SubkeyNames(software.get()), std::vector<std::string>{"Zorvek"});
  // Leading, trailing and doubled separators are tolerated.
  ScopedKey sloppy;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\Software\\\\Zorvek\\", 0, KEY_READ, sloppy.out()), ERROR_SUCCESS);
}

TEST_F(RegistryCalls, SubkeysEnumerateInCaseInsensitiveOrder) {
  ScopedKey groups(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Tools Explorer\\Groups"));
  // Upper-case order, as the registry sorts: '_' comes after the letters.
  for (const char* name : {"b", "_x", "C", "a1", "A", "Zed", "B2"}) {
    // The handle closes at the end of each pass; the key itself stays in the hive.
    ScopedKey child(Create(groups.get(), name));
  }
  // The underscore (0x5F) lies between 'Z' (0x5A) and 'a' (0x61), so comparing in lower case would
  // wrongly put "_x" first. A name that is the start of another comes before it: "A" before "a1",
  // "b" before "B2".
  const std::vector<std::string> expected = {"A", "a1", "b", "B2", "C", "Zed", "_x"};
  EXPECT_EQ(SubkeyNames(groups.get()), expected);

  RegistryReset();
  // The same handle is used across the reset, so it must find its key again in the reloaded hive.
  EXPECT_EQ(SubkeyNames(groups.get()), expected) << "after reading the file again";
}

TEST_F(RegistryCalls, QueryReportsSizesAndMoreData) {
  ScopedKey key(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings"));
  ASSERT_EQ(SetString(key.get(), "Text", "abc"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key.get(), "Empty", ""), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key.get(), "Number", 0xC60F), ERROR_SUCCESS);
  const BYTE blob[] = {1, 2, 3, 4, 5};
  ASSERT_EQ(RegSetValueEx(key.get(), "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
  // A string given without its NUL is stored with one; so is one with extra bytes after it.
  ASSERT_EQ(RegSetValueEx(key.get(), "NoNul", 0, REG_SZ, reinterpret_cast<const BYTE*>("xyz"), 3), ERROR_SUCCESS);
  // The six bytes are 'p', a NUL and "junk". The string ends at the first NUL, so 2 bytes are
  // stored.
  ASSERT_EQ(RegSetValueEx(key.get(), "Tail", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("p\0junk"), 6),
            ERROR_SUCCESS);

  struct Case {
    const char* name;
    DWORD type;
    DWORD size;  // what the value needs
  };
  // String sizes include the NUL: "abc" needs 4, the empty string 1, and "xyz", given as 3 bytes,
  // needs 4.
  for (const Case& c : {Case{"Text", REG_SZ, 4}, Case{"Empty", REG_SZ, 1}, Case{"Number", REG_DWORD, 4},
                        Case{"Blob", REG_BINARY, 5}, Case{"NoNul", REG_SZ, 4}, Case{"Tail", REG_EXPAND_SZ, 2}}) {
    SCOPED_TRACE(c.name);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueEx(key.get(), c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);

    BYTE buffer[16];
    // No value in the table starts with 0xEE, so a partial copy by the failing call below would
    // change the first byte.
    std::memset(buffer, 0xEE, sizeof buffer);
    // One byte too few. For Empty this makes the size 0 with a buffer present, which must still
    // report ERROR_MORE_DATA and not pass as a size query.
    size = c.size - 1;
    EXPECT_EQ(RegQueryValueEx(key.get(), c.name, nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, c.size) << "the size needed";
    EXPECT_EQ(buffer[0], 0xEE) << "nothing copied";

    // The size goes in as the buffer's room and comes out as the size needed, so it has to be set
    // again before the retry.
    size = sizeof buffer;
    ASSERT_EQ(RegQueryValueEx(key.get(), c.name, nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, c.size);
    if (c.type != REG_BINARY && c.type != REG_DWORD) {
      EXPECT_EQ(buffer[size - 1], 0) << "terminated";
    }
  }
  DWORD number = 0, size = sizeof number;
  ASSERT_EQ(RegQueryValueEx(key.get(), "number", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(number, 0xC60Fu);
  EXPECT_EQ(QueryString(key.get(), "Tail"), "p");

  DWORD type = 0;
  size = 0;
  EXPECT_EQ(RegQueryValueEx(key.get(), "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // With no output at all the call only tells whether the value exists.
  EXPECT_EQ(RegQueryValueEx(key.get(), "Text", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  BYTE buffer[8];
  // A buffer without a size is refused, because the call could not know how much fits.
  EXPECT_EQ(RegQueryValueEx(key.get(), "Text", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);

  // The default value: NULL and "" name the same one.
  ASSERT_EQ(SetString(key.get(), nullptr, "default"), ERROR_SUCCESS);
  EXPECT_EQ(QueryString(key.get(), ""), "default");
}

TEST_F(RegistryCalls, EnumerationGivesNamesDataAndSizes) {
  ScopedKey key(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Recent File List"));
  ScopedKey child(Create(key.get(), "a-rather-long-subkey-name"));
  ASSERT_EQ(SetString(key.get(), "File1", "/home/u/one.wml"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key.get(), "File2", "/home/u/two.wml"), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key.get(), "Count", 2), ERROR_SUCCESS);

  DWORD subKeys = 0, longestKey = 0, values = 0, longestName = 0, longestData = 0;
  ASSERT_EQ(RegQueryInfoKey(key.get(), &subKeys, &longestKey, &values, &longestName, &longestData), ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 1u);
  // Name lengths leave out the NUL, here 25 and below 5 for "File1". The data length includes it:
  // "/home/u/one.wml" has 15 characters and needs 16 bytes.
  EXPECT_EQ(longestKey, std::strlen("a-rather-long-subkey-name"));
  EXPECT_EQ(values, 3u);
  EXPECT_EQ(longestName, 5u);
  EXPECT_EQ(longestData, 16u);

  // Values come in the order they were first set.
  std::vector<std::string> names;
  // The buffers and their sizes are declared inside the loop because each call overwrites cch and
  // size with what it returned.
  for (DWORD i = 0;; ++i) {
    char name[16];
    DWORD cch = sizeof name, type = 0;
    BYTE data[32];
    DWORD size = sizeof data;
    const LONG rc = RegEnumValue(key.get(), i, name, &cch, nullptr, &type, data, &size);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(cch, std::strlen(name));
    names.push_back(name);
  }
  // Count is first by name but was set last, so this list tells the two orders apart.
  EXPECT_EQ(names, (std::vector<std::string>{"File1", "File2", "Count"}));

  char small[5];
  DWORD cch = sizeof small;  // "File1" needs 6 with its NUL
  EXPECT_EQ(RegEnumValue(key.get(), 0, small, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  char name[64];
  cch = sizeof name;
  BYTE data[4];
  DWORD size = sizeof data;
  // The name fits this time and only the data does not. That is enough for ERROR_MORE_DATA, and
  // size then gives the 16 bytes needed.
  EXPECT_EQ(RegEnumValue(key.get(), 0, name, &cch, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 16u);
  // The call must go by the count it is given, although the array behind it has 64 bytes.
  cch = 10;  // the subkey name has 25 characters
  EXPECT_EQ(RegEnumKeyEx(key.get(), 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // An exact fit: 25 characters and the NUL. The count that comes back leaves the NUL out again.
  cch = 26;
  EXPECT_EQ(RegEnumKeyEx(key.get(), 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(cch, 25u);
  EXPECT_EQ(RegEnumKeyEx(key.get(), 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryCalls, RightsAreChecked) {
  // The temporary closes its handle at the end of the statement; the line is there to create the
  // key Sub for the checks below.
  ScopedKey(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings\\Sub"));
  ScopedKey reader;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings", 0, KEY_READ, reader.out()),
            ERROR_SUCCESS);
  // A handle opened with KEY_WRITE alone may set values but not read them back, which the last two
  // checks rely on.
  ScopedKey writer(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings", KEY_WRITE));
  ASSERT_EQ(SetString(writer.get(), "Existing", "x"), ERROR_SUCCESS);

  EXPECT_EQ(SetString(reader.get(), "New", "x"), ERROR_ACCESS_DENIED);
  // Existing and Sub are really there, so the refusals come from the reader's rights and not from
  // a missing name.
  EXPECT_EQ(RegDeleteValue(reader.get(), "Existing"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(reader.get(), "Sub"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(reader.get(), nullptr), ERROR_ACCESS_DENIED);
  HKEY created = nullptr;
  EXPECT_EQ(RegCreateKeyEx(reader.get(), "Other", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr),
            ERROR_ACCESS_DENIED);
  // A refused create must leave the caller's handle null, so there is nothing to close.
  EXPECT_EQ(created, nullptr);
  // Opening what exists through RegCreateKeyEx needs no right to create.
  ScopedKey existing;
  EXPECT_EQ(RegCreateKeyEx(reader.get(), "Sub", 0, nullptr, 0, KEY_READ, nullptr, existing.out(), nullptr),
            ERROR_SUCCESS);
  // The refused deletions must also have had no effect.
  EXPECT_EQ(QueryString(reader.get(), "Existing"), "x");

  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(writer.get(), "Existing", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  char name[16];
  DWORD cch = sizeof name;
  EXPECT_EQ(RegEnumKeyEx(writer.get(), 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryCalls, DeletingKeysAndValues) {
  ScopedKey app(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar"));
  // One call creates all three levels. The deletions below need Tools Explorer to have a subkey.
  ScopedKey(Create(app.get(), "Tools Explorer\\Groups\\A"));
  ScopedKey leaf(Create(app.get(), "News"));
  ASSERT_EQ(SetString(leaf.get(), "ShowNews", "yes"), ERROR_SUCCESS);

  // This handle has all rights, so ERROR_ACCESS_DENIED here means that RegDeleteKey does not
  // remove a key with subkeys.
  EXPECT_EQ(RegDeleteKey(app.get(), "Tools Explorer"), ERROR_ACCESS_DENIED) << "it has subkeys";
  EXPECT_EQ(RegDeleteKey(app.get(), "Missing"), ERROR_FILE_NOT_FOUND);
  // An empty name would mean the handle's own key, which RegDeleteKey refuses.
  EXPECT_EQ(RegDeleteKey(app.get(), ""), ERROR_INVALID_PARAMETER);
  // Only the last key of the path goes. Groups stays, so the tree deletion that follows still has
  // something to remove.
  EXPECT_EQ(RegDeleteKey(app.get(), "Tools Explorer\\Groups\\a"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(app.get(), "TOOLS EXPLORER"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(app.get(), "Tools Explorer"), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteValue(leaf.get(), "shownews"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(leaf.get(), "ShowNews"), ERROR_FILE_NOT_FOUND);

  // An open handle to a deleted key says so, and does not bring the key back.
  ASSERT_EQ(RegDeleteTree(app.get(), nullptr), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(app.get()), std::vector<std::string>{});
  EXPECT_EQ(SetString(leaf.get(), "ShowNews", "no"), ERROR_KEY_DELETED);
  EXPECT_EQ(QueryString(leaf.get(), "ShowNews"), "<error " + std::to_string(ERROR_KEY_DELETED) + ">");
  ScopedKey gone;
  EXPECT_EQ(RegOpenKeyEx(app.get(), "News", 0, KEY_READ, gone.out()), ERROR_FILE_NOT_FOUND);
  // A failed open leaves no handle behind.
  EXPECT_EQ(gone.get(), nullptr);
}

TEST_F(RegistryCalls, ManyValuesKeepTheirOrderThroughDeletesAndRewrites) {
  // Values enumerate in the order they were first set, not by name; lookups
  // must still find each one after deletes in the middle move the rest.
  std::string hive = "<hive><key name='Software'>";
  const int count = 3000;
  // The names count down while the data counts up: i = 0 gives Value3000 and i = 2999 gives
  // Value1. Order by name and order of first setting therefore differ.
  auto nameOf = [](int i) { return "Value" + std::to_string(count - i); };
  for (int i = 0; i < count; ++i) {
    hive += "<value name='" + nameOf(i) + "' type='REG_SZ'>" + std::to_string(i) + "</value>";
  }
  // The file is written before this test makes its first Reg* call, so the open below loads it.
  WriteText(ConfigFile("HKEY_CURRENT_USER"), hive + "</key></hive>");
  ScopedKey key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);

  // Takes the first value, two neighbours in the middle and the last one: Value3000, Value1500,
  // Value1499 and Value1. The names are given in upper case, so the lookup has to ignore case too.
  for (int i : {0, 1500, 1501, count - 1}) {
    EXPECT_EQ(RegDeleteValue(key.get(), ("VALUE" + std::to_string(count - i)).c_str()), ERROR_SUCCESS);
  }
  ASSERT_EQ(SetString(key.get(), "value2000", "rewritten"), ERROR_SUCCESS);  // value 1000, in place
  ASSERT_EQ(SetString(key.get(), "Value3000", "back"), ERROR_SUCCESS);       // value 0, now last

  std::vector<std::string> expected;
  // Of 3000 values 2996 remain in their old order, among them Value2000 in its place and with its
  // first spelling. Value3000, deleted and set again, counts as new and goes to the end.
  for (int i = 1; i < count - 1; ++i) {
    if (i != 1500 && i != 1501) expected.push_back(nameOf(i));
  }
  expected.push_back("Value3000");
  std::vector<std::string> names;
  char name[32];
  for (DWORD index = 0;; ++index) {
    DWORD cch = sizeof name;
    // Any error ends the loop. An unexpected one leaves the list too short, and the comparison
    // below fails.
    if (RegEnumValue(key.get(), index, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(QueryString(key.get(), "VALUE2000"), "rewritten");
  // Value2 was number 3000 - 2 = 2998, and Value1498 below was number 1502, the first one after
  // the deleted pair. Both had values removed before them, so a lookup that kept old positions
  // would return the wrong data.
  EXPECT_EQ(QueryString(key.get(), "value2"), "2998");
  EXPECT_EQ(QueryString(key.get(), "Value1498"), "1502");
  EXPECT_EQ(QueryString(key.get(), "Value1499"), "<error " + std::to_string(ERROR_FILE_NOT_FOUND) + ">");

  RegistryReset();
  EXPECT_EQ(QueryString(key.get(), "Value3000"), "back") << "after reading the file again";
}

TEST_F(RegistryCalls, RefusesWhatAHiveCannotHold) {
  ScopedKey key(Create(HKEY_CURRENT_USER, "Software\\Zorvek"));
  const DWORD number = 1;
  struct Case {
    const char* what;
    LONG rc;
  };
  // One character more than the 255 that the registry allows in a key name.
  const std::string longName(256, 'k');
  // All the calls run while this list is built; the loop afterwards only compares the results they
  // returned.
  for (const Case& c : {
           // 0xC3 begins a two-byte UTF-8 sequence, but 0x28 is not a continuation byte.
           Case{"bad UTF-8", SetString(key.get(), "v", "\xC3\x28")},
           Case{"control character", SetString(key.get(), "v", "a\x01z")},
           Case{"control character in a name", SetString(key.get(), "a\x02", "x")},
           Case{"three-byte DWORD",
                RegSetValueEx(key.get(), "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 3)},
           Case{"type not kept", RegSetValueEx(key.get(), "v", 0, REG_NONE, nullptr, 0)},
           Case{"data missing", RegSetValueEx(key.get(), "v", 0, REG_BINARY, nullptr, 4)},
           Case{"key name too long", RegCreateKeyEx(key.get(), longName.c_str(), 0, nullptr, 0, KEY_READ, nullptr,
                                                    ScopedKey().out(), nullptr)},
       }) {
    EXPECT_EQ(c.rc, ERROR_INVALID_PARAMETER) << c.what;
  }
  EXPECT_EQ(SetString(HKEY_CURRENT_USER, "AtTheRoot", "x"), ERROR_ACCESS_DENIED) << "a hive's root holds keys only";

  // Closed and made-up handles are refused, not followed.
  HKEY open = Create(HKEY_CURRENT_USER, "Software");
  // The handle is held without a ScopedKey because the test closes it by hand and then needs the
  // old value for a second close.
  ASSERT_EQ(RegCloseKey(open), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(open), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "predefined keys stay open";
  DWORD size = 0;
  // The address of a local variable stands in for a handle that was never given out. It has to be
  // recognised as unknown without reading what it points to.
  EXPECT_EQ(RegQueryValueEx(reinterpret_cast<HKEY>(&size), "v", nullptr, nullptr, nullptr, &size),
            ERROR_INVALID_HANDLE);
}

TEST_F(RegistryCalls, OneHandleServesTwoThreads) {
  // The publishing thread reads the catalogue while the user interface thread writes settings.
  ScopedKey key(Create(HKEY_CURRENT_USER, "Software\\Zorvek\\Tellmar\\Settings"));
  constexpr int kWrites = 100;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < kWrites; ++i) {
      EXPECT_EQ(SetDword(key.get(), ("Value" + std::to_string(i)).c_str(), static_cast<DWORD>(i)), ERROR_SUCCESS);
    }
    done = true;
  });
  DWORD lastSeen = 0;
  // The loop may run many times or not at all, depending on how fast the writer is. The count
  // after the join is the check that does not depend on timing.
  while (!done) {
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key.get(), nullptr, nullptr, &values, nullptr, nullptr), ERROR_SUCCESS);
    // The writer only adds values, so a smaller count than before would mean a half-made change
    // was seen.
    EXPECT_GE(values, lastSeen);
    lastSeen = values;
    char name[32];
    DWORD cch = sizeof name;
    // With no values yet, values - 1 would wrap around to the largest index. Otherwise the index
    // stays valid even if the writer adds more in between, since new values go to the end.
    if (values) {
      EXPECT_EQ(RegEnumValue(key.get(), values - 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    }
  }
  // The thread uses key and done by reference, so it has to end before they go out of scope, and
  // before the final count is taken.
  writer.join();
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(key.get(), nullptr, nullptr, &values, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(values, static_cast<DWORD>(kWrites));
}

}  // namespace
}  // namespace tellmar::test
