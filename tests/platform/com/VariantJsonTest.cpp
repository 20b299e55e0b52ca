// VARIANT values to JSON texts and back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "com/VariantJson.h"

namespace tellmar::com {
namespace {

// Covers the way out to JSON, including values JSON cannot hold: NaN and the infinities become
// null.
TEST(VariantJson, ValuesBecomeJsonTexts) {
  Variant byRefTarget("x");
  VARIANT byRef;
  byRef.vt = VT_BYREF | VT_VARIANT;
  // This only borrows the target, so byRefTarget has to outlive it.
  byRef.pvarVal = byRefTarget.Ptr();
  VARIANT nullText;
  nullText.vt = VT_BSTR;
  // A null BSTR stands for empty text, so the expected JSON is a pair of quotes and not null.
  nullText.bstrVal = nullptr;

  const std::vector<std::pair<Variant, std::string>> cases = {
      {Variant(), "null"},
      {Variant::Null(), "null"},
      {Variant(true), "true"},
      {Variant(false), "false"},
      {Variant(LONG{-42}), "-42"},
      {Variant(2.5), "2.5"},
      {Variant(0.1), "0.1"},
      {Variant(std::numeric_limits<double>::quiet_NaN()), "null"},
      {Variant(std::numeric_limits<double>::infinity()), "null"},
      {Variant("a\"b\\c\n\t\x01/é"), "\"a\\\"b\\\\c\\n\\t\\u0001/é\""},
      {Variant(std::string_view("a\0b", 3)), "\"a\\u0000b\""},
      {Variant(static_cast<IUnknown*>(nullptr)), "null"},
      {Variant::CopyOf(nullText), "\"\""},
  };
  for (const auto& [value, json] : cases) EXPECT_EQ(VariantToJson(value.Get()), json);
  EXPECT_EQ(VariantToJson(byRef), "\"x\"");
}

TEST(VariantJson, JsonTextsBecomeValues) {
  struct Case {
    const char* json;
    VARTYPE type;
    std::string text;  // the value as text (VARIANT_ALPHABOOL for truth values)
  };
  // Whole numbers stay VT_I4 while they fit 32 bits: -2147483648 does, 2147483648 is one too many
  // and becomes VT_R8. A fraction or exponent also gives VT_R8. A surrogate pair joins into one
  // character and a lone half becomes U+FFFD. Arrays and objects come back as their own text.
  const std::vector<Case> cases = {
      {"\"plain\"", VT_BSTR, "plain"},
      {" \"a\\\"b\\\\c\\/d\\n\\u00e9\\ud83d\\ude00\" ", VT_BSTR, "a\"b\\c/d\né\xF0\x9F\x98\x80"},
      {"\"\\ud83d alone\"", VT_BSTR, "\xEF\xBF\xBD alone"},
      {"\"\\udc00\"", VT_BSTR, "\xEF\xBF\xBD"},
      {"true", VT_BOOL, "True"},
      {"false", VT_BOOL, "False"},
      {"null", VT_NULL, ""},
      {"0", VT_I4, "0"},
      {"-2147483648", VT_I4, "-2147483648"},
      {"2147483648", VT_R8, "2147483648"},
      {"1.5e2", VT_R8, "150"},
      {"-0.25", VT_R8, "-0.25"},
      {"1e999", VT_R8, ""},
      {"[1, {\"a\": [true, null]}, \"]\"]", VT_BSTR, "[1, {\"a\": [true, null]}, \"]\"]"},
      {"{}", VT_BSTR, "{}"},
  };
  for (const Case& c : cases) {
    // The old value 99 must be replaced, so a call that did nothing would fail the type or text
    // check.
    Variant value(LONG{99});
    ASSERT_EQ(VariantFromJson(c.json, value.Ptr()), S_OK) << c.json;
    EXPECT_EQ(value.Type(), c.type) << c.json;
    // Null has no text form to compare, so its type is the whole check.
    if (c.type == VT_NULL) continue;
    // 1e999 is beyond the range of a double and reads as infinity, which is tested directly
    // instead of through text.
    if (c.type == VT_R8 && std::string(c.json) == "1e999") {
      EXPECT_TRUE(std::isinf(value.Get().dblVal));
      continue;
    }
    Variant text;
    ASSERT_EQ(VariantChangeType(text.Ptr(), &value.Get(), VARIANT_ALPHABOOL, VT_BSTR), S_OK) << c.json;
    EXPECT_EQ(text.ToString(), c.text) << c.json;
  }
}

TEST(VariantJson, TextThatIsNotOneValueIsRefused) {
  // 300 levels of nesting are refused and the 200 further down are accepted, so the depth limit
  // has to lie between them.
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  for (const std::string& json :
       {std::string(), std::string("  "), std::string("undefined"), std::string("'a'"), std::string("\"open"),
        std::string("\"bad \\x escape\""), std::string("\"raw\ttab\""), std::string("01"), std::string("1."),
        std::string(".5"), std::string("-"), std::string("1 2"), std::string("[1,]"), std::string("{\"a\" 1}"),
        std::string("{a: 1}"), std::string("[1"), std::string("\"\\u12\""), deep}) {
    // A refused text must leave the target alone, so 99 has to survive.
    Variant value(LONG{99});
    EXPECT_EQ(VariantFromJson(json, value.Ptr()), E_INVALIDARG) << json;
    EXPECT_EQ(value.ToInt(), 99) << json;
  }
  const std::string nested = std::string(200, '[') + std::string(200, ']');
  Variant value;
  EXPECT_EQ(VariantFromJson(nested, value.Ptr()), S_OK);
  EXPECT_EQ(VariantFromJson("1", nullptr), E_POINTER);
}

TEST(VariantJson, ValuesSurviveTheRoundTrip) {
  for (const Variant& value : {Variant("line\r\nnext \"q\""), Variant(LONG{123456}), Variant(true), Variant(-1.0e-7)}) {
    Variant back;
    ASSERT_EQ(VariantFromJson(VariantToJson(value.Get()), back.Ptr()), S_OK);
    // Compares the two JSON texts, which covers type and value without taking the VARIANTs apart.
    EXPECT_EQ(VariantToJson(back.Get()), VariantToJson(value.Get()));
  }
}

}  // namespace
}  // namespace tellmar::com
