/*
 * Pins the text form of a GUID in both directions, and the conversions built on it. One constant
 * text serves most of the tests: parsing it gives the fields, formatting them gives the same text
 * back, and near misses of it must be refused. Equality and hashing work on the parsed value, so
 * the letter case of the source text plays no part in them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <unordered_set>

#include "com/Guid.h"

using tellmar::com::FormatGuid;
using tellmar::com::GuidLiteral;
using tellmar::com::ParseGuid;

namespace {

constexpr const char* kText = "{F6183748-0001-4FE5-8172-27784A6E55EC}";

// Checked by the compiler: a literal parses at compile time.
static_assert(GuidLiteral("{F6183748-0001-4FE5-8172-27784A6E55EC}").Data1 == 0xF6183748);

TEST(Guid, ParsesFieldsAndFormatsBackInUpperCase) {
  auto g = ParseGuid(kText);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Data1, 0xF6183748u);
  EXPECT_EQ(g->Data2, 0x0001);
  EXPECT_EQ(g->Data3, 0x4FE5);
  const BYTE tail[8] = {0x81, 0x72, 0x27, 0x78, 0x4A, 0x6E, 0x55, 0xEC};
  EXPECT_EQ(std::memcmp(g->Data4, tail, 8), 0);
  EXPECT_EQ(FormatGuid(*g), kText);

  auto lower = ParseGuid("{f6183748-0001-4fe5-8172-27784a6e55ec}");
  ASSERT_TRUE(lower);
  EXPECT_EQ(*lower, *g);
  EXPECT_EQ(FormatGuid(*lower), kText);
  EXPECT_EQ(FormatGuid(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(Guid, RejectsAnythingButTheExactBracedForm) {
  const char* bad[] = {
      "",
      "F6183748-0001-4FE5-8172-27784A6E55EC",     // no braces
      "{F6183748-0001-4FE5-8172-27784A6E55E}",    // 37 characters
      "{F6183748-0001-4FE5-8172-27784A6E55ECC}",  // 39 characters
      "{F6183748-0001-4FE5-8172-27784A6E55EC}x",
      " {F6183748-0001-4FE5-8172-27784A6E55EC}",
      "(F6183748-0001-4FE5-8172-27784A6E55EC)",
      "{G6183748-0001-4FE5-8172-27784A6E55EC}",  // not hex
      "{F6183748_0001-4FE5-8172-27784A6E55EC}",  // separator
      "{F6183748-0001-4FE5-817227784A6E55EC-}",  // separator moved
      "{+6183748-0001-4FE5-8172-27784A6E55EC}",  // sign
      "{F6183748-0001-4FE5-8172-27784A6E55 C}",
  };
  for (const char* text : bad) EXPECT_FALSE(ParseGuid(text)) << text;
}

TEST(Guid, WindowsStyleConversionsCheckTheirBuffers) {
  IID iid{};
  EXPECT_EQ(IIDFromString(kText, &iid), S_OK);
  EXPECT_EQ(FormatGuid(iid), kText);
  EXPECT_EQ(IIDFromString("{nope}", &iid), E_INVALIDARG);
  // The failed parse overwrites the good value from the first call with the null GUID.
  EXPECT_EQ(iid, IID_NULL);
  EXPECT_EQ(IIDFromString(nullptr, &iid), E_INVALIDARG);

  char buffer[39];
  // The text has 38 characters and needs a 39th place for its terminator: a size of 38 gives 0,
  // and 39 gives the count with the terminator included.
  EXPECT_EQ(StringFromGUID2(*ParseGuid(kText), buffer, 38), 0);
  EXPECT_EQ(StringFromGUID2(*ParseGuid(kText), buffer, 39), 39);
  EXPECT_STREQ(buffer, kText);
}

TEST(Guid, HashesEqualValuesAlike) {
  std::unordered_set<GUID, tellmar::com::GuidHash> set;
  set.insert(*ParseGuid(kText));
  set.insert(*ParseGuid("{f6183748-0001-4fe5-8172-27784a6e55ec}"));
  set.insert(*ParseGuid("{F6183748-0002-4FE5-8172-27784A6E55EC}"));
  // The lower-case text parses to the first value again; the third differs in Data2, 0002 against
  // 0001.
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
