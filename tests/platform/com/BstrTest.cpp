/*
 * Checks the BSTR allocation functions and Bstr, the class that owns such a string. Length is
 * counted in bytes and kept apart from the closing NUL, and a null string stays distinct from an
 * empty one in both layers. Strings from the raw functions are freed by hand unless ownership
 * moves into a Bstr through Attach or Out; Detach moves it back out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "com/Bstr.h"

using tellmar::com::Bstr;
using tellmar::com::BstrView;

namespace {

TEST(Bstr, CountsBytesAndEndsWithNul) {
  BSTR b = SysAllocString("h\xC3\xA9llo");  // UTF-8: the accented letter is two bytes
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 6u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  EXPECT_EQ(b[6], '\0');
  EXPECT_STREQ(b, "h\xC3\xA9llo");
  SysFreeString(b);
}

TEST(Bstr, NullIsNotEmpty) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);  // allowed, does nothing

  BSTR empty = SysAllocString("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(empty[0], '\0');
  SysFreeString(empty);

  Bstr none;
  Bstr blank{std::string_view()};
  EXPECT_TRUE(none.IsNull());
  EXPECT_FALSE(blank.IsNull());
  EXPECT_TRUE(Bstr(none).IsNull());  // a copy of NULL stays NULL
}

TEST(Bstr, KeepsEmbeddedNuls) {
  BSTR b = SysAllocStringLen("a\0b", 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(BstrView(b), std::string_view("a\0b", 3));
  EXPECT_EQ(b[3], '\0');

  Bstr copy;
  // From here copy owns b, so b must not be freed by hand as well.
  copy.Attach(b);
  Bstr second(copy);
  EXPECT_NE(second.Get(), copy.Get());
  EXPECT_EQ(second.View(), std::string_view("a\0b", 3));

  // With no text to copy, the given length still counts and the bytes are zeroed.
  BSTR zeros = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(BstrView(zeros), std::string_view("\0\0\0\0", 4));
  SysFreeString(zeros);
}

TEST(Bstr, ReallocationMayReadFromTheStringItReplaces) {
  BSTR b = SysAllocString("prefix-rest");
  // The source, 7 bytes in, lies inside the string being replaced, so the new text must be copied
  // before the old block is freed.
  ASSERT_TRUE(SysReAllocString(&b, b + 7));
  EXPECT_STREQ(b, "rest");
  ASSERT_TRUE(SysReAllocStringLen(&b, b, 2));
  EXPECT_EQ(BstrView(b), "re");
  // A null source leaves b null, so nothing remains to be freed at the end.
  ASSERT_TRUE(SysReAllocString(&b, nullptr));
  EXPECT_EQ(b, nullptr);
  EXPECT_FALSE(SysReAllocString(nullptr, "x"));
}

TEST(Bstr, RefusesLengthsBeyondItsCount) {
  // Room for the closing NUL alone would wrap UINT_MAX round to 0 in UINT arithmetic, so the
  // length must be refused.
  EXPECT_EQ(SysAllocStringLen(nullptr, UINT_MAX), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, UINT_MAX - 2), nullptr);
}

TEST(Bstr, WrapperOwnsAndHandsOver) {
  Bstr a("first");
  BSTR* slot = a.Out();  // a callee filling an out-parameter
  // The slot must read null, since a callee stores into an out-parameter without freeing what it
  // held.
  EXPECT_EQ(*slot, nullptr);
  *slot = SysAllocString("second");
  EXPECT_EQ(a.Str(), "second");

  Bstr moved(std::move(a));
  EXPECT_TRUE(a.IsNull());  // NOLINT: checking the moved-from state on purpose
  EXPECT_EQ(moved.View(), "second");

  BSTR raw = moved.Detach();
  EXPECT_TRUE(moved.IsNull());
  EXPECT_STREQ(raw, "second");
  SysFreeString(raw);

  Bstr x("x");
  Bstr y("yy");
  x = y;
  EXPECT_EQ(x.View(), "yy");
  // Each wrapper needs its own block, or both destructors would free the same one.
  EXPECT_NE(x.Get(), y.Get());
}

}  // namespace
