// The style cascade of design pages, seen through the layout and through the answers the editing core asks.
#include <gtest/gtest.h>

#include <cstdio>

#include "LayoutSupport.h"

namespace layout_test {
namespace {

// The bottom margin the layout gave the first paragraph (the gap to the next block).
double BottomMargin(LayoutFixture& f, const std::string& body, const std::string& css) {
  // The inline style on the body fixes its margin and font size whatever the sheet says, so 1em is
  // 10px in the tests. The div after the paragraph marks where the margin ends.
  f.Load("<body style='margin:0;font-size:10px'>" + body + "<div>next</div></body>", css);
  const std::string dump = f.layout.Dump();
  // "block P#x 0 0 200 10" then later "block DIV 0 <y> ..."
  double x = 0, y = 0, w = 0, h = 0, nextX = 0, nextY = 0;
  // The blank after DIV makes the second search match a div whose name in the dump has no id
  // added.
  const std::size_t p = dump.find("block P");
  const std::size_t next = dump.find("block DIV ");
  // The searches are checked first, since their results are used as offsets into the text. The
  // numbers of the paragraph are read from the first blank after its name, which skips an id such
  // as "#x".
  if (p == std::string::npos || next == std::string::npos ||
      std::sscanf(dump.c_str() + dump.find(' ', p + 6), "%lf %lf %lf %lf", &x, &y, &w, &h) != 4 ||
      std::sscanf(dump.c_str() + next, "block DIV %lf %lf", &nextX, &nextY) != 2) {
    // Does not leave the function: the sum below still runs, on zeros where nothing was read.
    ADD_FAILURE() << dump;
  }
  // A paragraph at 0 with height 10 and a next block at 14 give 4. Subtracting y keeps a top
  // margin out of the result.
  return nextY - y - h;
}

TEST(Cascade, InlineThenIdThenClassThenTagAndLaterRulesWinTies) {
  LayoutFixture f("<body/>");
  // Each rule sets another margin, so the number tells which one won. The class rules stand in the
  // order b, a, so for class='a b' the sheet's order decides, not the attribute's.
  const std::string css = "p{margin:0px 0px 9px 0px} .b{margin-bottom:5px} .a{margin-bottom:1px} #x{margin-bottom:2px}";
  struct Case {
    const char* body;
    double margin;
  } cases[] = {
      {"<p id='x' class='a' style='margin-bottom:3px'>t</p>", 3},
      {"<p id='x' class='a'>t</p>", 2},
      {"<p class='a b'>t</p>", 1},  // both classes match: the later rule wins
      {"<p class='b'>t</p>", 5},
      {"<p>t</p>", 9},
      {"<p style='margin-bottom:7pt'>t</p>", 9},  // 7pt is 9.33px, rounded
  };
  for (const Case& c : cases) EXPECT_EQ(BottomMargin(f, c.body, css), c.margin) << c.body;
}

TEST(Cascade, SkipsWhatTheSubsetLacksAndKeepsTheRest) {
  LayoutFixture f("<body/>");
  // Combinators, pseudo-classes, attribute tests and @-rules are not ours: those rules are skipped whole.
  const std::string css =
      "/* a comment */ div p{margin-bottom:50px} p:hover{margin-bottom:51px} p[x]{margin-bottom:52px}"
      "@media print{p{margin-bottom:53px}} p{margin-bottom:4px}";
  EXPECT_EQ(BottomMargin(f, "<p>t</p>", css), 4);
  // Three values are top, sides and bottom, so the third counts.
  EXPECT_EQ(BottomMargin(f, "<p>t</p>", "p{margin:1px 2px 6px}"), 6);
  EXPECT_EQ(BottomMargin(f, "<p>t</p>", "p{margin:8px}"), 8);
  // Two values are top and bottom, then sides: 1em of the 10px font is 10.
  EXPECT_EQ(BottomMargin(f, "<p>t</p>", "p{margin:1em 0px}"), 10);
  // A bad value drops its own declaration, not the rule around it.
  EXPECT_EQ(BottomMargin(f, "<p>t</p>", "p{margin:bogus; margin-bottom:3px}"), 3);
}

TEST(Cascade, PresentationalAttributesYieldToStyleRules) {
  LayoutFixture f("<body style='margin:0;font-size:10px'><p align='center'>ab</p><div align='right'>cd</div></body>",
                  "p{margin:0px;text-align:left}", 100);
  const std::string dump = f.layout.Dump();
  // The numbers are left edge and width. The rule for p beats align='center', which would put the
  // 10 wide text at 45.
  EXPECT_NE(dump.find("text \"ab\" 0 10"), std::string::npos) << dump;
  // No rule sets the div's alignment, so its attribute holds: 100 - 10 = 90.
  EXPECT_NE(dump.find("text \"cd\" 90 10"), std::string::npos) << dump;
}

TEST(Cascade, ColoursAsStyleSheetsWriteThem) {
  struct Case {
    const char* text;
    // No value means the text must be refused. Channels run from 0 to 1, a byte divided by 255,
    // and are compared exactly.
    std::optional<Rgba> rgba;
  } cases[] = {
      {"#fff", Rgba{1, 1, 1, 1}},
      {"#3A5A9A", Rgba{0x3a / 255.0, 0x5a / 255.0, 0x9a / 255.0, 1}},
      {"transparent", Rgba{0, 0, 0, 0}},
      {"window", Rgba{1, 1, 1, 1}},
      {"threedface", Rgba{0xf0 / 255.0, 0xf0 / 255.0, 0xf0 / 255.0, 1}},
      {"Red", Rgba{1, 0, 0, 1}},
      {"rgb(0, 128, 255)", Rgba{0, 128 / 255.0, 1, 1}},
      {"#12345", std::nullopt},
      {"#ggg", std::nullopt},
      {"rgb(1,2)", std::nullopt},
      {"nocolour", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCssColor(c.text), c.rgba) << c.text;
}

TEST(Cascade, TheCoreAsksThePagesStyleSheets) {
  LayoutFixture f(
      "<body><p><span class='w-hide' id='h'>x</span><span id='s'>y</span></p><div class='code' id='c'>z</div>"
      "<p class='w-nowrap' id='n'>w</p></body>",
      ".w-hide{display:none} .code{white-space:pre} .w-nowrap{white-space:nowrap} #s{display:block}");
  Document& doc = f.doc();
  const auto element = [&](const char* id) { return doc.AllNamed(id).front(); };
  EXPECT_EQ(doc.Style().GetDisplay(*element("h")), Display::None);
  // The text has no style of its own; it is hidden through the span around it.
  EXPECT_TRUE(doc.IsHidden(*element("h")->FirstChild()));
  EXPECT_EQ(doc.Style().GetDisplay(*element("s")), Display::Block);
  EXPECT_TRUE(doc.Style().PreservesWhiteSpace(*element("c")));
  // nowrap stops lines from wrapping but still collapses blanks, unlike pre.
  EXPECT_FALSE(doc.Style().PreservesWhiteSpace(*element("n")));
  // A new page brings its own sheets.
  f.Load("<body><p><span class='w-hide' id='h'>x</span></p></body>", "");
  // The class and id are the same as before, so only a rule left from the old sheet could still
  // hide the span.
  EXPECT_EQ(f.doc().Style().GetDisplay(*f.doc().AllNamed("h").front()), Display::Inline);
}

}  // namespace
}  // namespace layout_test
