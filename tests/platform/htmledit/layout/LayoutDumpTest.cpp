// Layout dumps of small documents with fixed metrics: each character half the font size wide,
// ascent 0.8 and descent 0.2 of the size.
#include <gtest/gtest.h>

#include "LayoutSupport.h"

namespace layout_test {
namespace {

// The design style sheet's rules that the cases below use.
constexpr const char* kDesignCss =
    "body{margin:6px;font-family:sans-serif;font-size:10px;color:#000000;background-color:#ffffff}"
    "p{margin:0px 0px 4px 0px} .w-hide{display:none} .w-nowrap{white-space:nowrap}"
    ".w-head{display:block;margin:0px 0px 6px 0px;padding:2px 4px;border:1px solid #b0b0b0}"
    "span.w-do{display:inline-block;padding:0px 3px;border:1px solid #a0a0a0}"
    ".w-table{display:table;border:1px dotted #a0a0a0} .w-tr{display:table-row}"
    ".w-td{display:table-cell;padding:1px 3px;border:1px dotted #c0c0c0}";

// Only the lines from the body down (the root and HTML lines repeat the body's size).
std::string BodyDump(LayoutFixture& f) {
  // Dump() writes the whole tree, indenting each level by two spaces, so a box two levels below
  // the root starts with four.
  const std::string dump = f.layout.Dump();
  // The search includes the four blanks so that the cut falls at the start of the body's line and
  // its indentation stays in the result. Without such a line find() gives npos and substr() throws
  // std::out_of_range, which fails the test.
  return dump.substr(dump.find("    block BODY"));
}

// At 20px a character is 10px wide. "aaa bbb " takes 80 of the 90px and "ccc" would bring the line
// to 110, so it moves down whole.
TEST(LayoutDump, ParagraphWrapsAtBlanks) {
  LayoutFixture f("<body style='margin:0;font-size:20px'><p style='margin:0'>aaa bbb ccc</p></body>", "", 90);
  // A box line holds left, top, width and height; a text line holds left and width. The three
  // numbers after "line" are its top, its height and the distance from its top to the baseline,
  // here 0.8 * 20 = 16. The blank at the wrap stays with the first line and counts in its 80px.
  EXPECT_EQ(f.layout.Dump(),
            "root 0 0 90 40\n"
            "  block HTML 0 0 90 40\n"
            "    block BODY 0 0 90 40\n"
            "      block P 0 0 90 40\n"
            "        line 0 20 16\n"
            "          text \"aaa bbb \" 0 80\n"
            "        line 20 20 16\n"
            "          text \"ccc\" 0 30\n");
}

TEST(LayoutDump, DesignBoxesWithMarginsBordersAndPadding) {
  // The body's 6px margins leave 200 - 2 * 6 = 188px for its blocks.
  LayoutFixture f(
      "<body><div class='w-head'>Head</div><p>One <span class='w-do'>do</span> two</p>"
      "<p>x<span class='w-hide'>hidden</span><span id='m' style='display: none;'></span>y</p></body>",
      kDesignCss, 200);
  // Positions are page coordinates, not offsets in the parent: "Head" starts at 6 + 1 + 4 = 11.
  // The body's height includes the last paragraph's bottom margin: 44 + 10 + 4 - 6 = 52. The
  // inline block sits on the text's baseline, so its top border moves that baseline from 8 to 9.
  EXPECT_EQ(BodyDump(f),
            "    block BODY 6 6 188 52\n"
            "      block DIV.w-head 6 6 188 16\n"  // 1 + 2 + line 10 + 2 + 1
            "        line 9 10 8\n"
            "          text \"Head\" 11 20\n"
            "      block P 6 28 188 12\n"  // after the head's 6px margin; the inline block's line is 12 high
            "        line 28 12 9\n"
            "          text \"One \" 6 20\n"
            "          atom\n"
            "            inline-block SPAN.w-do 26 28 18 12\n"  // 1 + 3 + 10 + 3 + 1 wide
            "              line 29 10 8\n"
            "                text \"do\" 30 10\n"
            "          text \" two\" 44 20\n"
            "      block P 6 44 188 10\n"  // the hidden spans take no room
            "        line 44 10 8\n"
            "          text \"x\" 6 5\n"
            "          text \"y\" 11 5\n");
}

TEST(LayoutDump, AlignmentWhiteSpaceAndBreaks) {
  LayoutFixture f(
      "<body style='margin:0;font-size:10px'>"
      "<p align='center' style='margin:0'>ab</p>"
      "<p style='margin:0;text-align:right'>cd</p>"
      "<p class='w-nowrap' style='margin:0'>a b c d e f g h i j k l m n o p q r s t u v w x y z</p>"
      "<pre style='margin:0;font-family:sans-serif'>x  y\nz</pre>"
      "<p style='margin:0'>one<br/>two<br/></p><p style='margin:0'></p><div></div></body>",
      kDesignCss, 100);
  // Centring leaves (100 - 10) / 2 = 45px before "ab", and right alignment 100 - 10 = 90 before
  // "cd". The unwrapped text is 51 characters, 255px, and runs out of its box, which stays 100
  // wide. In the PRE both blanks count, but the line feed adds no width.
  EXPECT_EQ(BodyDump(f),
            "    block BODY 0 0 100 90\n"
            "      block P 0 0 100 10\n"
            "        line 0 10 8\n"
            "          text \"ab\" 45 10\n"
            "      block P 0 10 100 10\n"
            "        line 10 10 8\n"
            "          text \"cd\" 90 10\n"
            "      block P.w-nowrap 0 20 100 10\n"
            "        line 20 10 8\n"
            "          text \"a b c d e f g h i j k l m n o p q r s t u v w x y z\" 0 255\n"
            "      block PRE 0 30 100 20\n"
            "        line 30 10 8\n"
            "          text \"x  y\\n\" 0 20\n"
            "        line 40 10 8\n"
            "          text \"z\" 0 5\n"
            "      block P 0 50 100 30\n"
            "        line 50 10 8\n"
            "          text \"one\" 0 15\n"
            "          br 15\n"
            "        line 60 10 8\n"
            "          text \"two\" 0 15\n"
            "          br 15\n"
            "        line 70 10 8\n"       // the line a closing break opens
            "      block P 0 80 100 10\n"  // an empty paragraph keeps one line
            "        line 80 10 8\n"
            "      block DIV 0 90 100 0\n");
}

TEST(LayoutDump, TablesShareTheWidthEquallyAndRowsTakeTheTallestCell) {
  LayoutFixture f(
      "<body style='margin:0;font-size:10px'><div class='w-table'>"
      "<div class='w-tr'><div class='w-td'>a</div><div class='w-td'>bb bb bb bb</div></div>"
      "<div class='w-tr'><div class='w-td'>c</div></div></div></body>",
      kDesignCss, 100);
  // The borders leave 98px, 49 for each column, and a cell's own border and padding leave 41 for
  // text. "bb bb bb" needs 40 and fits; the blank after it hangs over the edge, which is why that
  // run is 45 wide. Two lines make the row 20 + 2 * (1 + 1) = 24 high, and the shorter cell's text
  // stays at the top.
  EXPECT_EQ(BodyDump(f),
            "    block BODY 0 0 100 40\n"
            "      table DIV.w-table 0 0 100 40\n"
            "        row DIV.w-tr 1 1 98 24\n"
            "          cell DIV.w-td 1 1 49 24\n"  // stretched to the row
            "            line 3 10 8\n"
            "              text \"a\" 5 5\n"
            "          cell DIV.w-td 50 1 49 24\n"
            "            line 3 10 8\n"
            "              text \"bb bb bb \" 54 45\n"
            "            line 13 10 8\n"
            "              text \"bb\" 54 10\n"
            "        row DIV.w-tr 1 25 98 14\n"
            "          cell DIV.w-td 1 25 49 14\n"  // two columns, though this row has one cell
            "            line 27 10 8\n"
            "              text \"c\" 5 5\n");
}

TEST(LayoutDump, WidthsFontsAndStrayText) {
  LayoutFixture f(
      "<body style='margin:0;font-size:10px'>lead<div style='width:50px;padding:5px;border:2px solid red'>x</div>"
      "<div style='width:50%'>a<big>b</big><small>c</small><font size='7'>d</font></div>\n  "
      "<div><input type='text'/><input type='checkbox'/></div></body>",
      kDesignCss, 200);
  // Loose text beside blocks gets an anonymous box of its own. The 50% is taken of the body's
  // 200px. On the mixed line the largest font sets the height of 30 and the baseline at 24, and
  // each run starts where the one before ends: 5 + 6 + 4 = 15 for "d".
  EXPECT_EQ(BodyDump(f),
            "    block BODY 0 0 200 80\n"
            "      anon 0 0 200 10\n"
            "        line 0 10 8\n"
            "          text \"lead\" 0 20\n"
            "      block DIV 0 10 64 24\n"  // 50 + 2 * 5 + 2 * 2 wide
            "        line 17 10 8\n"
            "          text \"x\" 7 5\n"
            "      block DIV 0 34 100 30\n"
            "        line 34 30 24\n"  // font size 7 is 300 % of the body's
            "          text \"a\" 0 5\n"
            "          text \"b\" 5 6\n"
            "          text \"c\" 11 4\n"
            "          text \"d\" 15 15\n"
            "      block DIV 0 64 200 16\n"  // the blank run between blocks makes no box
            "        line 64 16 11\n"
            "          control INPUT 0 64 150 16\n"
            "          control INPUT 150 65 13 13\n");
}

}  // namespace
}  // namespace layout_test
