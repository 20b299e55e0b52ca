/*
 * Pins down the UTF-8 helpers against each other and against fixed values: Next reads one code
 * point and moves the index on, Append writes one, IsValid and IsXmlText judge whole strings, and
 * the two Windows-1252 functions convert single characters. Failures come back as -1 or false.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace utf8 = tellmar::utf8;

TEST(Utf8, NextDecodesValidSequencesAndRefusesTheRest) {
  struct Case {
    std::string text;
    std::int32_t cp;  // -1: not valid
  };
  const Case cases[] = {
      {"A", 'A'},
      {"\xC2\xA0", 0xA0},
      {"\xE2\x82\xAC", 0x20AC},
      {"\xF0\x9F\x98\x80", 0x1F600},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
      {"\xC0\x80", -1},          // overlong NUL
      {"\xE0\x80\xAF", -1},      // overlong '/'
      {"\xED\xA0\x80", -1},      // a surrogate
      {"\xF4\x90\x80\x80", -1},  // past U+10FFFF
      {"\xE2\x82", -1},          // cut short
      {"\x80", -1},              // a continuation byte alone
      {"\xC3\x28", -1},          // a lead byte without its continuation
      {"\xFF", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t i = 0;
    EXPECT_EQ(utf8::Next(c.text, i), c.cp);
    // A refused sequence leaves the index where it was, so a caller has to step over the bad byte
    // itself; the euro sign moves it from 0 to 3.
    EXPECT_EQ(i, c.cp < 0 ? 0 : c.text.size());
    EXPECT_EQ(utf8::IsValid(c.text), c.cp >= 0);
  }
}

TEST(Utf8, AppendWritesWhatNextReadsAtEveryLengthBoundary) {
  // Apart from the two ends, the values sit in pairs around the points where the length changes,
  // such as 0x7F in one byte and 0x80 in two, and around the surrogates, which have no encoding.
  for (char32_t cp : {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF}) {
    std::string text;
    utf8::Append(text, cp);
    std::size_t i = 0;
    EXPECT_EQ(utf8::Next(text, i), static_cast<std::int32_t>(cp));
    EXPECT_EQ(i, text.size());
  }
}

TEST(Utf8, XmlTextIsValidUtf8OfXmlCharacters) {
  EXPECT_TRUE(utf8::IsXmlText("tab\tline\r\n \xC2\xA0\xEF\xBF\xBD\xF0\x9F\x98\x80"));
  EXPECT_TRUE(utf8::IsXmlText(""));
  // U+FFFE and U+FFFF are well-formed UTF-8 that XML still leaves out.
  for (const std::string& bad : {std::string(1, '\0'), std::string("\x1F"), std::string("\xEF\xBF\xBE"),
                                 std::string("\xEF\xBF\xBF"), std::string("\xC0\x80"), std::string("\xED\xB0\x80")}) {
    EXPECT_FALSE(utf8::IsXmlText("a" + bad)) << testing::PrintToString(bad);
  }
}

TEST(Utf8, EveryWindows1252ByteSurvivesARoundTrip) {
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(utf8::ToWindows1252(utf8::FromWindows1252(static_cast<unsigned char>(byte))), byte) << byte;
  }
  EXPECT_EQ(utf8::FromWindows1252(0x80), U'\u20AC');
  EXPECT_EQ(utf8::FromWindows1252(0x81), 0x81u) << "undefined: the C1 control";
  EXPECT_EQ(utf8::ToWindows1252(U'\u2122'), 0x99);
  EXPECT_EQ(utf8::ToWindows1252(0x80), -1) << "a C1 control the code page puts a sign on";
  EXPECT_EQ(utf8::ToWindows1252(U'\u0100'), -1);
}
