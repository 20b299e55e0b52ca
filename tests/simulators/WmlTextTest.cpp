// Deck text before layout: white space, variable references, the phone's characters; and the parser section's values.
#include <gtest/gtest.h>

#include "SimulatorTestSupport.h"
#include "simcommon/ParserSettings.h"
#include "simcommon/VariableTable.h"
#include "simcommon/WmlText.h"

using tellmar::sim::FoldWhiteSpace;
using tellmar::sim::NarrowText;
using tellmar::sim::SubstituteVariables;
using tellmar::sim::WidenText;

namespace {

TEST(WmlText, WhiteSpaceFoldsToSingleBlanksAtTheEdgesAndBlanksInside) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"word", "word"},        {"\r\n\t  two words\n", " two words "},
      {"a\tb\r\nc", "a b  c"},  // runs inside stay; the layout keeps one blank of them
      {" \n\t ", " "},         {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldWhiteSpace(c.in), c.out) << c.in;
}

TEST(WmlText, VariableReferencesAreReplacedInOnePass) {
  CVariableTable variables;
  (void)variables.SetVar("x", "X");
  (void)variables.SetVar("name", "Ann");
  (void)variables.SetVar("dollars", "$$x");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Hi $(name)!", "Hi Ann!"},
      {"Hi $(name:escape)!", "Hi Ann!"},       // the conversion is not applied
      {"Hi $name and you", "Hi Ann and you"},  // a plain reference ends at the blank, which stays
      {"Hi $name", "Hi Ann"},                  // ... or at the end
      {"$name.", ""},                          // the name runs to the blank: "name." is not set
      {"cost: 5$$", "cost: 5$"},               // "$$" is a "$"
      {"$$$$", "$$"},                          // each pair is one
      {"$$x", "$x"},                           // an escaped "$" starts no reference
      {"end $", "end "},                       // a lone "$" at the end goes
      {"$(dollars) $unset|", "$$x "},          // values are not read again; unset gives ""
      {"open $(name", "open Ann"},             // an unclosed reference runs to the end
  };
  for (const auto& c : cases) EXPECT_EQ(SubstituteVariables(c.in, variables), c.out) << c.in;
}

TEST(WmlText, TheSimulatedPhoneHasTheCharactersOfOneByte) {
  EXPECT_EQ(NarrowText("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 ?");  // é is 0xE9; the euro sign is beyond
  EXPECT_EQ(NarrowText("\xE9t\xE9"), "\xE9t\xE9");                 // bytes that are no UTF-8 are Latin-1
  EXPECT_EQ(WidenText("caf\xE9\xA0"), "caf\xC3\xA9\xC2\xA0");
  // Latin-1 bytes that happen to look like UTF-8 stay the two characters they are.
  EXPECT_EQ(WidenText("\xC3\xA9"), "\xC3\x83\xC2\xA9");
}

TEST(ParserSettings, ReadsTheSectionWithItsDefaultsAndCharacterWidths) {
  const auto skin = simtest::ParseSkin(
      "<skin><font name='Other' height='9'/><parser>"
      "<xdevicebrowser>120</xdevicebrowser><cxprefix>7</cxprefix>"
      "<supportbold>1</supportbold><supportimages>0</supportimages><supportaccesskeys>2</supportaccesskeys>"
      "<anchordelimleft>&lt;\xC3\xA9</anchordelimleft><highlightmode>4</highlightmode>"
      "<font name='Courier New' height='11'/>"
      "<characterset height='10' variablewidth='1'>"
      "<character value='65' width='5'/><character value='66' width='0'/><character value='300' width='9'/>"
      "<character value='32' width='3'/></characterset></parser></skin>");
  CParserSettings s;
  ASSERT_EQ(ReadParserSettings(skin.Root(), "//parser/", s), S_OK);
  EXPECT_EQ(s.lineWidth, 120);
  EXPECT_EQ(s.prefixCellWidth, 7);
  EXPECT_TRUE(s.supportBold);
  EXPECT_FALSE(s.supportImages);
  EXPECT_TRUE(s.supportAccessKeys);
  EXPECT_FALSE(s.supportUnderline);
  EXPECT_EQ(s.anchorDelimLeft, "<\xE9");
  EXPECT_EQ(s.anchorDelimRight, "]");
  EXPECT_EQ(s.highlightMode, 4);
  EXPECT_EQ(s.fontFace, "Courier New");  // the parser's own font, not the first in the file
  EXPECT_EQ(s.fontHeight, 11);
  EXPECT_TRUE(s.variableWidth);
  EXPECT_TRUE(s.HasWidth('A'));
  EXPECT_FALSE(s.HasWidth('B'));  // a width of 0 is no width
  int width = 0, height = 0;
  s.Measure("A A", width, height);
  EXPECT_EQ(width, 13);
  EXPECT_EQ(height, 10);

  CParserSettings fixed;
  fixed.hasCharacterSet = true;
  fixed.characterWidth = 6;
  fixed.characterHeight = 10;
  fixed.Measure("abc", width, height);
  EXPECT_EQ(width, 18);
  fixed.Measure("", width, height);
  EXPECT_EQ(width, 0);
  // Without a character set every character measures -1: lines never break.
  CParserSettings none;
  none.Measure("abc", width, height);
  EXPECT_EQ(width, -3);
  EXPECT_EQ(ReadParserSettings(tellmar::xml::Node(), "//parser/", none), E_UNEXPECTED);
}

}  // namespace
