/*
 * Checks that text is made displayable by turning characters that draw nothing, or that reorder
 * their neighbours, into backslash escapes with the code in hex, while visible letters, accented
 * or Hebrew, pass through. Bytes that are not UTF-8 are escaped one at a time. IsVisibleText
 * answers whether VisibleText would leave the text unchanged.
 */
#include "base/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

using tellmar::IsVisibleText;
using tellmar::TextLayout;
using tellmar::VisibleText;

TEST(VisibleText, EscapesWhatDrawsNothingAndKeepsEveryVisibleLetter) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"index.wml", "index.wml"},
      {"caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE6\x97\xA5.wml",
       "caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE6\x97\xA5.wml"},
      // A right-to-left override would draw "gpj.wml" as "lmw.jpg".
      {"gpj\xE2\x80\xAElmw.wml", "gpj\\u202Elmw.wml"},
      {"a\xE2\x81\xA6"
       "b\xE2\x81\xA9",
       "a\\u2066b\\u2069"},  // isolates
      {"\xE2\x80\x8B"
       "a\xE2\x80\x8D"
       "b",
       "\\u200Ba\\u200Db"},                 // zero-width space and joiner
      {"\xEF\xBB\xBFname", "\\uFEFFname"},  // byte order mark
      {"soft\xC2\xADhyphen", "soft\\u00ADhyphen"},
      {"line\xE2\x80\xA8"
       "break",
       "line\\u2028break"},
      {"tag\xF3\xA0\x80\x81", "tag\\U000E0001"},
      {"a\tb\nc\x7F"
       "d\xC2\x85",
       "a\\u0009b\\u000Ac\\u007Fd\\u0085"},
      {"bad\xFF\xC3(", "bad\\xFF\\xC3("},  // not UTF-8
      {"x\\u202Ey", "x\\u202Ey"},          // a backslash stays as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VisibleText(c.text), c.shown);
    EXPECT_EQ(IsVisibleText(c.text), c.text == c.shown);
    // Escapes are plain ASCII and are left alone on a second pass, so a text can go through twice
    // without growing.
    EXPECT_EQ(VisibleText(c.shown), c.shown) << "shown once is shown for good";
  }
}

TEST(VisibleText, AMessageKeepsItsLinesAndTabs) {
  EXPECT_EQ(VisibleText("A file named \"x\xE2\x80\xAEy\" exists.\n\n\tReplace it?\r\n", TextLayout::kMultiLine),
            "A file named \"x\\u202Ey\" exists.\n\n\tReplace it?\r\n");
  // Keeping line breaks and tabs does not extend to other controls: the bell, code 7, is still
  // escaped.
  EXPECT_EQ(VisibleText("bell\a", TextLayout::kMultiLine), "bell\\u0007");
}
