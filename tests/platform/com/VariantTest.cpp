/*
 * Checks the VARIANT functions and the Variant wrapper around them: copying, clearing and
 * converting. Ownership is observed from outside, by comparing string pointers and by reading an
 * object's reference count before and after. Conversions run from a table whose rows give source,
 * target type, flags and either the resulting text or the error. A recurring rule is that a failed
 * conversion leaves its target as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/ComObject.h"
#include "com/Dispatch.h"
#include "com/Variant.h"

using tellmar::com::BstrView;
using tellmar::com::ComObject;
using tellmar::com::ComPtr;
using tellmar::com::Make;
using tellmar::com::Variant;

namespace {

// Offers nothing beyond IUnknown, so asking it for another interface fails.
class Plain final : public ComObject<IUnknown> {};

// The reference count of `p` (one AddRef and Release to read it).
ULONG Refs(IUnknown* p) {
  p->AddRef();
  return p->Release();
}

TEST(Variant, CopyIsDeepAndClearReleases) {
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // The zero byte in the middle shows that copying goes by the stored length and does not stop at
  // a terminator.
  text.bstrVal = SysAllocStringLen("a\0b", 3);
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  EXPECT_EQ(copy.vt, VT_BSTR);
  // Each VARIANT owns its string. With a shared pointer, clearing both would free it twice.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(BstrView(copy.bstrVal), std::string_view("a\0b", 3));
  EXPECT_EQ(VariantClear(&text), S_OK);
  EXPECT_EQ(text.vt, VT_EMPTY);
  EXPECT_EQ(VariantClear(&copy), S_OK);

  VARIANT none;
  VariantInit(&none);
  none.vt = VT_BSTR;
  none.bstrVal = nullptr;
  ASSERT_EQ(VariantCopy(&copy, &none), S_OK);
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_EQ(copy.bstrVal, nullptr);  // NULL stays NULL, not ""

  auto object = Make<Plain>();
  {
    Variant held{static_cast<IUnknown*>(object.Get())};
    // One reference belongs to `object` and one to `held`; the copy below adds the third.
    EXPECT_EQ(Refs(object.Get()), 2u);
    Variant second = held;
    EXPECT_EQ(Refs(object.Get()), 3u);
    second = Variant(LONG{5});  // assigning over it releases the old value
    EXPECT_EQ(Refs(object.Get()), 2u);
  }
  // Leaving the scope destroyed `held`, so the single reference of `object` remains.
  EXPECT_EQ(Refs(object.Get()), 1u);
}

TEST(Variant, ClearRefusesTypesItDoesNotKnow) {
  VARIANT v;
  VariantInit(&v);
  // 0x7F is not a valid type, so there is no telling what would have to be freed. Clear refuses
  // and leaves the type in place.
  v.vt = 0x7F;
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
  EXPECT_EQ(v.vt, 0x7F);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

// One row of the conversion table. `text` is null in the rows that expect a failure, where it is
// not read.
struct Conversion {
  Variant from;
  VARTYPE to;
  USHORT flags;
  HRESULT result;
  const char* text;  // the value as text when it converted
};

TEST(Variant, ConvertsWithRangeChecksAndRounding) {
  // The two errors are distinct: "abc" is no number and gives a type mismatch, while "3000000000"
  // is one but exceeds 32 bits and overflows. True counts as -1, so any nonzero number turned into
  // a truth value reads back as -1 too. An empty VARIANT converts to 0 or "", but Null refuses
  // both.
  const Conversion cases[] = {
      {Variant(LONG{42}), VT_BSTR, 0, S_OK, "42"},
      {Variant(" 17 "), VT_I4, 0, S_OK, "17"},
      {Variant("+8"), VT_I4, 0, S_OK, "8"},
      {Variant("1.5e3"), VT_I4, 0, S_OK, "1500"},
      {Variant("abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {Variant(""), VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {Variant("3000000000"), VT_I4, 0, DISP_E_OVERFLOW, nullptr},
      {Variant(2.5), VT_I4, 0, S_OK, "2"},  // half to even
      {Variant(3.5), VT_I4, 0, S_OK, "4"},
      {Variant(-2.5), VT_I4, 0, S_OK, "-2"},
      {Variant(1e300), VT_I4, 0, DISP_E_OVERFLOW, nullptr},
      {Variant(1e300), VT_R4, 0, DISP_E_OVERFLOW, nullptr},
      {Variant(0.1), VT_BSTR, 0, S_OK, "0.1"},
      {Variant(true), VT_I4, 0, S_OK, "-1"},
      {Variant(true), VT_BSTR, 0, S_OK, "-1"},
      {Variant(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK, "True"},
      {Variant("TRUE"), VT_BOOL, 0, S_OK, "-1"},
      {Variant("0"), VT_BOOL, 0, S_OK, "0"},
      {Variant(LONG{7}), VT_BOOL, 0, S_OK, "-1"},
      {Variant(LONG{-1}), VT_UI4, 0, DISP_E_OVERFLOW, nullptr},
      {Variant(LONG{300}), VT_UI1, 0, DISP_E_OVERFLOW, nullptr},
      {Variant(LONG{255}), VT_UI1, 0, S_OK, "255"},
      {Variant("18446744073709551615"), VT_UI8, 0, S_OK, "18446744073709551615"},
      {Variant("-9223372036854775808"), VT_I8, 0, S_OK, "-9223372036854775808"},
      {Variant(), VT_BSTR, 0, S_OK, ""},
      {Variant(), VT_I4, 0, S_OK, "0"},
      {Variant::Null(), VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {Variant::Null(), VT_BSTR, 0, DISP_E_TYPEMISMATCH, nullptr},
  };
  for (const Conversion& c : cases) {
    // Names the row in the failure message, since the checks below are shared by the whole table.
    SCOPED_TRACE(testing::Message() << "from vt " << c.from.Type() << " to " << c.to);
    Variant out;
    ASSERT_EQ(VariantChangeType(out.Ptr(), &c.from.Get(), c.flags, c.to), c.result);
    if (FAILED(c.result)) {
      EXPECT_EQ(out.Type(), VT_EMPTY);  // the target is left as it was
      continue;
    }
    EXPECT_EQ(out.Type(), c.to);
    // Works on a copy so that `out` keeps the converted type. No flags are passed here, which is
    // why a VT_BOOL result is expected as "-1" and not "True".
    Variant asText = out;
    ASSERT_EQ(asText.ChangeType(VT_BSTR), S_OK);
    EXPECT_EQ(BstrView(asText.Get().bstrVal), c.text);
    if (c.to == VT_BSTR) {
      EXPECT_NE(out.Get().bstrVal, nullptr);  // empty text is "", not NULL
    }
  }
}

TEST(Variant, ChangesInPlaceAndKeepsTheValueOnFailure) {
  Variant v("12");
  ASSERT_EQ(v.ChangeType(VT_I4), S_OK);
  EXPECT_EQ(v.Type(), VT_I4);
  EXPECT_EQ(v.Get().lVal, 12);

  Variant word("twelve");
  EXPECT_EQ(word.ChangeType(VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(word.ToString(), "twelve");
  // ToInt answers an empty optional for text that is no number, so failure cannot be mistaken for
  // 0.
  EXPECT_EQ(word.ToInt(), std::nullopt);
  EXPECT_EQ(Variant(LONG{0}).ToBool(), false);
}

TEST(Variant, ReadsThroughAReferenceAndKeepsInterfacesApart) {
  Variant target(LONG{9});
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_VARIANT;
  // The reference points at the target's own VARIANT and owns nothing, so it is never cleared and
  // the target must outlive it.
  ref.pvarVal = target.Ptr();
  Variant out;
  ASSERT_EQ(VariantChangeType(out.Ptr(), &ref, 0, VT_BSTR), S_OK);
  EXPECT_EQ(BstrView(out.Get().bstrVal), "9");

  auto object = Make<Plain>();
  Variant unknown{static_cast<IUnknown*>(object.Get())};
  Variant copy;
  // Three different outcomes for one object: text is a type mismatch, an interface it lacks is
  // E_NOINTERFACE, and IUnknown hands back the same pointer.
  EXPECT_EQ(VariantChangeType(copy.Ptr(), &unknown.Get(), 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(copy.Ptr(), &unknown.Get(), 0, VT_DISPATCH), E_NOINTERFACE);
  ASSERT_EQ(VariantChangeType(copy.Ptr(), &unknown.Get(), 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(copy.Get().punkVal, object.Get());
  EXPECT_EQ(Variant("x").ChangeType(VT_UNKNOWN), DISP_E_TYPEMISMATCH);
}

}  // namespace
